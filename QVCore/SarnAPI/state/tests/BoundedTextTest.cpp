#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/BoundedText.h"
#include "state/CoreState.h"

namespace sarn::core::state {
namespace {

TEST(BoundedText, HoldsOneCharacterLessThanItsWidth) {
  BoundedText<16> text;
  EXPECT_TRUE(text.Empty());
  ASSERT_TRUE(text.Assign(std::string(15, 'a')));
  EXPECT_EQ(text.View(), std::string(15, 'a'));
  EXPECT_FALSE(text.Assign(std::string(16, 'b')));
  EXPECT_EQ(text.View(), std::string(15, 'a'));  // a refused write leaves the old text
  ASSERT_TRUE(text.Assign("short"));
  EXPECT_EQ(text.View(), "short");
  EXPECT_STREQ(text.CStr(), "short");
}

TEST(BoundedText, ClearEmptiesAndWipeZeroesTheArea) {
  BoundedText<8> text;
  text.Assign("secret");
  text.Clear();
  EXPECT_TRUE(text.Empty());
  EXPECT_EQ(text.Area()[1], 'e');  // Clear touches only the first character
  text.Wipe();
  for (char c : text.Area()) EXPECT_EQ(c, '\0');
}

TEST(BoundedText, CopiesAreDeep) {
  BoundedText<8> a;
  a.Assign("one");
  BoundedText<8> b = a;
  a.Assign("two");
  EXPECT_EQ(b.View(), "one");
}

TEST(ByteBuffer, RefusesMoreThanItsCapacityAndKeepsLengthOverWipe) {
  ByteBuffer<4> buffer;
  const std::vector<std::uint8_t> four{1, 2, 3, 4};
  ASSERT_TRUE(buffer.Assign(four));
  EXPECT_FALSE(buffer.Assign(std::vector<std::uint8_t>{9, 9, 9, 9, 9}));
  EXPECT_EQ(std::vector<std::uint8_t>(buffer.Bytes().begin(), buffer.Bytes().end()), four);
  buffer.Wipe();
  EXPECT_EQ(buffer.Length(), 4u);
  EXPECT_EQ(std::vector<std::uint8_t>(buffer.Bytes().begin(), buffer.Bytes().end()), std::vector<std::uint8_t>(4));
  buffer.Clear();
  EXPECT_EQ(buffer.Length(), 0u);
}

TEST(CoreState, WidthsOfTheExportSurface) {
  CoreState state;
  EXPECT_EQ(state.settings.certificatePath.kMaxLength, 4095u);
  EXPECT_EQ(state.results.templateData.kCapacity, 2000u);
  EXPECT_EQ(state.results.encryptedTemplate.kCapacity, 1024u);
  EXPECT_EQ(state.results.scannerKindShown, kNoScanner);
}

}  // namespace
}  // namespace sarn::core::state

#include "state/CoreState.h"
#include "state/TextConversion.h"

namespace sarn::core::state {
namespace {

TEST(TextConversion, KeepsTheLowByteOfEachCharacter) {
  EXPECT_EQ(NarrowText(u"SN-77"), "SN-77");
  EXPECT_EQ(NarrowText(std::u16string{0x0141, 0x00E9, 0x2041}), std::string("\x41\xE9\x41", 3));
  EXPECT_EQ(NarrowText(u""), "");
}

TEST(CaptureCount, TwoToTenAreThreeCaptureModeOthersOneCapture) {
  CoreSettings settings;
  struct Case {
    int count;
    bool three;
    int expected;
  };
  for (const Case& c : {Case{3, true, 3}, Case{2, true, 2}, Case{10, true, 10}, Case{11, false, 1}, Case{1, false, 1},
                        Case{0, false, 1}, Case{-3, false, 1}}) {
    settings.SetCaptureCount(c.count);
    EXPECT_EQ(settings.threeCaptureMode, c.three) << c.count;
    EXPECT_EQ(settings.capturesExpected, c.expected) << c.count;
  }
}

}  // namespace
}  // namespace sarn::core::state
