// Conversions between feature sets and the record interface's minutia records and singular-point arrays.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "MinutiaRecordChecks.h"
#include "Saturating.h"
#include "engine/EngineGeometry.h"
#include "engine/EngineRecords.h"
#include "engine/EngineStatus.h"

namespace sarn::engine {
namespace {

constexpr int32_t kHalfTurn = kEngineFullTurn / 2;
constexpr int32_t kDegreesInTurn = 360;

bool ArraysPresent(const EngineMinutiaRecord& r) {
  return r.x != nullptr && r.y != nullptr && r.angle != nullptr && r.quality != nullptr;
}

void WriteGrid(const OrientationGrid& grid, EngineMinutiaRecord& out) {
  std::memset(out.grid, kEngineEmptyCell, sizeof out.grid);
  out.gridSize = std::min(std::max(grid.columns, grid.rows), kRecordGridSide);
  const int32_t rows = std::min(grid.rows, kRecordGridSide);
  const int32_t columns = std::min(grid.columns, kRecordGridSide);
  for (int32_t i = 0; i < rows; ++i) std::memcpy(out.grid[i], grid.cells[i], static_cast<std::size_t>(columns));
}

void WriteSingular(const EngineFeatures& f, int32_t* singular) {
  singular[kSingularHeader] = f.header;
  const int32_t count = std::min(f.singular.Count(), kRecordMostSingularPoints);
  singular[kSingularCount] = count;
  for (int32_t i = 0; i < count; ++i) {
    singular[kSingularX + i] = f.singular.x[i];
    singular[kSingularY + i] = f.singular.y[i];
    singular[kSingularAngle + i] = EngineDirectionToDegrees(f.singular.direction[i]);
    singular[kSingularType + i] = f.singular.type[i];
  }
}

}  // namespace

int32_t CheckMinutiaRecord(const EngineMinutiaRecord& in, const int32_t* singular) {
  if (in.count < 0 || in.count > kRecordMostMinutiaeRead) return kEngineBadValue;
  if (in.gridSize < 0 || in.gridSize > kRecordGridSide) return kEngineBadValue;
  if (singular != nullptr &&
      (singular[kSingularCount] < 0 || singular[kSingularCount] > kRecordMostSingularPoints)) {
    return kEngineBadValue;
  }
  if (in.count > 0 && !ArraysPresent(in)) return kEngineNullArgument;
  return kEngineOk;
}

bool RecordArraysPresent(const EngineMinutiaRecord& record) { return ArraysPresent(record); }

int32_t EngineDirectionToDegrees(int32_t direction) {
  const int32_t turned = Wrapped(kEngineFullTurn - Wrapped(int64_t{direction} + kHalfTurn, kEngineFullTurn),
                                 kEngineFullTurn);
  return turned * kDegreesInTurn / kEngineFullTurn;
}

int32_t EngineDegreesToDirection(int32_t degrees) {
  const int64_t steps = int64_t{degrees} * kEngineFullTurn / kDegreesInTurn;
  return Wrapped(kEngineFullTurn - Wrapped(steps + kHalfTurn, kEngineFullTurn), kEngineFullTurn);
}

int32_t EngineToMinutiaRecord(const EngineFeatures* f, EngineMinutiaRecord* out, int32_t* singular) {
  if (f == nullptr || out == nullptr) return kEngineNullArgument;
  const int32_t count = std::min(f->minutiae.Count(), kRecordMostMinutiae);
  if (count > 0 && !ArraysPresent(*out)) return kEngineNullArgument;
  out->count = count;
  for (int32_t i = 0; i < count; ++i) {
    out->x[i] = f->minutiae.x[i];
    out->y[i] = f->minutiae.y[i];
    out->angle[i] = EngineDirectionToDegrees(f->minutiae.direction[i]);
    out->quality[i] = f->minutiae.quality[i];
  }
  WriteGrid(f->orientation, *out);
  if (singular != nullptr) WriteSingular(*f, singular);
  return kEngineOk;
}

int32_t EngineFromMinutiaRecord(const EngineMinutiaRecord* in, const int32_t* singular, EngineFeatures* f) {
  if (in == nullptr || f == nullptr) return kEngineNullArgument;
  const int32_t checked = CheckMinutiaRecord(*in, singular);
  if (checked != kEngineOk) return checked;
  f->minutiae.Clear();
  for (int32_t i = 0; i < in->count; ++i) {
    f->minutiae.Append({in->x[i], in->y[i], EngineDegreesToDirection(in->angle[i]), 0, in->quality[i]});
  }
  f->orientation = OrientationGrid();
  f->orientation.columns = f->orientation.rows = in->gridSize;
  for (int32_t i = 0; i < in->gridSize; ++i) {
    std::memcpy(f->orientation.cells[i], in->grid[i], static_cast<std::size_t>(in->gridSize));
  }
  f->header = 0;
  f->singular.Clear();
  if (singular == nullptr) return kEngineOk;
  f->header = static_cast<uint8_t>(singular[kSingularHeader] & 0xFF);
  for (int32_t i = 0; i < singular[kSingularCount]; ++i) {
    f->singular.Append({singular[kSingularX + i], singular[kSingularY + i],
                        EngineDegreesToDirection(singular[kSingularAngle + i]), singular[kSingularType + i]});
  }
  return kEngineOk;
}

}  // namespace sarn::engine
