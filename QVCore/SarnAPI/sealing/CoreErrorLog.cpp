#include "sealing/CoreErrorLog.h"

#include "crypto/ErrorTextLog.h"

namespace sarn::core::sealing {

void CoreErrorLog(const state::SealEnvironment& environment, std::string_view text) {
  crypto::AppendErrorText(environment.errorLogFolder / kCoreErrorLogFileName, text);
}

}  // namespace sarn::core::sealing
