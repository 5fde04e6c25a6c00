#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "platform/com.h"

namespace com = sarn::platform::com;

namespace {

TEST(Bstr, LengthPrefixUnitsAndTerminator) {
  BSTR text = SysAllocString(u"F\u00E9e");
  ASSERT_NE(text, nullptr);
  std::uint32_t prefix = 0;
  std::memcpy(&prefix, reinterpret_cast<unsigned char*>(text) - 4, 4);
  EXPECT_EQ(prefix, 6u);
  EXPECT_EQ(SysStringLen(text), 3u);
  EXPECT_EQ(SysStringByteLen(text), 6u);
  EXPECT_EQ(text[1], u'\u00E9');
  EXPECT_EQ(text[3], 0);
  SysFreeString(text);
}

TEST(Bstr, EmbeddedNulsCountAndNullTextGivesZeroedUnits) {
  const OLECHAR units[] = {u'a', 0, u'b'};
  BSTR text = SysAllocStringLen(units, 3);
  EXPECT_EQ(SysStringLen(text), 3u);
  EXPECT_EQ(text[2], u'b');
  SysFreeString(text);

  BSTR zeroed = SysAllocStringLen(nullptr, 4);
  ASSERT_NE(zeroed, nullptr);
  for (UINT i = 0; i <= 4; ++i) EXPECT_EQ(zeroed[i], 0);
  SysFreeString(zeroed);
}

TEST(Bstr, NullAndOversizedRequests) {
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  SysFreeString(nullptr);
  // A byte length past the 32-bit prefix is refused, not wrapped.
  EXPECT_EQ(SysAllocStringLen(nullptr, std::numeric_limits<UINT>::max()), nullptr);
  EXPECT_EQ(SysAllocStringLen(nullptr, std::numeric_limits<UINT>::max() / 2), nullptr);
}

TEST(Bstr, FromUtf8ReplacesIllFormedBytes) {
  BSTR text = com::NewBstrFromUtf8("a\xFF\xF0\x9F\x96\x90");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(text, SysStringLen(text)), u"a\uFFFD\U0001F590");
  SysFreeString(text);
}

TEST(Variant, ClearFreesAnOwnedBstrButNotAReferencedOne) {
  VARIANT owned;
  VariantInit(&owned);
  owned.vt = VT_BSTR;
  owned.bstrVal = SysAllocString(u"template");
  EXPECT_EQ(VariantClear(&owned), S_OK);  // a leak here shows under the leak checker
  EXPECT_EQ(owned.vt, VT_EMPTY);

  BSTR kept = SysAllocString(u"kept");
  VARIANT reference;
  VariantInit(&reference);
  reference.vt = VT_BSTR | VT_BYREF;
  reference.pbstrVal = &kept;
  EXPECT_EQ(VariantClear(&reference), S_OK);
  EXPECT_EQ(SysStringLen(kept), 4u);
  SysFreeString(kept);

  EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);
}

TEST(Variant, LayoutOfTheAbi) {
  EXPECT_EQ(sizeof(VARIANT), 24u);
  EXPECT_EQ(offsetof(VARIANT, llVal), 8u);
  EXPECT_EQ(sizeof(GUID), 16u);
  EXPECT_EQ(sizeof(HRESULT), 4u);
  EXPECT_EQ(sizeof(ULONG), 4u);
  EXPECT_EQ(sizeof(OLECHAR), 2u);
}

}  // namespace
