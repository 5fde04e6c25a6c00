// The UIDAI certificate's presence, printed expiry time, expiry date and validity.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "crypto/CryptoResult.h"
#include "platform/clock.h"

namespace sarn::core::crypto {

// An expiry date "YYYYMMDD" with its zero.
inline constexpr std::size_t kExpiryDateLength = 8;
inline constexpr std::size_t kExpiryDateArea = 9;

// 0 when the file opens for reading, else -611. Logs nothing.
CryptoResultCode CXFileExists(const std::filesystem::path& path);

// The certificate's notAfter time as OpenSSL prints it ("Mar  5 10:20:30 2027 GMT"). -612 when the file holds
// no PEM certificate (or cannot be read) or the time does not print as a time.
CryptoResultCode CXCertificateNotAfter(const std::filesystem::path& certificateFile, std::string& out);

// "YYYYMMDD" of a printed time (month name, day, time of day, year; runs of blanks are one separator) with its
// zero into `out` (at least 9 characters). -612, and the empty text, when the text is no such time.
CryptoResultCode CXFormatCertificateDate(std::string_view printed, std::span<char> out);

// The certificate's expiry date "YYYYMMDD" into `out` (at least 9 characters): -604 when the file does not
// open, -612 when it holds no certificate or date, -601 when `out` is too small.
CryptoResultCode getCertificate(std::span<char> out, const std::filesystem::path& certificateFile);

// 0 while the certificate is valid on the local date `today` (valid through its expiry date), -605 after it,
// else the code of getCertificate.
CryptoResultCode CXIsCertificateExpired(const std::filesystem::path& certificateFile,
                                        const platform::clock::CalendarTime& today);

}  // namespace sarn::core::crypto
