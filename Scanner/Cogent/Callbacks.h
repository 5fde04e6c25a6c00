// The four device callbacks through which the device delivers frames, the result and quality reports on its
// own threads. They work on the process-wide state only.
#pragma once

#include "cg4/CG4EssentialsApi.h"

namespace sarn::csd200 {

void OnPreviewImageAvailable(void* context, CG4Image image);
void OnTakingResultImage(void* context, int32_t frameNumber);
void OnResultImageAvailable(void* context, int32_t result, CG4Image image, CG4ResultExtra extra);
void OnObjectQuality(void* context, int32_t fingerStatus, const int32_t* qualities, int32_t count);

// The stored image's NFIQ and ISO template, under the plug-in's lock; returns the last error.
int RunExtraction();

}  // namespace sarn::csd200
