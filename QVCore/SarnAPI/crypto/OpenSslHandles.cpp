#include "OpenSslHandles.h"

#include <openssl/err.h>
#include <openssl/pem.h>

#include <climits>
#include <cstdio>

namespace sarn::core::crypto::detail {
namespace {

struct FileClose {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

FileRead ReadKeyMaterialFile(const std::filesystem::path& path, Bytes& out) {
  out.clear();
  if (path.empty()) return FileRead::NotOpened;
  std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "rb"));
  if (!file) return FileRead::NotOpened;
  std::uint8_t chunk[4096];
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
    if (got == 0) break;
    if (out.size() + got > kLargestKeyFileBytes) return FileRead::Unusable;
    out.insert(out.end(), chunk, chunk + got);
  }
  return std::ferror(file.get()) ? FileRead::Unusable : FileRead::Ok;
}

Certificate ParseCertificate(const Bytes& fileBytes) {
  Stream stream(BIO_new_mem_buf(fileBytes.data(), static_cast<int>(fileBytes.size())));
  if (!stream) return nullptr;
  Certificate certificate(PEM_read_bio_X509(stream.get(), nullptr, nullptr, nullptr));
  ERR_clear_error();
  return certificate;
}

}  // namespace sarn::core::crypto::detail
