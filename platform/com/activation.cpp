#include <map>
#include <mutex>

#include "platform/com.h"
#include "platform/module.h"
#include "platform/text.h"

namespace com = sarn::platform::com;

namespace {

std::optional<std::string> AsciiText(LPCOLESTR text) {
  if (!text) return std::nullopt;
  std::u16string_view units(text);
  return sarn::platform::text::Utf16ToUtf8(units);
}

std::string ClassKey(REFCLSID clsid) { return "CLSID\\" + com::GuidText(clsid); }

// In-process servers stay loaded for the life of the process, as COM keeps them until the client uninitialises.
HRESULT ClassObjectEntry(const std::string& modulePath, DllGetClassObjectFunction& entry) {
  static std::mutex lock;
  static auto* loaded = new std::map<std::string, sarn::platform::module::Module>();
  std::lock_guard guard(lock);
  auto found = loaded->find(modulePath);
  if (found == loaded->end()) {
    std::string error;
    auto module = sarn::platform::module::Module::Open(modulePath, error);
    if (!module.IsOpen()) return CO_E_DLLNOTFOUND;
    found = loaded->emplace(modulePath, std::move(module)).first;
  }
  std::string error;
  entry = found->second.Function<DllGetClassObjectFunction>("DllGetClassObject", error);
  return entry ? S_OK : CO_E_ERRORINDLL;
}

// The server module named for the class, once it passes the ownership and mode checks.
HRESULT ServerModule(REFCLSID clsid, std::string& modulePath) {
  com::Registry registry;
  if (const HRESULT read = com::ReadRegistry(registry); FAILED(read)) return read;
  const auto path = registry.Value(ClassKey(clsid) + "\\InprocServer32");
  if (!path || path->empty()) return REGDB_E_CLASSNOTREG;
  const std::filesystem::path module(*path);
  if (!module.is_absolute()) return E_ACCESSDENIED;
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::symlink_status(module, error))) return CO_E_DLLNOTFOUND;
  if (!com::IsSafeOwnerAndMode(module)) return E_ACCESSDENIED;
  modulePath = *path;
  return S_OK;
}

}  // namespace

extern "C" HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid) {
  if (!clsid) return E_POINTER;
  const auto ascii = AsciiText(text);
  const auto parsed = ascii ? com::ParseGuid(*ascii) : std::nullopt;
  if (!parsed) return CO_E_CLASSSTRING;
  *clsid = *parsed;
  return S_OK;
}

extern "C" HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid) {
  if (!progId || !clsid) return E_POINTER;
  if (progId[0] == u'{') return CLSIDFromString(progId, clsid);
  const auto name = AsciiText(progId);
  if (!name || name->empty()) return CO_E_CLASSSTRING;
  com::Registry registry;
  if (const HRESULT read = com::ReadRegistry(registry); FAILED(read)) return read;
  auto text = registry.Value(*name + "\\CLSID");
  if (!text) {
    // A version-independent ProgID without its own CLSID names its current version; followed once.
    if (const auto current = registry.Value(*name + "\\CurVer")) text = registry.Value(*current + "\\CLSID");
  }
  const auto parsed = text ? com::ParseGuid(*text) : std::nullopt;
  if (!parsed) return CO_E_CLASSSTRING;
  *clsid = *parsed;
  return S_OK;
}

extern "C" HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (context != CLSCTX_INPROC_SERVER) return REGDB_E_CLASSNOTREG;
  std::string modulePath;
  if (const HRESULT found = ServerModule(clsid, modulePath); FAILED(found)) return found;
  DllGetClassObjectFunction entry = nullptr;
  if (const HRESULT loaded = ClassObjectEntry(modulePath, entry); FAILED(loaded)) return loaded;
  IClassFactory* factory = nullptr;
  const HRESULT got = entry(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(got)) return got;
  if (!factory) return E_UNEXPECTED;
  const HRESULT created = factory->CreateInstance(outer, riid, object);
  factory->Release();
  return created;
}
