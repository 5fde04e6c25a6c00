// The commands of sarn-core. Each returns the program's exit code: 0 as asked, 1 the core said no, 2 bad arguments.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sarn::corecli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

int RunExports(const std::filesystem::path& library);
int RunStatus(const std::filesystem::path& library);
int RunCapture(const std::filesystem::path& library, const std::vector<std::string>& options);

}  // namespace sarn::corecli
