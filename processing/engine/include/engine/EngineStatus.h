// Result codes of the minutiae engine: 0 for success, these negative values for failures.
#pragma once

#include <cstdint>

namespace sarn::engine {

inline constexpr int32_t kEngineOk = 0;
inline constexpr int32_t kEngineNoMatch = -1;           // no match, or generalised templates disagree
inline constexpr int32_t kEngineOutOfMemory = -2;       // start failed or memory is short
inline constexpr int32_t kEngineNoContext = -3;         // engine not started and no context given
inline constexpr int32_t kEngineNullArgument = -4;      // a required pointer is NULL
inline constexpr int32_t kEngineBadValue = -5;          // value, size or byte string not accepted
inline constexpr int32_t kEngineUnknownParameter = -10;
inline constexpr int32_t kEngineReadOnlyParameter = -11;
inline constexpr int32_t kEngineBadResolution = -101;   // resolution outside 50..5000 dpi
inline constexpr int32_t kEngineBadWorkingSize = -102;  // working side outside 16..2048 pixels
inline constexpr int32_t kEngineWeakForeground = -103;  // foreground measure not below parameter 10000
inline constexpr int32_t kEngineBusy = -1000;           // context busy with an identification series

}  // namespace sarn::engine
