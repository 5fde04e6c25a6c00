#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>

namespace text = sarn::platform::text;

namespace {

struct RoundTrip {
  const char* name;
  std::string utf8;
  std::u16string utf16;
};

class TextRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(TextRoundTrip, BothWays) {
  const RoundTrip& c = GetParam();
  EXPECT_EQ(text::Utf8ToUtf16(c.utf8), c.utf16);
  const auto back = text::Utf16ToUtf8(c.utf16);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, c.utf8);
  EXPECT_TRUE(text::IsWellFormedUtf8(c.utf8));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, TextRoundTrip,
    ::testing::Values(RoundTrip{"Empty", "", u""}, RoundTrip{"Ascii", "C:/img/a.png", u"C:/img/a.png"},
                      RoundTrip{"TwoBytes", "caf\xC3\xA9", u"caf\u00E9"},
                      RoundTrip{"ThreeBytes", "\xE6\x8C\x87\xE7\xBA\xB9", u"\u6307\u7EB9"},
                      RoundTrip{"FourBytes", "\xF0\x9F\x96\x90", u"\U0001F590"},
                      RoundTrip{"EdgesOfEachForm", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF",
                                u"\u007F\u0080\u07FF\u0800\uFFFF\U0010FFFF"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf16ToUtf8, RefusesWhatNoFieldCanHold) {
  const std::u16string cases[] = {
      std::u16string(u"ab") + char16_t{0xD800},          // high surrogate at the end
      std::u16string(1, char16_t{0xDC00}) + u"x",        // low surrogate alone
      std::u16string(1, char16_t{0xD83D}) + u"x",        // high surrogate before a plain unit
      std::u16string(u"a\0b", 3),                        // U+0000 inside the text
  };
  for (const auto& input : cases) EXPECT_FALSE(text::Utf16ToUtf8(input).has_value());
}

struct IllFormed {
  const char* name;
  std::string utf8;
  std::u16string expected;
};

class Utf8IllFormed : public ::testing::TestWithParam<IllFormed> {};

TEST_P(Utf8IllFormed, EachMaximalPartBecomesOneReplacement) {
  EXPECT_EQ(text::Utf8ToUtf16(GetParam().utf8), GetParam().expected);
  EXPECT_FALSE(text::IsWellFormedUtf8(GetParam().utf8));
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, Utf8IllFormed,
    ::testing::Values(IllFormed{"StrayContinuation", "a\x80" "b", u"a\uFFFDb"},
                      IllFormed{"Latin1Byte", "caf\xE9", u"caf\uFFFD"},
                      IllFormed{"TruncatedAtEnd", "x\xE6\x8C", u"x\uFFFD"},
                      IllFormed{"TruncatedBeforeAscii", "\xF0\x9F" "A", u"\uFFFDA"},
                      IllFormed{"OverlongSlash", "\xC0\xAF", u"\uFFFD\uFFFD"},
                      IllFormed{"OverlongThreeBytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
                      IllFormed{"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
                      IllFormed{"BeyondUnicode", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                      IllFormed{"InvalidLead", "\xFF", u"\uFFFD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IsWellFormedUtf8, AnEncodedReplacementCharacterIsWellFormed) {
  EXPECT_TRUE(text::IsWellFormedUtf8("\xEF\xBF\xBD"));
}

}  // namespace
