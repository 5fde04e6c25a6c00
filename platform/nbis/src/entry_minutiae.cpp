// C entry points of the minutiae detector, over the C++ detector.
#include <cstdlib>
#include <initializer_list>
#include <new>

#include "detect/c_outputs.h"
#include "detect/detector.h"
#include "lfs_params.h"
#include "nbis/nbis.h"

using namespace sarn::nbis::detect;

extern "C" {

LFSPARMS lfsparms_V2 = {};

}  // extern "C"

namespace {

struct Outputs {
  MINUTIAE** minutiae;
  int** maps[5];  // quality, direction, low contrast, low flow, high curvature
  int* mapW;
  int* mapH;
  unsigned char** binary;
  int* bw;
  int* bh;
  int* bd;

  bool Complete() const {
    for (int** m : maps)
      if (!m) return false;
    return minutiae && mapW && mapH && binary && bw && bh && bd;
  }
  void Clear() const {
    if (minutiae) *minutiae = nullptr;
    for (int** m : maps)
      if (m) *m = nullptr;
    for (int* v : {mapW, mapH, bw, bh, bd})
      if (v) *v = 0;
    if (binary) *binary = nullptr;
  }
};

int HandOut(const Detection& d, const Outputs& out) {
  const Grid<int>* grids[5] = {&d.maps.quality, &d.maps.direction, &d.maps.lowContrast, &d.maps.lowFlow,
                               &d.maps.highCurve};
  int* copies[5] = {};
  bool ok = true;
  for (int i = 0; i < 5; ++i) ok = (copies[i] = MallocCopy(*grids[i])) && ok;
  unsigned char* binary = MallocCopy(d.binary);
  MINUTIAE* minutiae = MallocMinutiae(d.minutiae);
  if (!ok || !binary || !minutiae) {
    for (int* c : copies) std::free(c);
    std::free(binary);
    free_minutiae(minutiae);
    return NBIS_MINUTIAE_NO_MEMORY;
  }
  for (int i = 0; i < 5; ++i) *out.maps[i] = copies[i];
  *out.minutiae = minutiae;
  *out.binary = binary;
  *out.mapW = d.maps.quality.width;
  *out.mapH = d.maps.quality.height;
  *out.bw = d.binary.width;
  *out.bh = d.binary.height;
  *out.bd = 8;
  return NBIS_MINUTIAE_OK;
}

}  // namespace

extern "C" {

int get_minutiae(MINUTIAE **ominutiae, int **oquality_map, int **odirection_map, int **olow_contrast_map,
                 int **olow_flow_map, int **ohigh_curve_map, int *omap_w, int *omap_h, unsigned char **obdata,
                 int *obw, int *obh, int *obd, unsigned char *idata, const int iw, const int ih, const int id,
                 const double ippmm, const LFSPARMS *lfsparms) {
  const Outputs out{ominutiae, {oquality_map, odirection_map, olow_contrast_map, olow_flow_map, ohigh_curve_map},
                    omap_w, omap_h, obdata, obw, obh, obd};
  out.Clear();
  if (!out.Complete() || !idata || !lfsparms) return NBIS_MINUTIAE_BAD_ARGUMENT;
  if (id != 8) return NBIS_MINUTIAE_BAD_DEPTH;
  if (iw < NBIS_MIN_IMAGE_SIDE || ih < NBIS_MIN_IMAGE_SIDE || iw > NBIS_MAX_IMAGE_SIDE || ih > NBIS_MAX_IMAGE_SIDE)
    return NBIS_MINUTIAE_BAD_ARGUMENT;
  try {
    Detection detection;
    std::span<const uint8_t> pixels(idata, size_t(iw) * size_t(ih));
    if (DetectMinutiae(pixels, iw, ih, ippmm, *lfsparms, detection) != DetectStatus::Ok)
      return NBIS_MINUTIAE_BAD_ARGUMENT;
    return HandOut(detection, out);
  } catch (const std::bad_alloc&) {
    return NBIS_MINUTIAE_NO_MEMORY;
  } catch (...) {
    return NBIS_MINUTIAE_BAD_ARGUMENT;
  }
}

void free_minutiae(MINUTIAE *minutiae) {
  if (!minutiae) return;
  if (minutiae->list)
    for (int i = 0; i < minutiae->num; ++i) std::free(minutiae->list[i]);
  std::free(minutiae->list);
  std::free(minutiae);
}

}  // extern "C"
