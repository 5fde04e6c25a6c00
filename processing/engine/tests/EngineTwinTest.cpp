// Two libraries that each link the processing library, in one process: each has its own engine.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

struct EngineTwin {
  void* handle = nullptr;
  int32_t (*init)() = nullptr;
  int32_t (*terminate)() = nullptr;
};

// RTLD_GLOBAL on purpose: the first library's names are then visible to the second.
EngineTwin Open(const char* file) {
  const char* folder = std::getenv("SARN_ENGINE_TWIN_DIR");
  const std::string path = std::string(folder != nullptr ? folder : ".") + "/" + file;
  EngineTwin twin;
  twin.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (twin.handle == nullptr) return twin;
  twin.init = reinterpret_cast<int32_t (*)()>(dlsym(twin.handle, "EngineTwinInit"));
  twin.terminate = reinterpret_cast<int32_t (*)()>(dlsym(twin.handle, "EngineTwinTerminate"));
  return twin;
}

TEST(EngineTwins, EachDeliverableHasItsOwnEngine) {
  EngineTwin first = Open("libsarn_engine_twin_a.so");
  EngineTwin second = Open("libsarn_engine_twin_b.so");
  ASSERT_NE(first.handle, nullptr) << dlerror();
  ASSERT_NE(second.handle, nullptr) << dlerror();
  ASSERT_TRUE(first.init && first.terminate && second.init && second.terminate);

  EXPECT_EQ(first.init(), 0);
  EXPECT_EQ(second.init(), 0) << "the second library's engine is not started by the first's";
  EXPECT_EQ(first.init(), 1);
  EXPECT_EQ(second.terminate(), 0);
  EXPECT_EQ(second.terminate(), -3);
  EXPECT_EQ(first.terminate(), 1);
  EXPECT_EQ(first.terminate(), 0);

  dlclose(second.handle);
  dlclose(first.handle);
}

}  // namespace
