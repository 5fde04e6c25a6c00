// The public API library under test: a copy of it in a scratch folder beside a chosen core (a fake one, a
// variant lacking entries, or none) and the key files a test asks for, opened on its own and reached through its
// exported names. Message boxes are read back from the library's log.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "SARN_API.h"

namespace sarn::api::testing {

#define SARN_API_FUNCTIONS(X)                                                                                 \
  X(GetFeature) X(GetFeatureAccrual) X(GetFeatureUIDAIData) X(GetFeatureNPCIData) X(GetFeatureBFDData)         \
  X(GetFeatureTFAData) X(FormBFDXML) X(ClearBFDData) X(BFDCaptureStatus) X(SessionID) X(TimeStamp)             \
  X(UIDAIXMLVersion) X(DemoXML) X(PVXML) X(UIDAICertFile) X(UIDAICert) X(WindowTitle) X(LocalFilePath)         \
  X(SaveImage) X(EnableLog) X(EnableEncryption) X(IsGUIRequired) X(Feature) X(StringImage) X(SavedImagePath)   \
  X(SerialNumber) X(EncTimeStamp) X(DataXML) X(HmacXML) X(UIDAIEncSessionKey) X(CXSessionKey)                  \
  X(UIDAICertExpiryDate) X(TerminalID) X(DE63Data) X(DE127PartialData) X(ComputerMacID) X(NFIQValue)           \
  X(CaptureAttempt) X(ErrorCode) X(VersionNumber) X(GetBMPImageData) X(BioCompare) X(GeneralizeTemplate)       \
  X(StartIdentification) X(NextIdentification) X(EndIdentification) X(IsIdentificationStarted)                \
  X(IsScannerConnected) X(GetScannerName) X(WriteDataToScannerMemory) X(ReadDataFromScanner) X(GetReadData)    \
  X(GetReadDataSize) X(DeleteDataFromScanner) X(StopCapture)

enum class CoreKind { kFake, kWithoutCapture, kWithoutStorage, kNone };

struct ApiFiles {
  bool publicKey = true;
  bool certificate = true;
  std::filesystem::path below;  // a relative folder inside the scratch folder that holds the copies
};

struct Box {
  std::string style;  // "plain" or "information"
  std::string caption;
  std::string text;
  bool operator==(const Box&) const = default;
};

// A fresh scratch folder holding a copy of the library, the chosen core as "libQVCore.so" and the key files asked.
std::filesystem::path PrepareApiFolder(CoreKind core = CoreKind::kFake, ApiFiles files = {});

class ApiLibrary {
 public:
  explicit ApiLibrary(CoreKind core = CoreKind::kFake, ApiFiles files = {});
  // The library file as it stands, beside whatever core and keys its folder holds.
  explicit ApiLibrary(const std::filesystem::path& library);
  ~ApiLibrary();
  ApiLibrary(const ApiLibrary&) = delete;
  ApiLibrary& operator=(const ApiLibrary&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }

  // The message boxes shown so far, in order.
  static std::vector<Box> Boxes();

#define SARN_API_MEMBER(name) decltype(&::name) name = nullptr;
  SARN_API_FUNCTIONS(SARN_API_MEMBER)
#undef SARN_API_MEMBER

 private:
  void Open(const std::filesystem::path& library);

  std::filesystem::path folder_;
  void* handle_ = nullptr;
};

// The Base64 text of bytes.
std::string Base64Of(const std::vector<unsigned char>& bytes);

}  // namespace sarn::api::testing
