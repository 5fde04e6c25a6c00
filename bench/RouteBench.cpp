// One capture from grey image to template: the C++ route on one core and on all of them, the C call with NFIQ
// computed, the route's three stages on the same image (enhancement, detection on the enhanced image, NFIQ on the
// grey image), and `sarn-tool template` started as one process per image, as a user runs it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "BandThreads.h"
#include "core/RowBands.h"
#include "fpgen/fpgen.h"
#include "nbis/detector_outputs.h"
#include "nbis/nbis.h"
#include "processing/Extraction.h"
#include "processing/ProcessingApi.h"
#include "processing/TemplateRoute.h"

extern char** environ;

namespace {

constexpr std::uint64_t kFingerSeed = 0x5A4E000011ULL;
constexpr int kDepth = 8;
constexpr int kPpi = 500;

// One impression of the bench finger at the asked size.
std::vector<std::uint8_t> Impression(int width, int height) {
  fpgen::ImpressionRequest request;
  request.impression = 1;
  request.width = width;
  request.height = height;
  return fpgen::Finger::Make(kFingerSeed).Render(request).value().image().pixels;
}

int Width(const benchmark::State& state) { return static_cast<int>(state.range(0)); }
int Height(const benchmark::State& state) { return static_cast<int>(state.range(1)); }

// Runs a benchmark body on every core, or on one core only: the calling thread (and the threads it starts)
// pinned to the core it runs on and the row bands kept on it, for as long as the holder lives.
class CoreLimit {
 public:
  // The pool's workers start on first use and keep the affinity of the thread that started them: `bands_` starts
  // them before this thread is pinned.
  explicit CoreLimit(bool oneCore) : limited_(oneCore), bands_(oneCore ? 1 : 0) {
    if (!limited_) return;
    ::sched_getaffinity(0, sizeof saved_, &saved_);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(::sched_getcpu(), &one);
    ::sched_setaffinity(0, sizeof one, &one);
  }
  ~CoreLimit() {
    if (limited_) ::sched_setaffinity(0, sizeof saved_, &saved_);
  }
  CoreLimit(const CoreLimit&) = delete;
  CoreLimit& operator=(const CoreLimit&) = delete;

