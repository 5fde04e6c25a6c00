// sarn-core: the core library through its exports, as an application loads it.
//
// usage: sarn-core exports [LIB]
//        sarn-core status [--library LIB]
//        sarn-core capture [--library LIB] [--mode N] [--three] [--window 0|1] [--finger N] [--compression N]
//                          [--save bmp|png] [--folder DIR] [--out DIR] [--key FILE] [--partner-key FILE]
//                          [--certificate FILE] [--user ID] [--title TEXT] [--caption TEXT] [--log N]
// LIB defaults to ../lib/libQVCore.so beside this program. Exit 0 as asked, 1 when the core says no, 2 for bad
// arguments.
#include <cstdio>
#include <string>
#include <vector>

#include "Commands.h"
#include "CoreBinding.h"

namespace {

using namespace sarn::corecli;

int Usage() {
  std::fprintf(stderr,
               "usage: sarn-core exports [LIB] | status [--library LIB] | capture [--library LIB] [options]\n");
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  std::vector<std::string> args(argv + 2, argv + argc);
  std::filesystem::path library = DefaultCoreLibrary();
  if (command == "exports") {
    if (args.size() > 1) return Usage();
    return RunExports(args.empty() ? library : std::filesystem::path(args[0]));
  }
  if (args.size() >= 2 && args[0] == "--library") {
    library = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  if (command == "status") return args.empty() ? RunStatus(library) : Usage();
  if (command == "capture") {
    const int code = RunCapture(library, args);
    return code == kExitUsage ? Usage() : code;
  }
  return Usage();
}
