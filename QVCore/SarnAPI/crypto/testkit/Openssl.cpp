#include "testkit/Openssl.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace sarn::testkit {
namespace {

std::string NextScratchName(std::string_view stem) {
  static std::atomic<unsigned> counter{0};
  return std::string(stem) + "." + std::to_string(counter.fetch_add(1)) + ".bin";
}

void RequireSuccess(const ProgramRun& run, std::string_view what) {
  if (run.exitCode != 0) throw std::runtime_error("openssl " + std::string(what) + " failed");
}

ByteString RunFilter(std::vector<std::string> arguments, const ByteString& input) {
  const auto in = WriteScratchFile(NextScratchName("in"), input);
  const auto out = ScratchFolder() / NextScratchName("out");
  arguments.insert(arguments.end(), {"-in", in.string(), "-out", out.string()});
  RequireSuccess(RunOpenssl(arguments), arguments.front());
  return ReadBytes(out);
}

int DecodeSymbol(char symbol) {
  if (symbol >= 'A' && symbol <= 'Z') return symbol - 'A';
  if (symbol >= 'a' && symbol <= 'z') return symbol - 'a' + 26;
  if (symbol >= '0' && symbol <= '9') return symbol - '0' + 52;
  if (symbol == '+') return 62;
  if (symbol == '/') return 63;
  return -1;
}

}  // namespace

std::filesystem::path ScratchFolder() {
  const char* folder = std::getenv("SARN_TEST_DIR");
  return folder != nullptr ? std::filesystem::path(folder) : std::filesystem::current_path();
}

ProgramRun RunOpenssl(const std::vector<std::string>& arguments) { return RunOpensslIn(ScratchFolder(), arguments); }

ProgramRun RunOpensslIn(const std::filesystem::path& workFolder, const std::vector<std::string>& arguments) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  const std::string folder = workFolder.string();
  std::vector<char*> argv;
  std::string program = "openssl";
  argv.push_back(program.data());
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int nothing = open("/dev/null", O_RDWR);
    dup2(nothing, STDIN_FILENO);
    dup2(nothing, STDERR_FILENO);
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    if (chdir(folder.c_str()) != 0) _exit(126);
    execvp("openssl", argv.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  ProgramRun run;
  char chunk[4096];
  for (ssize_t got; (got = read(pipeEnds[0], chunk, sizeof chunk)) != 0;) {
    if (got < 0) {
      if (errno == EINTR) continue;
      break;
    }
    run.output.append(chunk, static_cast<std::size_t>(got));
  }
  close(pipeEnds[0]);
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

std::filesystem::path WriteScratchFile(std::string_view name, const ByteString& bytes) {
  const auto path = ScratchFolder() / name;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::filesystem::path WriteScratchFile(std::string_view name, std::string_view text) {
  return WriteScratchFile(name, BytesOf(text));
}

ByteString ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return ByteString(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string HexOf(const ByteString& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const std::uint8_t byte : bytes) {
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 0x0F]);
  }
  return hex;
}

ByteString Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return {};
  ByteString out;
  for (std::size_t at = 0; at < text.size(); at += 4) {
    std::uint32_t group = 0;
    int padding = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      const char symbol = text[at + i];
      int value = DecodeSymbol(symbol);
      if (symbol == '=' && at + 4 == text.size() && i >= 2) {
        value = 0;
        ++padding;
      } else if (value < 0 || padding > 0) {
        return {};
      }
      group = (group << 6) | static_cast<std::uint32_t>(value);
    }
    out.push_back(static_cast<std::uint8_t>(group >> 16));
    if (padding < 2) out.push_back(static_cast<std::uint8_t>(group >> 8));
    if (padding < 1) out.push_back(static_cast<std::uint8_t>(group));
  }
  return out;
}

ByteString BytesOf(std::string_view text) { return ByteString(text.begin(), text.end()); }

bool HasErrorLogPrefix(std::string_view line) {
  struct Number {
    std::size_t least;
    std::size_t most;
    char after;
  };
  static constexpr Number kFields[] = {{1, 2, '/'}, {1, 2, '/'}, {4, 4, ' '}, {1, 2, ':'},
                                       {1, 2, ':'}, {1, 2, ':'}, {1, 3, ']'}};
  if (line.empty() || line[0] != '[') return false;
  std::size_t at = 1;
  for (const Number& field : kFields) {
    const std::size_t start = at;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9') ++at;
    const std::size_t digits = at - start;
    if (digits < field.least || digits > field.most || at >= line.size() || line[at] != field.after) return false;
    ++at;
    if (field.after == ' ') {
      if (line.substr(at, 2) != "- ") return false;
      at += 2;
    }
  }
  return true;
}

TestKeyPair MakeRsaKeyPair(std::string_view name, int bits, int days) {
  return MakeRsaKeyPairIn(ScratchFolder(), name, bits, days);
}

TestKeyPair MakeRsaKeyPairIn(const std::filesystem::path& folder, std::string_view name, int bits, int days) {
  const std::string stem(name);
  TestKeyPair pair{folder / (stem + ".key"), folder / (stem + ".crt"), folder / (stem + ".pub.pem"),
                   folder / (stem + ".pub.der")};
  const auto run = [&folder](const std::vector<std::string>& arguments) { return RunOpensslIn(folder, arguments); };
  RequireSuccess(run({"req", "-x509", "-newkey", "rsa:" + std::to_string(bits), "-nodes", "-keyout",
                      pair.privateKey.string(), "-out", pair.certificate.string(), "-days", std::to_string(days),
                      "-subj", "/CN=" + stem}),
                 "req");
  RequireSuccess(run({"pkey", "-in", pair.privateKey.string(), "-pubout", "-out", pair.publicPem.string()}), "pkey");
  RequireSuccess(run({"pkey", "-in", pair.privateKey.string(), "-pubout", "-outform", "DER", "-out",
                      pair.publicDer.string()}),
                 "pkey");
  return pair;
}

ByteString RsaDecrypt(const std::filesystem::path& privateKey, const ByteString& ciphertext) {
  return RunFilter({"pkeyutl", "-decrypt", "-inkey", privateKey.string(), "-pkeyopt", "rsa_padding_mode:pkcs1"},
                   ciphertext);
}

ByteString AesDecrypt(const ByteString& key, const ByteString& ciphertext) {
  return RunFilter({"enc", "-d", "-aes-256-ecb", "-K", HexOf(key)}, ciphertext);
}

ByteString AesEncrypt(const ByteString& key, const ByteString& plaintext) {
  return RunFilter({"enc", "-e", "-aes-256-ecb", "-K", HexOf(key)}, plaintext);
}

ByteString Digest(std::string_view algorithm, const ByteString& data) {
  const auto in = WriteScratchFile(NextScratchName("digest-in"), data);
  const auto out = ScratchFolder() / NextScratchName("digest-out");
  RequireSuccess(RunOpenssl({"dgst", "-" + std::string(algorithm), "-binary", "-out", out.string(), in.string()}),
                 "dgst");
  return ReadBytes(out);
}

std::string EndDate(const std::filesystem::path& certificate) {
  const ProgramRun run = RunOpenssl({"x509", "-enddate", "-noout", "-in", certificate.string()});
  RequireSuccess(run, "x509");
  std::string text = run.output;
  const std::string prefix = "notAfter=";
  if (text.rfind(prefix, 0) == 0) text.erase(0, prefix.size());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace sarn::testkit
