// The engine's matcher: two templates compared by their minutia pair tables, with a normalised score and the
// rotation, shift and minutia pairs that align them; one probe identified against a series of gallery templates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "engine/EngineContext.h"

namespace sarn::engine {

inline constexpr uint32_t kMatchResultShortSize = 20;
inline constexpr uint32_t kMatchResultLongSize = 4120;
inline constexpr int32_t kMatchResultMostPairs = 1024;

// The optional result of a comparison. `size` says which form the caller holds: the short form is the first
// 20 bytes (score, rotation, shifts); the long form adds the matched minutia index pairs, each pair once.
struct EngineMatchResult {
  uint32_t size;
  int32_t score;
  int32_t rotation;  // 0..239, in 1.5-degree steps, turning the second template onto the first
  int32_t shiftX;    // pixels, applied after the rotation about the second template's centre
  int32_t shiftY;
  int32_t pairCount;                             // long form only
  int16_t referenceIndex[kMatchResultMostPairs];  // minutia indices of the first template
  int16_t searchIndex[kMatchResultMostPairs];     // and of the second
};
static_assert(std::is_trivially_copyable_v<EngineMatchResult>);
static_assert(sizeof(EngineMatchResult) == kMatchResultLongSize);
static_assert(offsetof(EngineMatchResult, pairCount) == kMatchResultShortSize);

// Compares two templates of the given lengths. 0 when the score is above the context's verification threshold
// (general parameter 200), -1 when not; -3 no context, -1000 busy, -4 a NULL template, -5 a malformed template
// or a result record whose size is neither 20 nor 4120, -2 memory short. The record is written only on 0 or -1.
int32_t EngineVerify(std::span<const uint8_t> tpl1, std::span<const uint8_t> tpl2, EngineMatchResult* result,
                     EngineContext* ctx);
// C form: each template is read at most kEngineTemplateMaxBytes far (a well-formed one never past its end).
int32_t EngineVerify(const uint8_t* tpl1, const uint8_t* tpl2, EngineMatchResult* result, EngineContext* ctx);

// Reads the probe and makes the context busy: 0, or -3, -1000 (already busy), -4, -5, -2 with nothing changed.
int32_t EngineIdentifyStart(std::span<const uint8_t> probe, EngineContext* ctx);
int32_t EngineIdentifyStart(const uint8_t* probe, EngineContext* ctx);

// Compares the series' probe with one gallery template: as EngineVerify, -1000 when no series runs.
int32_t EngineIdentifyNext(std::span<const uint8_t> gallery, EngineMatchResult* result, EngineContext* ctx);
int32_t EngineIdentifyNext(const uint8_t* gallery, EngineMatchResult* result, EngineContext* ctx);

// Ends the series: 0, -1000 when none runs, -3 without a context.
int32_t EngineIdentifyEnd(EngineContext* ctx);

}  // namespace sarn::engine
