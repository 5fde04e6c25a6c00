#include "ResultFetchers.h"

#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "ApiState.h"
#include "Base64Text.h"
#include "logging/Logger.h"
#include "state/InstanceFields.h"

namespace sarn::api {

using logging::Logger;

namespace {

// The core copies its whole fields: every buffer it fills holds at least the core's width.
static_assert(decltype(ResultBuffers::dataXml)::kWidth >= core::state::kResultTextWidth);
static_assert(decltype(ResultBuffers::de63)::kWidth >= core::state::kResultTextWidth);
static_assert(decltype(ResultBuffers::de127)::kWidth >= core::state::kResultTextWidth);
static_assert(decltype(ResultBuffers::terminalId)::kWidth >= core::state::kInputTextWidth);
static_assert(decltype(ResultBuffers::certificateExpiry)::kWidth >= core::state::kInputTextWidth);
static_assert(decltype(ResultBuffers::serialNumber)::kWidth >= core::state::kSerialNumberWidth);
static_assert(decltype(ResultBuffers::stringImage)::kWidth >= kBase64Width(kImageRecordBytes));

constexpr int kLargestBmpBytes = 64 * 1024 * 1024;

template <std::size_t Width>
char* Area(BoundedText<Width>& text) {
  return text.Area().data();
}

// Runs one fetcher, logging and absorbing whatever it throws.
template <typename F>
void Guarded(const char* name, F&& fetch) {
  try {
    fetch();
  } catch (const std::exception&) {
    Logger::Error(std::string("$SARN_API$ Exception Occurred in ") + name + " Function...");
  }
}

// The size a core getter reports, or -1 when it lies outside 1..capacity.
int SizeWithin(int size, int capacity, const char* what) {
  if (size >= 1 && size <= capacity) return size;
  if (size != 0) Logger::Info(Logger::Format("$SARN_API$ %s of %d bytes taken as none", what, size));
  return -1;
}

// The bytes a sized core getter hands out: the size first, then the data into a buffer of the getter's whole
// capacity (the core copies whole fields); empty when the size lies outside 1..capacity.
template <typename Fill>
std::vector<std::uint8_t> SizedBytes(int size, std::size_t capacity, const char* what, Fill fill) {
  const int n = SizeWithin(size, static_cast<int>(capacity), what);
  if (n < 1) return {};
  std::vector<std::uint8_t> bytes(capacity);
  fill(bytes.data());
  bytes.resize(static_cast<std::size_t>(n));
  return bytes;
}

}  // namespace

int FetchCaptureTemplate(const CoreTable& core, CoreHandle h) {
  ApiState& s = State();
  s.captureTemplate.fill(0);
  s.captureLength = 0;
  int size = 0;
  core.GetTemplateDataSize(h, &size);
  const int n = SizeWithin(size, static_cast<int>(kTemplateBytes), "Template");
  if (n < 1) return 0;
  core.GetTemplateData(h, s.captureTemplate.data());
  s.captureLength = n;
  return n;
}

void FetchPlainTemplate(const CoreTable& core, CoreHandle h) {
  Guarded("GetFingerprintTemplate", [&] {
    const int n = FetchCaptureTemplate(core, h);
    if (n < 1) return;
    EncodeInto({State().captureTemplate.data(), static_cast<std::size_t>(n)}, State().results.feature);
    Logger::Info("$SARN_API$ Get Fingerprint Template Successfully...");
  });
}

void FetchEncryptedTemplate(const CoreTable& core, CoreHandle h) {
  Guarded("GetEncFingerprintTemplate", [&] {
    int size = 0;
    core.GetEncTemplateDataSize(h, &size);
    const auto bytes = SizedBytes(size, kTemplateBytes, "Encrypted template",
                                  [&](std::uint8_t* out) { core.GetEncTemplateData(h, out); });
    if (bytes.empty()) return;
    EncodeInto(bytes, State().results.feature);
    Logger::Info("$SARN_API$ Get EncFingerprint Template Successfully...");
  });
}

void FetchNpciResults(const CoreTable& core, CoreHandle h) {
  Guarded("GetFingerprintNPCITemplate", [&] {
    ResultBuffers& r = State().results;
    core.GetCXSessionKeyData(h, Area(r.cxSessionKey));
    core.GetDe63XmlData(h, Area(r.de63));
    core.GetDe127XmlData(h, Area(r.de127));
    Logger::Info("$SARN_API$ Get Fingerprint NPCI Template Successfully...");
  });
}

void FetchSealedResults(const CoreTable& core, CoreHandle h) {
  Guarded("GetFingerprintUIDAITemplate", [&] {
    ResultBuffers& r = State().results;
    r.terminalId.Wipe();
    core.GetTerminalIDData(h, Area(r.terminalId));
    r.uidaiSessionKey.Wipe();
    core.GetUidaiSessionKeyData(h, Area(r.uidaiSessionKey));
    r.cxSessionKey.Wipe();
    core.GetCXSessionKeyData(h, Area(r.cxSessionKey));
    r.hmacXml.Wipe();
    core.GetHmacXmlData(h, Area(r.hmacXml));
    r.dataXml.Wipe();
    core.GetDataXmlData(h, Area(r.dataXml));
    r.certificateExpiry.Wipe();
    core.GetUidaiCertificateExpireDateData(h, Area(r.certificateExpiry));
  });
}

void FetchImageRecord(const CoreTable& core, CoreHandle h) {
  Guarded("GetFingerprintImage", [&] {
    int width = 0;
    int height = 0;
    core.GetImageDataWidth(h, &width);
    core.GetImageDataHeight(h, &height);
    if (width < 1 || height < 1) return;
    int size = 0;
    core.GetISOImageDataSize(h, &size);
    const auto record = SizedBytes(size, kImageRecordBytes, "Image record",
                                   [&](std::uint8_t* out) { core.GetISOImageData(h, out); });
    if (record.empty()) return;
    if (EncodeInto(record, State().results.stringImage)) {
      Logger::Info("$SARN_API$ Get Fingerprint Image Successfully...");
    }
  });
  ResultBuffers& r = State().results;
  r.savedImagePath.Wipe();
  core.SavedImagePath(h, Area(r.savedImagePath));
  r.savedImagePath.Area().back() = '\0';
}

void FetchAdapterAddress(const CoreTable& core, CoreHandle h) {
  ResultBuffers& r = State().results;
  r.computerMacId.Wipe();
  core.GetComputerMacID(h, Area(r.computerMacId));
  Logger::Info("$SARN_API$ Adapter address " + std::string(r.computerMacId.View()));
}

void FetchSerialNumber(const CoreTable& core, CoreHandle h) {
  ResultBuffers& r = State().results;
  r.serialNumber.Wipe();
  core.GetscnrSerialNumber(h, Area(r.serialNumber));
}

void FetchEncTimeStamp(const CoreTable& core, CoreHandle h) {
  ResultBuffers& r = State().results;
  r.encTimeStamp.Wipe();
  core.GetEncTimeStamp(h, Area(r.encTimeStamp));
}

char* FetchBmpText(const CoreTable& core, CoreHandle h) {
  int size = 0;
  core.GetBMPImageDataSize(h, &size);
  const int n = SizeWithin(size, kLargestBmpBytes, "BMP image");
  const std::size_t width = n < 1 ? 1 : kBase64Width(static_cast<std::size_t>(n));
  char* text = static_cast<char*>(std::calloc(width, 1));
  if (text == nullptr || n < 1) return text;
  std::vector<std::uint8_t> bmp(static_cast<std::size_t>(n));
  core.GetBMPImageData(h, bmp.data());
  EncodeIntoArea(bmp, {text, width});
  return text;
}

}  // namespace sarn::api
