// The engine's template: a compact little-endian byte string of one feature set (flags, header byte, origin,
// minutia records with optional quality bytes, optional singular points, optional run-coded orientation grid).
#pragma once

#include <cstdint>
#include <span>

#include "engine/EngineContext.h"
#include "engine/EngineFeatures.h"

namespace sarn::engine {

// The largest template: 7 + 5 × 1024 + 1 + 4 × 64 + 2 + 128 × 128 bytes. Buffers for templates hold this much.
inline constexpr int32_t kEngineTemplateMaxBytes = 21770;

struct EngineTemplate {
  uint8_t bytes[kEngineTemplateMaxBytes];
};

// Packs the feature set under the context's writer options (10020..10025) and returns the number of bytes
// written, or -5 (nothing written) when `out` holds fewer than kEngineTemplateMaxBytes bytes.
int32_t EnginePackTemplate(const EngineFeatures& features, std::span<uint8_t> out, const EngineContext& ctx);

// C form: `out` holds kEngineTemplateMaxBytes bytes; a NULL context means the global one. The number of bytes
// written, -4 for a NULL pointer, -3 without a context.
int32_t EnginePackTemplate(const EngineFeatures* features, uint8_t* out, const EngineContext* ctx);

// Reads a template of the given length into `out` and returns the number of bytes read, or -5 with `out`
// unchanged when the bytes end early, a count exceeds the feature set's capacity, or the orientation codes are
// malformed. Never reads past the given bytes.
int32_t EngineUnpackTemplate(std::span<const uint8_t> tpl, EngineFeatures* out);

}  // namespace sarn::engine
