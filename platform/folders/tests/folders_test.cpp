#include "platform/folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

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

// Each level is walked without following links: a link anywhere, a folder others may write, or a level that
// belongs to another user makes the folder no folder of the kit's own; a sticky parent open to all is fine.
TEST(EnsureFolder, RefusesWhatAnotherUserCouldChange) {
  const fs::path base = FreshFolder("walk");
  fs::create_directories(base / "real" / "inner");
  fs::create_directory_symlink(base / "real", base / "link");
  fs::create_directories(base / "open");
  chmod((base / "open").c_str(), 0777);
  fs::create_directories(base / "sticky");
  chmod((base / "sticky").c_str(), 01777);
  struct Case {
    fs::path folder;
    bool accepted;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {base / "real" / "inner", true, ""},
      {base / "link", false, "a link"},
      {base / "link" / "inner", false, "a link"},
      {base / "open", false, "other users may write it"},
      {base / "open" / "below", false, "other users may write it"},
      {base / "sticky", false, "other users may write it"},
      {base / "sticky" / "mine", true, ""},
  };
  for (const Case& c : cases) {
    const std::string why = folders::WhyNotOwnFolder(c.folder, true);
    EXPECT_EQ(why.empty(), c.accepted) << c.folder << ": " << why;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.folder << ": " << why;
  }
  EXPECT_FALSE(fs::exists(base / "real" / "inner" / "below")) << "nothing is made through a link";
  EXPECT_FALSE(fs::exists(base / "open" / "below")) << "nothing is made below a folder others may write";
  if (geteuid() == 0) {
    fs::create_directories(base / "theirs" / "inside");
    ASSERT_EQ(chown((base / "theirs").c_str(), 65534, 65534), 0);
    EXPECT_NE(folders::WhyNotOwnFolder(base / "theirs" / "inside", false).find("belongs to another user"),
              std::string::npos);
    EXPECT_FALSE(folders::IsOwnPrivateFolder(base / "theirs"));
  }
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
