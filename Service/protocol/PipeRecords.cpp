#include "protocol/PipeRecords.h"

namespace sarn::protocol {

namespace {

// Zeroes everything but `status` and `captureStatus` in place (the record is too large for a temporary).
void ClearContents(ImageReply& reply) {
  reply.image.fill(0);
  reply.isoTemplate.fill(0);
  reply.width = reply.height = reply.stride = 0;
  reply.horizontalResolution = reply.verticalResolution = 0.0f;
  reply.isoTemplateSize = 0;
}

}  // namespace

void ImageReply::SetFailure(std::int32_t code) {
  ClearContents(*this);
  status = code;
}

void ImageReply::ClearAfterSend() {
  ClearContents(*this);
  captureStatus = 0;
}

void ImageReply::Reset(std::int32_t code) {
  ClearContents(*this);
  status = code;
  captureStatus = 0;
}

}  // namespace sarn::protocol
