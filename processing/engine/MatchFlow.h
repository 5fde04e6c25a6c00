// The comparison steps that verification, identification and the record interface share.
#pragma once

#include <cstdint>
#include <span>

#include "MatchData.h"
#include "engine/EngineContext.h"
#include "engine/EngineMatch.h"

namespace sarn::engine {

// Reads a template into a side: 0, or -5 (side unchanged) when it is malformed.
int32_t ReadSide(MatchSide& side, std::span<const uint8_t> tpl);

// Side 0 holds the probe with its reference pairs, side 1 the other feature set. Compares side 1 (moved in a copy,
// side 2) against the probe and, when the score lies in the context's two-way band, side 0 against side 1 too; the
// mean of the two is the score. `record` (long form, zeroed by the caller) receives the first direction's result.
int32_t CompareWithProbe(MatchData& data, const EngineContext& ctx, int32_t threshold, EngineMatchResult& record,
                         bool withPairs);

// A caller's result record of an accepted size, or none.
bool ResultSizeAccepted(const EngineMatchResult* result);
// Writes score, rotation and shifts, and for the long form the pairs.
void WriteResult(EngineMatchResult* out, const EngineMatchResult& record, int32_t score);

// The span a C entry point reads a template through (empty for NULL).
std::span<const uint8_t> TemplateBytes(const uint8_t* tpl);

}  // namespace sarn::engine
