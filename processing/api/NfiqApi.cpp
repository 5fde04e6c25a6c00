// NFIQ of a grey image.
#include "api/ApiSupport.h"
#include "route/RouteDetails.h"

using namespace sarn::processing;
namespace core = sarn::core;

int CXGetNFIQValue(int* nfiq, const std::uint8_t image[], int width, int height, int bitDepth, int resolutionDpi) {
  if (!InSizeWindow(width, height)) {
    return kCxSizeOutsideWindow;
  }
  if (nfiq == nullptr || image == nullptr) {
    return kCxEmptyArgument;
  }
  *nfiq = NfiqAtDepth({image, width, height, resolutionDpi}, bitDepth);
  return kCxOk;
}
