// The route from a grey image to its ISO template: enhancement, detection, NFIQ and the record.
#include "processing/TemplateRoute.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "api/ApiSupport.h"
#include "core/Alongside.h"
#include "core/RowBands.h"
#include "fmr/FmrFormat.h"
#include "logging/Logger.h"
#include "processing/ErrorLogs.h"
#include "processing/Extraction.h"
#include "processing/ProcessingSeams.h"
#include "route/RouteDetails.h"

namespace sarn::processing {
namespace {

using api::Progress;

constexpr const char* kFormingRecordText = "ERROR: in forming FMR";

core::Result<FoundMinutiae> FailExtraction(const char* text, int code) {
  if (text != nullptr) WriteCxfLog(text);
  Seams().engineTerminate();
  return core::Result<FoundMinutiae>::Failure(code);
}

}  // namespace

void KeepForRecords(FoundMinutiae& found) {
  std::erase_if(found.minutiae, [](const core::Minutia& m) { return !core::KeptInRecords(m); });
}

int Enhance(core::MutableGreyView image) {
  const int init = Seams().engineInit();
  int result = init;
  if (init == 0) result = Seams().enhanceImage(image);
  Seams().engineTerminate();
  return result;
}

core::Result<FoundMinutiae> DetectAtDepth(core::MutableGreyView enhanced, int depth) {
  using Failed = core::Result<FoundMinutiae>;
  if (enhanced.View().Empty()) return Failed::Failure(kCxfFailed);
  StretchContrast(enhanced.pixels, enhanced.width, enhanced.height);
  if (depth != kDetectorDepth) return Failed::Failure(kCxfFailed);
  try {
    core::Result<FoundMinutiae> detected = Seams().detectMinutiae(enhanced.View(), kDetectorPixelsPerMillimetre);
    return detected ? std::move(detected) : Failed::Failure(kCxfFailed);
  } catch (const std::bad_alloc&) {
    return Failed::Failure(kCxfFailed);
  }
}

core::Result<FoundMinutiae> Detect(core::MutableGreyView enhanced) { return DetectAtDepth(enhanced, kDetectorDepth); }

core::Result<FoundMinutiae> ExtractAtDepth(core::MutableGreyView image, int maxMinutiae, int depth) {
  // The passes follow each other with short serial steps between them: the workers wait for each awake.
  const core::KeepBandsReady ready(core::SharedRowBands());
  if (Seams().engineInit() != 0) return FailExtraction("Failed to Initialize the Library", kCxfFailed);
  const int enhanced = Seams().enhanceImage(image);
  if (enhanced != 0 && enhanced != kCxfNoMinutiae) {
    return FailExtraction("Error in EnhanceImage function Call", kCxfFailed);
  }
  core::Result<FoundMinutiae> found = DetectAtDepth(image, depth);
  if (found) KeepForRecords(found.value());
  if (!found || found->minutiae.empty()) return FailExtraction(nullptr, kCxfNoMinutiae);
  if (maxMinutiae > 0 && static_cast<std::size_t>(maxMinutiae) < found->minutiae.size()) {
    found->minutiae.resize(static_cast<std::size_t>(maxMinutiae));
  }
  if (Seams().engineTerminate() != 0) {
    WriteCxfLog("Error in Setting Minutiae Count");
    return core::Result<FoundMinutiae>::Failure(kCxfStepFailed);
  }
  return found;
}

core::Result<FoundMinutiae> ExtractMinutiae(core::MutableGreyView image, int maxMinutiae) {
  return ExtractAtDepth(image, maxMinutiae, kDetectorDepth);
}

int NfiqAtDepth(core::GreyView image, int depth) {
  Progress("Start of NFIQ Process");
  int value = kWorstNfiq;
  if (depth == kDetectorDepth && !image.Empty()) {
    try {
      const core::Result<int> rated = Seams().computeNfiq(image);
      if (rated && IsNfiq(rated.value())) value = rated.value();
    } catch (const std::bad_alloc&) {
      value = kWorstNfiq;
    }
  }
  Progress(std::to_string(value).c_str());
  Progress("End of NFIQ Process");
  return value;
}

int Nfiq(core::GreyView image) { return NfiqAtDepth(image, kDetectorDepth); }

std::vector<std::uint8_t> WriteIsoTemplate(const IsoTemplateContent& content) {
  const std::size_t count = std::min<std::size_t>(content.minutiae.size(), kFmrMaxMinutiaePerView);
  fmr::RecordHeader header{content.width, content.height, content.ppi, content.fingerPosition,
                           content.impressionType};
  return fmr::Serialize(fmr::FromMinutiae(header, content.minutiae.first(count)));
}

void SetTemplateQuality(std::vector<std::uint8_t>& record, int nfiq) {
  if (record.size() > static_cast<std::size_t>(kFmrFirstViewQualityOffset)) {
    record[kFmrFirstViewQualityOffset] = static_cast<std::uint8_t>(NfiqToQuality(nfiq));
  }
}

core::Result<std::vector<std::uint8_t>> TemplateAtDepth(core::GreyView image, int depth,
                                                        const core::TemplateRequest& request) {
  using Failed = core::Result<std::vector<std::uint8_t>>;
  core::GreyImage work;
  try {
    work = core::GreyImage::CopyOf(image);
  } catch (const std::bad_alloc&) {
    return Failed::Failure(kCxNoMemory);
  }
  // NFIQ reads the caller's image and the extraction its own copy: when NFIQ is wanted, they run side by side.
  int nfiq = request.nfiq;
  std::optional<core::Result<FoundMinutiae>> found;
  const auto extract = [&] { found.emplace(ExtractAtDepth(work.Mutable(), request.maxMinutiae, depth)); };
  if (IsNfiq(nfiq)) {
    extract();
  } else {
    core::RunAlongside([&] { nfiq = NfiqAtDepth(image, depth); }, extract);
  }
  if (!*found) return Failed::Failure(found->error());
  Progress("CXFPExtract return Success");
  std::vector<std::uint8_t> record;
  try {
    record = WriteIsoTemplate({image.width, image.height, image.ppi, request.fingerPosition, request.impressionType,
                               (*found)->minutiae});
  } catch (const std::bad_alloc&) {
    logging::Logger::Debug("Failed allocating memory for FMR");
    WriteFmrLog(kFormingRecordText);
    return Failed::Failure(kCxProcessingError);
  }
  Progress("FMRecordCreateFromCXFRecord return Success");
  Progress("CXGetNFIQValue return Success");
  SetTemplateQuality(record, nfiq);
  return record;
}

core::Result<std::vector<std::uint8_t>> TemplateFromRaw(core::GreyView image, const core::TemplateRequest& request) {
  return TemplateAtDepth(image, kDetectorDepth, request);
}

}  // namespace sarn::processing
