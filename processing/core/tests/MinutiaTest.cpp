#include <gtest/gtest.h>

#include "core/Minutia.h"
#include "core/MinutiaAngle.h"

namespace sarn::core {
namespace {

TEST(MinutiaAngle, DetectorStepsBecomeCompactUnitsCounterClockwiseFromX) {
  struct Case {
    int steps;
    int compact;
  };
  for (Case c : {Case{0, 45}, Case{8, 0}, Case{16, 135}, Case{24, 90}, Case{1, 39}, Case{31, 50}}) {
    EXPECT_EQ(MinutiaAngle::FromDetectorSteps(c.steps).CompactUnits(), c.compact) << c.steps;
  }
}

TEST(MinutiaAngle, CompactUnitsToTheIsoByteAndBack) {
  struct Case {
    int compact;
    int byte;
    int compactBack;  // the byte read back loses up to one unit
  };
  for (Case c : {Case{0, 0, 0}, Case{1, 1, 0}, Case{2, 3, 2}, Case{45, 64, 45}, Case{90, 128, 90},
                 Case{179, 255, 179}}) {
    const MinutiaAngle angle = MinutiaAngle::FromCompactUnits(c.compact);
    EXPECT_EQ(angle.IsoByte(), c.byte) << c.compact;
    EXPECT_EQ(MinutiaAngle::FromIsoByte(angle.IsoByte()).CompactUnits(), c.compactBack) << c.compact;
  }
}

TEST(MinutiaAngle, TheMatcherReadsDegreesFromTheIsoByte) {
  struct Case {
    int byte;
    int degrees360;
    int degrees;
  };
  for (Case c : {Case{0, 0, 0}, Case{64, 90, 90}, Case{128, 180, 180}, Case{129, 181, -179}, Case{255, 359, -1}}) {
    const MinutiaAngle angle = MinutiaAngle::FromIsoByte(static_cast<std::uint8_t>(c.byte));
    EXPECT_EQ(angle.MatcherDegrees360(), c.degrees360) << c.byte;
    EXPECT_EQ(angle.MatcherDegrees(), c.degrees) << c.byte;
  }
  // A detector direction takes the records' route: steps, compact units, byte, degrees.
  EXPECT_EQ(MinutiaAngle::FromDetectorSteps(0).MatcherDegrees(), 90);
  EXPECT_EQ(MinutiaAngle::FromDetectorSteps(24).MatcherDegrees(), 180);
}

TEST(MinutiaAngle, EveryUnitGivesBackItsDetectorSteps) {
  for (int steps = 0; steps < kDetectorDirections; ++steps) {
    const MinutiaAngle angle = MinutiaAngle::FromDetectorSteps(steps);
    EXPECT_EQ(angle.DetectorSteps(), steps);
    EXPECT_EQ(MinutiaAngle::FromCompactUnits(angle.CompactUnits()).DetectorSteps(), steps) << steps;
    EXPECT_EQ(MinutiaAngle::FromIsoByte(angle.IsoByte()).DetectorSteps(), steps) << steps;
  }
}

TEST(Minutia, RecordsKeepQualityAbove24) {
  struct Case {
    double reliability;
    int quality;
    bool kept;
  };
  for (Case c : {Case{0.25, 25, true}, Case{0.24, 24, false}, Case{0.99, 99, true},
                 Case{0.0, 0, false}}) {
    const Minutia m{1, 1, MinutiaKind::kRidgeEnding, MinutiaAngle::FromDetectorSteps(0), c.reliability};
    EXPECT_EQ(m.Quality(), c.quality) << c.reliability;
    EXPECT_EQ(KeptInRecords(m), c.kept) << c.reliability;
  }
}

TEST(Minutia, KindsAsRecordTypes) {
  EXPECT_EQ(RecordType(MinutiaKind::kOther), 0);
  EXPECT_EQ(RecordType(MinutiaKind::kRidgeEnding), 1);
  EXPECT_EQ(RecordType(MinutiaKind::kBifurcation), 2);
  EXPECT_EQ(KindOfRecordType(1), MinutiaKind::kRidgeEnding);
  EXPECT_EQ(KindOfRecordType(2), MinutiaKind::kBifurcation);
  EXPECT_FALSE(KindOfRecordType(3).has_value());
}

}  // namespace
}  // namespace sarn::core
