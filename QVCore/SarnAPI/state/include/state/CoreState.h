// The process-wide state of the core that the sealing builders read and write: settings, result buffers and
// the lock a sealing run holds. Widths are those of the core's export surface.
#pragma once

#include <mutex>

#include "state/BoundedText.h"

namespace sarn::core::state {

inline constexpr std::size_t kPathWidth = 1024;
inline constexpr std::size_t kCertificatePathWidth = 4096;
inline constexpr std::size_t kCoreFolderWidth = 2048;
inline constexpr std::size_t kTemplateCapacity = 2000;
inline constexpr std::size_t kImageRecordCapacity = 200000;
inline constexpr std::size_t kEncryptedTemplateCapacity = 1024;
inline constexpr std::size_t kEncryptedImageCapacity = 200000;
inline constexpr std::size_t kTimeStampWidth = 100;
inline constexpr std::size_t kRawImageCapacity = 200000;
inline constexpr std::size_t kBmpCapacity = 300000;  // what the public API's buffer holds
inline constexpr std::size_t kSavedImagePathWidth = 1536;
inline constexpr std::size_t kSettingTextWidth = 1024;
inline constexpr int kWsqCompression = 2;

// `DataRequestMode` values that start a sealing run.
inline constexpr int kModeFeature = 1;
inline constexpr int kModeNpci = 2;
inline constexpr int kModeUidai = 3;
inline constexpr int kModeFeatureGdx = 6;

// `ScannerKind` before any status reply.
inline constexpr int kNoScanner = -1;

struct CoreSettings {
  BoundedText<kPathWidth> keyFile;                    // SetKeyFileName
  BoundedText<kPathWidth> partnerKeyFile;             // SetCorvexKeyFileName
  BoundedText<kCertificatePathWidth> certificatePath;  // SetCertificateFileName, SetCertificateContent
  BoundedText<kCoreFolderWidth> coreFolder;           // recorded by the certificate checks
  int dataRequestMode = 0;
  bool threeCaptureMode = false;
  int capturesExpected = 1;                       // 3 in three-capture mode
  int windowSwitch = 1;                           // IsGUIRequired: only 1 shows the window
  BoundedText<kSettingTextWidth> windowTitle;     // SetWindowTitle: shorter than 20 characters
  BoundedText<kSettingTextWidth> caption;         // SetMessageHeader: caption of the core's boxes
  int saveImageMode = 0;                          // 1 BMP file, 2 PNG file (three-capture sessions)
  BoundedText<kSettingTextWidth> localFolder;     // SetLocalFilePath
  int compressionType = kWsqCompression;          // image data of the 19794-4 record: 0, 2 or 5
  int logType = 0;
  int calibrationCount = 0;
  int maxImageToRecog = 0;

  // 2..10 captures: three-capture mode with that count; any other count: one capture.
  void SetCaptureCount(int count) {
    threeCaptureMode = count >= 2 && count <= 10;
    capturesExpected = threeCaptureMode ? count : 1;
  }
};

struct CoreResults {
  ByteBuffer<kTemplateCapacity> templateData;              // ISO/IEC 19794-2 template of the capture
  ByteBuffer<kImageRecordCapacity> imageRecord;            // ISO/IEC 19794-4 record (three-capture mode)
  ByteBuffer<kEncryptedTemplateCapacity> encryptedTemplate;
  ByteBuffer<kEncryptedImageCapacity> encryptedImage;
  BoundedText<kTimeStampWidth> encryptionTimeStamp;
  int scannerKindShown = kNoScanner;
  ByteBuffer<kRawImageCapacity> rawImage;         // width x height bytes, rows top-down
  int imageWidth = 0;
  int imageHeight = 0;
  int imageStride = 0;
  ByteBuffer<kBmpCapacity> bmpImage;              // the in-memory BMP of the capture
  BoundedText<kSavedImagePathWidth> savedImagePath;
  int initialisationStatus = 0;                   // 1 when the last status reply said ready

  // Empties the capture's results (template, image, record, BMP, encrypted blocks), wiping the bytes.
  void ClearCapture() {
    templateData.Wipe();
    templateData.Clear();
    rawImage.Wipe();
    rawImage.Clear();
    imageWidth = imageHeight = imageStride = 0;
    imageRecord.Wipe();
    imageRecord.Clear();
    bmpImage.Clear();
    encryptedTemplate.Clear();
    encryptedImage.Clear();
  }
};

struct CoreState {
  // Held by every sealing run from start to end, and by the capture session whenever it changes results.
  std::mutex lock;
  CoreSettings settings;
  CoreResults results;
};

}  // namespace sarn::core::state
