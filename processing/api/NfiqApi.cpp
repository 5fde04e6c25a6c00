// NFIQ of a grey image.
#include <string>

#include "api/ApiSupport.h"
#include "processing/Extraction.h"

using namespace sarn::processing;

int CXGetNFIQValue(int* nfiq, const std::uint8_t image[], int width, int height, int bitDepth, int resolutionDpi) {
  if (!InSizeWindow(width, height)) {
    return kCxSizeOutsideWindow;
  }
  if (nfiq == nullptr || image == nullptr) {
    return kCxEmptyArgument;
  }
  api::Progress("Start of NFIQ Process");
  api::ImagePtr copy(CXImageCreateCopy(image, width, height, bitDepth, resolutionDpi, kCXImageSource));
  if (!copy) {
    return kCxNoMemory;
  }
  int value = kWorstNfiq;
  GetImageNfiq(copy.get(), &value);
  api::Progress(std::to_string(value).c_str());
  *nfiq = value;
  api::Progress("End of NFIQ Process");
  return kCxOk;
}