 private:
  bool limited_;
  sarn::bench::BandThreads bands_;
  cpu_set_t saved_{};
};

bool OneCore(const benchmark::State& state) { return state.range(2) == 1; }

// The C++ route with NFIQ computed, on one core (third argument 1) or on all of them (0).
void BM_RouteTemplate(benchmark::State& state) {
  const std::vector<std::uint8_t> image = Impression(Width(state), Height(state));
  const CoreLimit limit(OneCore(state));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto record = sarn::processing::TemplateFromRaw({image.data(), Width(state), Height(state), kPpi}, {});
    bytes = record ? record->size() : 0;
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RouteTemplate)
    ->Args({388, 374, 1})
    ->Args({388, 374, 0})
    ->Args({320, 480, 1})
    ->Args({320, 480, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_TemplateFromRawNfiq(benchmark::State& state) {
  const std::vector<std::uint8_t> image = Impression(Width(state), Height(state));
  std::vector<std::uint8_t> record(kMaxTemplateBytes);
  int size = 0;
  int result = 0;
  for (auto _ : state) {
    result = CXGetTemplateFromRaw(record.data(), &size, image.data(), Width(state), Height(state), kDepth, kPpi, 0,
                                  0, 0, 0, 0);
    benchmark::DoNotOptimize(result);
  }
  state.counters["result"] = result;
  state.counters["bytes"] = size;
}
BENCHMARK(BM_TemplateFromRawNfiq)->Args({388, 374})->Args({320, 480})->Unit(benchmark::kMillisecond);

// The engine's enhancement in place, with its start and stop, as the extraction calls it.
void BM_RouteEnhance(benchmark::State& state) {
  const std::vector<std::uint8_t> grey = Impression(Width(state), Height(state));
  std::vector<std::uint8_t> image;
  int result = 0;
  for (auto _ : state) {
    image = grey;
    result = EnhanceWithEngine(image.data(), Width(state), Height(state), kPpi);
    benchmark::DoNotOptimize(result);
  }
  state.counters["result"] = result;
}
BENCHMARK(BM_RouteEnhance)->Args({388, 374})->Args({320, 480})->Unit(benchmark::kMillisecond);

// The detector on the enhanced, contrast-stretched image the extraction hands it.
void BM_RouteDetect(benchmark::State& state) {
  std::vector<std::uint8_t> image = Impression(Width(state), Height(state));
  EnhanceWithEngine(image.data(), Width(state), Height(state), kPpi);
  StretchContrast(image.data(), Width(state), Height(state));
  int found = 0;
  for (auto _ : state) {
    sarn::nbis::DetectorOutputs out;
    benchmark::DoNotOptimize(out.Run(image.data(), Width(state), Height(state), kDepth, kDetectorPixelsPerMillimetre));
    found = out.minutiae != nullptr ? out.minutiae->num : 0;
  }
  state.counters["minutiae"] = found;
}
BENCHMARK(BM_RouteDetect)->Args({388, 374})->Args({320, 480})->Unit(benchmark::kMillisecond);

// NFIQ on the caller's grey image (it runs the detector once more).
void BM_RouteNfiq(benchmark::State& state) {
  std::vector<std::uint8_t> image = Impression(Width(state), Height(state));
  int nfiq = 0;
  for (auto _ : state) {
    int flag = 0;
    float confidence = 0;
    benchmark::DoNotOptimize(comp_nfiq(&nfiq, &confidence, image.data(), Width(state), Height(state), kDepth, kPpi,
                                       &flag));
  }
  state.counters["nfiq"] = nfiq;
}
BENCHMARK(BM_RouteNfiq)->Args({388, 374})->Args({320, 480})->Unit(benchmark::kMillisecond);

// sarn-tool sits in the folder of this program.
std::filesystem::path ToolPath() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : self.parent_path() / "sarn-tool";
}

// A scratch folder for the program's input and output, removed when the run ends.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sarn-route-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code error;
    if (!path_.empty()) std::filesystem::remove_all(path_, error);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

bool WritePgm(const std::filesystem::path& path, const std::vector<std::uint8_t>& pixels, int width, int height) {
  std::ofstream file(path, std::ios::binary);
  file << "P5\n" << width << ' ' << height << "\n255\n";
  file.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  return static_cast<bool>(file);
}

// Runs the program with `arguments`, its output and errors sent to /dev/null, and waits for it; its exit code, or
// -1 when it could not run or was killed.
int RunProgram(const std::filesystem::path& program, std::vector<std::string> arguments) {
  std::vector<char*> argv;
  std::string name = program.string();
  argv.push_back(name.data());
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = ::posix_spawn(&child, name.c_str(), &actions, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Wall time per image of `sarn-tool template IMAGE OUT.iso`, the process start and exit included; the image is
// written once, outside the timing.
void BM_SarnToolTemplateProcess(benchmark::State& state) {
  const std::filesystem::path tool = ToolPath();
  ScratchFolder scratch;
  const std::filesystem::path image = scratch.path() / "impression.pgm";
  const std::filesystem::path record = scratch.path() / "impression.iso";
  if (tool.empty() || !std::filesystem::exists(tool) || scratch.path().empty() ||
      !WritePgm(image, Impression(Width(state), Height(state)), Width(state), Height(state))) {
    state.SkipWithError("sarn-tool or the scratch image is missing");
    return;
  }
  int code = 0;
  for (auto _ : state) {
    code = RunProgram(tool, {"template", image.string(), record.string()});
    if (code != 0) {
      state.SkipWithError("sarn-tool template failed");
      break;
    }
  }
  std::error_code error;
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(record, error));
}
BENCHMARK(BM_SarnToolTemplateProcess)->Args({388, 374})->Unit(benchmark::kMillisecond)->UseRealTime();

// The same program started and stopped with no work (a usage error), for the start-up share of the figure above.
void BM_SarnToolStartOnly(benchmark::State& state) {
  const std::filesystem::path tool = ToolPath();
  if (tool.empty() || !std::filesystem::exists(tool)) {
    state.SkipWithError("sarn-tool is missing");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(RunProgram(tool, {"template"}));
}
BENCHMARK(BM_SarnToolStartOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
