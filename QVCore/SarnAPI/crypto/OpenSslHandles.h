// Owning handles for the OpenSSL objects the helpers create, and the bounded file read they share.
#pragma once

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <filesystem>
#include <memory>

#include "crypto/SecureBytes.h"

namespace sarn::core::crypto::detail {

struct OpenSslFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
  void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
  void operator()(X509* certificate) const { X509_free(certificate); }
  void operator()(BIO* stream) const { BIO_free(stream); }
};

using PublicKey = std::unique_ptr<EVP_PKEY, OpenSslFree>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, OpenSslFree>;
using Certificate = std::unique_ptr<X509, OpenSslFree>;
using Stream = std::unique_ptr<BIO, OpenSslFree>;

// Largest key or certificate file the helpers read.
inline constexpr std::size_t kLargestKeyFileBytes = 1 << 20;

enum class FileRead { Ok, NotOpened, Unusable };

// Reads the whole file at `path` (at most kLargestKeyFileBytes) into `out`.
FileRead ReadKeyMaterialFile(const std::filesystem::path& path, Bytes& out);

// The first PEM X.509 certificate of the file's bytes, or none.
Certificate ParseCertificate(const Bytes& fileBytes);

// The same objects, taken from a small cache while the bytes of the file at `path` are unchanged: parsing a
// key or certificate costs OpenSSL 3 far more than the RSA operation itself. Each result is a new reference.
PublicKey CachedPublicKey(const std::filesystem::path& path, const Bytes& fileBytes,
                          PublicKey (*parse)(const Bytes&));
Certificate CachedCertificate(const std::filesystem::path& path, const Bytes& fileBytes);

}  // namespace sarn::core::crypto::detail
