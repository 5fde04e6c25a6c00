// The fake session and the seeded pictures the capture window's tests share.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/testing/ScopedEnvironment.h"
#include "platform/window.h"
#include "window/WindowSession.h"

namespace sarn::core::window::fakes {

namespace pw = sarn::platform::window;

inline constexpr pw::Rgb kBackground{200, 210, 220};
inline constexpr pw::Rgb kText{48, 96, 138};
inline constexpr pw::Rgb kStatusFill{1, 0, 0};

// The session as the window sees it, with a record of what the window asked of it. `onBoxShown` runs when the
// window marks a prompt as shown.
class FakeSession : public WindowSession {
 public:
  WindowLook look{0, false, 1, "", "Morvane Capture"};
  int captureAnswered = 0;
  std::map<int, SlotImage> slots;
  bool cycleEnded = false;
  std::set<Notice> notices;
  bool allDone = false;
  int endedThreads = 0;
  int exitResult = 0;
  std::vector<std::string> calls;
  std::vector<std::string> logs;
  int resultQueries = 0;

  WindowLook Look() override { return look; }
  int CaptureAnswered() override { return captureAnswered; }
  std::optional<SlotImage> CopySlot(int slot) override {
    const auto found = slots.find(slot);
    if (found == slots.end()) return std::nullopt;
    return found->second;
  }
  bool CycleEnded() override {
    ++resultQueries;
    return cycleEnded;
  }
  void AcknowledgeCycle() override { cycleEnded = false; }
  std::function<void()> onBoxShown;
  void SetMessageBoxShown(bool shown) override {
    if (shown && onBoxShown) onBoxShown();
  }
  bool TakeNotice(Notice notice) override { return notices.erase(notice) > 0; }
  void ResumeCapture() override { calls.push_back("resume"); }
  void RequestStop() override { calls.push_back("stop"); }
  void RestartThreeCaptures() override { calls.push_back("restart"); }
  void TakeTemplate() override { calls.push_back("template"); }
  bool AllCapturesDone() override { return allDone; }
  int EndedThreads() override { return endedThreads; }
  int Exit() override {
    calls.push_back("exit");
    return exitResult;
  }
  void End(Ending how) override {
    static const char* names[] = {"end completed", "end after notice", "end cancelled"};
    calls.push_back(names[static_cast<int>(how)]);
  }
  void Log(LogLevel, std::string_view line) override { logs.emplace_back(line); }

  bool Logged(std::string_view line) const { return std::find(logs.begin(), logs.end(), line) != logs.end(); }
};

inline void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

inline std::vector<std::uint8_t> SolidGrey(int width, int height, std::uint8_t value) {
  const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height, value);
  return pw::EncodeBmp8({pixels.data(), width, height, width}, pw::GreyPalette());
}

inline std::vector<std::uint8_t> SolidColour(int width, int height, pw::Rgb colour) {
  pw::Picture picture{width, height, {}};
  for (int i = 0; i < width * height; ++i) picture.rgb.insert(picture.rgb.end(), {colour.r, colour.g, colour.b});
  return pw::EncodeBmp24(picture);
}

// Pictures that tell what was drawn: frame n is grey 2n, placeholder n grey 100 + n.
inline std::filesystem::path SeedPictures(std::string_view kindFolder) {
  const auto system = sarn::platform::testing::FreshFolder("system");
  const auto folder = system / kindFolder;
  WriteFile(folder / "bg.bmp", SolidColour(600, 500, kBackground));
  WriteFile(folder / "bg-s.bmp", SolidColour(600, 300, kBackground));
  for (int n = 1; n <= 38; ++n) {
    WriteFile(folder / "Swipe" / (std::to_string(n) + ".bmp"), SolidGrey(150, 200, static_cast<std::uint8_t>(2 * n)));
  }
  for (int n = 1; n <= 3; ++n) {
    WriteFile(folder / (std::to_string(n) + ".bmp"), SolidGrey(120, 150, static_cast<std::uint8_t>(100 + n)));
  }
  return system;
}

inline std::uint8_t Grey(int n) { return static_cast<std::uint8_t>(n); }

}  // namespace sarn::core::window::fakes
