// The capture, preview and current-image commands.
#include <system_error>
#include <thread>

#include "CommandHandlers.h"
#include "logging/Logger.h"
#include "protocol/DecimalText.h"
#include "protocol/PipeCodec.h"
#include "protocol/ServiceResultCode.h"

namespace sarn::service {

using logging::Logger;
using protocol::kCaptureFailed;

bool CommandHandlers::SendImageReply(const Connection& connection) {
  protocol::EncodeImageReply(*image_, std::span<std::uint8_t, protocol::kImageReplyBytes>(wire_));
  const bool sent = SendReply(connection, wire_);
  if (sent) image_->ClearAfterSend();
  return sent;
}

bool CommandHandlers::CollectImage(const ActiveScanner& scanner, bool templateOnlyWhenFinal) {
  const auto& api = scanner.api;
  const ScannerHandle handle = scanner.handle;
  Logger::Debug("$WinService$ get data starts");
  protocol::ImageReply& reply = *image_;
  reply.status = protocol::kResultSuccess;
  reply.width = api.GetScannerImageWidth(handle);
  reply.height = api.GetScannerImageHeight(handle);
  reply.stride = api.GetScannerImageStride(handle);
  reply.verticalResolution = api.GetScannerImageVerticalResolution(handle);
  reply.horizontalResolution = api.GetScannerImageHorizontalResolution(handle);
  if (!protocol::ImageGeometryFits(reply.width, reply.height, 0)) {
    Logger::Error(Logger::Format("$WinService$ image of %d x %d does not fit the reply", reply.width, reply.height));
    return false;
  }
  std::fill_n(reply.image.begin(), static_cast<std::size_t>(reply.width) * reply.height, 0);
  api.GetScannerImageData(handle, reply.image.data());
  reply.captureStatus = api.GetCaptureStatus(handle);
  if (templateOnlyWhenFinal && reply.captureStatus != 1) return true;
  reply.isoTemplateSize = api.GetScannerISOTemplateSize(handle);
  if (!protocol::ImageGeometryFits(reply.width, reply.height, reply.isoTemplateSize)) {
    Logger::Error(Logger::Format("$WinService$ template of %d bytes does not fit the reply", reply.isoTemplateSize));
    return false;
  }
  reply.isoTemplate.fill(0);
  api.GetScannerISOTemplate(handle, reply.isoTemplate.data());
  Logger::Debug("$WinService$ get data ends");
  return true;
}

void CommandHandlers::StopWhenClientGoes(const Connection& connection, const ActiveScanner& scanner,
                                         std::uint64_t run) {
  while (!state_.capture.WaitEnded(run, std::chrono::milliseconds(0))) {
    if (!connection.PeerHungUp(kHangUpPoll)) continue;
    Logger::Warning("$WinService$ the client hung up during its capture; the capture is stopped");
    scanner.api.StopScannerProcess(scanner.handle);
    KeepStopping(scanner, run);
    return;
  }
}

int CommandHandlers::RunCapture(const Connection& connection, const ActiveScanner& scanner, uid_t caller) {
  imageOwner_ = caller;
  const std::uint64_t run = state_.capture.Begin(caller);
  std::thread watch;
  try {
    watch = std::thread([&] { StopWhenClientGoes(connection, scanner, run); });
  } catch (const std::system_error& error) {
    Logger::Error(std::string("$WinService$ Unable to create the thread: ") + error.what());
  }
  const int code = scanner.api.StartImageCaptureProcess(scanner.handle);
  state_.capture.End();
  if (watch.joinable()) watch.join();
  return code;
}

void CommandHandlers::NoteScannerGone(const ActiveScanner& scanner) {
  if (scanner.api.IsScannerConnected(scanner.handle) == 0) return;
  Logger::Info("$WinService$ the scanner went during the capture");
  state_.UpdateStatus([](ScannerStatusReply& status) { status.connectionState = protocol::kNoScanner; });
}

bool CommandHandlers::Capture(const Connection& connection, uid_t caller) {
  Logger::Info("$WinService$ Send Capture image request...");
  Logger::Info("$WinService$ StartImageCaptureProcess call...");
  {
    std::shared_lock use(state_.UseLock());
    const auto active = state_.Active();
    if (active && active->api.StartImageCaptureProcess != nullptr) {
      const int code = RunCapture(connection, *active, caller);
      Logger::Info(Logger::Format("$WinService$ capture result %d", code));
      if (code == scanner::kPluginScannerGone) NoteScannerGone(*active);
      if (code == 0) {
        Logger::Info("$WinService$ StartImageCaptureProcess success...");
        if (!CollectImage(*active, false)) image_->SetFailure(kCaptureFailed);
      } else {
        Logger::Error("$WinService$ Capture Image Failed...");
        image_->SetFailure(protocol::MapCaptureResult(code));
      }
    } else {
      Logger::Error(active ? "$WinService$ the plug-in has no capture" : "$WinService$ dll not loaded...");
      image_->SetFailure(kCaptureFailed);
    }
  }
  return SendImageReply(connection);
}

bool CommandHandlers::Preview(const Connection& connection, uid_t caller) {
  if (!SendReply(connection, protocol::texts::kPreviewAck)) return false;
  const auto timeoutText = ReceiveText(connection, protocol::kTimeoutTextReadBytes);
  if (!timeoutText) return false;
  const int timeout = protocol::ParseDecimal(*timeoutText);
  Logger::Info(Logger::Format("$WinService$ Timeout for capture... %d", timeout));
  {
    std::shared_lock use(state_.UseLock());
    const auto active = state_.Active();
    image_->Reset(protocol::kResultSuccess);
    if (active && active->api.StartImageCaptureProcessPreview != nullptr) {
      imageOwner_ = caller;
      state_.capture.Begin(caller);
      active->api.SetTimeout(active->handle, timeout);
      const int code = active->api.StartImageCaptureProcessPreview(active->handle);
      state_.capture.End();
      image_->status = protocol::MapCaptureResult(code);
    } else {
      image_->status = kCaptureFailed;
    }
  }
  return SendImageReply(connection);
}

bool CommandHandlers::GetImage(const Connection& connection, uid_t caller) {
  {
    std::shared_lock use(state_.UseLock());
    const auto active = state_.Active();
    if (!active) {
      Logger::Info("else of get data");
      image_->Reset(kCaptureFailed);
    } else if (!MayUse(caller, imageOwner_)) {
      Logger::Warning(Logger::Format("$WinService$ uid %u may not take the image of another user's capture",
                                     static_cast<unsigned>(caller)));
      image_->Reset(protocol::kImageRefused);
    } else if (!CollectImage(*active, true)) {
      image_->Reset(kCaptureFailed);
    }
  }
  return SendImageReply(connection);
}

}  // namespace sarn::service
