// Compatible pairs of a probe and a gallery: each is a link between two minutia correspondences.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "bozorth/pair_table.h"
#include "bozorth/prepared_probe.h"

namespace sarn::nbis::bozorth {

struct PairLink {
  uint8_t probeFirst = 0;
  uint8_t probeSecond = 0;
  uint8_t galleryFirst = 0;
  uint8_t gallerySecond = 0;
  int16_t rotation = 0;  // gallery line minus probe line, degrees 0..359
  bool tight = false;    // the lengths agree within the tight tolerance
};

// Whether two pair lengths (sixteenths of a pixel) agree within the distance tolerance.
bool LengthsCompatible(int probeLength, int galleryLength);
bool LengthsTight(int probeLength, int galleryLength);

// Every compatible (probe entry, gallery entry) combination, the gallery's table holding each pair once.
void FindPairLinks(const PreparedProbe& probe, std::span<const PairEntry> gallery, std::vector<PairLink>& out);

}  // namespace sarn::nbis::bozorth
