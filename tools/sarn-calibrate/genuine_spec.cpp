#include "genuine_spec.h"

#include "seeds.h"
#include "suite.h"

namespace sarn::calibrate {

ImpressionSpec GenuineSpec(uint64_t seed, int finger, int impression) {
  uint64_t base = MixSeed(MixSeed(seed, uint64_t(finger)), uint64_t(impression));
  ImpressionSpec spec;
  spec.finger = finger;
  spec.impression = impression;
  spec.rotationDeg = kMaxTurnDeg * Signed(MixSeed(base, 1));
  spec.shiftX = kMaxShiftXPx * Signed(MixSeed(base, 2));
  spec.shiftY = kMaxShiftYPx * Signed(MixSeed(base, 3));
  spec.noise = kMaxGenuineNoise * 0.5 * (1.0 + Signed(MixSeed(base, 4)));
  spec.moved = true;
  return spec;
}

}  // namespace sarn::calibrate
