// The best-finger block: an "Rbd" text with one "Bio" element per kept finger, sealed like the UIDAI block into
// `dataXml`, with the partner key of the core folder's "public.key".
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "state/CoreState.h"
#include "state/InstanceFields.h"
#include "state/SealEnvironment.h"

namespace sarn::core::sealing {

inline constexpr std::size_t kBestFingerEntryBytes = 1024;
inline constexpr int kBestFingerCount = 10;

// The record the public API passes by value: templates of fingers 1..10 (entry f - 1), and per finger position
// (index 0 unused) the template length (0 or less: not present), NFIQ and capture attempts. 10,372 bytes,
// little-endian 32-bit integers, no padding.
struct BfdRecord {
  std::uint8_t templates[kBestFingerCount][kBestFingerEntryBytes];
  std::int32_t lengths[kBestFingerCount + 1];
  std::int32_t nfiq[kBestFingerCount + 1];
  std::int32_t attempts[kBestFingerCount + 1];
};
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(BfdRecord) == 10372);
static_assert(offsetof(BfdRecord, lengths) == 10240);
static_assert(offsetof(BfdRecord, nfiq) == 10284);
static_assert(offsetof(BfdRecord, attempts) == 10328);

// The template of finger `position` (1..10) when its length is 1..1,024; nullopt otherwise.
std::optional<std::span<const std::uint8_t>> BestFingerTemplate(const BfdRecord& record, int position);

// The whole run; 0 or the first failing step's code. Caller holds the state's lock.
std::int32_t formBfdBlock(state::CoreState& state, state::InstanceFields& fields,
                          const state::SealEnvironment& environment, const BfdRecord& record);

}  // namespace sarn::core::sealing
