// Two shared libraries with the same exported names and each its own Logger, loaded into one process.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct Twin {
  void* handle = nullptr;
  const char* (*name)() = nullptr;
  const char* (*nameViaInternalCall)() = nullptr;
  void (*setLogMask)(int) = nullptr;
  int (*logMask)() = nullptr;
};

// Opens with RTLD_GLOBAL on purpose: the first library's names are then visible to the second, and only the
// build rule (-Bsymbolic, hidden visibility) keeps each library calling its own code.
Twin OpenTwin(const char* file) {
  const char* folder = std::getenv("SARN_TWIN_DIR");
  const std::string path = std::string(folder != nullptr ? folder : ".") + "/" + file;
  Twin twin;
  twin.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (twin.handle == nullptr) return twin;
  twin.name = reinterpret_cast<const char* (*)()>(dlsym(twin.handle, "TwinName"));
  twin.nameViaInternalCall = reinterpret_cast<const char* (*)()>(dlsym(twin.handle, "TwinNameViaInternalCall"));
  twin.setLogMask = reinterpret_cast<void (*)(int)>(dlsym(twin.handle, "TwinSetLogMask"));
  twin.logMask = reinterpret_cast<int (*)()>(dlsym(twin.handle, "TwinLogMask"));
  return twin;
}

TEST(TwinLibraries, EachCallsItsOwnCodeAndKeepsItsOwnLoggerState) {
  Twin a = OpenTwin("libsarn_twin_a.so");
  Twin b = OpenTwin("libsarn_twin_b.so");
  ASSERT_NE(a.handle, nullptr) << dlerror();
  ASSERT_NE(b.handle, nullptr) << dlerror();
  ASSERT_TRUE(a.name && a.nameViaInternalCall && a.setLogMask && a.logMask);
  ASSERT_TRUE(b.name && b.nameViaInternalCall && b.setLogMask && b.logMask);

  EXPECT_STREQ(a.name(), "a");
  EXPECT_STREQ(b.name(), "b");
  EXPECT_STREQ(a.nameViaInternalCall(), "a");
  EXPECT_STREQ(b.nameViaInternalCall(), "b");

  a.setLogMask(15);
  b.setLogMask(8);
  EXPECT_EQ(a.logMask(), 15);
  EXPECT_EQ(b.logMask(), 8);

  dlclose(b.handle);
  dlclose(a.handle);
}

}  // namespace
