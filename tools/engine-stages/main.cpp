// engine-stages: runs the minutiae engine's extraction on one image and writes a PNG of every driver step, so a
// person can look at what each pass made of the fingerprint.
//
//   engine-stages --seed N [--impression K] --out DIR
//   engine-stages --png FILE --out DIR
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "StageRecorder.h"
#include "engine/EngineLifecycle.h"
#include "engine/EngineTemplate.h"
#include "engine/EnhanceImage.h"
#include "fpgen/fpgen.h"
#include "fpgen/image_io.h"

namespace {

constexpr int kDotsPerInch = 500;

struct Options {
  std::optional<std::uint64_t> seed;
  int impression = 0;
  std::optional<std::filesystem::path> png;
  std::filesystem::path out;
};

int Usage(const std::string& problem) {
  std::fprintf(stderr, "engine-stages: %s\nusage: engine-stages (--seed N [--impression K] | --png FILE) --out DIR\n",
               problem.c_str());
  return 2;
}

bool ParseNumber(const char* text, unsigned long long& value) {
  if (text == nullptr || *text == '\0' || *text == '-') return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtoull(text, &end, 10);
  return errno == 0 && *end == '\0';
}

std::optional<Options> Parse(int argc, char** argv, std::string& problem) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    unsigned long long number = 0;
    if (option == "--seed" && ParseNumber(value, number)) {
      options.seed = number;
    } else if (option == "--impression" && ParseNumber(value, number) && number < 1000000) {
      options.impression = static_cast<int>(number);
    } else if (option == "--png" && value != nullptr) {
      options.png = value;
    } else if (option == "--out" && value != nullptr) {
      options.out = value;
    } else {
      problem = "bad or incomplete option " + option;
      return std::nullopt;
    }
    ++i;
  }
  if (options.out.empty() || options.seed.has_value() == options.png.has_value()) {
    problem = "give --out and exactly one of --seed or --png";
    return std::nullopt;
  }
  return options;
}

std::optional<fpgen::GreyImage> LoadImage(const Options& options, std::string& problem) {
  if (options.png) {
    auto image = fpgen::ReadImageFile(*options.png);
    if (!image.ok()) {
      problem = image.error().message;
      return std::nullopt;
    }
    return std::move(image).value();
  }
  const fpgen::Finger finger = fpgen::Finger::Make(*options.seed);
  fpgen::ImpressionRequest request;
  request.impression = options.impression;
  auto impression = finger.Render(request);
  if (!impression.ok()) {
    problem = impression.error().message;
    return std::nullopt;
  }
  return impression.value().image();
}

}  // namespace

int main(int argc, char** argv) {
  std::string problem;
  const auto options = Parse(argc, argv, problem);
  if (!options) return Usage(problem);
  auto image = LoadImage(*options, problem);
  if (!image) {
    std::fprintf(stderr, "engine-stages: %s\n", problem.c_str());
    return 1;
  }

  engine_stages::StageRecorder recorder;
  sarn::engine::EngineInit();
  std::vector<std::uint8_t> templateBytes(sarn::engine::kEngineTemplateMaxBytes);
  std::int32_t templateSize = 0;
  const std::int32_t result = sarn::engine::EngineEnhanceImageWith(
      sarn::engine::EngineDefaultPasses(), image->width, image->height, image->pixels, kDotsPerInch, templateBytes,
      &templateSize, nullptr, &recorder);
  sarn::engine::EngineTerminate();
  if (result != 0 && result != -103) {
    std::fprintf(stderr, "engine-stages: the extraction failed with %d\n", result);
    return 1;
  }

  std::error_code error;
  std::filesystem::create_directories(options->out, error);
  std::vector<std::pair<std::filesystem::path, fpgen::Bytes>> files;
  for (const auto& picture : recorder.pictures()) {
    auto png = fpgen::EncodePngRgb(picture.width, picture.height, picture.rgb);
    if (!png.ok()) return Usage(png.error().message);
    files.emplace_back(options->out / (picture.name + ".png"), std::move(png).value());
  }
  if (auto written = fpgen::WriteFilesAtomically(files)) {
    std::fprintf(stderr, "engine-stages: %s\n", written->message.c_str());
    return 1;
  }
  std::printf("%zu stages written to %s (extraction result %d, template %d bytes)\n", files.size(),
              options->out.c_str(), result, templateSize);
  return 0;
}
