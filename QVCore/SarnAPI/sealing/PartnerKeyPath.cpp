#include "sealing/PartnerKeyPath.h"

#include "crypto/Certificate.h"

namespace sarn::core::sealing {

std::filesystem::path CoreFolderKeyFile(const state::CoreSettings& settings) {
  if (settings.coreFolder.Empty()) return {};
  return std::filesystem::path(std::string(settings.coreFolder.View())) / "public.key";
}

std::int32_t setFeatureKeyFolder(const std::filesystem::path& folder, std::filesystem::path& keyFile) {
  keyFile = folder / "public.key";
  return crypto::CXFileExists(keyFile);
}

}  // namespace sarn::core::sealing
