#include "OpenSslHandles.h"

#include <openssl/err.h>
#include <openssl/pem.h>

#include <climits>
#include <cstdio>
#include <list>
#include <mutex>
#include <new>
#include <string>

namespace sarn::core::crypto::detail {
namespace {

struct FileClose {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The objects of the last few files parsed, each with the bytes it was parsed from.
template <typename Handle>
class ParsedCache {
 public:
  template <typename Parse, typename Share>
  Handle Find(const std::filesystem::path& path, const Bytes& bytes, Parse parse, Share share) {
    std::lock_guard<std::mutex> hold(lock_);
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
      if (entry->path == path.native() && entry->bytes == bytes) {
        entries_.splice(entries_.begin(), entries_, entry);
        return share(entry->object.get());
      }
    }
    Handle object = parse(bytes);
    if (!object) return object;
    entries_.push_front({path.native(), bytes, share(object.get())});
    if (entries_.size() > kEntries) entries_.pop_back();
    return object;
  }

  void Clear() {
    std::lock_guard<std::mutex> hold(lock_);
    entries_.clear();
  }

 private:
  static constexpr std::size_t kEntries = 8;
  struct Entry {
    std::string path;
    Bytes bytes;
    Handle object;
  };
  std::mutex lock_;
  std::list<Entry> entries_;
};

// Frees a cache's entries when the library is unloaded or the process ends.
template <typename Handle>
struct ClearAtUnload {
  ParsedCache<Handle>* cache;
  ~ClearAtUnload() { cache->Clear(); }
};

// The cache itself lives in static storage and is never destroyed, so a caller still sealing while the process ends
// finds it (empty then); its entries go with the library, so unloading it leaks nothing.
template <typename Handle>
ParsedCache<Handle>& CacheOf() {
  alignas(ParsedCache<Handle>) static unsigned char storage[sizeof(ParsedCache<Handle>)];
  static auto* cache = new (storage) ParsedCache<Handle>;
  static const ClearAtUnload<Handle> clear{cache};
  return *cache;
}

}  // namespace

PublicKey CachedPublicKey(const std::filesystem::path& path, const Bytes& fileBytes,
                          PublicKey (*parse)(const Bytes&)) {
  return CacheOf<PublicKey>().Find(path, fileBytes, parse, [](EVP_PKEY* key) {
    EVP_PKEY_up_ref(key);
    return PublicKey(key);
  });
}

Certificate CachedCertificate(const std::filesystem::path& path, const Bytes& fileBytes) {
  return CacheOf<Certificate>().Find(path, fileBytes, ParseCertificate, [](X509* certificate) {
    X509_up_ref(certificate);
    return Certificate(certificate);
  });
}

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
