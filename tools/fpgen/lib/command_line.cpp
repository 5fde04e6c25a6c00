#include "fpgen/command_line.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>

#include "fpgen/image_io.h"
#include "truth_fields.h"

namespace fpgen {
namespace {

bool ParseNumber(const std::string& text, double& value) { return ParseDouble(text, value); }

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// One option that takes a value: its name and what to do with the value (an error text, or empty when taken).
struct ValueOption {
  const char* name;
  std::optional<std::string> (*apply)(CommandLine&, const std::string&);
};

std::optional<std::string> Integer(const std::string& text, int low, int high, int& out) {
  if (!ParseInt(text, out)) {
    return "not a whole number: " + text;
  }
  if (out < low || out > high) {
    return "must be " + std::to_string(low) + " to " + std::to_string(high);
  }
  return std::nullopt;
}

std::optional<std::string> Real(const std::string& text, std::optional<double>& out) {
  double value = 0;
  if (!ParseNumber(text, value)) {
    return "not a number: " + text;
  }
  out = value;
  return std::nullopt;
}

const ValueOption kValueOptions[] = {
    {"--seed",
     [](CommandLine& c, const std::string& v) -> std::optional<std::string> {
       if (!ParseUnsigned64(v, c.seed)) {
         return v.find_first_not_of("0123456789") == std::string::npos && !v.empty()
                    ? "beyond 64 bits: " + v
                    : "not a whole number from 0 to 18446744073709551615: " + v;
       }
       return std::nullopt;
     }},
    {"--impression",
     [](CommandLine& c, const std::string& v) {
       return Integer(v, 0, 2147483647, c.request.impression);
     }},
    {"--width", [](CommandLine& c, const std::string& v) { return Integer(v, kMinImageSide, kMaxImageSide, c.request.width); }},
    {"--height",
     [](CommandLine& c, const std::string& v) { return Integer(v, kMinImageSide, kMaxImageSide, c.request.height); }},
    {"--out",
     [](CommandLine& c, const std::string& v) -> std::optional<std::string> {
       if (!ImageFormatOf(v)) return "the image name must end in .pgm or .png: " + v;
       c.out = v;
       return std::nullopt;
     }},
    {"--truth",
     [](CommandLine& c, const std::string& v) -> std::optional<std::string> {
       const std::string extension = Lower(std::filesystem::path(v).extension().string());
       if (extension != ".txt" && extension != ".json") return "the truth name must end in .txt or .json: " + v;
       c.truth = v;
       return std::nullopt;
     }},
    {"--class",
     [](CommandLine& c, const std::string& v) -> std::optional<std::string> {
       c.fingerClass = ParseClass(v);
       if (!c.fingerClass) return "unknown class " + v + " (arch, tented-arch, left-loop, right-loop, whorl)";
       return std::nullopt;
     }},
    {"--dx", [](CommandLine& c, const std::string& v) { return Real(v, c.request.variation.dx); }},
    {"--dy", [](CommandLine& c, const std::string& v) { return Real(v, c.request.variation.dy); }},
    {"--rotation", [](CommandLine& c, const std::string& v) { return Real(v, c.request.variation.rotation); }},
    {"--distortion", [](CommandLine& c, const std::string& v) { return Real(v, c.request.variation.distortion); }},
    {"--pressure", [](CommandLine& c, const std::string& v) { return Real(v, c.request.variation.pressure); }},
    {"--contact", [](CommandLine& c, const std::string& v) { return Real(v, c.request.variation.contact); }},
    {"--shading", [](CommandLine& c, const std::string& v) { return Real(v, c.request.variation.shading); }},
    {"--blur", [](CommandLine& c, const std::string& v) { return Real(v, c.request.variation.blur); }},
    {"--noise", [](CommandLine& c, const std::string& v) { return Real(v, c.request.variation.noise); }},
    {"--plastic", [](CommandLine& c, const std::string& v) { return Real(v, c.request.variation.plastic); }},
    {"--dryness", [](CommandLine& c, const std::string& v) { return Real(v, c.request.variation.dryness); }},
    {"--wetness", [](CommandLine& c, const std::string& v) { return Real(v, c.request.variation.wetness); }},
    {"--creases", [](CommandLine& c, const std::string& v) { return Real(v, c.request.variation.creases); }},
    {"--unevenness", [](CommandLine& c, const std::string& v) { return Real(v, c.request.variation.unevenness); }},
    {"--texture", [](CommandLine& c, const std::string& v) { return Real(v, c.request.variation.texture); }},
};

const ValueOption* FindValueOption(const std::string& name) {
  for (const ValueOption& option : kValueOptions) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

}  // namespace

std::string UsageText() {
  return "usage: fpgen --seed N --out F.pgm|F.png [--truth F.txt|F.json] [--impression K] [--width W] [--height H]\n"
         "             [--class arch|tented-arch|left-loop|right-loop|whorl] [--master] [--clean]\n"
         "             [--dx PX] [--dy PX] [--rotation DEG] [--distortion 0..2] [--pressure -1..1]\n"
         "             [--contact 0.2..1] [--shading 0..1] [--blur SIGMA] [--noise SIGMA]\n"
         "             [--realistic [--plastic 0..30] [--dryness 0..1] [--wetness 0..1] [--creases 0..8]\n"
         "                          [--unevenness 0..1] [--texture 0..1]]\n";
}

Result<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine commandLine;
  std::set<std::string> seen;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& name = arguments[i];
    const ValueOption* option = FindValueOption(name);
    const bool flag = name == "--master" || name == "--clean" || name == "--help" || name == "--realistic";
    if (!option && !flag) {
      return Error{name, "unknown option"};
    }
    if (!seen.insert(name).second) {
      return Error{name, "given more than once"};
    }
    if (name == "--realistic") {
      commandLine.request.variation.realistic = true;
      commandLine.style = FingerStyle::Realistic;
      continue;
    }
    if (flag) {
      (name == "--master" ? commandLine.master : name == "--clean" ? commandLine.request.variation.clean
                                                                   : commandLine.help) = true;
      continue;
    }
    if (i + 1 >= arguments.size()) {
      return Error{name, "needs a value"};
    }
    if (auto error = option->apply(commandLine, arguments[++i])) {
      return Error{name, *error};
    }
  }
  if (commandLine.help) {
    return commandLine;
  }
  if (!seen.count("--seed")) {
    return Error{"--seed", "is required"};
  }
  if (!seen.count("--out")) {
    return Error{"--out", "is required"};
  }
  if (auto error = CheckRequest(commandLine.request)) {
    return *error;
  }
  const Variation& v = commandLine.request.variation;
  for (const char* name : {"--plastic", "--dryness", "--wetness", "--creases", "--unevenness", "--texture"}) {
    if (seen.count(name) && !v.realistic) {
      return Error{name, "only with --realistic"};
    }
  }
  return commandLine;
}

