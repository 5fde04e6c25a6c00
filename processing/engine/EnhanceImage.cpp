#include "engine/EnhanceImage.h"

#include <exception>
#include <memory>
#include <new>
#include <optional>

#include "Allocation.h"
#include "GlobalContext.h"
#include "engine/EngineDriver.h"
#include "engine/EngineStatus.h"
#include "engine/EngineTrace.h"
#include "engine/RowImage.h"

namespace sarn::engine {
namespace {

constexpr int32_t kSmallestWorkingSide = 16;
constexpr int32_t kLargestWorkingSide = 2048;

bool WorkingSideFits(int32_t side) { return side >= kSmallestWorkingSide && side <= kLargestWorkingSide; }

std::unique_ptr<EngineFeatures> NewFeatures() {
  if (!AllocationAllowed()) return nullptr;
  return std::unique_ptr<EngineFeatures>(new (std::nothrow) EngineFeatures());
}

// Steps 4 to 7 once the arguments are known to be good.
int32_t Enhance(const EnginePassTable& passes, int32_t width, int32_t height, std::span<uint8_t> image,
                int32_t workWidth, int32_t workHeight, std::span<uint8_t> out, int32_t* outSize,
                const EngineContext& ctx, EngineStageObserver* observer) {
  std::optional<RowImage> rows = EngineCreateRows(workWidth, workHeight);
  std::unique_ptr<EngineFeatures> features = NewFeatures();
  if (!rows || !features) return kEngineOutOfMemory;
  EngineRowsFromFlat(image, width, height, *rows);
  const int32_t extracted = EngineExtractWith(passes, *rows, *features, ctx, observer);
  if (extracted < 0) return extracted;
  *outSize = EnginePackTemplate(*features, out, ctx);
  EngineFlatFromRows(*rows, image, width, height);
  if (ctx.rawMeasure != 0) return extracted;
  return extracted == 1 ? kEngineOk : kEngineWeakForeground;
}

}  // namespace

int32_t EngineEnhanceImageWith(const EnginePassTable& passes, int32_t width, int32_t height,
                               std::span<uint8_t> image, int32_t resolutionDpi, std::span<uint8_t> out,
                               int32_t* outSize, EngineContext* ctx, EngineStageObserver* observer) {
  ResolvedContext context(ctx);
  if (!context) return kEngineNoContext;
  int32_t workWidth = 0;
  int32_t workHeight = 0;
  if (EngineWorkingSize(width, height, resolutionDpi, &workWidth, &workHeight) != kEngineOk) {
    return kEngineBadResolution;
  }
  if (!WorkingSideFits(workWidth) || !WorkingSideFits(workHeight)) return kEngineBadWorkingSize;
  if (image.data() == nullptr || out.data() == nullptr || outSize == nullptr) return kEngineNullArgument;
  if (image.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) ||
      out.size() < static_cast<std::size_t>(kEngineTemplateMaxBytes)) {
    return kEngineBadValue;
  }
  try {
    return Enhance(passes, width, height, image, workWidth, workHeight, out, outSize, *context.get(), observer);
  } catch (const std::exception&) {
    EngineTrace("Exception Occurred in CXEnhanceImage");
    return kEngineOutOfMemory;
  }
}

int32_t EngineEnhanceImage(int32_t width, int32_t height, std::span<uint8_t> image, int32_t resolutionDpi,
                           std::span<uint8_t> out, int32_t* outSize, EngineContext* ctx) {
  return EngineEnhanceImageWith(EngineDefaultPasses(), width, height, image, resolutionDpi, out, outSize, ctx);
}

int32_t CXEnhanceImage(int32_t width, int32_t height, uint8_t* image, int32_t resolutionDpi, EngineTemplate* out,
                       int32_t* outSize, EngineContext* ctx) {
  // The sides are only trusted for the span once the working size has been checked, which needs both positive.
  const std::size_t pixels =
      width > 0 && height > 0 ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height) : 0;
  return EngineEnhanceImage(width, height, std::span<uint8_t>(image, image != nullptr ? pixels : 0),
                            resolutionDpi,
                            std::span<uint8_t>(out != nullptr ? out->bytes : nullptr,
                                               out != nullptr ? kEngineTemplateMaxBytes : 0),
                            outSize, ctx);
}

}  // namespace sarn::engine
