// The detector's parameter set behind the opaque LFSPARMS.
#pragma once

#include "nbis/nbis.h"

struct lfsparms {
  int version;  // 2 for the version 2 defaults
};
