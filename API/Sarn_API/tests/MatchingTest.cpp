// Comparison, generalisation and identification of Base64 templates through the fake core.
#include <filesystem>
#include <fstream>
#include <string>

#include "FakeCoreTest.h"

namespace sarn::api::testing {
namespace {

using fakecore::CurrentScript;
using fakecore::TaggedTemplate;

class MatchingTest : public FakeCoreTest {};

std::string TemplateText(char tag, std::size_t size = 600) { return Base64Of(TaggedTemplate(tag, size)); }

TEST_F(MatchingTest, CompareDecodesBothTextsAndUnloadsTheCoreAfterwards) {
  const std::string a = TemplateText('A');
  const std::string b = TemplateText('B');
  struct Case {
    const char* name;
    const char* first;
    const char* second;
    int result;
    bool coreUsed;
  } const cases[] = {
      {"same finger", a.c_str(), a.c_str(), 1, true},
      {"other finger", a.c_str(), b.c_str(), 0, true},
      {"empty second", a.c_str(), "", 0, false},
      {"missing first", nullptr, a.c_str(), 0, false},
      {"invalid text", a.c_str(), "QUF*", SARN_MATCH_BAD_BASE64, false},
      {"single padding on two characters", a.c_str(), "QQ=", SARN_MATCH_BAD_BASE64, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakecore::ClearCalls();
    ApiLibrary api;
    EXPECT_EQ(api.BioCompare(c.first, c.second), c.result);
    EXPECT_EQ(Called("CompareFingerprints"), c.coreUsed);
    EXPECT_EQ(Count("unload"), c.coreUsed ? 1 : 0);
  }
}

TEST_F(MatchingTest, CompareAfterACaptureDropsTheCaptureInstanceAndCertificateInputs) {
  ApiLibrary api;
  const std::filesystem::path certificate = api.Folder() / "given.cer";
  std::ofstream(certificate) << "certificate\n";
  api.UIDAICertFile(certificate.c_str());
  api.GetFeature("u", 1);
  EXPECT_EQ(api.BioCompare(TemplateText('A').c_str(), TemplateText('A').c_str()), 1);
  EXPECT_EQ(fakecore::LiveInstances(), 0);
  fakecore::ClearCalls();
  api.GetFeatureUIDAIData(1);
  EXPECT_EQ(Count("load"), 1);
  EXPECT_EQ(LastArgument("SetCertificateFileName"), (api.Folder() / "uidai_auth_stage.cer").string());
}

TEST_F(MatchingTest, GeneraliseTakesTemplatesOfUpToTheirBufferSize) {
  const std::string t = TemplateText('A');
  const std::string full = TemplateText('F', 1024);
  const std::string over = TemplateText('O', 1025);
  struct Case {
    const char* name;
    const char* first;
    int result;
    const char* passed;  // the core's arguments, or "<none>"
  } const cases[] = {
      {"three templates", t.c_str(), 3, "A/600 A/600 A/600"},
      {"1,024 bytes", full.c_str(), 3, "F/1024 A/600 A/600"},
      {"1,025 bytes", over.c_str(), SARN_MATCH_BAD_BASE64, "<none>"},
      {"invalid text goes on with what was decoded", "QUFB*", 3, "A/3 A/600 A/600"},
      {"empty", "", SARN_MATCH_MISSING_TEXT, "<none>"},
      {"missing", nullptr, SARN_MATCH_MISSING_TEXT, "<none>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakecore::ClearCalls();
    CurrentScript().generaliseResult = 3;
    ApiLibrary api;
    EXPECT_EQ(api.GeneralizeTemplate(c.first, t.c_str(), t.c_str()), c.result);
    EXPECT_EQ(LastArgument("GeneralizeTemplate"), c.passed);
    EXPECT_EQ(Count("unload"), 0);
  }
}

TEST_F(MatchingTest, IdentificationSeries) {
  const std::string gallery = TemplateText('G');
  const std::string match = TemplateText('G', 500);
  const std::string other = TemplateText('H');
  const std::string over = TemplateText('O', 1025);
  struct Step {
    const char* call;  // "start", "next", "end"
    const char* text;
    int result;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } const cases[] = {
      {"probe before a series", {{"next", match.c_str(), SARN_MATCH_NO_IDENTIFICATION}}},
      {"missing probe", {{"next", nullptr, SARN_MATCH_MISSING_TEXT}}},
      {"missing gallery", {{"start", nullptr, SARN_MATCH_MISSING_TEXT}}},
      {"empty gallery", {{"start", "", 0}, {"next", match.c_str(), SARN_MATCH_NO_IDENTIFICATION}}},
      {"gallery over its buffer", {{"start", over.c_str(), SARN_MATCH_BAD_BASE64}}},
      {"matches and not",
       {{"start", gallery.c_str(), 0}, {"next", match.c_str(), 1}, {"next", other.c_str(), 0}}},
      {"bad probe drops the gallery",
       {{"start", gallery.c_str(), 0},
        {"next", "QQ=", SARN_MATCH_BAD_BASE64},
        {"next", match.c_str(), SARN_MATCH_NO_IDENTIFICATION}}},
      {"probe over its buffer", {{"start", gallery.c_str(), 0}, {"next", over.c_str(), SARN_MATCH_BAD_BASE64}}},
      {"ended", {{"start", gallery.c_str(), 0}, {"end", nullptr, 0}, {"next", match.c_str(), -27}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ApiLibrary api;
    for (const auto& step : c.steps) {
      const std::string call = step.call;
      if (call == "start") {
        EXPECT_EQ(api.StartIdentification(step.text), step.result);
      }
      if (call == "next") {
        EXPECT_EQ(api.NextIdentification(step.text), step.result);
      }
      if (call == "end") api.EndIdentification();
    }
  }
}

TEST_F(MatchingTest, SeriesStateAndUnloadAtItsEnd) {
  ApiLibrary api;
  EXPECT_EQ(api.IsIdentificationStarted(), 0);
  ASSERT_EQ(api.StartIdentification(TemplateText('G').c_str()), 0);
  EXPECT_EQ(api.IsIdentificationStarted(), 1);
  // A compare in between unloads the core; the series loads it again.
  EXPECT_EQ(api.BioCompare(TemplateText('A').c_str(), TemplateText('B').c_str()), 0);
  EXPECT_EQ(api.NextIdentification(TemplateText('G').c_str()), 1);
  EXPECT_EQ(Count("load"), 2);
  api.EndIdentification();
  EXPECT_EQ(api.IsIdentificationStarted(), 0);
  EXPECT_EQ(Count("unload"), 2);
}

TEST_F(MatchingTest, WithoutALoadableCoreMatchingFails) {
  for (const CoreKind core : {CoreKind::kNone, CoreKind::kWithoutCapture}) {
    ApiLibrary api(core);
    const std::string t = TemplateText('A');
    EXPECT_EQ(api.BioCompare(t.c_str(), t.c_str()), SARN_MATCH_FAILED);
    EXPECT_EQ(api.GeneralizeTemplate(t.c_str(), t.c_str(), t.c_str()), SARN_MATCH_FAILED);
    EXPECT_EQ(api.StartIdentification(t.c_str()), SARN_MATCH_FAILED);
    EXPECT_EQ(api.IsIdentificationStarted(), 0);
  }
}

}  // namespace
}  // namespace sarn::api::testing
