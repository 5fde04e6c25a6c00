#include "platform/netinfo.h"

#include <gtest/gtest.h>

namespace sarn::platform::netinfo {
namespace {

TEST(AdapterAddress, FormatsUpperCaseHexWithAndWithoutColons) {
  const AdapterAddress address{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
  EXPECT_EQ(FormatWithColons(address), "00:1A:2B:3C:4D:5E");
  EXPECT_EQ(FormatPlain(address), "001A2B3C4D5E");
}

TEST(AdapterAddress, MachineAddressIsNeverZeroOrLoopback) {
  const auto address = FirstAdapterAddress();
  if (!address) GTEST_SKIP() << "this machine has no non-loopback adapter";
  EXPECT_NE(*address, AdapterAddress{});
}

TEST(AdapterAddress, TestsReplaceTheAddressAndRestoreIt) {
  const auto machine = FirstAdapterAddress();
  {
    ScopedAdapterAddress none(std::nullopt);
    EXPECT_FALSE(FirstAdapterAddress().has_value());
  }
  {
    ScopedAdapterAddress fixed(AdapterAddress{1, 2, 3, 4, 5, 6});
    EXPECT_EQ(FirstAdapterAddress(), (AdapterAddress{1, 2, 3, 4, 5, 6}));
  }
  EXPECT_EQ(FirstAdapterAddress(), machine);
}

}  // namespace
}  // namespace sarn::platform::netinfo
