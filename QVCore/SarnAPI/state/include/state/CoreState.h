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
};

struct CoreResults {
  ByteBuffer<kTemplateCapacity> templateData;              // ISO/IEC 19794-2 template of the capture
  ByteBuffer<kImageRecordCapacity> imageRecord;            // ISO/IEC 19794-4 record (three-capture mode)
  ByteBuffer<kEncryptedTemplateCapacity> encryptedTemplate;
  ByteBuffer<kEncryptedImageCapacity> encryptedImage;
  BoundedText<kTimeStampWidth> encryptionTimeStamp;
  int scannerKindShown = kNoScanner;
};

struct CoreState {
  std::mutex lock;  // held by every sealing run from start to end
  CoreSettings settings;
  CoreResults results;
};

}  // namespace sarn::core::state
