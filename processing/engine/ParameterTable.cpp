#include "ParameterTable.h"

#include <algorithm>

namespace sarn::engine {
namespace {

using C = EngineContext;

constexpr ParameterDescriptor Byte(int32_t id, uint8_t C::*field, int32_t value) {
  return {id, field, nullptr, StoreRule::Byte, value, true};
}
constexpr ParameterDescriptor Int(int32_t id, int32_t C::*field, StoreRule rule, int32_t value,
                                  bool setByMode = true) {
  return {id, nullptr, field, rule, value, setByMode};
}
constexpr ParameterDescriptor General(int32_t id, int32_t C::*field, StoreRule rule, int32_t value) {
  return {id, nullptr, field, rule, value, false};
}

constexpr StoreRule kInt = StoreRule::NonNegative;
constexpr StoreRule kFlag = StoreRule::Flag;

constexpr ParameterDescriptor kParameters[] = {
    General(110, &C::templateLevel, StoreRule::TemplateLevel, 0),
    General(200, &C::verifyThreshold, StoreRule::NonNegative, 47),
    General(201, &C::rotationLimit, StoreRule::UpToFullTurn, 120),
    General(210, &C::matchLevel, StoreRule::MatchLevel, 0),
    General(220, &C::pairBudget, StoreRule::PairBudget, 0),
    General(300, &C::generalizeThreshold, StoreRule::NonNegative, 63),
    General(1000, &C::mode, StoreRule::Mode, 0),
    Byte(10000, &C::foregroundLimit, 120),
    Int(10001, &C::twoMeanBinarize, kFlag, 1),
    Int(10002, &C::storedLevel, StoreRule::UpToThree, 3),
    Int(10003, &C::binarizeRadiusSmall, kInt, 3),
    Int(10004, &C::binarizeRadiusMiddle, kInt, 5),
    Int(10005, &C::binarizeRadiusLarge, kInt, 7),
    Byte(10006, &C::densityHigh, 130),
    Byte(10007, &C::densityLow, 115),
    Byte(10008, &C::pixelFlatThreshold, 19),
    Byte(10009, &C::blockFlatThreshold, 17),
    Byte(10010, &C::maskWeaknessLimit, 196),
    Byte(10011, &C::blockWeaknessLimit, 207),
    Int(10012, &C::binarySmoothPasses, kInt, 2),
    Byte(10013, &C::levelWeaknessHigh, 30),
    Byte(10014, &C::levelWeaknessLow, 20),
    Int(10015, &C::levelBase, kInt, 0),
    Int(10016, &C::levelSteps, kInt, 4),
    Int(10017, &C::thinIterations, kInt, 12),
    Int(10018, &C::oppositePairFilter, kFlag, 1),
    Int(10019, &C::keepSourceCopy, kFlag, 1),
    Int(10020, &C::templateMostMinutiae, kInt, 1024),
    Int(10021, &C::templateQualityBytes, kFlag, 1, false),
    Int(10022, &C::templateSingular, kFlag, 1),
    Int(10023, &C::templateMostSingular, kInt, 64),
    Int(10024, &C::templateCoresOnly, kFlag, 0),
    Int(10025, &C::templateOrientation, kFlag, 1, false),
    Int(10026, &C::meanRadius, kInt, 4),
    Int(10027, &C::contrastRadius, kInt, 128),
    Int(10028, &C::edgeDensityRadius, kInt, 16),
    Int(10029, &C::densityMeanRadius, kInt, 16),
    Int(10030, &C::orientationRadius, kInt, 12),
    Int(10031, &C::binarySmoothRadius, kInt, 12),
    Int(10032, &C::levelRadius, kInt, 12),
    Int(10033, &C::weaknessRadius, kInt, 12),
    Int(10034, &C::squaredDifferences, kFlag, 0),
    Int(10035, &C::fillMaskHoles, kFlag, 0),
    Int(10036, &C::dilateMask, kFlag, 0),
    Int(10037, &C::extraSmoothing, kFlag, 0),
    Int(10038, &C::maskHalfWindow, kInt, 16),
    Int(11000, &C::rawMeasure, kFlag, 0, false),
    Int(20000, &C::pairLengthTolerance, kInt, 13),
    Int(20001, &C::angleTolerance, kInt, 9),
    Int(20003, &C::pairBudgetFirst, kInt, 700, false),
    Int(20004, &C::pairBudgetSecond, kInt, 1400, false),
    Int(20005, &C::shortestPair, kInt, 50),
    Int(20006, &C::longestPair, kInt, 150),
    Int(20007, &C::coreWeightCeiling, kInt, 30),
    Int(20008, &C::coreWeightDivisor, StoreRule::Positive, 900),
    Int(20009, &C::coreSlack, kInt, 40),
    Int(20010, &C::qualityWeightCeiling, kInt, 30),
    Int(20011, &C::qualityWeightDivisor, StoreRule::Positive, 900),
    Int(20012, &C::pairCountKnee, kInt, 100),
    Int(20013, &C::scaleAboveKnee, kInt, 200),
    Int(20014, &C::twoWayBandLow, kInt, 20, false),
    Int(20015, &C::twoWayBandHigh, kInt, 500, false),
    Int(20016, &C::weighByHeaders, kFlag, 1),
    Int(20017, &C::weighByQuality, kFlag, 1, false),
    Int(20018, &C::compareOrientation, kFlag, 1, false),
    Int(20019, &C::weighByCoreDistance, kFlag, 0),
    Int(20020, &C::linkedGroups, kFlag, 1),
    Int(20021, &C::scoreSlope, StoreRule::Raw, 929, false),
    Int(20022, &C::scoreOffset, StoreRule::Raw, 2898, false),
};

}  // namespace

std::span<const ParameterDescriptor> ParameterTable() { return kParameters; }

const ParameterDescriptor* FindParameter(int32_t id) {
  const auto* found = std::find_if(std::begin(kParameters), std::end(kParameters),
                                   [id](const ParameterDescriptor& p) { return p.id == id; });
  return found == std::end(kParameters) ? nullptr : found;
}

int32_t ReadField(const EngineContext& ctx, const ParameterDescriptor& parameter) {
  return parameter.byteField != nullptr ? ctx.*parameter.byteField : ctx.*parameter.intField;
}

void WriteField(EngineContext& ctx, const ParameterDescriptor& parameter, int32_t value) {
  if (parameter.byteField != nullptr) {
    ctx.*parameter.byteField = static_cast<uint8_t>(value);
  } else {
    ctx.*parameter.intField = value;
  }
}

void ApplyDefaults(EngineContext& ctx) {
  for (const ParameterDescriptor& parameter : kParameters) WriteField(ctx, parameter, parameter.defaultValue);
}

}  // namespace sarn::engine
