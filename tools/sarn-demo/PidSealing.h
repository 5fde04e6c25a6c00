// The UIDAI PID block of a template, sealed with the sealing library's dispatcher under a key pair and
// certificate made for the run, and checked back with the `openssl` program.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace sarn::demo {

struct SealedPid {
  int code = -1;  // the dispatcher's result
  std::size_t sessionKeyLength = 0;
  std::size_t dataXmlLength = 0;
  std::size_t hmacLength = 0;
  std::string expiryDate;
  bool verified = false;  // the session key opens with the certificate's private key and opens the PID
  std::string problem;    // why not, when it is not
};

// Makes the keys in `keys` and seals `isoTemplate` as the finger at `fingerPosition`.
SealedPid SealPid(std::span<const std::uint8_t> isoTemplate, int fingerPosition, const std::filesystem::path& keys);

}  // namespace sarn::demo
