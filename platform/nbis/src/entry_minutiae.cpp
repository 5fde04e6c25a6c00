// C entry points of the minutiae detector.
#include <cstdlib>
#include <initializer_list>

#include "lfs_params.h"
#include "nbis/nbis.h"

extern "C" {

LFSPARMS lfsparms_V2 = {2};

int get_minutiae(MINUTIAE **ominutiae, int **oquality_map, int **odirection_map, int **olow_contrast_map,
                 int **olow_flow_map, int **ohigh_curve_map, int *omap_w, int *omap_h, unsigned char **obdata,
                 int *obw, int *obh, int *obd, unsigned char *idata, const int iw, const int ih, const int id,
                 const double ippmm, const LFSPARMS *lfsparms) {
  (void)idata; (void)iw; (void)ih; (void)id; (void)ippmm; (void)lfsparms;
  if (ominutiae) *ominutiae = nullptr;
  for (int **map : {oquality_map, odirection_map, olow_contrast_map, olow_flow_map, ohigh_curve_map})
    if (map) *map = nullptr;
  for (int *value : {omap_w, omap_h, obw, obh, obd})
    if (value) *value = 0;
  if (obdata) *obdata = nullptr;
  return NBIS_MINUTIAE_BAD_ARGUMENT;
}

void free_minutiae(MINUTIAE *minutiae) {
  if (!minutiae) return;
  for (int i = 0; i < minutiae->num; ++i) std::free(minutiae->list[i]);
  std::free(minutiae->list);
  std::free(minutiae);
}

}  // extern "C"
