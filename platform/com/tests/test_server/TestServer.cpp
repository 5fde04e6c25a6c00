// A small in-process server for the COM layer's tests: class "SarnTest.Counter" with an int property, an echo
// method, a failing method and a method that returns a success code other than S_OK.
#include <atomic>
#include <new>
#include <string>

#include "platform/com.h"
#include "platform/folders.h"

namespace com = sarn::platform::com;

namespace {

constexpr CLSID kCounterClsid = {0x5A1E0C3B, 0x8F21, 0x4D6A, {0x9B, 0x10, 0x33, 0x72, 0xC4, 0x5E, 0x01, 0xA9}};

com::ServerCounts gCounts;

const com::DispatchMember kMembers[] = {
    {"Count", com::MemberKind::Get, 1, {}, com::ValueType::Int},
    {"Count", com::MemberKind::Put, 1, {com::ValueType::Int}, com::ValueType::None},
    {"Echo", com::MemberKind::Method, 2, {com::ValueType::Text}, com::ValueType::Text},
    {"Fail", com::MemberKind::Method, 3, {}, com::ValueType::None},
    {"Refuse", com::MemberKind::Method, 4, {com::ValueType::Int}, com::ValueType::None},
};

class Counter final : public IDispatch {
 public:
  Counter() { gCounts.ObjectCreated(); }
  ~Counter() { gCounts.ObjectDestroyed(); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
      *object = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return DISP_E_BADINDEX; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return com::LookUpNames(kMembers, riid, names, count, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID riid, LCID, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override {
    return com::InvokeMember(kMembers, member, riid, flags, params, result, exception, argumentError,
                             [this](const com::DispatchMember& m, auto arguments, com::DispatchValue& value) {
                               return Call(m, arguments, value);
                             });
  }

 private:
  HRESULT Call(const com::DispatchMember& m, std::span<const com::DispatchArgument> arguments,
               com::DispatchValue& value) {
    switch (m.id) {
      case 1:
        if (m.kind == com::MemberKind::Get) {
          value = count_;
        } else {
          count_ = std::get<int>(arguments[0]);
        }
        return S_OK;
      case 2: {
        const BSTR text = std::get<BSTR>(arguments[0]);
        value = SysAllocStringLen(text, SysStringLen(text));
        return S_OK;
      }
      case 3: return E_FAIL;
      default: return S_FALSE;
    }
  }

  std::atomic<ULONG> references_{1};
  int count_ = 0;
};

class Factory final : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
      *object = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    gCounts.ObjectCreated();
    return 2;
  }
  ULONG STDMETHODCALLTYPE Release() override {
    gCounts.ObjectDestroyed();
    return 1;
  }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* counter = new (std::nothrow) Counter();
    if (!counter) return E_OUTOFMEMORY;
    const HRESULT result = counter->QueryInterface(riid, object);
    counter->Release();
    return result;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    gCounts.Lock(lock != 0);
    return S_OK;
  }
};

Factory gFactory;

std::vector<com::RegistryEntry> Table(const std::string& modulePath) {
  const std::string clsid = com::GuidText(kCounterClsid);
  return {
      {"SarnTest.Counter.1", {{"", "Counter Class"}}, true},
      {"SarnTest.Counter.1\\CLSID", {{"", clsid}}, true},
      {"SarnTest.Counter", {{"", "Counter Class"}}, true},
      {"SarnTest.Counter\\CurVer", {{"", "SarnTest.Counter.1"}}, true},
      {"CLSID", {}, false},
      {"CLSID\\" + clsid, {{"", "Counter Class"}}, true},
      {"CLSID\\" + clsid + "\\InprocServer32", {{"", modulePath}, {"ThreadingModel", "Apartment"}}, true},
  };
}

}  // namespace

#pragma GCC visibility push(default)
extern "C" {

HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!IsEqualGUID(clsid, kCounterClsid)) return CLASS_E_CLASSNOTAVAILABLE;
  return gFactory.QueryInterface(riid, object);
}

HRESULT DllCanUnloadNow() { return gCounts.CanUnload() ? S_OK : S_FALSE; }

HRESULT DllRegisterServer() {
  const auto path = sarn::platform::folders::ModulePath(reinterpret_cast<const void*>(&DllGetClassObject));
  if (!path) return SELFREG_E_CLASS;
  const auto table = Table(path->string());
  return com::RegisterTable(table);
}

HRESULT DllUnregisterServer() {
  const auto table = Table("");
  return com::UnregisterTable(table);
}
}
#pragma GCC visibility pop
