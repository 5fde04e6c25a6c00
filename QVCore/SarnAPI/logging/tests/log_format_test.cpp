// The flavours' table: folder, file, stamp and level rule of each deliverable's Logger.
#include <gtest/gtest.h>

#include "logging/LogFormat.h"

namespace sarn::logging {
namespace {

const platform::clock::CalendarTime kSample{2026, 3, 7, 14, 5, 9, 42, 6, 65};

TEST(LoggerFlavours, FolderAndFilePerDeliverable) {
  const std::filesystem::path base = "/base";
  EXPECT_EQ(LogFile(flavours::Core, base), "/base/Talvenic Morvane/SarnAPI/ZRN-WOLK.LOG");
  EXPECT_EQ(LogFile(flavours::Api, base), "/base/Talvenic Morvane/SarnAPI/ZRN-WOLK.LOG");
  EXPECT_EQ(LogFile(flavours::Plugin, base), "/base/Talvenic Morvane/Scanner/CSD200/ZRN-WOLK.LOG");
  EXPECT_EQ(LogFile(flavours::Service, base), "/base/Talvenic Morvane/Morvane Service/Morvane.LOG");
}

TEST(LoggerFlavours, StampsWithAndWithoutMilliseconds) {
  EXPECT_EQ(FormatStamp(flavours::Core, kSample), "07/03::14:05:09:042-> ");
  EXPECT_EQ(FormatStamp(flavours::Plugin, kSample), "07/03::14:05:09:042-> ");
  EXPECT_EQ(FormatStamp(flavours::Service, kSample), "07/03::14:05:09:: ");
}

TEST(LoggerFlavours, WhichLevelsPassEachMask) {
  struct Case {
    const LoggerFlavour* flavour;
    int mask;
    bool debug, info, warning, error;
  } cases[] = {
      {&flavours::Core, 0, false, false, false, false},    {&flavours::Core, 8, false, false, false, true},
      {&flavours::Core, 9, true, false, false, true},      {&flavours::Core, 15, true, true, true, true},
      {&flavours::Service, 0, false, false, false, false}, {&flavours::Service, 8, false, false, false, true},
      {&flavours::Service, 9, true, true, true, true},     {&flavours::Service, 15, true, true, true, true},
      {&flavours::Service, 1, true, false, false, false},  {&flavours::Api, 9, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.flavour->name) + " mask " + std::to_string(c.mask));
    EXPECT_EQ(LevelPasses(*c.flavour, c.mask, kLevelDebug), c.debug);
    EXPECT_EQ(LevelPasses(*c.flavour, c.mask, kLevelInfo), c.info);
    EXPECT_EQ(LevelPasses(*c.flavour, c.mask, kLevelWarning), c.warning);
    EXPECT_EQ(LevelPasses(*c.flavour, c.mask, kLevelError), c.error);
  }
}

TEST(LoggerFlavours, LogTypeToMask) {
  struct Case {
    const LoggerFlavour* flavour;
    int logType;
    int previous;
    int expected;
  } cases[] = {
      {&flavours::Core, 0, 15, 0},   {&flavours::Core, 1, 0, 15},   {&flavours::Core, 2, 0, 8},
      {&flavours::Core, 7, 8, 8},    {&flavours::Core, -1, 15, 15}, {&flavours::Api, 7, 8, 0},
      {&flavours::Plugin, 3, 15, 0}, {&flavours::Plugin, 2, 15, 8}, {&flavours::Api, 1, 8, 15},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MaskForLogType(*c.flavour, c.logType, c.previous), c.expected)
        << c.flavour->name << " logType " << c.logType;
  }
}

TEST(LogLine, TaggedLevelsAndUntaggedOthers) {
  EXPECT_EQ(ComposeLine(flavours::Core, kSample, kLevelDebug, "$QVCore$ text"),
            "07/03::14:05:09:042-> DEBUG   ::=> $QVCore$ text\n");
  EXPECT_EQ(ComposeLine(flavours::Core, kSample, kLevelInfo, "x"), "07/03::14:05:09:042-> INFO    ::=> x\n");
  EXPECT_EQ(ComposeLine(flavours::Core, kSample, kLevelWarning, "x"), "07/03::14:05:09:042-> WARNING ::=> x\n");
  EXPECT_EQ(ComposeLine(flavours::Service, kSample, kLevelError, "x"), "07/03::14:05:09:: ERROR   ::=> x\n");
  EXPECT_EQ(ComposeLine(flavours::Core, kSample, 3, "plain"), "07/03::14:05:09:042-> plain\n");
}

TEST(LogLine, ControlCharactersFromOutsideAreEscaped) {
  EXPECT_EQ(EscapeForLog("serial\nforged line\x1b[31m\x7f"), "serial\\x0aforged line\\x1b[31m\\x7f");
  EXPECT_EQ(EscapeForLog("trailing line end\r\n"), "trailing line end");
  EXPECT_EQ(EscapeForLog("utf-8 \xc3\xa9 stays"), "utf-8 \xc3\xa9 stays");
}

}  // namespace
}  // namespace sarn::logging
