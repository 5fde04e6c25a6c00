// The best-finger and two-finger stores: the bookkeeping after a capture in their modes, the sealing of the kept
// fingers, and the store's clearing.
#pragma once

#include "CoreTable.h"
#include "StoreCalls.h"

namespace sarn::api {

// After a best-finger (two-finger) session: `sessionResult` stays the outcome when the session gave no template.
void KeepBestFinger(const CoreTable& core, CoreHandle h, int sessionResult);
void KeepTwoFingerAttempt(const CoreTable& core, CoreHandle h, int sessionResult);

}  // namespace sarn::api
