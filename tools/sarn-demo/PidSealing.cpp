#include "PidSealing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

#include "processing/TemplateComparison.h"
#include "sealing/Dispatchers.h"
#include "testkit/Openssl.h"

namespace sarn::demo {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::string_view kPidVersion = "2.0";
constexpr std::size_t kSessionKeyBytes = 32;

// Keys and what they open pass through these files: each is the user's alone (0600) from its creation.
bool WriteFile(const fs::path& file, const Bytes& bytes) {
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = fchmod(fd, 0600) == 0;
  for (std::size_t done = 0; ok && done < bytes.size();) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    ok = wrote > 0;
    if (ok) done += static_cast<std::size_t>(wrote);
  }
  return close(fd) == 0 && ok;
}

Bytes ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes FromBase64(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  if (!processing::Base64Decode(text, bytes)) bytes.clear();
  return bytes;
}

// `openssl` over one file in `keys`: its output file's bytes, empty when the run failed.
Bytes Filter(const fs::path& keys, std::string_view stem, const Bytes& input, std::vector<std::string> arguments) {
  const fs::path in = keys / (std::string(stem) + ".in");
  const fs::path out = keys / (std::string(stem) + ".out");
  // The output exists, empty and private, before openssl writes what it opened into it.
  if (!WriteFile(in, input) || !WriteFile(out, {})) return {};
  arguments.insert(arguments.end(), {"-in", in.string(), "-out", out.string()});
  const bool ran = testkit::RunOpensslIn(keys, arguments).exitCode == 0;
  Bytes result = ran ? ReadFile(out) : Bytes{};
  fs::remove(in);
  fs::remove(out);
  return result;
}

std::string Hex(const Bytes& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t byte : bytes) text += {kDigits[byte >> 4], kDigits[byte & 0x0F]};
  return text;
}

// The session key under the private key, and the PID it opens, checked against what was sealed.
void Verify(const core::state::InstanceFields& fields, std::span<const std::uint8_t> isoTemplate,
            const testkit::TestKeyPair& uidai, const testkit::TestKeyPair& partner, SealedPid& sealed) {
  const auto open = [&](const testkit::TestKeyPair& pair, std::string_view stem, std::string_view base64) {
    return Filter(pair.privateKey.parent_path(), stem, FromBase64(base64),
                  {"pkeyutl", "-decrypt", "-inkey", pair.privateKey.string(), "-pkeyopt", "rsa_padding_mode:pkcs1"});
  };
  const Bytes key = open(uidai, "uidai-key", fields.uidaiSessionKey.View());
  if (key.size() != kSessionKeyBytes) {
    sealed.problem = "the session key does not open with the certificate's private key";
    return;
  }
  if (open(partner, "partner-key", fields.cxSessionKey.View()) != key) {
    sealed.problem = "the partner's copy of the session key differs";
    return;
  }
  const Bytes pid = Filter(uidai.privateKey.parent_path(), "pid", FromBase64(fields.dataXml.View()),
                           {"enc", "-d", "-aes-256-ecb", "-K", Hex(key)});
  const std::string text(pid.begin(), pid.end());
  const std::string bio = processing::Base64Encode(isoTemplate);
  if (text.rfind("<Pid ", 0) != 0 || text.find(">" + bio + "</Bio>") == std::string::npos) {
    sealed.problem = "the data block does not open into the PID of the template";
    return;
  }
  sealed.verified = true;
}

}  // namespace

SealedPid SealPid(std::span<const std::uint8_t> isoTemplate, int fingerPosition, const fs::path& keys) {
  SealedPid sealed;
  testkit::TestKeyPair uidai;
  testkit::TestKeyPair partner;
  try {
    uidai = testkit::MakeRsaKeyPairIn(keys, "uidai");
    partner = testkit::MakeRsaKeyPairIn(keys, "partner");
  } catch (const std::exception& failure) {
    sealed.problem = failure.what();
    return sealed;
  }
  auto state = std::make_unique<core::state::CoreState>();
  auto fields = std::make_unique<core::state::InstanceFields>();
  state->settings.certificatePath.Assign(uidai.certificate.string());
  state->settings.keyFile.Assign(partner.publicPem.string());
  state->settings.dataRequestMode = core::state::kModeUidai;
  if (!state->results.templateData.Assign(isoTemplate)) {
    sealed.problem = "the template does not fit the core's buffer";
    return sealed;
  }
  fields->pidVersion.Assign(kPidVersion);
  fields->fingerId = fingerPosition;

  sealed.code = core::sealing::SealUidaiBlock(*state, *fields, core::state::SealEnvironment::Default());
  sealed.sessionKeyLength = fields->uidaiSessionKey.Length();
  sealed.dataXmlLength = fields->dataXml.Length();
  sealed.hmacLength = fields->hmacXml.Length();
  sealed.expiryDate = std::string(fields->cCertificateExpiryDate.View());
  if (sealed.code == 0) Verify(*fields, isoTemplate, uidai, partner, sealed);
  return sealed;
}

}  // namespace sarn::demo
