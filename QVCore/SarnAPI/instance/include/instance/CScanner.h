// One core instance: the request inputs and sealed results of its fields, and the image and template of its
// current capture. Settings and most results are module state shared by every instance (CoreModule.h).
#pragma once

#include "image/GrayImage.h"
#include "image/TemplateBuffer.h"
#include "state/InstanceFields.h"

namespace sarn::core::instance {

struct CScanner {
  state::InstanceFields fields;
  image::GrayImage image;               // changed under the module state's lock
  image::TemplateBuffer templateBuffer;  // changed under the module state's lock
};

}  // namespace sarn::core::instance
