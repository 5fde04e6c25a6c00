#include "finger_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "fpgen/random.h"
#include "tuning.h"

namespace fpgen {
namespace {

using std::numbers::pi;

constexpr std::uint64_t kModelStream = 1;
constexpr std::uint64_t kRealisticModelStream = 2;

// Shares of the classes in the population, in the order of FingerClass.
constexpr double kClassShares[] = {0.04, 0.03, 0.34, 0.32, 0.27};

FingerClass DrawClass(Random& random) {
  double u = random.Uniform();
  for (FingerClass fingerClass : kAllClasses) {
    u -= kClassShares[static_cast<int>(fingerClass)];
    if (u < 0.0) {
      return fingerClass;
    }
  }
  return FingerClass::Whorl;
}

Wave DrawWave(Random& random, double wavelength, double amplitude) {
  const double direction = random.Uniform(0.0, 2.0 * pi);
  const double k = 2.0 * pi / (wavelength * random.Uniform(0.8, 1.25));
  return {k * std::cos(direction), k * std::sin(direction), random.Uniform(0.0, 2.0 * pi),
          amplitude * random.Uniform(0.5, 1.0)};
}

void PlaceSingularPoints(FingerModel& model, Random& random) {
  const double cx = tuning::kMasterWidth / 2.0 + random.Uniform(-20.0, 20.0);
  const double cy = tuning::kMasterHeight * 0.42 + random.Uniform(-25.0, 25.0);
  switch (model.fingerClass) {
    case FingerClass::Arch:
      model.archCentreX = cx;
      model.archHeight = random.Uniform(0.45, 0.7);
      model.archWidth = random.Uniform(90.0, 130.0);
      break;
    case FingerClass::TentedArch:
      model.cores.push_back({cx, cy});
      model.deltas.push_back({cx + random.Uniform(-8.0, 8.0), cy + random.Uniform(60.0, 90.0)});
      break;
    case FingerClass::LeftLoop:
    case FingerClass::RightLoop: {
      // A right loop opens to the right: its delta lies down to the left of the core.
      const double side = model.fingerClass == FingerClass::RightLoop ? -1.0 : 1.0;
      const double coreX = cx - side * random.Uniform(10.0, 30.0);
      model.cores.push_back({coreX, cy});
      model.deltas.push_back({coreX + side * random.Uniform(90.0, 125.0), cy + random.Uniform(105.0, 150.0)});
      break;
    }
    case FingerClass::Whorl: {
      const double spread = random.Uniform(10.0, 22.0);
      const double tilt = random.Uniform(-8.0, 8.0);
      model.cores.push_back({cx - tilt, cy - spread});
      model.cores.push_back({cx + tilt, cy + spread});
      model.deltas.push_back({cx - random.Uniform(105.0, 135.0), cy + random.Uniform(110.0, 150.0)});
      model.deltas.push_back({cx + random.Uniform(105.0, 135.0), cy + random.Uniform(110.0, 150.0)});
      break;
    }
  }
}

}  // namespace

double Wave::At(double x, double y) const { return amplitude * std::sin(kx * x + ky * y + phase); }

double FingerModel::OrientationRadians(double x, double y) const {
  double theta = 0.0;
  if (fingerClass == FingerClass::Arch) {
    // Ridge lines y = y0 - h w exp(-(x - c)^2 / w^2): the same bump on every ridge keeps their spacing even.
    const double u = (x - archCentreX) / archWidth;
    theta = std::atan(2.0 * archHeight * u * std::exp(-u * u));
  } else {
    for (const auto& core : cores) {
      theta += 0.5 * std::atan2(y - core.y, x - core.x);
    }
    for (const auto& delta : deltas) {
      theta -= 0.5 * std::atan2(y - delta.y, x - delta.x);
    }
  }
  for (const auto& wave : orientationWaves) {
    theta += wave.At(x, y);
  }
  theta = std::fmod(theta, pi);
  return theta < 0.0 ? theta + pi : theta;
}

double FingerModel::PeriodPixels(double x, double y) const {
  double period = meanPeriod;
  for (const auto& wave : periodWaves) {
    period += wave.At(x, y);
  }
  return std::clamp(period, minPeriod, maxPeriod);
}

double FingerModel::OutlineLevel(double x, double y) const {
  const double u = (x - outlineCentreX) / halfWidth;
  const double v = (y - outlineCentreY) / (y < outlineCentreY ? topHalfHeight : bottomHalfHeight);
  return std::sqrt(u * u + v * v);
}

namespace {

// A realistic finger keeps every draw of a standard one and changes its period and waves from a stream of its own.
void MakeRealistic(FingerModel& model, std::uint64_t seed) {
  Random random(DeriveSeed(seed, kRealisticModelStream));
  model.meanPeriod = random.Uniform(tuning::kRealisticMeanPeriodLowPixels, tuning::kRealisticMeanPeriodHighPixels);
  model.minPeriod = tuning::kRealisticMinPeriodPixels;
  model.maxPeriod = tuning::kRealisticMaxPeriodPixels;
  for (Wave& wave : model.periodWaves) {
    wave.amplitude *= tuning::kRealisticPeriodSwingFactor;
  }
  const double gain = random.Uniform(1.0, tuning::kRealisticOrientationWaveFactor);
  for (Wave& wave : model.orientationWaves) {
    wave.amplitude *= gain;
  }
  const double waveRadians = tuning::kOrientationWaveDegrees * pi / 180.0;
  model.orientationWaves.push_back(DrawWave(random, tuning::kOrientationWavelengthPixels * 0.6, waveRadians));
}

}  // namespace

FingerModel DrawFingerModel(std::uint64_t seed, std::optional<FingerClass> fingerClass, FingerStyle style) {
  Random random(DeriveSeed(seed, kModelStream));
  FingerModel model;
  const FingerClass drawn = DrawClass(random);
  model.fingerClass = fingerClass.value_or(drawn);
  PlaceSingularPoints(model, random);
  const double waveRadians = tuning::kOrientationWaveDegrees * pi / 180.0;
  for (int i = 0; i < tuning::kOrientationWaves; ++i) {
    model.orientationWaves.push_back(DrawWave(random, tuning::kOrientationWavelengthPixels, waveRadians));
  }
  for (int i = 0; i < 2; ++i) {
    model.periodWaves.push_back(DrawWave(random, tuning::kPeriodWavelengthPixels, tuning::kPeriodSwingPixels));
  }
  model.outlineCentreX = tuning::kMasterWidth / 2.0 + random.Uniform(-6.0, 6.0);
  model.outlineCentreY = tuning::kMasterHeight * 0.5 + random.Uniform(-6.0, 6.0);
  model.halfWidth = random.Uniform(168.0, 186.0);
  model.topHalfHeight = random.Uniform(255.0, 275.0);
  model.bottomHalfHeight = random.Uniform(330.0, 380.0);
  model.meanPeriod = tuning::kMeanPeriodPixels;
  model.minPeriod = tuning::kMinPeriodPixels;
  model.maxPeriod = tuning::kMaxPeriodPixels;
  if (style == FingerStyle::Realistic) {
    MakeRealistic(model, seed);
  }
  return model;
}

}  // namespace fpgen
