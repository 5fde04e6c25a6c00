// The choice of the best of three templates of one finger: the pairs that match (score above 24), then the most
// minutiae, then the best finger quality. Also the minutiae-count gate and the template extraction that nothing in
// the kit calls.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace sarn::core::generalisation {

inline constexpr int kMatchScoreAbove = 24;
inline constexpr int kNoCandidate = -1;
inline constexpr int kInputEntries = 10;
inline constexpr int kInputEntryBytes = 2000;

// One template of the choice.
struct GeneralisationEntry {
  int position = 0;
  std::vector<std::uint8_t> bytes;
};

// The chosen position 0..2, or -1 when fewer than two pairs match.
int GetGeneralizeImage(const std::array<GeneralisationEntry, 3>& list);
// Among the candidate positions (-1 none): most minutiae, the earliest among equals; quality only when all three
// counts are equal.
int PickBestTemplate(const std::array<GeneralisationEntry, 3>& list, std::array<int, 3> candidates);

// The minutiae count, or the library's negative code.
int GetMinutiaeCount(std::span<const std::uint8_t> tpl);

// The generalisation input table: ten entries of up to 2,000 bytes.
class GeneralisationInput {
 public:
  // False, and the entry emptied, for an entry outside 0..9 or bytes over 2,000.
  bool Set(int entry, std::span<const std::uint8_t> bytes);
  std::span<const std::uint8_t> Entry(int entry) const;
  void Clear();

 private:
  std::array<std::vector<std::uint8_t>, kInputEntries> entries_;
};

// What a generalisation hands out.
struct Generalised {
  int code = 1;                    // 0 chosen, 1 none, 2 exception
  int position = kNoCandidate;     // 0..2
  std::vector<std::uint8_t> bytes; // the chosen template
};
// Entries 0..2 of the input: 0 and the chosen template; 1 none; 2 on an exception.
Generalised AlgorithmGeneralization(const GeneralisationInput& input);

// -507 unless the template has more than 11 minutiae (three-capture mode) or more than 9.
inline constexpr int kTooFewMinutiae = -507;
int CheckMinutiaeCount(std::span<const std::uint8_t> tpl, bool threeCaptureMode);
// 0: the template is kept as it is.
int ReduceMinutiaeSize();
// The minutiae gate over a template: the count check, then ReduceMinutiaeSize above 72 minutiae.
int MinutiaeGate(std::span<const std::uint8_t> tpl, bool threeCaptureMode);
// A template extracted from a raw image (at most 72 minutiae); the library's code, 1 on an exception.
int ExtractTemplate(int nfiq, int fingerPosition, int impressionType, int width, int height,
                    std::span<const std::uint8_t> pixels, std::span<std::uint8_t> out, int* length);

}  // namespace sarn::core::generalisation
