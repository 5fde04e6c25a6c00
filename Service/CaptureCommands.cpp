// The capture, preview and current-image commands.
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

bool CommandHandlers::Capture(const Connection& connection) {
  Logger::Info("$WinService$ Send Capture image request...");
  Logger::Info("$WinService$ StartImageCaptureProcess call...");
  {
    std::shared_lock use(state_.UseLock());
    const auto active = state_.Active();
    if (active && active->api.StartImageCaptureProcess != nullptr) {
      state_.capture.Begin();
      const int code = active->api.StartImageCaptureProcess(active->handle);
      state_.capture.End();
      Logger::Info(Logger::Format("$WinService$ capture result %d", code));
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

bool CommandHandlers::Preview(const Connection& connection) {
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
      state_.capture.Begin();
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

bool CommandHandlers::GetImage(const Connection& connection) {
  {
    std::shared_lock use(state_.UseLock());
    const auto active = state_.Active();
    if (!active) {
      Logger::Info("else of get data");
      image_->Reset(kCaptureFailed);
    } else if (!CollectImage(*active, true)) {
      image_->Reset(kCaptureFailed);
    }
  }
  return SendImageReply(connection);
}

}  // namespace sarn::service
