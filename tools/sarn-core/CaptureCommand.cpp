// `capture`: one session through the exports, an option per setting, the results printed and written out.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "CoreBinding.h"
#include "Commands.h"
#include "platform/files.h"

namespace sarn::corecli {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kTextCapacity = 200000;
constexpr std::size_t kBmpCapacity = 300000;

struct CaptureOptions {
  int mode = 0;
  bool threeCaptures = false;
  int window = 0;
  int finger = 0;
  int compression = 2;
  int save = 0;
  int logType = 0;
  std::string folder, out, key, partnerKey, certificate, user, title, caption;
};

std::optional<int> Number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || value < -1000000 || value > 1000000) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<CaptureOptions> Parse(const std::vector<std::string>& args) {
  CaptureOptions o;
  const std::map<std::string, int*> numbers{{"--mode", &o.mode}, {"--window", &o.window}, {"--finger", &o.finger},
                                            {"--compression", &o.compression}, {"--log", &o.logType}};
  const std::map<std::string, std::string*> texts{
      {"--folder", &o.folder}, {"--out", &o.out}, {"--key", &o.key}, {"--partner-key", &o.partnerKey},
      {"--certificate", &o.certificate}, {"--user", &o.user}, {"--title", &o.title}, {"--caption", &o.caption}};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (option == "--three") {
      o.threeCaptures = true;
      continue;
    }
    if (i + 1 >= args.size()) return std::nullopt;
    const std::string& value = args[++i];
    if (option == "--save") {
      if (value != "bmp" && value != "png") return std::nullopt;
      o.save = value == "bmp" ? 1 : 2;
    } else if (const auto number = numbers.find(option); number != numbers.end()) {
      const auto parsed = Number(value);
      if (!parsed) return std::nullopt;
      *number->second = *parsed;
    } else if (const auto text = texts.find(option); text != texts.end()) {
      *text->second = value;
    } else {
      return std::nullopt;
    }
  }
  return o;
}

void Apply(const CoreCalls& c, CoreHandle h, const CaptureOptions& o) {
  c.setCoreLogger(h, o.logType);
  c.isGuiRequired(h, o.window);
  c.setDataRequestParameter(h, o.mode);
  c.setGeneralizationMode(h, o.threeCaptures ? 1 : 0);
  c.setFingerId(h, o.finger);
  c.setImageCompressionType(h, o.compression);
  c.setSaveImageMode(h, o.save);
  if (!o.folder.empty()) c.setLocalFilePath(h, (o.folder + "/").c_str());
  if (!o.key.empty()) c.setKeyFileName(h, o.key.c_str());
  if (!o.partnerKey.empty()) c.setCorvexKeyFileName(h, o.partnerKey.c_str());
  if (!o.certificate.empty()) {
    c.setCertificateFileName(h, o.certificate.c_str());
    c.isCertificateFileExist(h);
  }
  if (!o.user.empty()) c.setUserId(h, o.user.c_str());
  if (!o.title.empty()) c.setWindowTitle(h, o.title.c_str());
  if (!o.caption.empty()) c.setMessageHeader(h, o.caption.c_str());
}

template <typename Getter>
std::vector<std::uint8_t> Bytes(Getter get, CoreHandle h, int size, std::size_t capacity) {
  std::vector<std::uint8_t> bytes(capacity);
  get(h, bytes.data());
  bytes.resize(static_cast<std::size_t>(std::max(size, 0)));
  return bytes;
}

std::string Text(char* (*get)(CoreHandle, char*), CoreHandle h) {
  std::vector<char> text(kTextCapacity);
  get(h, text.data());
  return std::string(text.data());
}

bool Write(const fs::path& file, std::span<const std::uint8_t> bytes) {
  const bool written = platform::files::WriteAtomically(file, bytes);
  std::printf("  %-22s %zu bytes%s\n", file.filename().c_str(), bytes.size(), written ? "" : " (not written)");
  return written;
}

