// The library's process-wide state: the request inputs the setters fill, the results the captures fill, the
// best-finger and two-finger stores, the identification series and the scanner utilities' values.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "protocol/ScannerStatusReply.h"
#include "state/BoundedText.h"

namespace sarn::api {

using core::state::BoundedText;

inline constexpr std::size_t kTemplateBytes = 1024;      // a template the API keeps or hands on
inline constexpr std::size_t kImageRecordBytes = 200000;  // the largest image record the API fetches
inline constexpr std::size_t kBase64Width(std::size_t bytes) { return (bytes + 2) / 3 * 4 + 1; }
inline constexpr int kUserIdLength = 16;

// The setters whose over-long text refuses the next capture until they get one that fits.
enum class CheckedSetter : unsigned {
  kSessionId = 1u << 0,
  kTimeStamp = 1u << 1,
  kPidVersion = 1u << 2,
  kDemoXml = 1u << 3,
  kPvXml = 1u << 4,
  kCertificateFile = 1u << 5,
  kCertificateText = 1u << 6,
  kLocalFilePath = 1u << 7,  // a Java folder text longer than the core's field
};

struct RequestInputs {
  BoundedText<kUserIdLength + 1> userId;
  BoundedText<1024> sessionId;  // wider than the 36 characters allowed, so that the capture reports -505
  BoundedText<1024> timeStamp;  // likewise for 32 characters and -507
  BoundedText<2048> localFilePath;
  BoundedText<1024> pidVersion;
  BoundedText<1024> demoXml;
  BoundedText<1024> pvXml;
  BoundedText<1024> certificateFile;
  BoundedText<3072> certificateText;
  BoundedText<1024> keyFilePath;
  BoundedText<1024> windowTitle;
  int fingerId = 0;
  int captureAttempt = 0;
  int dataRequestMode = 0;
  int saveImage = 0;
  int enableLog = 0;
  int enableEncryption = 0;
  int guiRequired = 1;
  unsigned refusedSetters = 0;  // CheckedSetter bits
};

struct ResultBuffers {
  BoundedText<2048> feature;
  BoundedText<kBase64Width(kImageRecordBytes)> stringImage;
  BoundedText<2048> savedImagePath;
  BoundedText<1024> serialNumber;
  BoundedText<1024> computerMacId;
  BoundedText<100> encTimeStamp;
  BoundedText<1024> terminalId;
  BoundedText<200000> dataXml;
  BoundedText<200000> uidaiSessionKey;
  BoundedText<200000> cxSessionKey;
  BoundedText<200000> hmacXml;
  BoundedText<1024> certificateExpiry;
  BoundedText<200000> de63;
  BoundedText<200000> de127;
};

// Index f (1..10) keeps finger position f; index 0 holds the NFIQ and attempts of the last capture of any mode.
struct BestFingerStore {
  std::array<std::array<std::uint8_t, kTemplateBytes>, 11> templates{};
  std::array<std::int32_t, 11> lengths{};
  std::array<std::int32_t, 11> nfiq{};
  std::array<std::int32_t, 11> attempts{};
  int captureStatus = -1;
};

// Index a (1..4) keeps two-finger attempt a with its finger position.
struct TwoFingerStore {
  std::array<std::array<std::uint8_t, kTemplateBytes>, 5> templates{};
  std::array<std::int32_t, 5> lengths{};
  std::array<std::int32_t, 5> fingers{};
};

struct IdentificationSeries {
  std::array<std::uint8_t, kTemplateBytes> gallery{};
  int galleryLength = 0;
  int started = 0;
};

struct ScannerValues {
  int connected = -1;
  BoundedText<1024> name;
  BoundedText<200000> readData;
  int readDataSize = 0;
  ScannerStatusReply lastStatus{};
};

struct ApiState {
  RequestInputs inputs;
  ResultBuffers results;
  BestFingerStore bestFinger;
  TwoFingerStore twoFinger;
  IdentificationSeries identification;
  ScannerValues scanner;
  std::array<std::uint8_t, kTemplateBytes> captureTemplate{};
  int captureLength = 0;
  int captureCount = 5;
  std::atomic<int> errorCode{-1};
  std::atomic<bool> capturing{false};      // a capture call runs
  std::atomic<bool> stopRequested{false};  // StopCapture came during the running capture call
  std::mutex stopMutex;  // held by a stop that uses the running capture's core, and by the capture's end
};

ApiState& State();

// Clears every request input but the window switch, the title, the save flag and the capture attempt.
void ResetRequestInputs();
// Clears the capture results (not the time stamp, the adapter address, NFIQ and attempts) and the best-finger
// store's index 0.
void ClearResultBuffers();
// NFIQ and attempts of the last capture become 0.
void ClearPerCaptureValues();

}  // namespace sarn::api
