// The encoder with its tables open to the caller: the transform's filters, and optionally a fixed quantisation
// table in place of the bit allocation (tests of other filter pairs and of fine quantisation).
#pragma once

#include <optional>

#include "BitAllocation.h"
#include "Filters.h"
#include "nbis/wsq.h"

namespace sarn::wsq {

struct EncoderTables {
  TransformTable transform = StandardTransformTable();
  std::optional<QuantisationTable> quantisation;
};

EncodeResult EncodeWithTables(std::span<const std::uint8_t> pixels, int width, int height, int ppi,
                              const EncodeOptions& options, std::size_t capacity, const EncoderTables& tables);

}  // namespace sarn::wsq
