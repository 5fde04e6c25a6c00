// The names the core library exports, and those the public API binds from it.
#pragma once

#include <array>
#include <string_view>

namespace sarn::corecli {

// The 74 exports with C linkage.
inline constexpr std::array<std::string_view, 74> kCoreCNames = {
    "CreateCoreInstance", "ReleaseCoreInstance", "ImageCapturingProcess", "ExitCaptureProcess",
    "IsExtractionFinish", "SetCoreLogger", "IsGUIRequired", "SetWindowTitle", "SetMessageHeader",
    "GetMessageHeader", "SetGeneralizationMode", "SetSaveImageMode", "GetSaveImageMode", "SetLocalFilePath",
    "GetLocalFilePath", "SetImageCompressionType", "SetDataRequestParameter", "SetCalibrationCount", "SetFingerID",
    "SetUserID", "SetAppSessionID", "SetAppTimeStamp", "SetPidXMLVersion", "SetMetaXML", "SetDemoXML", "SetPvXML",
    "SetKeyFileName", "SetCorvexKeyFileName", "SetCertificateFileName", "SetCertificateContent",
    "IsPublicKeyFileExist", "IsCertificateFileExist", "IsCertificateFileExpired", "GetTemplateData",
    "GetTemplateDataSize", "GetImageData", "GetImageDataWidth", "GetImageDataHeight", "GetISOImageData",
    "GetISOImageDataSize", "GetBMPImageData", "GetBMPImageDataSize", "GetImageQuality",
    "GetFingerprintCapturedAttempt", "SavedImagePath", "GetscnrSerialNumber", "GetComputerMacID",
    "GetEncTemplateData", "GetEncTemplateDataSize", "GetEncImageData", "GetEncImageDataSize", "GetDataXmlData",
    "GetHmacXmlData", "GetUidaiSessionKeyData", "GetCXSessionKeyData", "GetUidaiCertificateExpireDateData",
    "GetDe63XmlData", "GetDe127XmlData", "GetTerminalIDData", "GetEncTimeStamp", "GetBFDDataXMLData",
    "FormFeatureEncryption", "FormUIDAIEncryption", "FormNPCIEncryption", "FormBFDEncryption",
    "FormTwoAuthentication", "CompareFingerprints", "GeneralizeTemplate", "GetDLLVersionNumber", "GetVersionNumber",
    "GetConnectedDevice", "WriteDataToScanner", "ReadDataFromScanner", "DeleteDataFromScanner"};

// GetMaxImageToRecog(void*) and SetMaxImageToRecog(void*, int), exported with C++ linkage.
inline constexpr std::array<std::string_view, 2> kCoreDecoratedNames = {"_Z18GetMaxImageToRecogPv",
                                                                        "_Z18SetMaxImageToRecogPvi"};

// The public API's binding table, in its order.
inline constexpr std::array<std::string_view, 69> kBindingTable = {
    "CreateCoreInstance", "ReleaseCoreInstance", "SetCoreLogger", "SetGeneralizationMode", "ImageCapturingProcess",
    "SetSaveImageMode", "GetSaveImageMode", "SetLocalFilePath", "GetLocalFilePath", "SetMessageHeader",
    "GetMessageHeader", "SavedImagePath", "SetCalibrationCount", "GetTemplateData", "GetTemplateDataSize",
    "GetImageData", "GetISOImageData", "GetImageDataWidth", "GetImageDataHeight", "GetISOImageDataSize",
    "GetDLLVersionNumber", "CompareFingerprints", "SetAppTimeStamp", "FormUIDAIEncryption", "SetDemoXML",
    "SetPvXML", "SetPidXMLVersion", "GetTerminalIDData", "GetscnrSerialNumber", "GetEncTimeStamp", "GetDataXmlData",
    "GetUidaiSessionKeyData", "GetCXSessionKeyData", "GetHmacXmlData", "GetUidaiCertificateExpireDateData",
    "GetBfdXmlData", "FormNPCIEncryption", "GetDe63XmlData", "GetDe127XmlData", "FormFeatureEncryption",
    "GetEncTemplateDataSize", "GetEncTemplateData", "SetFingerID", "SetAppSessionID", "IsPublicKeyFileExist",
    "IsCertificateFileExist", "IsCertificateFileExpired", "SetImageCompressionType", "SetCertificateFileName",
    "SetCertificateContent", "SetCorvexKeyFileName", "SetKeyFileName", "SetUserID", "SetDataRequestParameter",
    "GetImageQuality", "GetFingerprintCapturedAttempt", "FormBFDEncryption", "FormTwoAuthentication",
    "GetComputerMacID", "SetWindowTitle", "IsGUIRequired", "GeneralizeTemplate", "GetBMPImageData",
    "GetBMPImageDataSize", "GetConnectedDevice", "WriteDataToScanner", "ReadDataFromScanner",
    "DeleteDataFromScanner", "ExitCaptureProcess"};

// The table's one name the core does not export.
inline constexpr std::string_view kUnexportedBinding = "GetBfdXmlData";

}  // namespace sarn::corecli
