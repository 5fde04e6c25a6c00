// The one SarnSvc the benchmarks capture from: the CSD200 plug-in and the simulated scanner answering at once, in
// a scratch folder of its own, started on first use and stopped at exit.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Csd200Layout.h"
#include "ServiceProcess.h"

namespace sarn::bench {

inline std::filesystem::path SessionBenchFolder() {
  namespace fs = std::filesystem;
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "sarn-bench-session.XXXXXX").string();
    const fs::path made = mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
    if (getenv("SARN_TEST_DIR") == nullptr) setenv("SARN_TEST_DIR", made.c_str(), 1);
    if (getenv("SARN_TEMP_DIR") == nullptr) setenv("SARN_TEMP_DIR", made.c_str(), 1);
    setenv("SARN_SYSTEM_DIR", made.c_str(), 1);
    return made;
  }();
  return folder;
}

inline service::testing::ServiceProcess& Csd200Service() {
  static auto service = [] {
    SessionBenchFolder();
    auto process = std::make_unique<service::testing::ServiceProcess>(core::session::testing::Csd200Setup(7, 0));
    core::session::testing::LayOutCsd200(*process, SARN_BENCH_PLUGIN_FILE, SARN_BENCH_DEVICE_LIBRARY);
    if (!process->Start() || !process->WaitForState(0)) std::abort();
    std::atexit([] { Csd200Service().Stop(); });
    return process;
  }();
  return *service;
}

}  // namespace sarn::bench
