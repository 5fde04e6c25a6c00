// Whole no-window capture sessions through the core's exports against a real SarnSvc with the CSD200 plug-in and
// the simulated scanner answering at once. Time per session; its stages, from the durations the session keeps,
// as counters in milliseconds per session.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "QVCore.h"
#include "Csd200BenchService.h"
#include "session/SessionTimings.h"
#include "testkit/Openssl.h"

namespace {

namespace fs = std::filesystem;
using sarn::bench::Csd200Service;
using sarn::bench::SessionBenchFolder;

const sarn::testkit::TestKeyPair& UidaiKeys() {
  static const auto keys = [] {
    SessionBenchFolder();
    return sarn::testkit::MakeRsaKeyPair("bench-uidai");
  }();
  return keys;
}

double Ms(std::int64_t microseconds) { return static_cast<double>(microseconds) / 1000.0; }

void RunSessions(benchmark::State& state, int mode, bool threeCaptures) {
  setenv("FPSCANNER_SOCKET", Csd200Service().Socket().c_str(), 1);
  CoreHandle core = CreateCoreInstance();
  IsGUIRequired(core, 0);
  SetGeneralizationMode(core, threeCaptures ? 1 : 0);
  SetDataRequestParameter(core, mode);
  if (mode == 3) {
    SetCertificateFileName(core, UidaiKeys().certificate.c_str());
    SetKeyFileName(core, UidaiKeys().publicPem.c_str());
  }
  sarn::core::session::SessionTimings total, one;
  for (auto _ : state) {
    if (ImageCapturingProcess(core) != 0) {
      state.SkipWithError("the session failed");
      break;
    }
    sarn::core::session::LastSessionTimings(one);
    total.exchanges += one.exchanges;
    total.nfiq += one.nfiq;
    total.templateCheck += one.templateCheck;
    total.bmp += one.bmp;
    total.generalisation += one.generalisation;
    total.sealing += one.sealing;
  }
  ReleaseCoreInstance(core);
  const auto counter = [&](std::int64_t value) {
    return benchmark::Counter(Ms(value), benchmark::Counter::kAvgIterations);
  };
  state.counters["exchanges_ms"] = counter(total.exchanges);
  state.counters["nfiq_ms"] = counter(total.nfiq);
  state.counters["template_ms"] = counter(total.templateCheck);
  state.counters["bmp_ms"] = counter(total.bmp);
  state.counters["generalisation_ms"] = counter(total.generalisation);
  state.counters["sealing_ms"] = counter(total.sealing);
}

void BM_SessionSingleMode0(benchmark::State& state) { RunSessions(state, 0, false); }
void BM_SessionSingleMode3(benchmark::State& state) { RunSessions(state, 3, false); }
void BM_SessionThreeMode0(benchmark::State& state) { RunSessions(state, 0, true); }

BENCHMARK(BM_SessionSingleMode0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SessionSingleMode3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SessionThreeMode0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
