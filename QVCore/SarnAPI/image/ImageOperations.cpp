#include "image/ImageOperations.h"

#include <vector>

#include "image/Bmp.h"
#include "image/ProcessingSeam.h"
#include "logging/Logger.h"
#include "platform/files.h"

namespace sarn::core::image {

using logging::Logger;

int CheckFingerPrintQuality(int* nfiq, const GrayImage& image) {
  int value = 0;
  const int code = Nfiq(&value, image.Pixels(), image.Width(), image.Height());
  if (code != 0) {
    Logger::Info("$QVCore$ Unable to calculate the NFIQ Quality");
    return code;
  }
  *nfiq = value;
  return 0;
}

int ConvertRawToISO(std::span<std::uint8_t> out, int* length, const GrayImage& image, const RecordRequest& request) {
  *length = 0;
  int made = 0;
  const int code = ImageRecord(out, &made, image.Pixels(), image.Width(), image.Height(), request.compression,
                               request.fingerPosition, request.impressionType, request.certified);
  if (code != 0 || made <= 0 || static_cast<std::size_t>(made) > out.size()) {
    Logger::Info(Logger::Format("$QVCore$ Unable to Create the ISO Image %d", code));
    return kImageRecordFailed;
  }
  *length = made;
  return 0;
}

bool SaveBmpFile(const std::filesystem::path& file, const GrayImage& image) {
  const std::vector<std::uint8_t> bytes = BmpFileBytes(image.Pixels(), image.Width(), image.Height());
  Logger::Debug("$QVCore$ Save image in bitmap format");
  return !bytes.empty() && platform::files::CreateExclusive(file, bytes);
}

bool SavePngFile(const std::filesystem::path& file, const GrayImage& image) {
  std::vector<std::uint8_t> bytes;
  if (Png(bytes, image.Pixels(), image.Width(), image.Height()) != 0 || bytes.empty()) return false;
  return platform::files::CreateExclusive(file, bytes);
}

}  // namespace sarn::core::image
