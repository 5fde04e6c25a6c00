// Writes the marker segments of a WSQ stream, field by field, big-endian.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "BitAllocation.h"
#include "BitWriter.h"
#include "Filters.h"
#include "Huffman.h"
#include "Segments.h"

namespace sarn::wsq {

void WriteComment(ByteSink& sink, std::string_view text);
void WriteTransformTable(ByteSink& sink, const TransformTable& table);
void WriteQuantisationTable(ByteSink& sink, const QuantisationTable& table);
void WriteFrameHeader(ByteSink& sink, const FrameHeader& frame);
void WriteHuffmanTables(ByteSink& sink, const std::vector<std::pair<int, HuffmanTable>>& tables);
void WriteRestartInterval(ByteSink& sink, std::uint16_t interval);
void WriteBlockHeader(ByteSink& sink, int tableId);

}  // namespace sarn::wsq
