// Template comparison over the bozorth3 matcher.
#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>
#include <new>

#include "core/MinutiaAngle.h"
#include "fmr/FmrFormat.h"
#include "logging/Logger.h"
#include "processing/MinutiaeRecord.h"
#include "processing/ProcessingLog.h"
#include "processing/TemplateComparison.h"

std::atomic<int> FmrSecurityThreshold{kDefaultFmrSecurityThreshold};

namespace {

constexpr int kProgressLogging = 0;
constexpr int kLowSecurityThreshold = 30;
constexpr int kHighSecurityThreshold = 47;

bool StartsWith(std::span<const std::uint8_t> bytes, const char* prefix) {
  const std::size_t n = std::strlen(prefix);
  return bytes.size() >= n && std::memcmp(bytes.data(), prefix, n) == 0;
}

int ScoreFmrPair(const std::uint8_t* record1, int length1, const std::uint8_t* record2, int length2) {
  std::unique_ptr<FmrMinutiaeTable> probe(new (std::nothrow) FmrMinutiaeTable);
  std::unique_ptr<FmrMinutiaeTable> gallery(new (std::nothrow) FmrMinutiaeTable);
  if (!probe || !gallery) {
    return kScoreNoMemory;
  }
  const int first = FmrToXyt(record1, length1, probe.get());
  if (first < 0) {
    return first;
  }
  const int second = FmrToXyt(record2, length2, gallery.get());
  if (second < 0) {
    return second;
  }
  auto probeList = sarn::processing::PruneXyt(*probe);
  auto galleryList = sarn::processing::PruneXyt(*gallery);
  if (!probeList || !galleryList) {
    return kScoreTooFewMinutiae;
  }
  const int score = sarn::processing::Seams().matchScore(*probeList, *galleryList);
  return score < 0 ? kScoreTooFewMinutiae : score;
}

}  // namespace

int FmrToXyt(const std::uint8_t* record, int length, FmrMinutiaeTable* table) {
  if (record == nullptr || table == nullptr || length <= kFmrFirstViewCountOffset ||
      !sarn::processing::fmr::IsReadableRecord({record, static_cast<std::size_t>(length)})) {
    return kScoreNoMinutiae;
  }
  const int count = record[kFmrFirstViewCountOffset];
  if (count == 0 || length < kFmrFirstMinutiaOffset + kFmrMinutiaBytes * count) {
    return kScoreNoMinutiae;
  }
  if (count > kFmrTableCapacity) {
    return kScoreTooFewMinutiae;
  }
  for (int i = 0; i < count; ++i) {
    const std::uint8_t* b = record + kFmrFirstMinutiaOffset + kFmrMinutiaBytes * i;
    table->x[i] = (b[0] & 0x3F) * 256 + b[1];
    table->y[i] = (b[2] & 0x3F) * 256 + b[3];
    table->type[i] = b[0] / 64;
    table->theta[i] = sarn::core::MinutiaAngle::FromIsoByte(b[4]).MatcherDegrees360();
    table->quality[i] = b[5];
  }
  table->count = count;
  return 1;
}

std::optional<sarn::processing::MatcherList> sarn::processing::PruneXyt(const FmrMinutiaeTable& table) {
  if (table.count < kMatcherMinMinutiae || table.count > kFmrTableCapacity) {
    return std::nullopt;
  }
  std::vector<int> order(static_cast<std::size_t>(table.count));
  std::iota(order.begin(), order.end(), 0);
  if (table.count > kMatcherMaxMinutiae) {
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return table.quality[a] > table.quality[b]; });
    order.resize(kMatcherMaxMinutiae);
  }
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return table.x[a] != table.x[b] ? table.x[a] < table.x[b] : table.y[a] < table.y[b];
  });
  MatcherList list;
  for (int i : order) {
    list.x.push_back(table.x[i]);
    list.y.push_back(table.y[i]);
    list.theta.push_back(table.theta[i] > 180 ? table.theta[i] - 360 : table.theta[i]);
  }
  return list;
}

