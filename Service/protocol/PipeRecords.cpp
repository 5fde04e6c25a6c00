#include "protocol/PipeRecords.h"

namespace sarn::protocol {

void ImageReply::SetFailure(std::int32_t code) {
  const std::int32_t kept = captureStatus;
  *this = ImageReply{};
  status = code;
  captureStatus = kept;
}

void ImageReply::ClearAfterSend() {
  const std::int32_t kept = status;
  *this = ImageReply{};
  status = kept;
}

}  // namespace sarn::protocol
