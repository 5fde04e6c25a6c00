// Checks of caller records before the record interface writes anything.
#pragma once

#include <cstdint>

#include "engine/EngineRecords.h"

namespace sarn::engine {

// 0; -5 a count outside 0..1024, a grid size outside 0..64 or a singular count outside 0..100; -4 a NULL array
// with a count above 0.
int32_t CheckMinutiaRecord(const EngineMinutiaRecord& in, const int32_t* singular);

// All four arrays of a record the engine writes into are there.
bool RecordArraysPresent(const EngineMinutiaRecord& record);

}  // namespace sarn::engine