int GetScore(const std::uint8_t* record1, int length1, const std::uint8_t* record2, int length2) {
  WriteProcessingLog("Start of GetScore Process", kProgressLogging);
  int score = kScoreNoMemory;
  try {
    score = ScoreFmrPair(record1, length1, record2, length2);
  } catch (const std::bad_alloc&) {
    score = kScoreNoMemory;
  }
  WriteProcessingLog(std::to_string(score).c_str(), kProgressLogging);
  WriteProcessingLog("End of GetScore Process", kProgressLogging);
  return score;
}

void SetFmrSecurityLevel(int level) {
  const int threshold =
      level <= kLowSecurityThreshold ? kLowSecurityThreshold
      : level < kHighSecurityThreshold ? kDefaultFmrSecurityThreshold
                                       : kHighSecurityThreshold;
  FmrSecurityThreshold.store(threshold);
}

int MatchFmrPair(const std::uint8_t* record1, int length1, const std::uint8_t* record2, int length2) {
  const int score = GetScore(record1, length1, record2, length2);
  if (score < 0) {
    return score;
  }
  return score > FmrSecurityThreshold.load() ? 1 : 0;
}

int sarn::processing::DecodeFmrText(std::span<std::uint8_t> output, int* outLength,
                                    std::span<const std::uint8_t> templateBytes) {
  if (outLength == nullptr) {
    return kScoreMissingTemplate;
  }
  *outLength = 0;
  if (StartsWith(templateBytes, "FMR")) {
    return 0;
  }
  if (!StartsWith(templateBytes, "Rk1")) {
    return kScoreUnknownTemplate;
  }
  const std::string_view text(reinterpret_cast<const char*>(templateBytes.data()),
                              std::find(templateBytes.begin(), templateBytes.end(), 0) - templateBytes.begin());
  if ((text.size() / 4) * 3 > output.size()) {
    return kScoreBadBase64;
  }
  std::vector<std::uint8_t> decoded;
  if (!Base64Decode(text, decoded) || decoded.size() > output.size()) {
    return kScoreBadBase64;
  }
  logging::Logger::Debug("\n THE BASE 64 is DECRYPTED \n");
  if (!StartsWith(decoded, "FMR")) {
    return kScoreNoMinutiae;
  }
  std::memcpy(output.data(), decoded.data(), decoded.size());
  *outLength = static_cast<int>(decoded.size());
  return 1;
}

int DecodeFmrText(std::uint8_t* output, int* outLength, const char* templateText) {
  if (output == nullptr || templateText == nullptr) {
    return kScoreMissingTemplate;
  }
  return sarn::processing::DecodeFmrText(
      {output, kDecodedTemplateBytes}, outLength,
      {reinterpret_cast<const std::uint8_t*>(templateText), std::strlen(templateText)});
}

int CompareFmrTemplates(const std::uint8_t* template1, int length1, const std::uint8_t* template2, int length2) {
  std::vector<std::uint8_t> buffers[2];
  try {
    buffers[0].assign(kDecodedTemplateBytes, 0);
    buffers[1].assign(kDecodedTemplateBytes, 0);
  } catch (const std::bad_alloc&) {
    return kScoreNoMemory;
  }
  if (template1 == nullptr || template2 == nullptr || length1 < 0 || length2 < 0) {
    return kScoreMissingTemplate;
  }
  const std::uint8_t* records[2] = {template1, template2};
  int lengths[2] = {length1, length2};
  for (int i = 0; i < 2; ++i) {
    std::span<const std::uint8_t> bytes(records[i], static_cast<std::size_t>(lengths[i]));
    if (!StartsWith(bytes, "FMR") && !StartsWith(bytes, "Rk1")) {
      return kScoreUnknownTemplate;
    }
  }
  for (int i = 0; i < 2; ++i) {
    int decodedLength = 0;
    std::span<const std::uint8_t> bytes(records[i], static_cast<std::size_t>(lengths[i]));
    if (sarn::processing::DecodeFmrText(buffers[i], &decodedLength, bytes) != 0) {
      records[i] = buffers[i].data();
      lengths[i] = decodedLength;
    }
  }
  return MatchFmrPair(records[0], lengths[0], records[1], lengths[1]);
}
