/* The public API of the fingerprint capture kit: captures in six data modes, their results, the best-finger and
 * two-finger stores, template matching on Base64 text, and the scanner's status and storage.
 *
 * The outcome of a capture call is ErrorCode() with the result getters, never a return value. Texts are
 * NUL-terminated 8-bit strings. Getters of texts return a pointer into the library's own buffer, valid until the
 * next capture (or clear) fills it; do not free or change it. The one exception is GetBMPImageData(), whose text is
 * allocated with malloc for each call: release it with free().
 *
 * All state is process-wide. Captures run one at a time: a capture call made while another one runs sets
 * ErrorCode() to SARN_API_CAPTURE_RUNNING and does nothing else. StopCapture() is the one call meant for a second
 * thread while a capture call blocks. */
#ifndef SARN_API_H
#define SARN_API_H

#ifdef __cplusplus
extern "C" {
#endif

/* Caption of every message box the library shows (only while IsGUIRequired(1) is in force). */
#define SARN_API_CAPTION "SARN_API"
#define SARN_API_VERSION "3.10.4.1"

/* ErrorCode() values the library sets itself. */
#define SARN_API_CAPTURE_RUNNING (-101)
#define SARN_API_INVALID_FINGER (-501)
#define SARN_API_INVALID_ATTEMPT (-502)
#define SARN_API_BFD_CLEARED (-503)
#define SARN_API_SESSION_ID_EMPTY (-504)
#define SARN_API_SESSION_ID_TOO_LONG (-505)
#define SARN_API_TIME_STAMP_EMPTY (-506)
#define SARN_API_TIME_STAMP_TOO_LONG (-507)
#define SARN_API_PUBLIC_KEY_MISSING (-508)
#define SARN_API_CERTIFICATE_MISSING (-509)
#define SARN_API_FINGER_MISMATCH (-510)
#define SARN_API_COMPARISON_FAILED (-511)
#define SARN_API_FINGER_ALREADY_GIVEN (-512)
#define SARN_API_ENCRYPTION_FAILED (-513)
#define SARN_API_SAME_FINGER_AGAIN (-514)
#define SARN_API_CORE_NOT_LOADED (-515)
#define SARN_API_INVALID_USER_ID (-516)
#define SARN_API_PREVIOUS_ATTEMPT_MISSING (-517)
#define SARN_API_INPUT_TOO_LONG (-518)

/* Results of the matching calls (ErrorCode() is not touched). */
#define SARN_MATCH_NO 0
#define SARN_MATCH_YES 1
#define SARN_MATCH_MISSING_TEXT (-5)
#define SARN_MATCH_BAD_BASE64 (-8)
#define SARN_MATCH_FAILED (-11)
#define SARN_MATCH_NO_IDENTIFICATION (-27)

/* Results of the scanner utilities beside the service's codes. */
#define SARN_SCANNER_BAD_ARGUMENT (-5)
#define SARN_SCANNER_NO_CORE (-1)

/* The message of a code: the library's own texts exactly, short meanings for the core's and the service's codes,
 * "Unknown code" otherwise. */
static inline const char* SarnApiMessage(int code) {
  switch (code) {
    case 0: return "Success";
    case 1: return "Fingerprint matches the finger already given";
    case -101: return "A capture is already running";
    case -104: return "Capture session failed unexpectedly";
    case -501: return "Invalid FingerPosition, FingerPosition must be 1 - 10";
    case -502: return "Invalid CaptureAttempt, CaptureAttempt must be 1 - 4";
    case -503: return "BFD Data cleared";
    case -504: return "Session ID is Empty";
    case -505: return "Session ID exceeds the maximum limit";
    case -506: return "TimeStamp is Empty";
    case -507: return "TimeStamp exceeds the maximum limit";
    case -508: return "Corvex public key not found";
    case -509: return "UIDAI Certificate file not found";
    case -510: return "Fingerprint already given does not match with the current";
    case -511: return "Exception in comparison";
    case -512: return "Finger already given, give any other finger";
    case -513: return "Encryption failed";
    case -514: return "Fingerprint already given match with the current";
    case -515: return "Unable to Load Core Files";
    case -516: return "Invalid UserID";
    case -517: return "Verify the capture attempt";
    case -518: return "Input exceeds the maximum limit";
    case -604: return "UIDAI certificate cannot be opened";
    case -610: return "Malformed XML fragment";
    case -611: return "Public key file cannot be opened";
    case -612: return "Invalid certificate file";
    case -851: return "No scanner attached";
    case -852: return "No scanner plug-in in the service's folder";
    case -853: return "No plug-in folder";
    case -854: return "Command could not be sent to the service";
    case -855: return "Scanner status could not be read from the service";
    case -856: return "Capture service not reachable";
    case -857: return "Reply of the service could not be read";
    case -858: return "Scanner storage full";
    case -859: return "Scanner storage read failed (77)";
    case -860: return "Scanner storage read failed (79)";
    case -861: return "Scanner rejected the capture";
    case -862: return "Request outside the service's limits";
    case -901: return "No usable capture (generalisation or image record failed)";
    case -902: return "Fingerprint quality too low";
    case -903: return "Template is empty";
    case -904: return "Template is too large";
    case -905: return "Capture reply carried a failure";
    case -906: return "No image captured";
    case -907: return "Capture stopped";
    case -908: return "Stop request failed";
    default: return "Unknown code";
  }
}

/* Captures: finger position 0..10 (best finger and two finger 1..10); attempt 1..4. */
void GetFeature(const char* userId, int finger);
void GetFeatureAccrual(const char* userId, int finger);
void GetFeatureUIDAIData(int finger);
void GetFeatureNPCIData(int finger);
void GetFeatureBFDData(int finger);
void GetFeatureTFAData(int finger, int captureAttempt);

/* Best-finger store. */
void FormBFDXML(void);
void ClearBFDData(void);
int BFDCaptureStatus(void);

/* Request inputs. A text longer than its field is refused with SARN_API_INPUT_TOO_LONG, and the next capture
 * ends with that code until the setter gets one that fits. */
void SessionID(const char* text);
void TimeStamp(const char* text);
void UIDAIXMLVersion(const char* text);
void DemoXML(const char* text);
void PVXML(const char* text);
void UIDAICertFile(const char* path);
void UIDAICert(const char* certificateText);
void WindowTitle(const char* title);
/* A folder that exists (1..1,023 characters) is taken, another one becomes the default image folder; empty or
 * longer texts change nothing. Returns the folder in use; NULL for NULL. */
char* LocalFilePath(const char* folder);
void SaveImage(int mode);
void EnableLog(int logType);
void EnableEncryption(int flag);
void IsGUIRequired(int flag);

/* Results of the last capture. */
char* Feature(void);
char* StringImage(void);
char* SavedImagePath(void);
char* SerialNumber(void);
char* EncTimeStamp(void);
char* DataXML(void);
char* HmacXML(void);
char* UIDAIEncSessionKey(void);
char* CXSessionKey(void);
char* UIDAICertExpiryDate(void);
char* TerminalID(void);
char* DE63Data(void);
char* DE127PartialData(void);
char* ComputerMacID(void);
int NFIQValue(void);
int CaptureAttempt(void);
int ErrorCode(void);
const char* VersionNumber(void);
/* Base64 of the last capture's BMP image, allocated with malloc: free() it. Empty when there is none. */
char* GetBMPImageData(void);

/* Matching on Base64 templates. */
int BioCompare(const char* templateA, const char* templateB);
int GeneralizeTemplate(const char* template1, const char* template2, const char* template3);
int StartIdentification(const char* galleryTemplate);
int NextIdentification(const char* probeTemplate);
void EndIdentification(void);
int IsIdentificationStarted(void);

/* Scanner status and storage. */
int IsScannerConnected(void);
char* GetScannerName(void);
int WriteDataToScannerMemory(const char* text, int dataId);
int ReadDataFromScanner(int dataId);
char* GetReadData(void);
int GetReadDataSize(void);
int DeleteDataFromScanner(void);
void StopCapture(void);

#ifdef __cplusplus
}
#endif

#endif /* SARN_API_H */
