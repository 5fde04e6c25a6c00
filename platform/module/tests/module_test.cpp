#include "platform/module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace mod = sarn::platform::module;

namespace {

TEST(Module, OpensLibraryAndFindsItsExports) {
  const char* path = std::getenv("SARN_TWIN_LIBRARY");
  ASSERT_NE(path, nullptr);
  std::string error;
  mod::Module library = mod::Module::Open(path, error);
  ASSERT_TRUE(library.IsOpen()) << error;
  auto name = library.Function<const char* (*)()>("TwinName", error);
  ASSERT_NE(name, nullptr) << error;
  EXPECT_STREQ(name(), "a");

  EXPECT_EQ(library.Symbol("NoSuchExport", error), nullptr);
  EXPECT_NE(error.find("NoSuchExport"), std::string::npos) << error;

  mod::Module moved = std::move(library);
  EXPECT_FALSE(library.IsOpen());
  EXPECT_TRUE(moved.IsOpen());
  EXPECT_TRUE(moved.Close());
  EXPECT_FALSE(moved.IsOpen());
  EXPECT_TRUE(moved.Close()) << "closing twice is a no-op";
  EXPECT_EQ(moved.Symbol("TwinName", error), nullptr);
}

TEST(Module, MissingFileReportsTheLoadersText) {
  std::string error;
  mod::Module library = mod::Module::Open("/nonexistent/libnothing.so", error);
  EXPECT_FALSE(library.IsOpen());
  EXPECT_NE(error.find("libnothing.so"), std::string::npos) << error;
}

TEST(Module, PluginFileNames) {
  struct Case {
    const char* name;
    bool plugin;
  } cases[] = {
      {"libQVFPScnrCSD200.so", true}, {"libplugin.so.1", true}, {"readme.txt", false},
      {"plugin.dll", false},          {"so", false},            {".so", true},
  };
  for (const Case& c : cases) EXPECT_EQ(mod::IsPluginFileName(c.name), c.plugin) << c.name;
}

}  // namespace