std::vector<std::uint8_t> Pgm(const std::vector<std::uint8_t>& pixels, int width, int height) {
  const std::string header = "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  std::vector<std::uint8_t> file(header.begin(), header.end());
  file.insert(file.end(), pixels.begin(), pixels.end());
  return file;
}

void WriteResults(const CoreCalls& c, CoreHandle h, const fs::path& out) {
  fs::create_directories(out);
  std::printf("written to %s:\n", out.c_str());
  const int width = c.getImageDataWidth(h, nullptr), height = c.getImageDataHeight(h, nullptr);
  const auto put = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
    if (!bytes.empty()) Write(out / name, bytes);
  };
  put("template.iso", Bytes(c.getTemplateData, h, c.getTemplateDataSize(h, nullptr), 2000));
  if (width > 0 && height > 0) {
    put("image.pgm", Pgm(Bytes(c.getImageData, h, width * height, 200000), width, height));
  }
  put("image.bmp", Bytes(c.getBmpImageData, h, c.getBmpImageDataSize(h, nullptr), kBmpCapacity));
  put("record.fir", Bytes(c.getIsoImageData, h, c.getIsoImageDataSize(h, nullptr), 200000));
  put("enc-template.bin", Bytes(c.getEncTemplateData, h, c.getEncTemplateDataSize(h, nullptr), 1024));
  const std::pair<const char*, char* (*)(CoreHandle, char*)> texts[] = {
      {"data.xml.b64", c.getDataXml},          {"hmac.b64", c.getHmacXml},
      {"uidai-session-key.b64", c.getUidaiSessionKey}, {"cx-session-key.b64", c.getCxSessionKey},
      {"certificate-expiry.txt", c.getCertificateExpiry}, {"de63.txt", c.getDe63},
      {"de127.txt", c.getDe127},               {"terminal-id.txt", c.getTerminalId},
      {"time-stamp.txt", c.getEncTimeStamp}};
  for (const auto& [name, getter] : texts) {
    const std::string text = Text(getter, h);
    if (!text.empty()) Write(out / name, std::span<const std::uint8_t>(
                                                reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  }
}

void PrintResults(const CoreCalls& c, CoreHandle h, int result) {
  char serial[256] = {}, address[32] = {}, saved[1536] = {};
  std::printf("result            %d\n", result);
  std::printf("NFIQ              %d\n", c.getImageQuality(h));
  std::printf("template          %d bytes\n", c.getTemplateDataSize(h, nullptr));
  std::printf("image             %d x %d\n", c.getImageDataWidth(h, nullptr), c.getImageDataHeight(h, nullptr));
  std::printf("BMP               %d bytes\n", c.getBmpImageDataSize(h, nullptr));
  std::printf("image record      %d bytes\n", c.getIsoImageDataSize(h, nullptr));
  std::printf("serial number     %s\n", c.getSerialNumber(h, serial));
  std::printf("adapter address   %s\n", c.getComputerMacId(h, address));
  std::printf("saved image       %s\n", c.savedImagePath(h, saved));
}

}  // namespace

int RunCapture(const fs::path& library, const std::vector<std::string>& args) {
  const auto options = Parse(args);
  if (!options) return kExitUsage;
  CoreBinding core;
  std::string error;
  if (!core.Open(library, error)) {
    std::fprintf(stderr, "sarn-core: %s\n", error.c_str());
    return kExitFailed;
  }
  const CoreCalls& c = core.Calls();
  CoreHandle h = c.createCoreInstance();
  if (h == nullptr) return kExitFailed;
  Apply(c, h, *options);
  const int result = c.imageCapturingProcess(h);
  PrintResults(c, h, result);
  if (!options->out.empty()) WriteResults(c, h, options->out);
  c.releaseCoreInstance(h);
  return result == 0 ? kExitOk : kExitFailed;
}

}  // namespace sarn::corecli
