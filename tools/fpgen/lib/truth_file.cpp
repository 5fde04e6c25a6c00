#include <algorithm>
#include <cctype>
#include <string>

#include "fpgen/image_io.h"
#include "fpgen/truth.h"

namespace fpgen {

Result<Truth> ReadTruthFile(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
  if (extension != ".txt" && extension != ".json") {
    return Error{file.string(), "truth files end in .txt or .json"};
  }
  auto bytes = ReadFileBytes(file);
  if (!bytes) {
    return bytes.error();
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes.value().data()), bytes.value().size());
  auto truth = extension == ".txt" ? ReadTruthText(text) : ReadTruthJson(text);
  if (!truth) {
    return Error{file.string() + " " + truth.error().subject, truth.error().message};
  }
  return truth;
}

}  // namespace fpgen
