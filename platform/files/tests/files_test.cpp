#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/ScopedEnvironment.h"

namespace fs = std::filesystem;
namespace files = sarn::platform::files;
using sarn::platform::testing::FreshFolder;

namespace {

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

mode_t ModeOf(const fs::path& file) {
  struct stat info {};
  EXPECT_EQ(lstat(file.c_str(), &info), 0);
  return info.st_mode & 07777;
}

class FilesTest : public ::testing::Test {
 protected:
  fs::path folder_ = FreshFolder("files");
};

TEST_F(FilesTest, AppendCreatesPrivateFileAndAppends) {
  const fs::path log = folder_ / "a.log";
  ASSERT_TRUE(files::AppendLine(log, "first\n"));
  ASSERT_TRUE(files::AppendLine(log, "second\n"));
  EXPECT_EQ(Contents(log), "first\nsecond\n");
  EXPECT_EQ(ModeOf(log), 0600u);
}

TEST_F(FilesTest, NoWriteFollowsALinkPlantedAtTheName) {
  const fs::path target = folder_ / "target";
  ASSERT_TRUE(files::CreateExclusive(target, std::string_view("keep")));
  fs::create_symlink(target, folder_ / "link");

  EXPECT_FALSE(files::AppendLine(folder_ / "link", "x\n"));
  EXPECT_FALSE(files::CreateExclusive(folder_ / "link", std::string_view("x")));
  std::string read;
  EXPECT_FALSE(files::ReadWhole(folder_ / "link", 100, read));
  EXPECT_EQ(Contents(target), "keep");
}

TEST_F(FilesTest, ExclusiveCreateRefusesAnExistingName) {
  const fs::path file = folder_ / "once";
  ASSERT_TRUE(files::CreateExclusive(file, std::string_view("one")));
  EXPECT_FALSE(files::CreateExclusive(file, std::string_view("two")));
  EXPECT_EQ(Contents(file), "one");
  EXPECT_EQ(ModeOf(file), 0600u);
}

TEST_F(FilesTest, AtomicWriteReplacesWholeAndLeavesNoTemporaryFile) {
  const fs::path file = folder_ / "record.bin";
  ASSERT_TRUE(files::WriteAtomically(file, std::string_view("old contents")));
  ASSERT_TRUE(files::WriteAtomically(file, std::string_view("new"), 0640));
  EXPECT_EQ(Contents(file), "new");
  EXPECT_EQ(ModeOf(file), 0640u);
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_)) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(FilesTest, AtomicWriteReplacesALinkItselfNotItsTarget) {
  const fs::path target = folder_ / "elsewhere";
  ASSERT_TRUE(files::CreateExclusive(target, std::string_view("untouched")));
  fs::create_symlink(target, folder_ / "name");
  ASSERT_TRUE(files::WriteAtomically(folder_ / "name", std::string_view("mine")));
  EXPECT_FALSE(fs::is_symlink(folder_ / "name"));
  EXPECT_EQ(Contents(folder_ / "name"), "mine");
  EXPECT_EQ(Contents(target), "untouched");
}

TEST_F(FilesTest, AtomicWriteIntoMissingFolderFailsCleanly) {
  EXPECT_FALSE(files::WriteAtomically(folder_ / "no" / "file", std::string_view("x")));
  EXPECT_FALSE(fs::exists(folder_ / "no"));
}

TEST_F(FilesTest, ReadWholeHonoursItsLimit) {
  const fs::path file = folder_ / "ten";
  ASSERT_TRUE(files::CreateExclusive(file, std::string_view("0123456789")));
  std::string read = "unchanged";
  EXPECT_FALSE(files::ReadWhole(file, 9, read));
  EXPECT_EQ(read, "unchanged");
  ASSERT_TRUE(files::ReadWhole(file, 10, read));
  EXPECT_EQ(read, "0123456789");
  EXPECT_FALSE(files::ReadWhole(folder_, 100, read)) << "a folder is not a regular file";
}

// What is no regular file is refused at once, a FIFO without a writer included, and the reason is told.
TEST_F(FilesTest, ReadWholeRefusesWithoutWaitingAndSaysWhy) {
  const fs::path fifo = folder_ / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path big = folder_ / "big";
  ASSERT_TRUE(files::CreateExclusive(big, std::string_view("0123456789")));
  fs::create_symlink(big, folder_ / "link");
  struct Case {
    fs::path file;
    std::size_t limit;
    const char* reason;
  };
  const std::vector<Case> cases = {{fifo, 100, "not a regular file"},
                                   {folder_, 100, "not a regular file"},
                                   {folder_ / "link", 100, "a symbolic link"},
                                   {big, 9, "larger than 9 bytes"},
                                   {folder_ / "missing", 100, "No such file or directory"}};
  for (const Case& c : cases) {
    std::string read, reason;
    EXPECT_FALSE(files::ReadWhole(c.file, c.limit, read, &reason)) << c.file;
    EXPECT_EQ(reason, c.reason) << c.file;
  }
}

}  // namespace
