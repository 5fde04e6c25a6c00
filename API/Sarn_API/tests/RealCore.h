// Whether the real core library beside the public API runs capture sessions (tests on it skip otherwise).
#pragma once

#include <dlfcn.h>

namespace sarn::api::testing {

inline bool RealCoreCaptures() {
  void* core = dlopen(SARN_TEST_REAL_CORE, RTLD_NOW | RTLD_LOCAL);
  const bool captures = core != nullptr && dlsym(core, "ImageCapturingProcess") != nullptr;
  if (core != nullptr) dlclose(core);
  return captures;
}

}  // namespace sarn::api::testing
