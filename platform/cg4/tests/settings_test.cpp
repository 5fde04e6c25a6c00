#include "settings.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "cg4/cg4sim.h"

namespace sarn::cg4sim {
namespace {

std::map<std::string, std::string> gVariables;

const char* FakeLookup(const char* name) {
  const auto found = gVariables.find(name);
  return found == gVariables.end() ? nullptr : found->second.c_str();
}

Settings Read(std::map<std::string, std::string> variables, std::string& diagnostics) {
  gVariables = std::move(variables);
  std::ostringstream out;
  Settings settings = ReadSettings(&FakeLookup, out);
  diagnostics = out.str();
  return settings;
}

TEST(Settings, DefaultsWithoutVariables) {
  std::string diagnostics;
  const Settings settings = Read({}, diagnostics);
  EXPECT_EQ(settings.presence, CG4SIM_PRESENT);
  EXPECT_EQ(settings.fingerDelayMs, 1000);
  EXPECT_EQ(settings.seed, 1u);
  EXPECT_TRUE(settings.imageFiles.empty());
  EXPECT_TRUE(settings.faults.empty());
  EXPECT_TRUE(settings.controlFile.empty());
  EXPECT_EQ(diagnostics, "");
}

TEST(Settings, WellFormedValuesAreTaken) {
  std::string diagnostics;
  const Settings settings = Read({{"CG4SIM_PRESENT", "fails"},
                                  {"CG4SIM_FINGER_DELAY_MS", "-1"},
                                  {"CG4SIM_SEED", "18446744073709551615"},
                                  {"CG4SIM_IMAGES", "a.pgm::b.png:"},
                                  {"CG4SIM_FAIL", "8:-3:once,2:-1"},
                                  {"CG4SIM_CONTROL_FILE", "/x/control"}},
                                 diagnostics);
  EXPECT_EQ(settings.presence, CG4SIM_QUERY_FAILS);
  EXPECT_EQ(settings.fingerDelayMs, -1);
  EXPECT_EQ(settings.seed, 18446744073709551615ull);
  EXPECT_EQ(settings.imageFiles, (std::vector<std::string>{"a.pgm", "b.png"}));
  ASSERT_EQ(settings.faults.size(), 2u);
  EXPECT_EQ(settings.faults.at(8).code, -3);
  EXPECT_TRUE(settings.faults.at(8).once);
  EXPECT_EQ(settings.faults.at(2).code, -1);
  EXPECT_FALSE(settings.faults.at(2).once);
  EXPECT_EQ(settings.controlFile, "/x/control");
  EXPECT_EQ(diagnostics, "");
}

struct MalformedCase {
  const char* name;
  const char* value;
};

class MalformedVariable : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedVariable, IsReportedAndTheDefaultKept) {
  std::string diagnostics;
  const Settings settings = Read({{GetParam().name, GetParam().value}}, diagnostics);
  EXPECT_NE(diagnostics.find(GetParam().name), std::string::npos) << diagnostics;
  const Settings defaults;
  EXPECT_EQ(settings.presence, defaults.presence);
  EXPECT_EQ(settings.fingerDelayMs, defaults.fingerDelayMs);
  EXPECT_EQ(settings.seed, defaults.seed);
  EXPECT_TRUE(settings.faults.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedVariable,
                         testing::Values(MalformedCase{"CG4SIM_PRESENT", "maybe"},
                                         MalformedCase{"CG4SIM_PRESENT", ""},
                                         MalformedCase{"CG4SIM_FINGER_DELAY_MS", "soon"},
                                         MalformedCase{"CG4SIM_FINGER_DELAY_MS", "10ms"},
                                         MalformedCase{"CG4SIM_FINGER_DELAY_MS", "9999999999"},
                                         MalformedCase{"CG4SIM_SEED", "18446744073709551616"},
                                         MalformedCase{"CG4SIM_SEED", "-1"},
                                         MalformedCase{"CG4SIM_FAIL", "8"},
                                         MalformedCase{"CG4SIM_FAIL", "8:x"},
                                         MalformedCase{"CG4SIM_FAIL", "8:-3:twice"},
                                         MalformedCase{"CG4SIM_FAIL", "2:-1,0:-4"}));

}  // namespace
}  // namespace sarn::cg4sim
