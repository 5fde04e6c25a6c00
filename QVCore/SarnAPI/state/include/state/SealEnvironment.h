// What a sealing run takes from its surroundings: the random source of its session keys, the clock of its time
// stamps and the folder of its error log. Tests replace each.
#pragma once

#include <filesystem>
#include <functional>

#include "crypto/Random.h"
#include "platform/clock.h"

namespace sarn::core::state {

struct SealEnvironment {
  crypto::RandomSource random;                         // session keys
  std::function<platform::clock::TimePoint()> clock;   // time stamps and the certificate's "today"
  std::filesystem::path errorLogFolder;                // folder of "Cxf-Core.LOG"

  // OpenSSL's private generator, the kit's clock and the system folder.
  static SealEnvironment Default();
};

}  // namespace sarn::core::state