int RunCommandLine(const CommandLine& commandLine, std::string& error) {
  const Finger finger = Finger::Make(commandLine.seed, commandLine.fingerClass, commandLine.style);
  GreyImage image;
  Truth truth;
  if (commandLine.master) {
    image = finger.master();
    truth = finger.MasterTruth();
  } else {
    auto impression = finger.Render(commandLine.request);
    if (!impression) {
      error = impression.error().Text();
      return kExitBadArguments;
    }
    image = impression.value().image();
    truth = impression.value().truth();
  }
  auto encoded = EncodeImage(image, *ImageFormatOf(commandLine.out));
  if (!encoded) {
    error = encoded.error().Text();
    return kExitIoFailure;
  }
  std::vector<std::pair<std::filesystem::path, Bytes>> files = {{commandLine.out, std::move(encoded.value())}};
  if (commandLine.truth) {
    const bool json = Lower(commandLine.truth->extension().string()) == ".json";
    const std::string text = json ? WriteTruthJson(truth) : WriteTruthText(truth);
    files.emplace_back(*commandLine.truth, Bytes(text.begin(), text.end()));
  }
  if (auto failure = WriteFilesAtomically(files)) {
    error = failure->Text();
    return kExitIoFailure;
  }
  return kExitOk;
}

}  // namespace fpgen
