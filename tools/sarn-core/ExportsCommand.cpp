#include <cstdio>

#include "CoreBinding.h"
#include "CoreExportNames.h"
#include "Commands.h"

namespace sarn::corecli {
namespace {

// Prints each name with whether it resolves; the count of names whose answer was not `expected`.
template <typename Names>
int Report(const CoreBinding& core, const char* group, const Names& names, bool expected) {
  int wrong = 0;
  for (const std::string_view name : names) {
    const bool resolved = core.Resolves(name);
    std::printf("%-10s %-34s %s\n", group, std::string(name).c_str(), resolved ? "resolved" : "missing");
    if (resolved != expected) ++wrong;
  }
  return wrong;
}

}  // namespace

int RunExports(const std::filesystem::path& library) {
  CoreBinding core;
  std::string error;
  core.Open(library, error);
  if (!core.Resolves("CreateCoreInstance") && !error.empty()) {
    std::fprintf(stderr, "sarn-core: %s\n", error.c_str());
  }
  int wrong = Report(core, "C", kCoreCNames, true);
  wrong += Report(core, "C++", kCoreDecoratedNames, true);
  int tableWrong = 0;
  for (const std::string_view name : kBindingTable) {
    const bool expected = name != kUnexportedBinding;
    const bool resolved = core.Resolves(name);
    std::printf("%-10s %-34s %s%s\n", "binding", std::string(name).c_str(), resolved ? "resolved" : "missing",
                expected ? "" : " (must stay missing)");
    if (resolved != expected) ++tableWrong;
  }
  wrong += tableWrong;
  std::printf("%s\n", wrong == 0 ? "every export as expected" : "exports differ from what is expected");
  return wrong == 0 ? kExitOk : kExitFailed;
}

int RunStatus(const std::filesystem::path& library) {
  CoreBinding core;
  std::string error;
  if (!core.Open(library, error)) {
    std::fprintf(stderr, "sarn-core: %s\n", error.c_str());
    return kExitFailed;
  }
  const ScannerStatusReply status = core.Calls().getConnectedDevice(nullptr);
  std::printf("connection state %d\nscanner kind     %d\nserial number    %.*s\nmake             %.*s\n"
              "model            %.*s\n",
              status.connectionState, status.scannerKind, static_cast<int>(sizeof status.serialNumber),
              status.serialNumber, static_cast<int>(sizeof status.make), status.make,
              static_cast<int>(sizeof status.model), status.model);
  return status.connectionState == 0 ? kExitOk : kExitFailed;
}

}  // namespace sarn::corecli
