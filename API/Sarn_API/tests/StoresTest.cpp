// The best-finger and two-finger stores against the fake core's compare matrix: which captures are kept, refused
// or sealed, and what the sealed record holds.
#include <string>

#include "FakeCoreTest.h"

namespace sarn::api::testing {
namespace {

using fakecore::CurrentScript;
using fakecore::TaggedTemplate;

class StoresTest : public FakeCoreTest {
 protected:
  // One best-finger capture of `finger` whose template is `size` bytes of `tag` (none when size is 0).
  void CaptureBestFinger(int finger, char tag, std::size_t size = 600) {
    CurrentScript().templateBytes = TaggedTemplate(tag, size);
    api_.GetFeatureBFDData(finger);
  }
  void CaptureAttempt(int finger, int attempt, char tag) {
    CurrentScript().templateBytes = TaggedTemplate(tag);
    api_.GetFeatureTFAData(finger, attempt);
  }
  // The template lengths of fingers 1..10 in the sealed record, "" when nothing was sealed.
  std::string SealedLengths() {
    fakecore::ClearCalls();
    api_.FormBFDXML();
    return LastArgument("FormBFDEncryption") == "<none>" ? "" : LastArgument("FormBFDEncryption");
  }

  ApiLibrary api_;
};

TEST_F(StoresTest, NewFingerMatchingAKeptOneIsRefused) {
  CaptureBestFinger(2, 'P');
  CaptureBestFinger(7, 'Q');
  CurrentScript().compare[{'R', 'Q'}] = 1;
  fakecore::ClearCalls();
  CaptureBestFinger(4, 'R');
  EXPECT_EQ(api_.ErrorCode(), SARN_API_FINGER_ALREADY_GIVEN);
  EXPECT_EQ(api_.BFDCaptureStatus(), -1);
  EXPECT_EQ(Count("CompareFingerprints R/600 P/600"), 1);
  EXPECT_EQ(Count("CompareFingerprints R/600 Q/600"), 1);
  EXPECT_EQ(api_.NFIQValue(), 0);
  EXPECT_EQ(NewBoxes().back(), BoxOf(SARN_API_FINGER_ALREADY_GIVEN));
  EXPECT_EQ(SealedLengths(), "0,600,0,0,0,0,600,0,0,0");
}

TEST_F(StoresTest, RecaptureOfAKeptFinger) {
  struct Case {
    const char* name;
    char tag;
    std::size_t size;
    int compare;  // the matrix entry of (new, kept)
    int code;
    int status;
    const char* sealed;
  } const cases[] = {
      {"matching, larger", 'P', 700, 1, 1, 0, "0,700,0,0,0,0,0,0,0,0"},
      {"not matching", 'S', 700, 0, SARN_API_FINGER_MISMATCH, 0, "0,600,0,0,0,0,0,0,0,0"},
      {"comparison fails", 'S', 700, -11, SARN_API_COMPARISON_FAILED, -1, "0,600,0,0,0,0,0,0,0,0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakecore::ResetScript();
    CaptureBestFinger(2, 'P');
    CurrentScript().compare[{c.tag, 'P'}] = c.compare;
    CaptureBestFinger(2, c.tag, c.size);
    EXPECT_EQ(api_.ErrorCode(), c.code);
    EXPECT_EQ(api_.BFDCaptureStatus(), c.status);
    if (c.code < 0) {
      EXPECT_EQ(NewBoxes().back(), BoxOf(c.code));
    }
    EXPECT_EQ(SealedLengths(), c.sealed);
  }
}

TEST_F(StoresTest, FailedSessionRemovesTheKeptFingerAndKeepsItsCode) {
  CaptureBestFinger(2, 'P');
  CurrentScript().sessionResult = -851;
  CaptureBestFinger(2, 'P', 0);
  EXPECT_EQ(api_.ErrorCode(), -851);
  EXPECT_EQ(api_.BFDCaptureStatus(), -1);
  EXPECT_EQ(SealedLengths(), "");
}

TEST_F(StoresTest, SealedRecordHoldsTheKeptFingersInTheirPlaces) {
  CurrentScript().nfiq = 3;
  CurrentScript().attempts = 2;
  CaptureBestFinger(1, 'a', 100);
  CaptureBestFinger(5, 'b', 200);
  CaptureBestFinger(10, 'c', 300);
  EXPECT_EQ(SealedLengths(), "100,0,0,0,200,0,0,0,0,300");
  const auto record = fakecore::LastBestFingerRecord();
  EXPECT_EQ(record.templates[0][0], 'a');
  EXPECT_EQ(record.templates[4][199], 'b');
  EXPECT_EQ(record.templates[4][200], 0);
  EXPECT_EQ(record.templates[9][0], 'c');
  EXPECT_EQ(record.templates[1][0], 0);
  EXPECT_EQ(record.lengths[0], 0);
  EXPECT_EQ(record.nfiq[5], 3);
  EXPECT_EQ(record.nfiq[2], 0);
  EXPECT_EQ(record.attempts[10], 2);
  EXPECT_STREQ(api_.DataXML(), "DATA-XML");
  EXPECT_EQ(SealedLengths(), "");  // the store is empty afterwards
}

TEST_F(StoresTest, SealingAnEmptyStoreChangesNothing) {
  api_.GetFeature("u", 1);
  const std::string feature = api_.Feature();
  EXPECT_EQ(SealedLengths(), "");
  EXPECT_EQ(api_.ErrorCode(), 0);
  EXPECT_EQ(api_.Feature(), feature);
}

TEST_F(StoresTest, FailedSealingEmptiesTheStore) {
  CaptureBestFinger(3, 'P');
  CurrentScript().bestFingerSealResult = -421;
  api_.FormBFDXML();
  EXPECT_EQ(api_.ErrorCode(), SARN_API_ENCRYPTION_FAILED);
  EXPECT_EQ(NewBoxes().back(), BoxOf(SARN_API_ENCRYPTION_FAILED));
  CurrentScript().bestFingerSealResult = 0;
  EXPECT_EQ(SealedLengths(), "");
}

TEST_F(StoresTest, ClearingTheStoreReportsIt) {
  CaptureBestFinger(3, 'P');
  api_.ClearBFDData();
  EXPECT_EQ(api_.ErrorCode(), SARN_API_BFD_CLEARED);
  EXPECT_EQ(NewBoxes().back(), BoxOf(SARN_API_BFD_CLEARED));
  EXPECT_EQ(SealedLengths(), "");
}

TEST_F(StoresTest, SealingWithoutTheCaptureCoreKeepsTheStore) {
  CaptureBestFinger(3, 'P');
  EXPECT_EQ(api_.BioCompare("QUFB", "QUFB"), 1);  // unloads the core
  api_.FormBFDXML();
  EXPECT_EQ(api_.ErrorCode(), SARN_API_CORE_NOT_LOADED);
  EXPECT_EQ(NewBoxes().back(), BoxOf(SARN_API_CORE_NOT_LOADED));
  char* bmp = api_.GetBMPImageData();
  EXPECT_STREQ(bmp, "");
  std::free(bmp);
  CaptureBestFinger(4, 'Q');
  EXPECT_EQ(SealedLengths(), "0,0,600,600,0,0,0,0,0,0");
}

TEST_F(StoresTest, TwoFingerAttempts) {
  struct Step {
    int finger;
    int attempt;
    char tag;
    int code;
    const char* sealedWith;  // FormTwoAuthentication's arguments, or "<none>"
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int sealResult = 0;
  } const cases[] = {
      {"first attempt", {{3, 1, 'A', 0, "A/600 none/0 0"}}},
      {"same finger again", {{3, 1, 'A', 0, "A/600 none/0 0"}, {3, 2, 'A', SARN_API_SAME_FINGER_AGAIN, "<none>"}}},
      {"other finger", {{3, 1, 'A', 0, "A/600 none/0 0"}, {5, 2, 'B', 0, "B/600 A/600 3"}}},
      {"attempt 3 without 2",
       {{3, 1, 'A', 0, "A/600 none/0 0"}, {5, 3, 'B', SARN_API_PREVIOUS_ATTEMPT_MISSING, "<none>"}}},
      {"redo of 2 after 3",
       {{3, 1, 'A', 0, "A/600 none/0 0"},
        {5, 2, 'B', 0, "B/600 A/600 3"},
        {7, 3, 'C', 0, "C/600 B/600 5"},
        {8, 2, 'D', 0, "D/600 A/600 3"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fakecore::ResetScript();
    ApiLibrary api;
    for (const auto& step : c.steps) {
      fakecore::ClearCalls();
      CurrentScript().templateBytes = TaggedTemplate(step.tag);
      api.GetFeatureTFAData(step.finger, step.attempt);
      EXPECT_EQ(api.ErrorCode(), step.code);
      if (step.code < 0) {
        EXPECT_EQ(NewBoxes().back(), BoxOf(step.code));
      }
      EXPECT_EQ(LastArgument("FormTwoAuthentication"), step.sealedWith);
      EXPECT_EQ(std::string(api.DataXML()).empty(), step.code != 0);
    }
  }
}

TEST_F(StoresTest, FailedTwoFingerSealingKeepsNoAttempt) {
  CurrentScript().twoFingerSealResult = -421;
  CaptureAttempt(3, 1, 'A');
  EXPECT_EQ(api_.ErrorCode(), SARN_API_ENCRYPTION_FAILED);
  EXPECT_STREQ(api_.DataXML(), "");
  CurrentScript().twoFingerSealResult = 0;
  CaptureAttempt(5, 2, 'B');
  EXPECT_EQ(api_.ErrorCode(), SARN_API_PREVIOUS_ATTEMPT_MISSING);
}

TEST_F(StoresTest, TwoFingerSessionWithoutTemplateKeepsTheSessionCode) {
  CurrentScript().sessionResult = -907;
  CurrentScript().templateBytes.clear();
  api_.GetFeatureTFAData(3, 1);
  EXPECT_EQ(api_.ErrorCode(), -907);
  EXPECT_FALSE(Called("FormTwoAuthentication"));
}

}  // namespace
}  // namespace sarn::api::testing
