#include "Capture.h"

#include <algorithm>
#include <memory>

#include "pipe/PipeClient.h"
#include "processing/ImageRecord.h"
#include "processing/ProcessingApi.h"
#include "processing/TemplateComparison.h"

namespace sarn::demo {
namespace {

constexpr int kBitDepth = 8;
constexpr int kWsqCompression = 2;
constexpr int kPlainImpression = 0;
constexpr int kNotCertified = 0;

}  // namespace

Capture TakeCapture(int& exchange) {
  exchange = core::pipe::ConnectToService("SCNCAPIMG");
  auto reply = std::make_unique<protocol::ImageReply>();
  core::pipe::ImageCopy(*reply);
  Capture capture;
  capture.status = reply->status;
  if (exchange != 0 || reply->status != 0) return capture;
  capture.width = reply->width;
  capture.height = reply->height;
  capture.horizontalPpi = reply->horizontalResolution;
  capture.verticalPpi = reply->verticalResolution;
  const auto pixels = static_cast<std::size_t>(std::max(capture.width, 0)) *
                      static_cast<std::size_t>(std::max(capture.height, 0));
  capture.pixels.assign(reply->image.begin(), reply->image.begin() + std::min(pixels, reply->image.size()));
  const auto size = static_cast<std::size_t>(std::clamp<int>(reply->isoTemplateSize, 0, reply->isoTemplate.size()));
  capture.isoTemplate.assign(reply->isoTemplate.begin(), reply->isoTemplate.begin() + size);
  return capture;
}

std::optional<int> ImageNfiq(const Capture& capture) {
  if (capture.pixels.empty()) return std::nullopt;
  int nfiq = 0;
  if (CXGetNFIQValue(&nfiq, capture.pixels.data(), capture.width, capture.height, kBitDepth,
                     static_cast<int>(capture.horizontalPpi)) != kCxOk) {
    return std::nullopt;
  }
  return nfiq;
}

std::optional<int> MinutiaeCount(const Capture& capture) {
  int count = 0;
  if (capture.isoTemplate.empty() ||
      CXGetMinutiaeCount(capture.isoTemplate.data(), static_cast<int>(capture.isoTemplate.size()), &count) != kCxOk) {
    return std::nullopt;
  }
  return count;
}

std::optional<std::vector<std::uint8_t>> WsqImageRecord(const Capture& capture, int fingerPosition, int& code) {
  std::vector<std::uint8_t> record(kFirHeaderBytes + kFirFingerHeaderBytes + capture.pixels.size());
  int size = 0;
  code = processing::GetFIRFromRaw(record, &size, capture.pixels.data(), capture.width, capture.height, kBitDepth,
                                   static_cast<int>(capture.horizontalPpi), kWsqCompression, fingerPosition,
                                   kPlainImpression, kNotCertified);
  if (code != kCxOk || size <= 0 || static_cast<std::size_t>(size) > record.size()) return std::nullopt;
  record.resize(static_cast<std::size_t>(size));
  return record;
}

int CompareTemplates(const Capture& first, const Capture& second) {
  return GetScore(first.isoTemplate.data(), static_cast<int>(first.isoTemplate.size()), second.isoTemplate.data(),
                  static_cast<int>(second.isoTemplate.size()));
}

}  // namespace sarn::demo
