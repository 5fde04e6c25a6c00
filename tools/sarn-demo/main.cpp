// sarn-demo: the kit's main job as far as it is built. Starts the capture service with the CSD200 plug-in and
// the simulated scanner in a private folder, asks the core library for the scanner, takes two captures of one
// finger, makes the image record, compares the templates, seals a UIDAI PID block, and prints the results.
//
// usage: sarn-demo [--folder DIR] [--seed N]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "Capture.h"
#include "CoreLibrary.h"
#include "DemoFolder.h"
#include "PidSealing.h"
#include "ServiceRun.h"
#include "platform/folders.h"
#include "processing/ImageRecord.h"
#include "processing/TemplateComparison.h"

namespace {

namespace fs = std::filesystem;
using namespace sarn::demo;

constexpr auto kReadyBound = std::chrono::seconds(30);
constexpr auto kStopBound = std::chrono::seconds(10);
constexpr int kFingerPosition = 2;  // right index
constexpr const char* kFingerDelayMs = "300";

struct Options {
  fs::path folder;
  std::string seed = "1";
};

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return std::nullopt;
    if (option == "--folder") {
      options.folder = argv[++i];
    } else if (option == "--seed") {
      options.seed = argv[++i];
      if (options.seed.empty() || options.seed.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
      }
    } else {
      return std::nullopt;
    }
  }
  return options;
}

// The kit's folders and the simulated scanner, for the demo itself, the core library and the service alike.
void SetEnvironment(const DemoFolder& folder, const Options& options) {
  setenv("FPSCANNER_SOCKET", folder.Socket().c_str(), 1);
  setenv("SARN_TEMP_DIR", folder.Temporary().c_str(), 1);
  setenv("SARN_SYSTEM_DIR", folder.System().c_str(), 1);
  setenv("CG4SIM_PRESENT", "present", 1);
  setenv("CG4SIM_SEED", options.seed.c_str(), 1);
  setenv("CG4SIM_FINGER_DELAY_MS", kFingerDelayMs, 1);
  unsetenv("CG4SIM_IMAGES");
  unsetenv("CG4SIM_FAIL");
  unsetenv("CG4SIM_CONTROL_FILE");
}

fs::path ProgramFolder() {
  static const int anchor = 0;
  return sarn::platform::folders::ModuleFolder(&anchor).value_or(fs::path("."));
}

void PrintStatus(const ScannerStatusReply& status) {
  std::printf("Scanner (core library GetConnectedDevice): state %d, %s %s, serial %s, vendor %d, device %d\n",
              status.connectionState, status.make, status.model, status.serialNumber, status.vendorId,
              status.deviceId);
}

std::string Optional(const std::optional<int>& value) { return value ? std::to_string(*value) : "not available"; }

bool PrintCapture(int number, const Capture& capture, int exchange) {
  if (exchange != 0 || capture.status != 0) {
    std::printf("Capture %d: failed (client %d, service status %d)\n", number, exchange, capture.status);
    return false;
  }
  const auto minutiae = MinutiaeCount(capture);
  std::printf("Capture %d: %d x %d pixels at %.0f x %.0f ppi, NFIQ %s, ISO/IEC 19794-2 template %zu bytes with %s "
              "minutiae\n",
              number, capture.width, capture.height, capture.horizontalPpi, capture.verticalPpi,
              Optional(ImageNfiq(capture)).c_str(), capture.isoTemplate.size(), Optional(minutiae).c_str());
  return minutiae.has_value();
}

bool PrintImageRecord(const Capture& capture) {
  int code = 0;
  const auto record = WsqImageRecord(capture, kFingerPosition, code);
  if (!record) {
    std::printf("ISO/IEC 19794-4 image record: failed (%d)\n", code);
    return false;
  }
  const std::size_t data = record->size() - kFirHeaderBytes - kFirFingerHeaderBytes;
  std::printf("ISO/IEC 19794-4 image record of capture 1: %zu bytes, WSQ data %zu bytes (raw image %zu bytes)\n",
              record->size(), data, capture.pixels.size());
  return true;
}

bool PrintComparison(const Capture& first, const Capture& second) {
  const int score = CompareTemplates(first, second);
  const bool match = score >= kDefaultFmrSecurityThreshold;
  std::printf("Comparison of the two templates (bozorth3): score %d, %s (threshold %d)\n", score,
              match ? "match" : "no match", kDefaultFmrSecurityThreshold);
  return match;
}

bool PrintSealing(const Capture& capture, const DemoFolder& folder) {
  const SealedPid sealed = SealPid(capture.isoTemplate, kFingerPosition, folder.Keys());
  if (sealed.code != 0) {
    std::printf("UIDAI PID block: failed (%d) %s\n", sealed.code, sealed.problem.c_str());
    return false;
  }
  std::printf("UIDAI PID block: encrypted session key %zu characters, data XML %zu characters, HMAC %zu "
              "characters, certificate expires %s\n",
              sealed.sessionKeyLength, sealed.dataXmlLength, sealed.hmacLength, sealed.expiryDate.c_str());
  std::printf("Session key opened with openssl pkeyutl and the certificate's private key: %s\n",
              sealed.verified ? "verified" : ("not verified: " + sealed.problem).c_str());
  return sealed.verified;
}

// Everything after the service is up; true when every step gave its result.
bool RunCaptures(const DemoFolder& folder) {
  int exchange = 0;
  const Capture first = TakeCapture(exchange);
  bool ok = PrintCapture(1, first, exchange);
  const Capture second = TakeCapture(exchange);
  ok = PrintCapture(2, second, exchange) && ok;
  if (!ok) return false;
  ok = PrintImageRecord(first);
  ok = PrintComparison(first, second) && ok;
  return PrintSealing(first, folder) && ok;
}

int Run(const Options& options) {
  std::string error;
  const auto folder = DemoFolder::Make(options.folder, error);
  if (!folder) {
    std::fprintf(stderr, "sarn-demo: %s\n", error.c_str());
    return 1;
  }
  SetEnvironment(*folder, options);
  std::printf("Private folder: %s (simulated CSD200, finger seed %s)\n", folder->Root().c_str(), options.seed.c_str());
  const fs::path bin = ProgramFolder();
  CoreLibrary core;
  if (!core.Open(bin.parent_path() / "lib" / "libQVCore.so", error)) {
    std::fprintf(stderr, "sarn-demo: %s\n", error.c_str());
    return 1;
  }
  ServiceRun service;
  if (!service.Start(bin / "SarnSvc", error)) {
    std::fprintf(stderr, "sarn-demo: %s\n", error.c_str());
    return 1;
  }
  std::printf("Capture service: started, process %d\n", static_cast<int>(service.Pid()));
  std::fflush(stdout);
  const bool ready = service.WaitUntil([&] { return core.ConnectedDevice().connectionState == 0; }, kReadyBound);
  PrintStatus(core.ConnectedDevice());
  const bool ok = ready && RunCaptures(*folder);
  const int exit = service.Stop(kStopBound);
  std::printf("Capture service: stopped, exit status %d\n", exit);
  return ok && exit == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = ParseOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr, "usage: sarn-demo [--folder DIR] [--seed N]\n");
    return 2;
  }
  return Run(*options);
}
