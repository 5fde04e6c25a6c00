#include "platform/folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/testing/ScopedEnvironment.h"

namespace fs = std::filesystem;
using sarn::platform::testing::FreshFolder;
using sarn::platform::testing::ScopedEnvironment;
namespace folders = sarn::platform::folders;

namespace {

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(TemporaryFolder, OverrideWinsOverRuntimeFolder) {
  const fs::path forced = FreshFolder("forced");
  const fs::path runtime = FreshFolder("runtime");
  ScopedEnvironment temp("SARN_TEMP_DIR", forced.string());
  ScopedEnvironment xdg("XDG_RUNTIME_DIR", runtime.string());
  EXPECT_EQ(folders::TemporaryFolder(), forced);
}

TEST(TemporaryFolder, RuntimeFolderWhenNoOverride) {
  const fs::path runtime = FreshFolder("runtime");
  ScopedEnvironment temp("SARN_TEMP_DIR", std::nullopt);
  ScopedEnvironment xdg("XDG_RUNTIME_DIR", runtime.string());
  EXPECT_EQ(folders::TemporaryFolder(), runtime);
}

TEST(TemporaryFolder, FallbackIsPrivatePerUserFolderInTmp) {
  ScopedEnvironment temp("SARN_TEMP_DIR", std::nullopt);
  ScopedEnvironment xdg("XDG_RUNTIME_DIR", std::nullopt);
  const auto folder = folders::TemporaryFolder();
  ASSERT_TRUE(folder.has_value());
  EXPECT_EQ(*folder, fs::path("/tmp/talvenic-morvane-" + std::to_string(getuid())));
  EXPECT_TRUE(folders::IsOwnPrivateFolder(*folder));
}

TEST(TemporaryFolder, RefusesLinkAndMissingFolder) {
  const fs::path base = FreshFolder("links");
  fs::create_directory(base / "real");
  fs::create_directory_symlink(base / "real", base / "link");
  {
    ScopedEnvironment temp("SARN_TEMP_DIR", (base / "link").string());
    EXPECT_FALSE(folders::TemporaryFolder().has_value());
  }
  {
    ScopedEnvironment temp("SARN_TEMP_DIR", std::nullopt);
    ScopedEnvironment xdg("XDG_RUNTIME_DIR", (base / "link").string());
    EXPECT_FALSE(folders::TemporaryFolder().has_value());
  }
  ScopedEnvironment temp("SARN_TEMP_DIR", (base / "missing").string());
  EXPECT_FALSE(folders::TemporaryFolder().has_value());
}

TEST(TemporaryFolder, RefusesFolderOfAnotherUser) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to another user";
  const fs::path other = FreshFolder("other-user");
  ASSERT_EQ(chown(other.c_str(), 65534, 65534), 0);
  ScopedEnvironment temp("SARN_TEMP_DIR", other.string());
  EXPECT_FALSE(folders::TemporaryFolder().has_value());
}

TEST(SystemFolder, OverrideThenStateHomeThenHome) {
  ScopedEnvironment system("SARN_SYSTEM_DIR", "/some/where");
  EXPECT_EQ(folders::SystemFolder(), fs::path("/some/where"));

  if (access("/var/lib/talvenic-morvane", W_OK) == 0) GTEST_SKIP() << "a shared system folder exists here";
  ScopedEnvironment noSystem("SARN_SYSTEM_DIR", std::nullopt);
  {
    ScopedEnvironment state("XDG_STATE_HOME", "/state/home");
    EXPECT_EQ(folders::SystemFolder(), fs::path("/state/home/talvenic-morvane"));
  }
  ScopedEnvironment noState("XDG_STATE_HOME", std::nullopt);
  ScopedEnvironment home("HOME", "/home/person");
  EXPECT_EQ(folders::SystemFolder(), fs::path("/home/person/.local/state/talvenic-morvane"));
}

TEST(EnsureFolder, CreatesEveryMissingLevelPrivately) {
  const fs::path base = FreshFolder("ensure");
  const fs::path deep = base / "a" / "b" / "c";
  ASSERT_TRUE(folders::EnsureFolder(deep));
  EXPECT_TRUE(fs::is_directory(deep));
  EXPECT_EQ(ModeOf(base / "a"), 0700u);
  EXPECT_EQ(ModeOf(deep), 0700u);
  EXPECT_TRUE(folders::EnsureFolder(deep)) << "an existing folder is no error";
}

TEST(EnsureFolder, FailsWhereAFileStands) {
  const fs::path base = FreshFolder("ensure-file");
  { std::FILE* f = std::fopen((base / "plain").c_str(), "w"); std::fclose(f); }
  EXPECT_FALSE(folders::EnsureFolder(base / "plain"));
  EXPECT_FALSE(folders::EnsureFolder(base / "plain" / "below"));
  EXPECT_FALSE(folders::EnsureFolder(fs::path()));
}

TEST(ModuleFolder, NamesTheFolderOfTheProgramHoldingTheAddress) {
  static int anchor = 0;
  const auto folder = folders::ModuleFolder(&anchor);
  const auto path = folders::ModulePath(&anchor);
  ASSERT_TRUE(folder.has_value());
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(*path, fs::canonical("/proc/self/exe"));
  EXPECT_EQ(*folder, path->parent_path());
}

TEST(ModuleFolder, UnknownAddressGivesNothing) {
  EXPECT_FALSE(folders::ModuleFolder(reinterpret_cast<const void*>(0x10)).has_value());
}

}  // namespace
