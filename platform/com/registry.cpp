#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/com.h"
#include "platform/files.h"
#include "platform/folders.h"

namespace sarn::platform::com {
namespace {

constexpr std::string_view kRootPrefix = "[HKEY_CLASSES_ROOT\\";
constexpr std::size_t kMaxRegistryBytes = 16u << 20;

std::string Folded(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool SameName(std::string_view a, std::string_view b) { return Folded(a) == Folded(b); }

bool HasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

bool IsValidKeyName(std::string_view key) {
  if (key.empty() || HasControlCharacter(key) || key.front() == '\\' || key.back() == '\\') return false;
  return key.find("\\\\") == std::string_view::npos;
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '\\' || c == '"') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

// Reads a quoted text at the start of `line`; the rest of the line after it goes to `rest`.
std::optional<std::string> Unquote(std::string_view line, std::string_view& rest) {
  if (line.empty() || line.front() != '"') return std::nullopt;
  std::string out;
  for (std::size_t at = 1; at < line.size(); ++at) {
    const char c = line[at];
    if (c == '"') {
      rest = line.substr(at + 1);
      return out;
    }
    if (c == '\\') {
      if (++at >= line.size() || (line[at] != '\\' && line[at] != '"')) return std::nullopt;
    }
    out.push_back(line[at]);
  }
  return std::nullopt;
}

struct ValueLine {
  std::string name;
  std::string value;
};

std::optional<ValueLine> ParseValueLine(std::string_view line) {
  ValueLine parsed;
  std::string_view rest;
  if (line.starts_with("@=")) {
    rest = line.substr(1);
  } else {
    auto name = Unquote(line, rest);
    if (!name || name->empty()) return std::nullopt;
    parsed.name = std::move(*name);
  }
  if (!rest.starts_with("=")) return std::nullopt;
  std::string_view after;
  auto value = Unquote(rest.substr(1), after);
  if (!value || !after.empty()) return std::nullopt;
  parsed.value = std::move(*value);
  return parsed;
}

int LockRegistry(const std::filesystem::path& file) {
  const std::string lockName = file.string() + ".lock";
  int descriptor;
  do {
    descriptor = ::open(lockName.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return -1;
  int result;
  do {
    result = ::flock(descriptor, LOCK_EX);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    ::close(descriptor);
    return -1;
  }
  return descriptor;
}

enum class LoadResult { Loaded, Unsafe, Unreadable };

// An absent file is an empty registry.
LoadResult LoadRegistry(const std::filesystem::path& file, Registry& out) {
  if (!IsSafeOwnerAndMode(file.parent_path())) return LoadResult::Unsafe;
  struct stat info {};
  if (::lstat(file.c_str(), &info) != 0) {
    if (errno != ENOENT) return LoadResult::Unreadable;
    out = Registry{};
    return LoadResult::Loaded;
  }
  if (!IsSafeOwnerAndMode(file)) return LoadResult::Unsafe;
  std::string text;
  if (!files::ReadWhole(file, kMaxRegistryBytes, text)) return LoadResult::Unreadable;
  auto parsed = Registry::Parse(text);
  if (!parsed) return LoadResult::Unreadable;
  out = std::move(*parsed);
  return LoadResult::Loaded;
}

}  // namespace

std::filesystem::path RegistryFile() {
  if (const char* explicitFile = std::getenv("SARN_COM_REGISTRY"); explicitFile && *explicitFile) {
    return explicitFile;
  }
  std::filesystem::path config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    config = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    config = std::filesystem::path(home) / ".config";
  } else {
    config = "/nonexistent";
  }
  return config / "talvenic-morvane" / "com-registry";
}

bool IsSafeOwnerAndMode(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || S_ISLNK(info.st_mode)) return false;
  if (info.st_uid != ::geteuid() && info.st_uid != 0) return false;
  return (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::optional<Registry> Registry::Parse(std::string_view text) {
  Registry registry;
  Key* current = nullptr;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      if (!line.starts_with(kRootPrefix) || line.back() != ']') return std::nullopt;
      const std::string_view key = line.substr(kRootPrefix.size(), line.size() - kRootPrefix.size() - 1);
      if (!IsValidKeyName(key)) return std::nullopt;
      registry.CreateKey(key);
      current = registry.Find(key);
      continue;
    }
    auto value = ParseValueLine(line);
    if (!current || !value || HasControlCharacter(value->name) || HasControlCharacter(value->value)) {
      return std::nullopt;
    }
    registry.SetValue(current->name, value->name, value->value);
  }
  return registry;
}

std::string Registry::Serialize() const {
  std::string out = "; class registry of the talvenic-morvane kit\n";
  for (const Key& key : keys_) {
    out.append("\n").append(kRootPrefix).append(key.name).append("]\n");
    for (const auto& [name, value] : key.values) {
      out.append(name.empty() ? "@" : Quoted(name)).append("=").append(Quoted(value)).append("\n");
    }
  }
  return out;
}

Registry::Key* Registry::Find(std::string_view key) {
  const std::string folded = Folded(key);
  for (Key& entry : keys_)
    if (Folded(entry.name) == folded) return &entry;
  return nullptr;
}

const Registry::Key* Registry::Find(std::string_view key) const { return const_cast<Registry*>(this)->Find(key); }

bool Registry::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void Registry::CreateKey(std::string_view key) {
  if (!IsValidKeyName(key)) return;
  for (std::size_t end = 0; end != std::string_view::npos;) {
    end = key.find('\\', end + 1);
    const std::string_view level = key.substr(0, end);
    if (Find(level)) continue;
    Key created{std::string(level), {}};
    const std::string folded = Folded(level);
    auto at = std::find_if(keys_.begin(), keys_.end(), [&](const Key& k) { return Folded(k.name) > folded; });
    keys_.insert(at, std::move(created));
  }
}

bool Registry::SetValue(std::string_view key, std::string_view name, std::string_view value) {
  if (!IsValidKeyName(key) || HasControlCharacter(name) || HasControlCharacter(value)) return false;
  CreateKey(key);
  Key* entry = Find(key);
  for (auto& [existing, text] : entry->values) {
    if (SameName(existing, name)) {
      text = std::string(value);
      return true;
    }
  }
  // The default value comes first.
  if (name.empty()) {
    entry->values.insert(entry->values.begin(), {std::string(), std::string(value)});
  } else {
    entry->values.emplace_back(std::string(name), std::string(value));
  }
  return true;
}

std::optional<std::string> Registry::Value(std::string_view key, std::string_view name) const {
  const Key* entry = Find(key);
  if (!entry) return std::nullopt;
  for (const auto& [existing, text] : entry->values)
    if (SameName(existing, name)) return text;
  return std::nullopt;
}

void Registry::DeleteTree(std::string_view key) {
  const std::string folded = Folded(key);
  const std::string below = folded + "\\";
  std::erase_if(keys_, [&](const Key& k) {
    const std::string name = Folded(k.name);
    return name == folded || name.starts_with(below);
  });
}

HRESULT UpdateRegistry(const std::function<bool(Registry&)>& change) {
  const std::filesystem::path file = RegistryFile();
  if (!file.is_absolute() || !folders::EnsureFolder(file.parent_path())) return SELFREG_E_CLASS;
  const int lock = LockRegistry(file);
  if (lock < 0) return SELFREG_E_CLASS;
  Registry registry;
  HRESULT result = SELFREG_E_CLASS;
  if (LoadRegistry(file, registry) == LoadResult::Loaded && change(registry) &&
      files::WriteAtomically(file, registry.Serialize(), files::kPrivateFileMode)) {
    result = S_OK;
  }
  ::close(lock);
  return result;
}

HRESULT ReadRegistry(Registry& out) {
  const std::filesystem::path file = RegistryFile();
  if (!file.is_absolute()) return REGDB_E_READREGDB;
  std::error_code error;
  if (!std::filesystem::exists(file.parent_path(), error)) {
    out = Registry{};
    return S_OK;
  }
  switch (LoadRegistry(file, out)) {
    case LoadResult::Loaded: return S_OK;
    case LoadResult::Unsafe: return E_ACCESSDENIED;
    case LoadResult::Unreadable: break;
  }
  return REGDB_E_READREGDB;
}

HRESULT RegisterTable(std::span<const RegistryEntry> table) {
  return UpdateRegistry([&](Registry& registry) {
    for (const RegistryEntry& entry : table) {
      if (!IsValidKeyName(entry.key)) return false;
      registry.CreateKey(entry.key);
      for (const auto& [name, value] : entry.values)
        if (!registry.SetValue(entry.key, name, value)) return false;
    }
    return true;
  });
}

HRESULT UnregisterTable(std::span<const RegistryEntry> table) {
  return UpdateRegistry([&](Registry& registry) {
    for (const RegistryEntry& entry : table)
      if (entry.removeOnUnregister) registry.DeleteTree(entry.key);
    return true;
  });
}

}  // namespace sarn::platform::com
