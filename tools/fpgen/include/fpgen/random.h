// The generator's own random numbers: the same seed gives the same numbers with every compiler and library,
// which the standard library's distributions do not promise.
#pragma once

#include <cstdint>

namespace fpgen {

// xoshiro256** seeded through splitmix64.
class Random {
 public:
  explicit Random(std::uint64_t seed);

  std::uint64_t Next();
  // Uniform in [0, 1), 53 bits.
  double Uniform();
  // Uniform in [low, high).
  double Uniform(double low, double high);
  // Uniform integer in [low, high], both included; low when high < low.
  std::int64_t UniformInt(std::int64_t low, std::int64_t high);
  // Standard normal (Box-Muller, one value per call).
  double Normal();
  // True with the given probability.
  bool Chance(double probability);

 private:
  std::uint64_t state_[4];
};

// A seed for a named sub-stream, so that one finger's streams never depend on each other's consumption.
std::uint64_t DeriveSeed(std::uint64_t seed, std::uint64_t stream);

}  // namespace fpgen
