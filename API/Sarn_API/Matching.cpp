#include "Matching.h"

#include <array>
#include <cstring>
#include <exception>
#include <mutex>
#include <string_view>

#include "ApiCodes.h"
#include "ApiState.h"
#include "Base64Text.h"
#include "CoreBinding.h"
#include "logging/Logger.h"

namespace sarn::api {

using logging::Logger;

namespace {

bool Missing(const char* text) { return text == nullptr || text[0] == '\0'; }

// A template decoded into a buffer of the API's template size.
struct BoundedTemplate {
  std::array<std::uint8_t, kTemplateBytes> bytes{};
  int length = 0;
  bool whole = false;
};

// False when the text would decode past the buffer; nothing is decoded then.
bool DecodeBounded(std::string_view text, BoundedTemplate& out) {
  if (DecodedSizeBound(text) > kTemplateBytes) return false;
  DecodedText decoded = DecodeBase64(text);
  std::copy(decoded.bytes.begin(), decoded.bytes.end(), out.bytes.begin());
  out.length = static_cast<int>(decoded.bytes.size());
  out.whole = decoded.whole;
  return true;
}

// While a capture call runs, nothing here touches the core.
bool CaptureRunning() { return State().capturing.load(); }

}  // namespace

int CompareTemplateTexts(const char* a, const char* b) {
  if (Missing(a) || Missing(b)) return 0;
  try {
    const DecodedText first = DecodeBase64(a);
    const DecodedText second = DecodeBase64(b);
    if (!first.whole || !second.whole) return kMatchBadBase64;
    CoreBinding& binding = CoreBinding::Get();
    std::lock_guard lock(binding.Mutex());
    if (CaptureRunning() || binding.CreateInstance(State().inputs.enableLog) != 0) return kMatchFailed;
    const int r = binding.Table()->CompareFingerprints(first.bytes.data(), static_cast<int>(first.bytes.size()),
                                                       second.bytes.data(), static_cast<int>(second.bytes.size()));
    binding.ReleaseInstance();
    return r;
  } catch (const std::exception&) {
    return kMatchFailed;
  }
}

int GeneraliseTemplateTexts(const char* t1, const char* t2, const char* t3) {
  if (Missing(t1) || Missing(t2) || Missing(t3)) return kMatchMissingText;
  try {
    std::array<BoundedTemplate, 3> templates;
    const std::array<const char*, 3> texts{t1, t2, t3};
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (!DecodeBounded(texts[i], templates[i])) return kMatchBadBase64;
    }
    Logger::Error("$Sarn_API In generaliizing the template without GUI of core");
    CoreBinding& binding = CoreBinding::Get();
    std::lock_guard lock(binding.Mutex());
    if (CaptureRunning() || binding.CreateInstance(State().inputs.enableLog) != 0) return kMatchFailed;
    Logger::Error("$Sarn_API before calling QVcore generalization without GUI");
    const int r = binding.Table()->GeneralizeTemplate(binding.Instance(), templates[0].bytes.data(), templates[0].length,
                                                      templates[1].bytes.data(), templates[1].length,
                                                      templates[2].bytes.data(), templates[2].length);
    Logger::Error("$Sarn_API after calling QVcore generalization without GUI");
    return r;
  } catch (const std::exception&) {
    return kMatchFailed;
  }
}

int StartIdentificationSeries(const char* gallery) {
  if (gallery == nullptr) return kMatchMissingText;
  try {
    IdentificationSeries& series = State().identification;
    BoundedTemplate decoded;
    if (!DecodeBounded(gallery, decoded) || !decoded.whole) {
      series.galleryLength = 0;
      return kMatchBadBase64;
    }
    series.gallery = decoded.bytes;
    series.galleryLength = decoded.length;
    CoreBinding& binding = CoreBinding::Get();
    std::lock_guard lock(binding.Mutex());
    if (CaptureRunning() || binding.CreateInstance(State().inputs.enableLog) != 0) return kMatchFailed;
    series.started = 1;
    return 0;
  } catch (const std::exception&) {
    return kMatchFailed;
  }
}

int IdentifyProbe(const char* probe) {
  if (probe == nullptr) return kMatchMissingText;
  IdentificationSeries& series = State().identification;
  if (series.started != 1) return kMatchNoIdentification;
  try {
    BoundedTemplate decoded;
    if (!DecodeBounded(probe, decoded) || !decoded.whole) {
      series.galleryLength = 0;
      return kMatchBadBase64;
    }
    if (series.galleryLength <= 0) return kMatchNoIdentification;
    CoreBinding& binding = CoreBinding::Get();
    std::lock_guard lock(binding.Mutex());
    if (CaptureRunning() || binding.Load() != 0) return kMatchFailed;
    return binding.Table()->CompareFingerprints(decoded.bytes.data(), decoded.length, series.gallery.data(),
                                                series.galleryLength);
  } catch (const std::exception&) {
    return kMatchFailed;
  }
}

void EndIdentificationSeries() {
  IdentificationSeries& series = State().identification;
  series.started = 0;
  series.galleryLength = 0;
  series.gallery.fill(0);
  CoreBinding& binding = CoreBinding::Get();
  std::lock_guard lock(binding.Mutex());
  if (!CaptureRunning()) binding.ReleaseInstance();
}

}  // namespace sarn::api
