// The automation object Corvex: ICorvex over the library's process-wide state, with IDispatch from the member
// table. It holds nothing of its own, so every object sees the same inputs and results. It may be aggregated.
#pragma once

#include "ICorvex.h"
#include "platform/com.h"

namespace sarn::api::com {

// Objects, handed-out factories and server locks alive in this library.
sarn::platform::com::ServerCounts& Counts();

class CCorvex final : public ICorvex {
 public:
  // A new object for `riid`; aggregated (`outer` given) only as IID_IUnknown, which yields the inner unknown.
  static HRESULT Create(IUnknown* outer, REFIID riid, void** object);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

#define SARN_CORVEX_OVERRIDE(kind, name, id, parameters, types) \
  HRESULT STDMETHODCALLTYPE SARN_CORVEX_SLOT(kind, name) parameters override;
  SARN_CORVEX_MEMBERS(SARN_CORVEX_OVERRIDE)
#undef SARN_CORVEX_OVERRIDE

 private:
  // The object's own IUnknown: the one an aggregating outer object holds; it owns the reference count.
  class Inner final : public IUnknown {
   public:
    explicit Inner(CCorvex& object) : object_(object) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

   private:
    CCorvex& object_;
  };

  explicit CCorvex(IUnknown* outer);
  ~CCorvex();

  Inner inner_;
  IUnknown* controlling_;  // the outer object, or inner_
  std::atomic<ULONG> references_{1};
};

}  // namespace sarn::api::com
