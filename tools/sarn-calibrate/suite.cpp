#include "suite.h"

namespace sarn::calibrate {

Suite CiSuite() { return Suite{"ci", 100, 4, 2, 12, 20261227, 40, 4}; }

Suite FullSuite() { return Suite{"full", 1000, 4, 2, 60, 20261228, 300, 4}; }

}  // namespace sarn::calibrate
