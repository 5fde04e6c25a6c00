#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <optional>

#include "platform/testing/ScopedEnvironment.h"
#include "platform/window.h"

namespace window = sarn::platform::window;
using sarn::platform::testing::FreshFolder;
using sarn::platform::testing::ScopedEnvironment;

namespace {

class CaptureWindowLockTest : public ::testing::Test {
 protected:
  ScopedEnvironment temp_{"SARN_TEMP_DIR", FreshFolder("window-lock").string()};
};

TEST_F(CaptureWindowLockTest, OneHolderAtATimeAndFreedWithTheHolder) {
  EXPECT_FALSE(window::IsCaptureWindowOpen());
  {
    auto held = window::CaptureWindowLock::TryAcquire();
    ASSERT_TRUE(held.has_value());
    EXPECT_TRUE(window::IsCaptureWindowOpen());
    EXPECT_FALSE(window::CaptureWindowLock::TryAcquire().has_value());

    // Moving the holder keeps the lock held until the last owner goes.
    window::CaptureWindowLock moved = std::move(*held);
    held.reset();
    EXPECT_TRUE(window::IsCaptureWindowOpen());
  }
  EXPECT_FALSE(window::IsCaptureWindowOpen());
  EXPECT_TRUE(window::CaptureWindowLock::TryAcquire().has_value());
}

TEST_F(CaptureWindowLockTest, AHolderInAnotherProcessIsSeen) {
  int toParent[2];
  int toChild[2];
  ASSERT_EQ(pipe(toParent), 0);
  ASSERT_EQ(pipe(toChild), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto held = window::CaptureWindowLock::TryAcquire();
    const char ready = held ? 'y' : 'n';
    (void)!write(toParent[1], &ready, 1);
    char go;
    (void)!read(toChild[0], &go, 1);
    _exit(0);
  }
  char ready = 0;
  ASSERT_EQ(read(toParent[0], &ready, 1), 1);
  ASSERT_EQ(ready, 'y');
  EXPECT_TRUE(window::IsCaptureWindowOpen());
  EXPECT_FALSE(window::CaptureWindowLock::TryAcquire().has_value());

  const char go = 'g';
  ASSERT_EQ(write(toChild[1], &go, 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_FALSE(window::IsCaptureWindowOpen());
  for (int descriptor : {toParent[0], toParent[1], toChild[0], toChild[1]}) close(descriptor);
}

TEST(CaptureWindowLockPath, RefusedTemporaryFolderGivesNoLock) {
  const auto file = FreshFolder("window-lock-file") / "not-a-folder";
  std::FILE* plain = std::fopen(file.c_str(), "w");
  ASSERT_NE(plain, nullptr);
  std::fclose(plain);
  ScopedEnvironment temp{"SARN_TEMP_DIR", file.string()};
  EXPECT_FALSE(window::CaptureWindowLock::TryAcquire().has_value());
  EXPECT_FALSE(window::IsCaptureWindowOpen());
}

}  // namespace
