#include "processing/ProcessingApi.h"

bool sarn::processing::InSizeWindow(int width, int height) {
  return width >= kMinImageWidth && width <= kMaxImageSide && height >= kMinImageHeight && height <= kMaxImageSide;
}
