/* The core library's exports: the instance, the capture session, its settings and results, the sealing builders,
 * template matching, the scanner and the version. Every export but CreateCoreInstance, CompareFingerprints and
 * GetVersionNumber takes a CoreHandle first; most settings and results are shared by every instance.
 * Exports that fill a caller's buffer return that buffer (NULL when it is NULL); size getters store the size through
 * their pointer and also return it. Texts are NUL-terminated. */
#ifndef SARN_QVCORE_H
#define SARN_QVCORE_H

#include <stdint.h>

#include "pipe/CoreScannerExports.h" /* CoreHandle, ScannerStatusReply and the four scanner exports */

#ifdef __cplusplus
extern "C" {
#endif

/* Best-finger capture record handed by value to FormBFDEncryption: ten template slots of 1,024 bytes (finger
 * position 1..10 in slot position - 1), and per finger position (index 1..10; index 0 unused) the template length,
 * the NFIQ and the attempt count. Little-endian, 10,372 bytes. */
#define SARN_BFD_FINGER_COUNT 10
#define SARN_BFD_ENTRY_BYTES 1024
typedef struct BfdRecord {
  uint8_t templates[SARN_BFD_FINGER_COUNT][SARN_BFD_ENTRY_BYTES];
  int32_t lengths[SARN_BFD_FINGER_COUNT + 1];
  int32_t nfiq[SARN_BFD_FINGER_COUNT + 1];
  int32_t attempts[SARN_BFD_FINGER_COUNT + 1];
} BfdRecord;

/* Instance and session. */
CoreHandle CreateCoreInstance(void);
void ReleaseCoreInstance(CoreHandle handle);
int ImageCapturingProcess(CoreHandle handle);
int ExitCaptureProcess(CoreHandle handle);
int IsExtractionFinish(CoreHandle handle);

/* Session settings. */
void SetCoreLogger(CoreHandle handle, int logType);
void IsGUIRequired(CoreHandle handle, int flag);
void SetWindowTitle(CoreHandle handle, const char* title);
void SetMessageHeader(CoreHandle handle, const char* caption);
const char* GetMessageHeader(CoreHandle handle);
void SetGeneralizationMode(CoreHandle handle, int mode);
void SetSaveImageMode(CoreHandle handle, int mode);
int GetSaveImageMode(CoreHandle handle);
void SetLocalFilePath(CoreHandle handle, const char* folder);
char* GetLocalFilePath(CoreHandle handle, char* out);
void SetImageCompressionType(CoreHandle handle, int type);
int SetDataRequestParameter(CoreHandle handle, int mode);
void SetCalibrationCount(CoreHandle handle, int count);

/* Request inputs. */
void SetFingerID(CoreHandle handle, int finger);
void SetUserID(CoreHandle handle, const char* id);
void SetAppSessionID(CoreHandle handle, const char* id, int length);
void SetAppTimeStamp(CoreHandle handle, const char* timeStamp, int length);
void SetPidXMLVersion(CoreHandle handle, const char* version);
void SetMetaXML(CoreHandle handle, const char* xml);
void SetDemoXML(CoreHandle handle, const char* xml);
void SetPvXML(CoreHandle handle, const char* xml);

/* Keys and certificates. */
void SetKeyFileName(CoreHandle handle, const char* path);
void SetCorvexKeyFileName(CoreHandle handle, const char* path);
void SetCertificateFileName(CoreHandle handle, const char* path);
void SetCertificateContent(CoreHandle handle, const char* text);
int IsPublicKeyFileExist(CoreHandle handle);
int IsCertificateFileExist(CoreHandle handle);
int IsCertificateFileExpired(CoreHandle handle);

/* Capture results. */
unsigned char* GetTemplateData(CoreHandle handle, unsigned char* out);
int GetTemplateDataSize(CoreHandle handle, int* size);
unsigned char* GetImageData(CoreHandle handle, unsigned char* out);
int GetImageDataWidth(CoreHandle handle, int* width);
int GetImageDataHeight(CoreHandle handle, int* height);
unsigned char* GetISOImageData(CoreHandle handle, unsigned char* out);
int GetISOImageDataSize(CoreHandle handle, int* size);
unsigned char* GetBMPImageData(CoreHandle handle, unsigned char* out);
int GetBMPImageDataSize(CoreHandle handle, int* size);
int GetImageQuality(CoreHandle handle);
int GetFingerprintCapturedAttempt(CoreHandle handle);
char* SavedImagePath(CoreHandle handle, char* out);
char* GetscnrSerialNumber(CoreHandle handle, char* out);
char* GetComputerMacID(CoreHandle handle, char* out);

/* Sealed-data results. */
unsigned char* GetEncTemplateData(CoreHandle handle, unsigned char* out);
int GetEncTemplateDataSize(CoreHandle handle, int* size);
unsigned char* GetEncImageData(CoreHandle handle, unsigned char* out);
int GetEncImageDataSize(CoreHandle handle, int* size);
char* GetDataXmlData(CoreHandle handle, char* out);
char* GetHmacXmlData(CoreHandle handle, char* out);
char* GetUidaiSessionKeyData(CoreHandle handle, char* out);
char* GetCXSessionKeyData(CoreHandle handle, char* out);
char* GetUidaiCertificateExpireDateData(CoreHandle handle, char* out);
char* GetDe63XmlData(CoreHandle handle, char* out);
char* GetDe127XmlData(CoreHandle handle, char* out);
char* GetTerminalIDData(CoreHandle handle, char* out);
char* GetEncTimeStamp(CoreHandle handle, char* out);
char* GetBFDDataXMLData(CoreHandle handle);

/* Sealing builders: 0 or the builder's code. */
int FormFeatureEncryption(CoreHandle handle);
int FormUIDAIEncryption(CoreHandle handle);
int FormNPCIEncryption(CoreHandle handle);
int FormBFDEncryption(CoreHandle handle, BfdRecord record);
int FormTwoAuthentication(CoreHandle handle, const unsigned char* tpl, int length, const unsigned char* previousTpl,
                          int previousLength, int previousFinger);

/* Matching: 1 when the score reaches 35, else 0; -11 on an internal failure. */
int CompareFingerprints(const unsigned char* a, int aLength, const unsigned char* b, int bLength);
/* 1, 2 or 3 for the best of three templates; -901 when none generalises; -1 on an internal failure. */
int GeneralizeTemplate(CoreHandle handle, const unsigned char* t1, int l1, const unsigned char* t2, int l2,
                       const unsigned char* t3, int l3);

/* Version "3.0.15.1". */
char* GetDLLVersionNumber(CoreHandle handle, char* out);
char* GetVersionNumber(char* out);

#ifdef __cplusplus
}

/* Exported with C++ linkage (decorated names); stored, read by nothing. */
void SetMaxImageToRecog(void* handle, int value);
int GetMaxImageToRecog(void* handle);
#endif

#endif /* SARN_QVCORE_H */
