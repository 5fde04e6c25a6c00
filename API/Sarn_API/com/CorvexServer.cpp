// The library as an in-process COM server: the class factory of Corvex, the registration tables and the four
// entry points.
#include <string>
#include <vector>

#include "CCorvex.h"
#include "ICorvex.h"
#include "platform/com.h"
#include "platform/folders.h"

namespace pc = sarn::platform::com;
using sarn::api::com::CCorvex;
using sarn::api::com::Counts;

namespace {

// One factory for the library's life; each reference handed out keeps the server loaded.
class CorvexFactory final : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (!IsEqualGUID(riid, IID_IUnknown) && !IsEqualGUID(riid, IID_IClassFactory)) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    Counts().ObjectCreated();
    return 2;
  }
  ULONG STDMETHODCALLTYPE Release() override {
    Counts().ObjectDestroyed();
    return 1;
  }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    return CCorvex::Create(outer, riid, object);
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    Counts().Lock(lock != 0);
    return S_OK;
  }
};

CorvexFactory gFactory;

constexpr const char* kClassName = "Corvex Class";
constexpr const char* kProgId = "SARN_API.Corvex.1";
constexpr const char* kIndependentProgId = "SARN_API.Corvex";

// The module's AppID keys, then the class with its ProgIDs, then the type library and the interface; the roots
// AppID, CLSID, TypeLib and Interface stay on unregistration.
std::vector<pc::RegistryEntry> RegistrationTable(const std::string& modulePath) {
  const std::string appId = pc::GuidText(APPID_SARN_API);
  const std::string clsid = pc::GuidText(CLSID_Corvex);
  const std::string libId = pc::GuidText(LIBID_SARN_APILib);
  const std::string iid = pc::GuidText(IID_ICorvex);
  const std::string classKey = "CLSID\\" + clsid;
  const std::string libKey = "TypeLib\\" + libId;
  return {
      {"AppID", {}, false},
      {"AppID\\" + appId, {{"", "SARN_API"}}, true},
      {"AppID\\SARN_API.DLL", {{"AppID", appId}}, true},
      {kProgId, {{"", kClassName}}, true},
      {std::string(kProgId) + "\\CLSID", {{"", clsid}}, true},
      {kIndependentProgId, {{"", kClassName}}, true},
      {std::string(kIndependentProgId) + "\\CLSID", {{"", clsid}}, true},
      {std::string(kIndependentProgId) + "\\CurVer", {{"", kProgId}}, true},
      {"CLSID", {}, false},
      {classKey, {{"", kClassName}}, true},
      {classKey + "\\ProgID", {{"", kProgId}}, true},
      {classKey + "\\VersionIndependentProgID", {{"", kIndependentProgId}}, true},
      {classKey + "\\Programmable", {}, true},
      {classKey + "\\InprocServer32", {{"", modulePath}, {"ThreadingModel", "Apartment"}}, true},
      {classKey + "\\TypeLib", {{"", libId}}, true},
      {"TypeLib", {}, false},
      {libKey, {}, true},
      {libKey + "\\1.0", {{"", "SARN_API 1.0 Type Library"}}, true},
      {libKey + "\\1.0\\0\\linux64", {{"", modulePath}}, true},
      {"Interface", {}, false},
      {"Interface\\" + iid, {{"", "ICorvex"}}, true},
  };
}

}  // namespace

#pragma GCC visibility push(default)
extern "C" {

HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (!IsEqualGUID(clsid, CLSID_Corvex)) return CLASS_E_CLASSNOTAVAILABLE;
  return gFactory.QueryInterface(riid, object);
}

HRESULT DllCanUnloadNow() { return Counts().CanUnload() ? S_OK : S_FALSE; }

HRESULT DllRegisterServer() {
  try {
    const auto module = sarn::platform::folders::ModulePath(reinterpret_cast<const void*>(&DllGetClassObject));
    if (!module) return SELFREG_E_CLASS;
    return pc::RegisterTable(RegistrationTable(module->string()));
  } catch (...) {
    return SELFREG_E_CLASS;
  }
}

HRESULT DllUnregisterServer() {
  try {
    return pc::UnregisterTable(RegistrationTable(""));
  } catch (...) {
    return SELFREG_E_CLASS;
  }
}

}  // extern "C"
#pragma GCC visibility pop
