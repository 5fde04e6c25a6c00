// Entropy decoding of one block: Huffman symbols into quantised indices, with restart markers accepted between
// symbols. The data starts at `start`; on success `end` is where the next marker begins.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "Huffman.h"

namespace sarn::wsq {

int DecodeBlock(std::span<const std::uint8_t> data, std::size_t start, const HuffmanDecoder& table,
                std::size_t count, std::vector<std::int32_t>& indices, std::size_t& end);

}  // namespace sarn::wsq
