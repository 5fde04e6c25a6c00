#include <gtest/gtest.h>

extern "C" int nbis_c_call_every_entry_point(void);

TEST(NbisCHeader, CallsEveryEntryPointFromC) { EXPECT_EQ(nbis_c_call_every_entry_point(), 5); }
