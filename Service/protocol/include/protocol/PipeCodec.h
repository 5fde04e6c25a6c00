// Field-by-field encoding of the socket's records. Encoders fill a buffer of the record's exact size (filler
// bytes zero); decoders accept only a message of exactly the record's size and leave `out` unchanged otherwise.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "protocol/PipeRecords.h"

namespace sarn::protocol {

void EncodeImageReply(const ImageReply& reply, std::span<std::uint8_t, kImageReplyBytes> out);
bool DecodeImageReply(std::span<const std::uint8_t> message, ImageReply& out);

void EncodeStatusReply(const ScannerStatusReply& reply, std::span<std::uint8_t, kStatusReplyBytes> out);
bool DecodeStatusReply(std::span<const std::uint8_t> message, ScannerStatusReply& out);

void EncodeStorageRecord(const StorageRecord& record, std::span<std::uint8_t, kStorageRecordBytes> out);
bool DecodeStorageRecord(std::span<const std::uint8_t> message, StorageRecord& out);

// The 500-byte block that opens an exchange: the word, its NUL, zeros. Refused (nullopt) for a word that does
// not fit with its NUL or that holds a NUL.
std::optional<std::array<std::uint8_t, kCommandBlockBytes>> EncodeCommandBlock(std::string_view word);

// The command text of a received command message: its leading C string. A message without a NUL has none.
std::optional<std::string> CommandTextOf(std::span<const std::uint8_t> message);

// A text message as its reader takes it: the bytes up to the first NUL, at most `limit` of them.
std::string TextOf(std::span<const std::uint8_t> message, std::size_t limit);

// The 1,024-byte block that answers an unknown command: "CMDINVALID", its NUL, zeros.
std::array<std::uint8_t, kInvalidBlockBytes> InvalidCommandBlock();

// True when a geometry and template size fit the record (width, height >= 0, width x height within the
// image field, template size within the template field).
bool ImageGeometryFits(std::int64_t width, std::int64_t height, std::int64_t templateSize);

}  // namespace sarn::protocol
