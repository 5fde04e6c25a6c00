#include <gtest/gtest.h>

#include "platform/com.h"

namespace com = sarn::platform::com;

namespace {

constexpr GUID kSample = {0x0123ABCD, 0x4567, 0x89EF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};

TEST(GuidText, UpperCaseBracedForm) {
  EXPECT_EQ(com::GuidText(kSample), "{0123ABCD-4567-89EF-0123-456789ABCDEF}");
  EXPECT_EQ(com::GuidText(IID_IDispatch), "{00020400-0000-0000-C000-000000000046}");
}

TEST(GuidText, ParsesEitherCaseBack) {
  const auto parsed = com::ParseGuid("{0123abcd-4567-89ef-0123-456789AbCdEf}");
  ASSERT_TRUE(parsed.has_value());
  EXPECT_TRUE(IsEqualGUID(*parsed, kSample));
}

TEST(GuidText, RefusesEverythingButTheBracedForm) {
  const char* cases[] = {
      "",
      "0123ABCD-4567-89EF-0123-456789ABCDEF",    // no braces
      "{0123ABCD-4567-89EF-0123-456789ABCDE}",   // one digit short
      "{0123ABCD-4567-89EF-0123-456789ABCDEF0}", // one digit more
      "{0123ABCD-4567-89EF-0123+456789ABCDEF}",  // wrong separator
      "{0123ABCG-4567-89EF-0123-456789ABCDEF}",  // not hex
      "{0123ABCD-4567-89EF0-123-456789ABCDEF}",  // dash misplaced
      "{+123ABCD-4567-89EF-0123-456789ABCDEF}",  // a sign is no digit
  };
  for (const char* text : cases) EXPECT_FALSE(com::ParseGuid(text).has_value()) << text;
}

TEST(GuidText, ClsidFromStringTakesUtf16) {
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromString(u"{0123ABCD-4567-89EF-0123-456789ABCDEF}", &clsid), S_OK);
  EXPECT_TRUE(IsEqualGUID(clsid, kSample));
  EXPECT_EQ(CLSIDFromString(u"{0123ABCD}", &clsid), CO_E_CLASSSTRING);
  EXPECT_EQ(CLSIDFromString(nullptr, &clsid), CO_E_CLASSSTRING);
  EXPECT_EQ(CLSIDFromString(u"{0123ABCD-4567-89EF-0123-456789ABCDEF}", nullptr), E_POINTER);
}

}  // namespace
