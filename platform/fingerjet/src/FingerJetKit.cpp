// The stand-in FingerJet kit over the NBIS minutiae detector.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "fingerjet/fingerjet.h"
#include "nbis/nbis.h"

namespace {

constexpr double kPixelsPerMillimetre = 19.68503937007874;
constexpr int kMaxRecordMinutiae = 255;
constexpr std::size_t kRecordFixedBytes = 30;
constexpr std::size_t kMinutiaBytes = 6;
constexpr double kDegreesPerDirection = 11.25;

struct KitMinutia {
  int x;
  int y;
  int direction;
  double reliability;
  int type;
};

enum class Kind { Context, FeatureSet };

}  // namespace

struct FjxObject {
  Kind kind;
  std::vector<KitMinutia> minutiae;
};

namespace {

void FreeDetectorOutputs(MINUTIAE* minutiae, int* maps[5], unsigned char* binarised) {
  free_minutiae(minutiae);
  for (int i = 0; i < 5; ++i) std::free(maps[i]);
  std::free(binarised);
}

unsigned Detect(const uint8_t* pixels, unsigned width, unsigned height, std::vector<KitMinutia>& out) {
  std::vector<unsigned char> copy(pixels, pixels + static_cast<std::size_t>(width) * height);
  MINUTIAE* minutiae = nullptr;
  int* maps[5] = {};
  int mapW = 0, mapH = 0, bw = 0, bh = 0, bd = 0;
  unsigned char* binarised = nullptr;
  const int result = get_minutiae(&minutiae, &maps[0], &maps[1], &maps[2], &maps[3], &maps[4], &mapW, &mapH,
                                  &binarised, &bw, &bh, &bd, copy.data(), static_cast<int>(width),
                                  static_cast<int>(height), 8, kPixelsPerMillimetre, &lfsparms_V2);
  if (result != 0 || minutiae == nullptr) {
    FreeDetectorOutputs(minutiae, maps, binarised);
    return FJX_FAILED;
  }
  for (int i = 0; i < minutiae->num; ++i) {
    const MINUTIA* m = minutiae->list[i];
    out.push_back({m->x, m->y, m->direction, m->reliability, m->type});
  }
  FreeDetectorOutputs(minutiae, maps, binarised);
  return out.empty() ? FJX_NO_MINUTIAE : FJX_OK;
}

// ISO angle (counter-clockwise from +x) in 360/256-degree units from the detector's direction.
uint8_t AngleByte(int direction) {
  const long rounded = std::lround(direction * kDegreesPerDirection);
  long degrees = (90 - rounded) % 360;
  if (degrees < 0) degrees += 360;
  return static_cast<uint8_t>(std::lround(degrees * 256.0 / 360.0));
}

void Put(std::vector<uint8_t>& out, uint32_t value, int width) {
  for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

std::vector<uint8_t> WriteRecord(const std::vector<KitMinutia>& minutiae, const FjxParameters& p) {
  const std::size_t count = minutiae.size() < kMaxRecordMinutiae ? minutiae.size() : kMaxRecordMinutiae;
  std::vector<uint8_t> out;
  out.reserve(kRecordFixedBytes + kMinutiaBytes * count);
  out.insert(out.end(), {'F', 'M', 'R', 0, ' ', '2', '0', 0});
  Put(out, static_cast<uint32_t>(kRecordFixedBytes + kMinutiaBytes * count), 4);
  Put(out, 0, 2);
  Put(out, p.width, 2);
  Put(out, p.height, 2);
  Put(out, p.xResolution, 2);
  Put(out, p.yResolution, 2);
  out.insert(out.end(), {1, 0});
  out.push_back(static_cast<uint8_t>(p.fingerPosition));
  out.push_back(static_cast<uint8_t>(p.impressionType & 0x0F));
  out.push_back(p.quality);
  out.push_back(static_cast<uint8_t>(count));
  for (std::size_t i = 0; i < count; ++i) {
    const KitMinutia& m = minutiae[i];
    const uint32_t type = m.type == NBIS_RIDGE_ENDING ? 1 : 2;
    Put(out, (type << 14) | (static_cast<uint32_t>(m.x) & 0x3FFF), 2);
    Put(out, static_cast<uint32_t>(m.y) & 0x3FFF, 2);
    out.push_back(AngleByte(m.direction));
    out.push_back(static_cast<uint8_t>(std::lround(m.reliability * 100.0)));
  }
  Put(out, 0, 2);
  return out;
}

}  // namespace

extern "C" {

unsigned FjxCreateContext(FjxObject** context) {
  if (context == nullptr) return FJX_FAILED;
  *context = new (std::nothrow) FjxObject{Kind::Context, {}};
  return *context != nullptr ? FJX_OK : FJX_NO_MEMORY;
}

unsigned FjxCreateFeatureSetFromRaw(FjxObject* context, const uint8_t* pixels, size_t size, unsigned width,
                                    unsigned height, FjxObject** featureSet) {
  if (context == nullptr || context->kind != Kind::Context || pixels == nullptr || featureSet == nullptr ||
      size != static_cast<size_t>(width) * height) {
    return FJX_FAILED;
  }
  try {
    auto* made = new FjxObject{Kind::FeatureSet, {}};
    const unsigned result = Detect(pixels, width, height, made->minutiae);
    if (result != FJX_OK) {
      delete made;
      return result;
    }
    *featureSet = made;
    return FJX_OK;
  } catch (const std::bad_alloc&) {
    return FJX_NO_MEMORY;
  }
}

unsigned FjxExportFeatureSet(const FjxObject* featureSet, uint32_t format, const FjxParameters* parameters,
                             uint8_t* buffer, size_t* size) {
  if (featureSet == nullptr || featureSet->kind != Kind::FeatureSet || parameters == nullptr || buffer == nullptr ||
      size == nullptr) {
    return FJX_FAILED;
  }
  if (format != FJX_FORMAT_ISO_19794_2 || parameters->length != sizeof(FjxParameters) ||
      parameters->tag != FJX_PARAMETERS_TAG) {
    return FJX_BAD_FORMAT;
  }
  try {
    const std::vector<uint8_t> record = WriteRecord(featureSet->minutiae, *parameters);
    if (record.size() > *size) {
      return FJX_BUFFER_TOO_SMALL;
    }
    std::memcpy(buffer, record.data(), record.size());
    *size = record.size();
    return FJX_OK;
  } catch (const std::bad_alloc&) {
    return FJX_NO_MEMORY;
  }
}

void FjxClose(FjxObject* object) { delete object; }

}  // extern "C"

static_assert(sizeof(FjxParameters) == 24, "the parameter record is 24 bytes");
