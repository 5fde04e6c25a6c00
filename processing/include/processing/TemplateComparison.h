// Comparison of two ISO/IEC 19794-2 templates with the bozorth3 matcher, a match decision under a security
// level, templates given raw or as Base64 text ("Rk1..."), and the Base64 routines it needs. A record is scored
// only when its header holds up (format, version, a length field within the given bytes, views, image size
// and resolution); then its first view is read: its count byte (27) and the minutiae from byte 28.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "processing/ProcessingSeams.h"

// ScoreStatus codes.
inline constexpr int kScoreMissingTemplate = -14;
inline constexpr int kScoreNoMemory = -15;
inline constexpr int kScoreNoMinutiae = -101;  // not a readable 19794-2 record, or count byte 0
inline constexpr int kScoreTooFewMinutiae = -103;  // fewer than 10, more than 200, or no list
inline constexpr int kScoreBadBase64 = -115;
inline constexpr int kScoreUnknownTemplate = -116;

inline constexpr int kFmrTableCapacity = 200;
inline constexpr int kMatcherMaxMinutiae = 150;
inline constexpr int kMatcherMinMinutiae = 10;
inline constexpr int kDecodedTemplateBytes = 10000;
inline constexpr int kDefaultFmrSecurityThreshold = 35;

// The minutiae of a record's first view in matcher units: theta in degrees 0..359.
struct FmrMinutiaeTable {
  std::int32_t count = 0;
  std::int32_t x[kFmrTableCapacity] = {};
  std::int32_t y[kFmrTableCapacity] = {};
  std::int32_t theta[kFmrTableCapacity] = {};
  std::int32_t quality[kFmrTableCapacity] = {};
  std::int32_t type[kFmrTableCapacity] = {};
};

// The score a match must exceed in MatchFmrPair; process-wide.
extern std::atomic<int> FmrSecurityThreshold;

int GetScore(const std::uint8_t* record1, int length1, const std::uint8_t* record2, int length2);
// 1, or -101 / -103.
int FmrToXyt(const std::uint8_t* record, int length, FmrMinutiaeTable* table);
void SetFmrSecurityLevel(int level);
int MatchFmrPair(const std::uint8_t* record1, int length1, const std::uint8_t* record2, int length2);
int CompareFmrTemplates(const std::uint8_t* template1, int length1, const std::uint8_t* template2, int length2);
// output holds 10,000 bytes; template is zero-terminated text or a raw record.
int DecodeFmrText(std::uint8_t* output, int* outLength, const char* templateText);

// output holds 4 x ceil(n / 3) characters and a zero.
int Base64EncodeText(const std::uint8_t* bytes, int n, char* output);
bool IsBase64Char(char c);
// output holds (L / 4) x 3 + 2 bytes for a text of L characters.
int Base64DecodeText(const char* text, std::uint8_t* output, int* count);
int Base64DecodeWithHeader(const char* text, int length, std::uint8_t* output, int* count, long* number);

namespace sarn::processing {

// The pruned, sorted list the matcher takes, or nullopt for fewer than 10 minutiae.
std::optional<MatcherList> PruneXyt(const FmrMinutiaeTable& table);

// The raw record a template stands for: 0 for a raw "FMR" record (out length 0), 1 with the decoded record in
// `output`, or -101, -115, -116. Base64 text whose decoding would pass the output's capacity gives -115.
int DecodeFmrText(std::span<std::uint8_t> output, int* outLength, std::span<const std::uint8_t> templateBytes);

std::string Base64Encode(std::span<const std::uint8_t> bytes);
// False when the text is not whole Base64; `bytes` holds what was decoded up to there.
bool Base64Decode(std::string_view text, std::vector<std::uint8_t>& bytes);

}  // namespace sarn::processing
