#include "crypto/Certificate.h"

#include <openssl/asn1.h>
#include <openssl/err.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "OpenSslHandles.h"
#include "crypto/ErrorTextLog.h"

namespace sarn::core::crypto {
namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::size_t kPrintedTimeTokens = 4;  // month, day, time of day, year ("GMT" may follow)

struct FileClose {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

bool FileOpens(const std::filesystem::path& path, const char* mode) {
  if (path.empty()) return false;
  std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), mode));
  return file != nullptr;
}

std::vector<std::string_view> SplitAtBlanks(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t at = 0;
  while (at < text.size()) {
    at = text.find_first_not_of(' ', at);
    if (at == std::string_view::npos) break;
    const std::size_t end = std::min(text.find(' ', at), text.size());
    tokens.push_back(text.substr(at, end - at));
    at = end;
  }
  return tokens;
}

bool ParseNumber(std::string_view text, int& value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

int MonthNumber(std::string_view name) {
  for (std::size_t index = 0; index < kMonthNames.size(); ++index) {
    if (kMonthNames[index] == name) return static_cast<int>(index) + 1;
  }
  return 0;
}

CryptoResultCode Invalid(std::span<char> out) {
  if (!out.empty()) out[0] = '\0';
  return kCertificateInvalid;
}

}  // namespace

CryptoResultCode CXFileExists(const std::filesystem::path& path) {
  return FileOpens(path, "r") ? kCryptoOk : kFileNotReadable;
}

CryptoResultCode CXCertificateNotAfter(const std::filesystem::path& certificateFile, std::string& out) {
  out.clear();
  try {
    Bytes fileBytes;
    detail::Certificate certificate;
    if (detail::ReadKeyMaterialFile(certificateFile, fileBytes) == detail::FileRead::Ok) {
      certificate = detail::CachedCertificate(certificateFile, fileBytes);
    }
    if (!certificate) {
      CryptoErrorLog("Certificate file is invalid");
      return kCertificateInvalid;
    }
    detail::Stream stream(BIO_new(BIO_s_mem()));
    if (!stream || ASN1_TIME_print(stream.get(), X509_get0_notAfter(certificate.get())) != 1) {
      ERR_clear_error();
      CryptoErrorLog("The certificate's expiry time cannot be read\n");
      return kCertificateInvalid;
    }
    char* printed = nullptr;
    const long length = BIO_get_mem_data(stream.get(), &printed);
    out.assign(printed, static_cast<std::size_t>(length));
    return kCryptoOk;
  } catch (...) {
    out.clear();
    return kCertificateInvalid;
  }
}

CryptoResultCode CXFormatCertificateDate(std::string_view printed, std::span<char> out) {
  std::vector<std::string_view> tokens;
  try {
    tokens = SplitAtBlanks(printed);
  } catch (...) {
    return Invalid(out);
  }
  if (tokens.size() < kPrintedTimeTokens || out.size() < kExpiryDateArea) return Invalid(out);
  const int month = MonthNumber(tokens[0]);
  int day = 0;
  int year = 0;
  if (month == 0 || !ParseNumber(tokens[1], day) || day < 1 || day > 31 || tokens[3].size() != 4 ||
      !ParseNumber(tokens[3], year)) {
    return Invalid(out);
  }
  std::snprintf(out.data(), out.size(), "%04d%02d%02d", year, month, day);
  return kCryptoOk;
}

CryptoResultCode getCertificate(std::span<char> out, const std::filesystem::path& certificateFile) {
  if (out.size() < kExpiryDateArea) return kNoOutputBuffer;
  out[0] = '\0';
  if (!FileOpens(certificateFile, "r")) {
    CryptoErrorLog("Unable to find the certificate file\n");
    return kCertificateNotFound;
  }
  std::string printed;
  if (const CryptoResultCode code = CXCertificateNotAfter(certificateFile, printed); code != kCryptoOk) return code;
  if (CXFormatCertificateDate(printed, out) != kCryptoOk) {
    CryptoErrorLog("The certificate's expiry time is no date\n");
    return kCertificateInvalid;
  }
  return kCryptoOk;
}

CryptoResultCode CXIsCertificateExpired(const std::filesystem::path& certificateFile,
                                        const platform::clock::CalendarTime& today) {
  std::array<char, kExpiryDateArea> date{};
  if (const CryptoResultCode code = getCertificate(date, certificateFile); code != kCryptoOk) {
    CryptoErrorLog("Problem in getCertificate Function\n");
    return code;
  }
  int expiry = 0;
  ParseNumber(std::string_view(date.data(), kExpiryDateLength), expiry);
  const int todayNumber = today.year * 10000 + today.month * 100 + today.day;
  return expiry < todayNumber ? kCertificateExpired : kCryptoOk;
}

}  // namespace sarn::core::crypto
