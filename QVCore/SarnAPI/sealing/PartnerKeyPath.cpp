#include "sealing/PartnerKeyPath.h"

namespace sarn::core::sealing {

std::filesystem::path CoreFolderKeyFile(const state::CoreSettings& settings) {
  if (settings.coreFolder.Empty()) return {};
  return std::filesystem::path(std::string(settings.coreFolder.View())) / "public.key";
}

}  // namespace sarn::core::sealing
