#include "state/SealEnvironment.h"

#include "platform/folders.h"

namespace sarn::core::state {

SealEnvironment SealEnvironment::Default() {
  return SealEnvironment{crypto::DrawPrivateRandom, platform::clock::Now, platform::folders::SystemFolder()};
}

}  // namespace sarn::core::state
