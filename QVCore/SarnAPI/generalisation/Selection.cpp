#include "generalisation/Selection.h"

#include <utility>

#include "image/ProcessingSeam.h"
#include "logging/Logger.h"

namespace sarn::core::generalisation {
namespace {

using logging::Logger;

constexpr int kMostMinutiae = 72;
constexpr int kTooFewThreeCapture = 11;
constexpr int kTooFewSingle = 9;

struct PairRecord {
  int first, second, score;
};

struct CandidateRow {
  int position = kNoCandidate;
  int count = -1;
  int quality = -1;
};

// Highest first by exchange: the earliest among equals stays first.
template <typename Row, typename Less>
void OrderByExchange(std::array<Row, 3>& rows, Less less) {
  for (int i = 0; i < 2; ++i) {
    for (int j = i + 1; j < 3; ++j) {
      if (less(rows[i], rows[j])) std::swap(rows[i], rows[j]);
    }
  }
}

CandidateRow RowFor(const std::array<GeneralisationEntry, 3>& list, int position) {
  if (position < 0 || position > 2) return {};
  const auto& bytes = list[position].bytes;
  CandidateRow row{position, GetMinutiaeCount(bytes), -1};
  int quality = -1;
  if (image::FingerQuality(bytes, &quality) == 0) row.quality = quality;
  return row;
}

}  // namespace

int GetMinutiaeCount(std::span<const std::uint8_t> tpl) {
  int count = 0;
  const int code = image::MinutiaeCount(tpl, &count);
  return code != 0 ? (code < 0 ? code : -code) : count;
}

int PickBestTemplate(const std::array<GeneralisationEntry, 3>& list, std::array<int, 3> candidates) {
  std::array<CandidateRow, 3> rows;
  for (int i = 0; i < 3; ++i) rows[i] = RowFor(list, candidates[i]);
  const auto used = [](const CandidateRow& row) { return row.position != kNoCandidate; };
  OrderByExchange(rows, [&](const CandidateRow& a, const CandidateRow& b) {
    return used(a) && used(b) && a.count < b.count;
  });
  if (rows[0].count == rows[1].count && rows[1].count == rows[2].count) {
    OrderByExchange(rows, [&](const CandidateRow& a, const CandidateRow& b) {
      return used(a) && used(b) && a.quality < b.quality;
    });
  }
  return rows[0].position;
}

int GetGeneralizeImage(const std::array<GeneralisationEntry, 3>& list) {
  std::array<PairRecord, 3> pairs{{{0, 1, 0}, {0, 2, 0}, {1, 2, 0}}};
  int matching = 0;
  for (PairRecord& pair : pairs) {
    pair.score = image::Score(list[pair.first].bytes, list[pair.second].bytes);
    if (pair.score > kMatchScoreAbove) ++matching;
  }
  if (matching < 2) return kNoCandidate;
  OrderByExchange(pairs, [](const PairRecord& a, const PairRecord& b) { return a.score < b.score; });
  const std::array<int, 3> candidates = pairs[0].score == pairs[1].score
                                            ? std::array<int, 3>{0, 1, 2}
                                            : std::array<int, 3>{pairs[0].first, pairs[0].second, kNoCandidate};
  return PickBestTemplate(list, candidates);
}

bool GeneralisationInput::Set(int entry, std::span<const std::uint8_t> bytes) {
  if (entry < 0 || entry >= kInputEntries) return false;
  entries_[entry].clear();
  if (bytes.size() > static_cast<std::size_t>(kInputEntryBytes)) return false;
  entries_[entry].assign(bytes.begin(), bytes.end());
  return true;
}

std::span<const std::uint8_t> GeneralisationInput::Entry(int entry) const {
  if (entry < 0 || entry >= kInputEntries) return {};
  return entries_[entry];
}

void GeneralisationInput::Clear() {
  for (auto& entry : entries_) entry.clear();
}

Generalised AlgorithmGeneralization(const GeneralisationInput& input) {
  Logger::Debug("$QVCore$ AlgorithmSetImagesToGeneralize...");
  Generalised result;
  try {
    try {
      std::array<GeneralisationEntry, 3> list;
      for (int i = 0; i < 3; ++i) {
        const auto entry = input.Entry(i);
        list[i] = {i, std::vector<std::uint8_t>(entry.begin(), entry.end())};
      }
      Logger::Debug("$QVCore$ GetGeneralizeImage Function call...");
      const int chosen = GetGeneralizeImage(list);
      Logger::Debug("$QVCore$ GetGeneralizeImage Function Finish...");
      if (chosen >= 0 && chosen <= 2) {
        result.code = 0;
        result.position = chosen;
        result.bytes = std::move(list[chosen].bytes);
      }
    } catch (...) {
      // The choice failed inside: nothing is handed out, and the caller sees an empty template.
      result = Generalised{0, kNoCandidate, {}};
    }
    Logger::Debug("$QVCore$ AlgorithmGeneralization Successfull...");
  } catch (...) {
    Logger::Error("$QVCore$ Error in AlgorithmGeneralization...");
    result = Generalised{2, kNoCandidate, {}};
  }
  return result;
}

int CheckMinutiaeCount(std::span<const std::uint8_t> tpl, bool threeCaptureMode) {
  const int count = GetMinutiaeCount(tpl);
  if (count > (threeCaptureMode ? kTooFewThreeCapture : kTooFewSingle)) return 0;
  Logger::Error("$QVCore$ Minutiae Count is too Low");
  return kTooFewMinutiae;
}

int ReduceMinutiaeSize() { return 0; }

int MinutiaeGate(std::span<const std::uint8_t> tpl, bool threeCaptureMode) {
  const int gate = CheckMinutiaeCount(tpl, threeCaptureMode);
  if (gate != 0) return gate;
  if (GetMinutiaeCount(tpl) > kMostMinutiae) {
    const int code = ReduceMinutiaeSize();
    if (code != 0) Logger::Error("$QVCore$ ReduceMinutiaeSize Fails");
    return code;
  }
  return 0;
}

int ExtractTemplate(int nfiq, int fingerPosition, int impressionType, int width, int height,
                    std::span<const std::uint8_t> pixels, std::span<std::uint8_t> out, int* length) {
  Logger::Info("$QVCore$ Extracting the template from the image...");
  try {
    const int code = image::TemplateFromRaw(out, length, pixels, width, height, impressionType, fingerPosition, nfiq,
                                            kMostMinutiae);
    Logger::Info(std::to_string(code));
    if (code == 0) Logger::Info("$QVCore$ Fingerprint Extracted Successfully...");
    return code;
  } catch (...) {
    return 1;
  }
}

}  // namespace sarn::core::generalisation
