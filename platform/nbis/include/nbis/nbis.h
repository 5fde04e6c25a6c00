/* NBIS services the processing library calls: minutiae detection, NFIQ image quality and the bozorth3 matcher.
 *
 * The names, argument lists and structure layouts are NBIS's, so a real NBIS can be linked in place of this
 * library. All output memory comes from malloc: maps, binarised image and bz_prune lists are released with free,
 * a MINUTIAE list with free_minutiae. No entry point writes the caller's pixels or prints anything. */
#ifndef SARN_NBIS_NBIS_H
#define SARN_NBIS_NBIS_H

/* The WSQ codec's memory encoder and decoder belong to the same set of services. */
#include "nbis/wsq.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Minutiae detection ------------------------------------------------------------------------------------ */

/* Minutia types. */
#define NBIS_BIFURCATION 0
#define NBIS_RIDGE_ENDING 1

/* Number of minutia directions over 360 degrees (11.25 degree steps; 0 towards the top, clockwise, 8 = +x). */
#define NBIS_NUM_DIRECTIONS 32

/* One detected minutia. x, y in input pixels, origin top left, y down; ex, ey equal x, y. direction 0..31;
 * reliability 0.01..0.99; type NBIS_RIDGE_ENDING or NBIS_BIFURCATION. The neighbour fields stay NULL and 0. */
typedef struct minutia {
  int x;
  int y;
  int ex;
  int ey;
  int direction;
  double reliability;
  int type;
  int appearing;
  int feature_id;
  int *nbrs;
  int *ridge_counts;
  int num_nbrs;
} MINUTIA;

/* A list of minutiae, top to bottom then left to right; at most NBIS_MAX_DETECTED_MINUTIAE. */
typedef struct minutiae {
  int alloc;
  int num;
  MINUTIA **list;
} MINUTIAE;

#define NBIS_MAX_DETECTED_MINUTIAE 1000

/* Detector parameters; opaque to callers. lfsparms_V2 holds the version 2 defaults. */
typedef struct lfsparms LFSPARMS;
extern LFSPARMS lfsparms_V2;

/* Input limits of get_minutiae and comp_nfiq. */
#define NBIS_MIN_IMAGE_SIDE 24
#define NBIS_MAX_IMAGE_SIDE 2048

/* Results of get_minutiae. */
#define NBIS_MINUTIAE_OK 0
#define NBIS_MINUTIAE_BAD_ARGUMENT (-1) /* missing pointer, size outside 24..2048, ippmm not positive, parameters */
#define NBIS_MINUTIAE_BAD_DEPTH (-2)    /* depth other than 8 */
#define NBIS_MINUTIAE_NO_MEMORY (-3)

/* Detects the minutiae of an 8-bit grey image (iw x ih pixels, rows top-down, depth id) at ippmm pixels per
 * millimetre. Block maps hold one int per 8 x 8 block, map_w = ceil(iw / 8), map_h = ceil(ih / 8):
 * direction -1 or 0..15 (over 180 degrees, same convention), low contrast, low flow and high curvature 0 or 1,
 * quality 0..4 (0 background). The binarised image is iw x ih, depth 8, 0 ridge and 255 valley or background.
 * On failure every output is NULL or 0. */
int get_minutiae(MINUTIAE **ominutiae, int **oquality_map, int **odirection_map, int **olow_contrast_map,
                 int **olow_flow_map, int **ohigh_curve_map, int *omap_w, int *omap_h, unsigned char **obdata,
                 int *obw, int *obh, int *obd, unsigned char *idata, const int iw, const int ih, const int id,
                 const double ippmm, const LFSPARMS *lfsparms);

/* Releases a list from get_minutiae and every minutia in it; NULL is ignored. */
void free_minutiae(MINUTIAE *minutiae);

/* ---- NFIQ ------------------------------------------------------------------------------------------------- */

/* Results of comp_nfiq. Every negative result writes NFIQ 5 and confidence 0 first. */
#define NBIS_NFIQ_OK 0
#define NBIS_NFIQ_EMPTY_IMAGE 1      /* no foreground block: NFIQ 5, confidence 1.0 */
#define NBIS_NFIQ_TOO_FEW_MINUTIAE 2 /* at most 5 minutiae: NFIQ 5, confidence 1.0 */
#define NBIS_NFIQ_BAD_ARGUMENT (-1)  /* as get_minutiae, and ippi 0 or below -1 */
#define NBIS_NFIQ_BAD_DEPTH (-2)
#define NBIS_NFIQ_NO_MEMORY (-3)

/* ippi -1 means 500 pixels per inch. */
#define NBIS_DEFAULT_PPI 500

/* Computes the NFIQ value 1 (best) .. 5 (worst) of an 8-bit grey image, with a confidence in 0..1. optflag 0
 * (NULL counts as 0); no option prints anything. */
int comp_nfiq(int *onfiq, float *oconf, unsigned char *idata, const int iw, const int ih, const int id,
              const int ippi, int *optflag);

/* ---- bozorth3 --------------------------------------------------------------------------------------------- */

#define MAX_BOZORTH_MINUTIAE 200
#define MAX_FILE_MINUTIAE 1000
#define DEFAULT_BOZORTH_MINUTIAE 150
#define MIN_COMPUTABLE_BOZORTH_MINUTIAE 10

/* A matcher list: x, y and theta (degrees, -179..180) of up to 200 minutiae. */
struct xyt_struct {
  int nrows;
  int xcol[MAX_BOZORTH_MINUTIAE];
  int ycol[MAX_BOZORTH_MINUTIAE];
  int thetacol[MAX_BOZORTH_MINUTIAE];
};

/* A loaded list with qualities, up to 1000 minutiae. */
struct xytq_struct {
  int nrows;
  int xcol[MAX_FILE_MINUTIAE];
  int ycol[MAX_FILE_MINUTIAE];
  int thetacol[MAX_FILE_MINUTIAE];
  int qualitycol[MAX_FILE_MINUTIAE];
};

/* Settings. With a real NBIS the program defines them. max_minutiae (150) caps bz_prune; lists with fewer
 * than min_computable_minutiae (10) points score 0; m1_xyt 1 reads y down (the kit's lists), 0 y up;
 * verbose_load and verbose_bozorth are accepted and print nothing. */
extern int max_minutiae;
extern int min_computable_minutiae;
extern int m1_xyt;
extern int verbose_load;
extern int verbose_bozorth;

/* Keeps the min(max_minutiae clamped to 0..200, nrows) points of highest quality (ties in input order), sorted
 * by x, then y, then theta, theta normalised into (-180, 180]. NULL for no list or nrows outside 0..1000, or
 * when memory runs out. The caller frees the result with free. */
struct xyt_struct *bz_prune(struct xytq_struct *xytq_s, int verbose_load_flag);

/* Results of bozorth_probe_init and bz_match_score. */
#define NBIS_BOZORTH_BAD_ARGUMENT (-1) /* no list, or nrows outside 0..200 */

/* Prepares pstruct as this thread's probe; returns its pair count (the probe length), or -1. */
int bozorth_probe_init(struct xyt_struct *pstruct);

/* Scores this thread's probe against gstruct: a non-negative score, or -1. When probe_len or pstruct (pointer or
 * contents) is not what this thread prepared, the probe is prepared again first. */
int bz_match_score(int probe_len, struct xyt_struct *pstruct, struct xyt_struct *gstruct);

#ifdef __cplusplus
}
#endif

#endif /* SARN_NBIS_NBIS_H */
