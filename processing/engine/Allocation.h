// Every allocation of the engine asks here first, so that tests can make any one of them fail.
#pragma once

namespace sarn::engine {

// False when the test-only fault injection makes this allocation fail.
bool AllocationAllowed();

}  // namespace sarn::engine
