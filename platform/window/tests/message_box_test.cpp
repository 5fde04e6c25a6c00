#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window.h"

namespace window = sarn::platform::window;
using window::BoxAnswer;
using window::BoxButtons;
using window::BoxIcon;
using window::BoxRequest;

namespace {

TEST(MessageBox, DefaultAnswerIsTheFirstButton) {
  EXPECT_EQ(window::DefaultAnswer(BoxButtons::Ok), BoxAnswer::Ok);
  EXPECT_EQ(window::DefaultAnswer(BoxButtons::OkCancel), BoxAnswer::Ok);
  EXPECT_EQ(window::DefaultAnswer(BoxButtons::YesNo), BoxAnswer::Yes);
}

TEST(MessageBox, HeadlessBoxLogsCaptionTextAndAnswer) {
  std::vector<std::string> lines;
  window::SetBoxLogSink([&](std::string_view line) { lines.emplace_back(line); });
  const BoxAnswer answer =
      window::ShowMessageBox({"Morvane Application", "Exit the capture?", BoxButtons::YesNo, BoxIcon::Question});
  window::SetBoxLogSink(nullptr);

  EXPECT_EQ(answer, BoxAnswer::Yes);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"Morvane Application\""), std::string::npos);
  EXPECT_NE(lines[0].find("\"Exit the capture?\""), std::string::npos);
  EXPECT_NE(lines[0].find("answered Yes"), std::string::npos);
}

TEST(MessageBox, RecorderAnswersInOrderThenByDefault) {
  window::ScopedBoxRecorder recorder({BoxAnswer::Cancel, BoxAnswer::No});
  const BoxRequest notice{"Caption", "Fake finger", BoxButtons::OkCancel, BoxIcon::Warning};
  EXPECT_EQ(window::ShowMessageBox(notice), BoxAnswer::Cancel);
  EXPECT_EQ(window::ShowMessageBox({"Caption", "Sure?", BoxButtons::YesNo, BoxIcon::Question}), BoxAnswer::No);
  EXPECT_EQ(window::ShowMessageBox(notice), BoxAnswer::Ok);

  const auto boxes = recorder.Boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].request.text, "Fake finger");
  EXPECT_EQ(boxes[0].request.icon, BoxIcon::Warning);
  EXPECT_EQ(boxes[2].answer, BoxAnswer::Ok);
}

TEST(MessageBox, NewestRecorderTakesTheBoxesAndTheOuterOneResumes) {
  window::ScopedBoxRecorder outer;
  {
    window::ScopedBoxRecorder inner;
    window::ShowMessageBox({"c", "inner", BoxButtons::Ok, BoxIcon::None});
    EXPECT_EQ(inner.Boxes().size(), 1u);
  }
  window::ShowMessageBox({"c", "outer", BoxButtons::Ok, BoxIcon::None});
  ASSERT_EQ(outer.Boxes().size(), 1u);
  EXPECT_EQ(outer.Boxes()[0].request.text, "outer");
}

}  // namespace
