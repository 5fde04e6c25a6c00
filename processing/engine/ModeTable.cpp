#include "ModeTable.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "ParameterTable.h"
#include "engine/EngineStatus.h"

namespace sarn::engine {
namespace {

struct ParameterValue {
  int32_t id;
  int32_t value;
};

// Ids a mode leaves as they were besides those the descriptor table never lets a mode write.
constexpr int32_t kKeepsBinarizeChoice[] = {10001, 10002};

constexpr ParameterValue kMode200[] = {{10006, 145}, {10010, 185}, {10026, 6}, {10030, 24}, {10033, 20},
                                       {10034, 1},   {10035, 1},   {20000, 12}, {20005, 20}};
constexpr ParameterValue kMode300[] = {{10000, 110}, {10006, 102}, {10007, 92},  {20000, 14}, {20001, 10},
                                       {20005, 10},  {20006, 300}, {20012, 50}, {20013, 100}};
constexpr ParameterValue kMode400[] = {{10006, 145}, {10007, 110}, {10034, 1},
                                       {10035, 1},   {20000, 12},  {20005, 20}};
constexpr ParameterValue kMode500[] = {{10010, 180}, {20000, 12}, {20005, 20}, {20006, 200}};
constexpr ParameterValue kMode600[] = {{10000, 90},  {10006, 147}, {10007, 125},  {10008, 17},
                                       {10018, 0},   {20003, 650}, {20004, 1300}, {20005, 35},
                                       {20006, 300}, {20007, 34},  {20008, 1156}, {20009, 45}};
constexpr ParameterValue kMode700[] = {{10006, 147}, {10007, 126}, {10010, 185},  {10026, 16}, {10027, 16},
                                       {20005, 25},  {20006, 220}, {20007, 34},   {20008, 1156},
                                       {20009, 45},  {20012, 300}, {20013, 600}, {20019, 1}};
constexpr ParameterValue kMode900[] = {{10010, 130}, {10030, 20}, {10031, 20},  {10032, 20}, {10037, 1},
                                       {20000, 16},  {20005, 20}, {20012, 130}, {20013, 260}};
constexpr ParameterValue kMode1000[] = {{10030, 16}, {10031, 16}, {10033, 16}, {20000, 14},
                                        {20005, 20}, {20012, 70}, {20013, 140}};
constexpr ParameterValue kMode1100[] = {{10036, 1}, {20005, 20}};

struct ScoreLine {
  int32_t slope;
  int32_t offset;
};

// One row per distinct score table: pair budget 0 with matching levels 0, 1, 2, then budget 256 with 0, 1, 2.
using ScoreRow = ScoreLine[6];
constexpr ScoreRow kScores[] = {
    {{929, 2898}, {880, 1362}, {535, 1360}, {788, 2361}, {764, -57}, {461, 32}},                  // 0
    {{1015, 3821}, {971, 2197}, {578, 1792}, {1000, 0}, {955, -3075}, {573, -3092}},              // 1
    {{2200, -6318}, {2006, -8725}, {1153, -5571}, {1492, -5578}, {1249, -7476}, {750, -4592}},    // 2
    {{2391, -1822}, {2394, -6096}, {1317, -3111}, {2069, -6435}, {1714, -7682}, {903, -2123}},    // 3
    {{1640, -793}, {1428, -1627}, {876, -1178}, {1122, -744}, {978, -3189}, {636, -2218}},        // 4
    {{1470, 572}, {1332, -315}, {857, -890}, {1153, 262}, {1045, -1938}, {686, -2762}},           // 5
    {{1475, 894}, {1365, -1052}, {903, -1894}, {1151, -2015}, {1027, -4866}, {694, -5109}},       // 6
    {{739, 894}, {629, -714}, {419, -1819}, {977, -2462}, {782, -4637}, {569, -5802}},            // 7
    {{578, 4669}, {553, 2698}, {406, -1609}, {642, -750}, {585, -4490}, {391, -5905}},            // 8
    {{1911, -3207}, {1766, -5212}, {1047, -4266}, {1541, -3387}, {1384, -6392}, {826, -4858}},    // 9
    {{1514, -528}, {1378, -2507}, {783, -1512}, {1095, -729}, {933, -3172}, {644, -5583}},        // 10
};

struct ModeRow {
  int32_t mode;
  std::span<const ParameterValue> differences;
  std::span<const int32_t> leftAlone;
  int scoreRow;
};

constexpr ModeRow kModes[] = {
    {0, {}, {}, 0},
    {100, {}, {}, 1},
    {200, kMode200, kKeepsBinarizeChoice, 2},
    {300, kMode300, {}, 3},
    {400, kMode400, kKeepsBinarizeChoice, 4},
    {500, kMode500, {}, 5},
    {600, kMode600, {}, 6},
    {700, kMode700, {}, 7},
    {800, {}, {}, 0},
    {810, {}, {}, 0},
    {900, kMode900, {}, 8},
    {1000, kMode1000, {}, 9},
    {1100, kMode1100, {}, 10},
    {1200, {}, {}, 0},
};

const ModeRow* FindMode(int32_t mode) {
  const auto* found =
      std::find_if(std::begin(kModes), std::end(kModes), [mode](const ModeRow& row) { return row.mode == mode; });
  return found == std::end(kModes) ? nullptr : found;
}

bool Contains(std::span<const int32_t> ids, int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

int32_t EngineApplyModeTable(EngineContext& ctx) {
  const ModeRow* row = FindMode(ctx.mode);
  if (row == nullptr || (ctx.pairBudget != 0 && ctx.pairBudget != 256) || ctx.matchLevel < 0 ||
      ctx.matchLevel > 2) {
    return kEngineBadValue;
  }
  const ScoreLine& line = kScores[row->scoreRow][(ctx.pairBudget == 256 ? 3 : 0) + ctx.matchLevel];
  ctx.scoreSlope = line.slope;
  ctx.scoreOffset = line.offset;
  return kEngineOk;
}

int32_t EngineSetMode(EngineContext& ctx, int32_t mode) {
  const ModeRow* row = FindMode(mode);
  if (row == nullptr) return kEngineBadValue;
  for (const ParameterDescriptor& parameter : ParameterTable()) {
    if (parameter.setByMode && !Contains(row->leftAlone, parameter.id)) {
      WriteField(ctx, parameter, parameter.defaultValue);
    }
  }
  for (const ParameterValue& difference : row->differences) {
    WriteField(ctx, *FindParameter(difference.id), difference.value);
  }
  ctx.mode = mode;
  return EngineApplyModeTable(ctx);
}

}  // namespace sarn::engine
