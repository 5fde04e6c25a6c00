// The capture thread: cycles of one "SCNCAPIMG" exchange each, the checks of the image and template, and in
// three-capture mode the choice of the best capture with its image record and saved picture.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "SessionRun.h"
#include "image/Bmp.h"
#include "image/ImageOperations.h"
#include "logging/Logger.h"
#include "session/CaptureSession.h"
#include "session/CoreResultCode.h"

namespace sarn::core::session {

using logging::Logger;

namespace {

constexpr auto kPauseBeforeExchange = std::chrono::milliseconds(100);
constexpr int kNoImageStatus = 11;
constexpr int kRejectedStatus = -861;
constexpr int kLargestBase64Template = 1999;
constexpr int kWorstAcceptedNfiq = 4;
constexpr int kNfiqSlots = 10;

// What a failed cycle does.
struct OutcomeRule {
  int code;
  const char* logLine;
  bool error;
  bool windowEndsThread;  // with the window: the thread ends (else it pauses for the window)
  bool windowPauses;      // with the window: capturePaused is set
};

OutcomeRule RuleFor(Outcome outcome) {
  switch (outcome) {
    case Outcome::ServiceFailed:
      return {kCaptureExchangeFailed, "$QVCore$ Failed to connect to the service...", true, true, true};
    case Outcome::NoImage:
      return {kNoImage, "$QVCore$ Image not captured...", false, true, false};
    case Outcome::FakeFinger:
      return {kFakeFinger, "$QVCore$ Image not captured...", false, true, false};
    case Outcome::CaptureFailed:
      return {kCaptureFailed, "$QVCore$ FAILED to Capture the FINGERPRINT...", true, true, true};
    case Outcome::Quality:
      return {kQualityFailed, "$QVCore$ Image quality Failed", true, false, true};
    case Outcome::FeatureSize:
      return {kTemplateTooLarge, "$QVCore$ Feature Size Exceeds...", false, false, true};
    case Outcome::Extraction:
      return {kTemplateEmpty, "$QVCore$ Extraction Failed...", false, false, true};
    case Outcome::Generalisation:
      return {kGeneralisationFailed, "$QVCore$ Generalization Failed...", false, false, true};
    case Outcome::GeneralisedQuality:
      return {kQualityFailed, "$QVCore$ NFIQ value failed.....", false, false, true};
  }
  return {kCaptureFailed, "$QVCore$ FAILED to Capture the FINGERPRINT...", true, true, true};
}

void RaiseNotice(instance::NoticeFlags& notices, Outcome outcome) {
  switch (outcome) {
    case Outcome::ServiceFailed: notices.serviceFailed = 1; break;
    case Outcome::NoImage: notices.noImage = 1; notices.captureFailed = 1; break;
    case Outcome::FakeFinger: notices.fakeFinger = 1; break;
    case Outcome::CaptureFailed: notices.captureFailed = 1; break;
    case Outcome::Quality:
    case Outcome::Extraction: notices.extractionFailed = 1; break;
    case Outcome::FeatureSize: notices.featureSize = 1; break;
    case Outcome::Generalisation: notices.generalizationFailed = 1; break;
    case Outcome::GeneralisedQuality: notices.generalizedQuality = 1; break;
  }
}

int Base64Length(int length) { return (length + 2) / 3 * 4; }

}  // namespace

void SessionRun::CaptureThread() {
  try {
    if (windowMode_) WaitUntil([&] { return shown_.load(); });
    bool counted = true;
    while (!loopDone_) {
      if (!CaptureCycle()) {
        counted = false;
        break;
      }
    }
    if (counted) module_.flags.threadCount.fetch_add(1);
    Logger::Debug("$QVCore$ End of CapturingProcess Function...");
  } catch (...) {
    ClearCaptureResults();
    RecordException("CapturingProcess");
  }
  if (!windowMode_) ReleaseSealing();
  {
    std::lock_guard<std::mutex> hold(waitLock_);
    captureEnded_ = true;
  }
  wake_.notify_all();
}

bool SessionRun::PauseBeforeExchange() {
  instance::SessionFlags& flags = module_.flags;
  WaitFor(kPauseBeforeExchange, [] { return false; });
  if (flags.needToStopProcess.load() == 1 || interrupted_) {
    Logger::Debug("$QVCore$ NeedToStopProcess TRUE...");
    ClearCaptureResults();
    loopDone_ = true;
    return false;
  }
  if (flags.capturePaused.load() == 1) {
    WaitUntil([&] { return flags.capturePaused.load() == 0; });
    return false;
  }
  return true;
}

bool SessionRun::CaptureCycle() {
  instance::SessionFlags& flags = module_.flags;
  if (!PauseBeforeExchange()) return true;
  Logger::Debug("$QVCore$ Start Capturing the Fingerprint...");
  flags.captureAnswered = 0;
  flags.notices.captureFailed = 0;
  int code = 0;
  {
    StageTimer timer(timings.exchanges);
    code = link_.capture(*reply_);
  }
  flags.captureAnswered = 1;
  bool goOn = true;
  if (code != 0) {
    goOn = Fail(Outcome::ServiceFailed);
  } else if (reply_->status != 0) {
    goOn = Fail(reply_->status == kNoImageStatus    ? Outcome::NoImage
                : reply_->status == kRejectedStatus ? Outcome::FakeFinger
                                                    : Outcome::CaptureFailed);
  } else if (flags.capturesDone.load() != capturesExpected_ && flags.messageBoxShown.load() == 0) {
    goOn = TakeReply();
  }
  if (!goOn) return false;
  flags.cycleFinished = 1;
  flags.processingImage = 0;
  return true;
}

bool SessionRun::TakeReply() {
  instance::SessionFlags& flags = module_.flags;
  Logger::Info("$QVCore$ Image Captured Successfully...");
  flags.processingImage = 1;
  flags.cycleFinished = 1;
  const protocol::ImageReply& reply = *reply_;
  const int width = reply.width;
  const int height = reply.height;
  const long long size = static_cast<long long>(width) * height;
  if (width <= 0 || height <= 0 || size > static_cast<long long>(reply.image.size())) return Fail(Outcome::Quality);
  {
    std::lock_guard<std::mutex> hold(module_.state.lock);
    state::CoreResults& results = module_.state.results;
    results.rawImage.Assign(std::span<const std::uint8_t>(reply.image).first(static_cast<std::size_t>(size)));
    results.imageWidth = width;
    results.imageHeight = height;
    results.imageStride = reply.stride;
    scanner_->fields.horizontalResolution = reply.horizontalResolution;
    scanner_->fields.verticalResolution = reply.verticalResolution;
    scanner_->image.Assign(width, height, width, results.rawImage.Bytes());
    scanner_->templateBuffer.Reset();
  }
  int nfiq = 0;
  {
    // Only this thread changes the instance's image while it runs; others read it under the lock.
    StageTimer timer(timings.nfiq);
    if (image::CheckFingerPrintQuality(&nfiq, scanner_->image) != 0) nfiq = -1;
  }
  if (nfiq < 0) return Fail(Outcome::Quality);
  nfiq_[static_cast<std::size_t>(captureIndex_ % kNfiqSlots)] = nfiq;

  int length = 0;
  {
    StageTimer timer(timings.templateCheck);
    std::lock_guard<std::mutex> hold(module_.state.lock);
    length = std::clamp(reply.isoTemplateSize, 0, static_cast<int>(reply.isoTemplate.size()));
    module_.state.results.templateData.Wipe();
    module_.state.results.templateData.Assign(std::span<const std::uint8_t>(reply.isoTemplate).first(length));
    scanner_->templateBuffer.Set(reply.isoTemplate.data(), length);
  }
  if (Base64Length(length) > kLargestBase64Template) return Fail(Outcome::FeatureSize);
  if (length <= 0) return Fail(Outcome::Extraction);
  Logger::Debug("$QVCore$ Fingerprint Template Size is Checked...");
  const int done = flags.capturesDone.fetch_add(1) + 1;
  if (!threeCaptures_) return AcceptSingle(nfiq);
  ++captureIndex_;
  {
    std::lock_guard<std::mutex> hold(module_.state.lock);
    module_.slots.SetTemplateSlot(done, &scanner_->templateBuffer);
    module_.slots.SetImageSlot(done, &scanner_->image);
  }
  RedrawWindow(done);
  if (done == capturesExpected_) return Generalise();
  return true;
}

bool SessionRun::AcceptSingle(int nfiq) {
  {
    std::lock_guard<std::mutex> hold(module_.state.lock);
    module_.slots.SetTemplateSlot(0, &scanner_->templateBuffer);
    module_.slots.SetImageSlot(0, &scanner_->image);
  }
  RedrawWindow(0);
  loopDone_ = true;
  {
    StageTimer timer(timings.bmp);
    std::lock_guard<std::mutex> hold(module_.state.lock);
    const auto bmp = image::MakeBmpImage(scanner_->image.Pixels(), scanner_->image.Width(),
                                         scanner_->image.Height(), 8);
    if (!module_.state.results.bmpImage.Assign(bmp)) module_.state.results.bmpImage.Clear();
    scanner_->fields.imageQuality = nfiq;
  }
  failure_ = 0;
  module_.flags.extractionFinish.store(1);
  Wake();
  return true;
}

bool SessionRun::Generalise() {
  generalisation::Generalised chosen;
  {
    StageTimer timer(timings.generalisation);
    {
      std::lock_guard<std::mutex> hold(module_.state.lock);
      module_.input.Clear();
      for (int slot = 1; slot <= capturesExpected_ && slot <= 3; ++slot) {
        const image::TemplateBuffer* tpl = module_.slots.TemplateAt(slot);
        module_.input.Set(slot - 1, tpl != nullptr ? tpl->Bytes() : std::span<const std::uint8_t>{});
      }
      scanner_->image.Release();
      scanner_->templateBuffer.Reset();
      module_.state.results.templateData.Wipe();
      module_.state.results.templateData.Clear();
    }
    chosen = generalisation::AlgorithmGeneralization(module_.input);
  }
  if (chosen.code != 0) return Fail(Outcome::Generalisation);
  const int nfiq = chosen.position >= 0 ? nfiq_[static_cast<std::size_t>(chosen.position)] : 0;
  std::printf("$QVCore$  Generalized NFIQ Value:%d\n", nfiq);
  if (nfiq > kWorstAcceptedNfiq) return Fail(Outcome::GeneralisedQuality);
  if (chosen.bytes.empty() || chosen.position < 0) return Fail(Outcome::Generalisation);
  Logger::Debug("$QVCore$ Fingerprint Generalized Successfully...");
  std::vector<std::uint8_t> record(state::kImageRecordCapacity);
  int recordLength = 0;
  int recordCode = 0;
  {
    std::lock_guard<std::mutex> hold(module_.state.lock);
    state::CoreResults& results = module_.state.results;
    results.templateData.Assign(chosen.bytes);
    scanner_->templateBuffer.Set(chosen.bytes);
    if (const image::GrayImage* picked = module_.slots.ImageAt(chosen.position + 1)) {
      scanner_->image.AssignFrom(*picked);
    }
    module_.flags.notices.generalizationFailed = 0;
    Logger::Debug("$QVCore$ GetFeatureAccrual Completed Successfully...");
    scanner_->fields.imageQuality = nfiq;
    results.imageWidth = scanner_->image.Width();
    results.imageHeight = scanner_->image.Height();
    results.rawImage.Wipe();
    results.rawImage.Assign(scanner_->image.Pixels());
    results.imageRecord.Clear();
  }
  {
    StageTimer timer(timings.generalisation);
    image::RecordRequest request;
    request.compression = module_.state.settings.compressionType;
    request.fingerPosition = scanner_->fields.fingerId;
    recordCode = image::ConvertRawToISO(record, &recordLength, scanner_->image, request);
  }
  if (recordCode != 0) {
    Logger::Error(Logger::Format("$QVCore$ Unable to create the ISO Image %d", recordCode));
    return Fail(Outcome::Generalisation);
  }
  Logger::Debug("$QVCore$ ConverRawToISO Function Finish Successfully...");
  {
    std::lock_guard<std::mutex> hold(module_.state.lock);
    module_.state.results.imageRecord.Assign(std::span<const std::uint8_t>(record).first(recordLength));
    module_.slots.SetTemplateSlot(0, &scanner_->templateBuffer);
    module_.slots.SetImageSlot(0, &scanner_->image);
  }
  RedrawWindow(0);
  Logger::Debug("$QVCore$ Generalized Image assigned to the FeatureDialog Success...");
  loopDone_ = true;
  {
    StageTimer timer(timings.bmp);
    std::lock_guard<std::mutex> hold(module_.state.lock);
    const auto bmp = image::MakeBmpImage(scanner_->image.Pixels(), scanner_->image.Width(),
                                         scanner_->image.Height(), 8);
    if (!module_.state.results.bmpImage.Assign(bmp)) module_.state.results.bmpImage.Clear();
  }
  SaveImage();
  failure_ = 0;
  module_.flags.extractionFinish.store(1);
  Wake();
  return true;
}

void SessionRun::SaveImage() {
  const int mode = module_.state.settings.saveImageMode;
  if (mode != 1 && mode != 2) return;
  std::lock_guard<std::mutex> hold(module_.state.lock);
  state::CoreResults& results = module_.state.results;
  const std::string path =
      std::string(module_.state.settings.localFolder.View()) + SavedImageName(mode == 1 ? ".bmp" : ".png");
  const bool saved = mode == 1 ? image::SaveBmpFile(path, scanner_->image) : image::SavePngFile(path, scanner_->image);
  if (!saved || !results.savedImagePath.Assign(path)) {
    Logger::Error("$QVCore$ Unable to save the fingerprint image in the local folder");
    results.savedImagePath.Clear();
    return;
  }
  Logger::Debug(mode == 1 ? "$QVCore$ Fingerprint Image Saved BMP Successfully in Local folder..."
                          : "$QVCore$ Fingerprint Image Saved PNG Successfully in Local folder...");
}

void SessionRun::ClearCaptureResults() {
  std::lock_guard<std::mutex> hold(module_.state.lock);
  module_.state.results.ClearCapture();
  scanner_->templateBuffer.Reset();
  scanner_->image.Release();
  scanner_->fields.imageQuality = 0;
}

bool SessionRun::Fail(Outcome outcome) {
  const OutcomeRule rule = RuleFor(outcome);
  if (rule.error) {
    Logger::Error(rule.logLine);
  } else {
    Logger::Info(rule.logLine);
  }
  ClearCaptureResults();
  failure_ = rule.code;
  instance::SessionFlags& flags = module_.flags;
  if (outcome == Outcome::NoImage) flags.notices.noImage = 1;
  if (!windowMode_) {
    flags.sessionResult = rule.code;
    flags.extractionFinish = 1;
    Wake();
    return false;
  }
  RaiseNotice(flags.notices, outcome);
  if (outcome == Outcome::Generalisation || outcome == Outcome::GeneralisedQuality) captureIndex_ = 0;
  if (outcome == Outcome::NoImage || outcome == Outcome::FakeFinger) {
    flags.extractionFinish = 1;
    Wake();
  }
  if (rule.windowPauses) flags.capturePaused = 1;
  if (rule.windowEndsThread) loopDone_ = true;
  return true;
}

}  // namespace sarn::core::session
