// The engine's image entry point: scales a grey image to 500 dpi, runs the extraction, packs the template and
// writes the processed binary image back into the caller's pixels at their own size.
#pragma once

#include <cstdint>
#include <span>

#include "engine/EngineContext.h"
#include "engine/EnginePasses.h"
#include "engine/EngineStageObserver.h"
#include "engine/EngineTemplate.h"

namespace sarn::engine {

// `image` holds width × height grey pixels, rows top to bottom, and receives the processed image; `out` receives
// the template and `outSize` its length. Returns 0, the foreground measure (parameter 11000 on), or:
//  -3 no context; -101 resolution outside 50..5000 dpi; -102 a working side outside 16..2048;
//  -4 a NULL image, template or length; -5 an image span shorter than width × height or a template capacity
//  below kEngineTemplateMaxBytes; -2 memory short;
//  -103 the foreground measure is not below parameter 10000 (image and template are still written).
// On every other failure nothing the caller owns is written. A NULL context means the global one, kept alive
// until the call returns.
int32_t EngineEnhanceImage(int32_t width, int32_t height, std::span<uint8_t> image, int32_t resolutionDpi,
                           std::span<uint8_t> out, int32_t* outSize, EngineContext* ctx);

// The same with a given pass table, showing each step of the extraction to `observer` when one is given.
int32_t EngineEnhanceImageWith(const EnginePassTable& passes, int32_t width, int32_t height,
                               std::span<uint8_t> image, int32_t resolutionDpi, std::span<uint8_t> out,
                               int32_t* outSize, EngineContext* ctx, EngineStageObserver* observer = nullptr);

// C form: `image` holds width × height pixels and `out` a whole EngineTemplate.
int32_t CXEnhanceImage(int32_t width, int32_t height, uint8_t* image, int32_t resolutionDpi, EngineTemplate* out,
                       int32_t* outSize, EngineContext* ctx);

}  // namespace sarn::engine
