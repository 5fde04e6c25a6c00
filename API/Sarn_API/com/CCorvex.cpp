#include "CCorvex.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "ApiCodes.h"
#include "ApiState.h"
#include "CaptureRoutine.h"
#include "CorvexMembers.h"
#include "Matching.h"
#include "ScannerUtilities.h"
#include "Setters.h"
#include "StoreCalls.h"
#include "logging/Logger.h"
#include "platform/text.h"

namespace sarn::api::com {

namespace pc = sarn::platform::com;

namespace {

// A capture method whose argument was refused.
constexpr HRESULT kArgumentRefused = 1;

constexpr std::size_t kLongestTimeStampPut = 32;
constexpr std::size_t kWindowTitleLimit = 20;  // titles shorter than this

// The UTF-8 text of a BSTR argument (a null BSTR is the empty text); nullopt for an unpaired surrogate or a NUL.
std::optional<std::string> Narrow(BSTR text) {
  if (text == nullptr) return std::string();
  return sarn::platform::text::Utf16ToUtf8({text, SysStringLen(text)});
}

void Logged(const char* where) {
  sarn::logging::Logger::Error(std::string("$SARN_API$ Exception Occurred in ") + where + " Function...");
}

// Runs `body`; an exception becomes `failure`.
template <typename Body>
HRESULT Guarded(const char* where, HRESULT failure, Body body) {
  try {
    return body();
  } catch (...) {
    Logged(where);
    return failure;
  }
}

HRESULT Capture(CaptureEntry entry, int finger, int attempt = 0) {
  return RunCaptureEntry(entry, nullptr, finger, attempt, ApiFamily::kCom) ? kArgumentRefused : S_OK;
}

HRESULT CaptureForUser(CaptureEntry entry, BSTR userId, int finger) {
  const std::optional<std::string> id = Narrow(userId);
  if (!id) return kArgumentRefused;
  return RunCaptureEntry(entry, id->c_str(), finger, 0, ApiFamily::kCom) ? kArgumentRefused : S_OK;
}

// A text put: a null BSTR is E_POINTER, one that holds no text E_INVALIDARG; an empty text changes nothing.
template <typename Store>
HRESULT PutText(const char* where, BSTR value, Store store) {
  if (value == nullptr) return E_POINTER;
  return Guarded(where, E_FAIL, [&] {
    const std::optional<std::string> text = Narrow(value);
    if (!text) return E_INVALIDARG;
    if (!text->empty()) store(*text);
    return S_OK;
  });
}

HRESULT PutRequestText(const char* where, BSTR value, RequestText which) {
  return PutText(where, value, [which](const std::string& text) { SetRequestText(which, text); });
}

HRESULT GetText(const char* where, BSTR* out, std::string_view text) {
  if (out == nullptr) return E_POINTER;
  return Guarded(where, E_FAIL, [&] {
    *out = pc::NewBstrFromUtf8(text);
    return *out ? S_OK : E_OUTOFMEMORY;
  });
}

template <std::size_t Width>
HRESULT GetField(const char* where, BSTR* out, const BoundedText<Width>& field) {
  return GetText(where, out, field.View());
}

// A read-once result: its buffer is emptied once the BSTR exists.
template <std::size_t Width>
HRESULT TakeField(const char* where, BSTR* out, BoundedText<Width>& field) {
  const HRESULT hr = GetField(where, out, field);
  if (hr == S_OK) field.Wipe();
  return hr;
}

// A result whose empty buffer gives a null BSTR.
template <std::size_t Width>
HRESULT GetFieldOrNull(const char* where, BSTR* out, const BoundedText<Width>& field) {
  if (out == nullptr) return E_POINTER;
  if (field.Empty()) {
    *out = nullptr;
    return S_OK;
  }
  return GetField(where, out, field);
}

HRESULT GetInt(INT* out, int value) {
  if (out == nullptr) return E_POINTER;
  *out = value;
  return S_OK;
}

// ---- Invoke: each member of the table called through its slot ----------------------------------------------------

template <typename P>
P InArgument(const pc::DispatchArgument& argument) {
  if constexpr (std::is_same_v<P, BSTR>) {
    return std::get<BSTR>(argument);
  } else {
    static_assert(std::is_same_v<P, INT>);
    return std::get<int>(argument);
  }
}

// True when the last parameter is the [out, retval] pointer (a BSTR argument is a pointer too, but not one).
template <typename... P>
constexpr bool EndsInOut() {
  if constexpr (sizeof...(P) == 0) {
    return false;
  } else {
    using Last = std::tuple_element_t<sizeof...(P) - 1, std::tuple<P...>>;
    return std::is_same_v<Last, INT*> || std::is_same_v<Last, BSTR*>;
  }
}

template <typename... P>
HRESULT CallSlot(ICorvex* self, HRESULT (STDMETHODCALLTYPE ICorvex::*slot)(P...),
                 std::span<const pc::DispatchArgument> arguments, pc::DispatchValue& value) {
  using Parameters = std::tuple<P...>;
  constexpr std::size_t kCount = sizeof...(P);
  if constexpr (EndsInOut<P...>()) {
    using Out = std::remove_pointer_t<std::tuple_element_t<kCount - 1, Parameters>>;
    Out out{};
    const HRESULT hr = [&]<std::size_t... I>(std::index_sequence<I...>) {
      return (self->*slot)(InArgument<std::tuple_element_t<I, Parameters>>(arguments[I])..., &out);
    }(std::make_index_sequence<kCount - 1>{});
    value = out;
    return hr;
  } else {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      return (self->*slot)(InArgument<std::tuple_element_t<I, Parameters>>(arguments[I])...);
    }(std::make_index_sequence<kCount>{});
  }
}

using SlotCall = HRESULT (*)(ICorvex*, std::span<const pc::DispatchArgument>, pc::DispatchValue&);

template <auto Slot>
HRESULT CallThrough(ICorvex* self, std::span<const pc::DispatchArgument> arguments, pc::DispatchValue& value) {
  return CallSlot(self, Slot, arguments, value);
}

// In the order of the member table.
constexpr SlotCall kSlotCalls[] = {
#define SARN_CORVEX_SLOT_CALL(kind, name, id, parameters, types) &CallThrough<&ICorvex::SARN_CORVEX_SLOT(kind, name)>,
    SARN_CORVEX_MEMBERS(SARN_CORVEX_SLOT_CALL)
#undef SARN_CORVEX_SLOT_CALL
};
static_assert(std::size(kSlotCalls) == kCorvexMemberCount);

}  // namespace

pc::ServerCounts& Counts() {
  static pc::ServerCounts counts;
  return counts;
}

// ---- lifetime and interfaces ---------------------------------------------------------------------------------------

CCorvex::CCorvex(IUnknown* outer) : inner_(*this), controlling_(outer ? outer : &inner_) { Counts().ObjectCreated(); }
CCorvex::~CCorvex() { Counts().ObjectDestroyed(); }

HRESULT CCorvex::Create(IUnknown* outer, REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (outer != nullptr && !IsEqualGUID(riid, IID_IUnknown)) return CLASS_E_NOAGGREGATION;
  auto* corvex = new (std::nothrow) CCorvex(outer);
  if (corvex == nullptr) return E_OUTOFMEMORY;
  const HRESULT hr = corvex->inner_.QueryInterface(riid, object);
  corvex->inner_.Release();
  return hr;
}

HRESULT CCorvex::Inner::QueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (IsEqualGUID(riid, IID_IUnknown)) {
    *object = static_cast<IUnknown*>(this);
  } else if (IsEqualGUID(riid, IID_IDispatch) || IsEqualGUID(riid, IID_ICorvex)) {
    *object = static_cast<ICorvex*>(&object_);
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  static_cast<IUnknown*>(*object)->AddRef();
  return S_OK;
}

ULONG CCorvex::Inner::AddRef() { return ++object_.references_; }

ULONG CCorvex::Inner::Release() {
  const ULONG left = --object_.references_;
  if (left == 0) delete &object_;
  return left;
}

HRESULT CCorvex::QueryInterface(REFIID riid, void** object) { return controlling_->QueryInterface(riid, object); }
ULONG CCorvex::AddRef() { return controlling_->AddRef(); }
ULONG CCorvex::Release() { return controlling_->Release(); }

// ---- IDispatch: no type library; names and calls from the member table ---------------------------------------------

HRESULT CCorvex::GetTypeInfoCount(UINT* count) {
  if (count == nullptr) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT CCorvex::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info != nullptr) *info = nullptr;
  return DISP_E_BADINDEX;
}

HRESULT CCorvex::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  return pc::LookUpNames(CorvexMembers(), riid, names, count, ids);
}

HRESULT CCorvex::Invoke(DISPID member, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* argumentError) {
  const auto members = CorvexMembers();
  return Guarded("Invoke", E_FAIL, [&] {
    return pc::InvokeMember(members, member, riid, flags, params, result, exception, argumentError,
                            [&](const pc::DispatchMember& m, std::span<const pc::DispatchArgument> arguments,
                                pc::DispatchValue& value) {
                              return kSlotCalls[&m - members.data()](this, arguments, value);
                            });
  });
}

// ---- captures and the best-finger store ----------------------------------------------------------------------------

HRESULT CCorvex::GetFeatureUIDAIData(INT finger) {
  return Guarded("GetFeatureUIDAIData", E_FAIL, [&] { return Capture(CaptureEntry::kUidai, finger); });
}
HRESULT CCorvex::GetFeatureNPCIData(INT finger) {
  return Guarded("GetFeatureNPCIData", E_FAIL, [&] { return Capture(CaptureEntry::kNpci, finger); });
}
HRESULT CCorvex::GetFeatureBFDData(INT finger) {
  return Guarded("GetFeatureBFDData", E_FAIL, [&] { return Capture(CaptureEntry::kBestFinger, finger); });
}
HRESULT CCorvex::GetFeature(BSTR userId, INT finger) {
  return Guarded("GetFeature", E_FAIL, [&] { return CaptureForUser(CaptureEntry::kFeature, userId, finger); });
}
HRESULT CCorvex::GetFeatureAccrual(BSTR userId, INT finger) {
  return Guarded("GetFeatureAccrual", E_POINTER,
                 [&] { return CaptureForUser(CaptureEntry::kFeatureAccrual, userId, finger); });
}
HRESULT CCorvex::GetFeatureTFAData(INT finger, INT attempt) {
  return Guarded("GetFeatureTFAData", E_FAIL, [&] { return Capture(CaptureEntry::kTwoFinger, finger, attempt); });
}
HRESULT CCorvex::FormBFDXML() {
  return Guarded("FormBFDXML", E_FAIL, [] {
    FormBestFingerBlock();
    return S_OK;
  });
}
HRESULT CCorvex::ClearBFDData() {
  return Guarded("ClearBFDData", E_FAIL, [] {
    ClearBestFingers();
    return S_OK;
  });
}

// ---- settings ------------------------------------------------------------------------------------------------------

HRESULT CCorvex::get_LocalFilePath(BSTR* out) {
  return GetField("LocalFilePath", out, State().inputs.localFilePath);
}
HRESULT CCorvex::put_LocalFilePath(BSTR value) {
  return PutText("LocalFilePath", value, [](const std::string& folder) { SetExistingLocalFolder(folder); });
}
HRESULT CCorvex::put_DemoXML(BSTR value) { return PutRequestText("DemoXML", value, RequestText::kDemoXml); }
HRESULT CCorvex::put_SessionID(BSTR value) { return PutRequestText("SessionID", value, RequestText::kSessionId); }
HRESULT CCorvex::get_SaveImage(INT* out) { return GetInt(out, State().inputs.saveImage); }
HRESULT CCorvex::put_SaveImage(INT value) {
  State().inputs.saveImage = value;
  return S_OK;
}
HRESULT CCorvex::put_EnableLog(INT value) {
  State().inputs.enableLog = value;
  return S_OK;
}
HRESULT CCorvex::put_PVXML(BSTR value) { return PutRequestText("PVXML", value, RequestText::kPvXml); }
HRESULT CCorvex::put_EnableEncryption(INT value) {
  State().inputs.enableEncryption = value;
  return S_OK;
}
HRESULT CCorvex::put_UIDAIXMLVersion(BSTR value) {
  return PutRequestText("UIDAIXMLVersion", value, RequestText::kPidVersion);
}
HRESULT CCorvex::put_TimeStamp(BSTR value) {
  return PutText("TimeStamp", value, [](const std::string& stamp) {
    if (stamp.size() <= kLongestTimeStampPut) SetRequestText(RequestText::kTimeStamp, stamp);
  });
}
HRESULT CCorvex::put_UIDAICertFile(BSTR value) {
  return PutRequestText("UIDAICertFile", value, RequestText::kCertificateFile);
}
HRESULT CCorvex::put_UIDAICert(BSTR value) {
  return PutRequestText("UIDAICert", value, RequestText::kCertificateText);
}
HRESULT CCorvex::put_IsGUIRequired(LONG value) {
  State().inputs.guiRequired = value;
  return S_OK;
}
// A null BSTR or an empty text clears the title; one of 20 bytes or more is ignored.
HRESULT CCorvex::put_WindowTitle(BSTR value) {
  return Guarded("WindowTitle", E_FAIL, [&] {
    const std::optional<std::string> title = Narrow(value);
    if (!title) return E_INVALIDARG;
    if (title->size() < kWindowTitleLimit) SetWindowTitle(*title);
    return S_OK;
  });
}

// ---- results -------------------------------------------------------------------------------------------------------

HRESULT CCorvex::get_Feature(BSTR* out) { return GetField("Feature", out, State().results.feature); }
HRESULT CCorvex::get_StringImage(BSTR* out) { return GetField("StringImage", out, State().results.stringImage); }
HRESULT CCorvex::get_TerminalID(BSTR* out) { return TakeField("TerminalID", out, State().results.terminalId); }
HRESULT CCorvex::get_VersionNumber(BSTR* out) { return GetText("VersionNumber", out, kApiVersion); }
HRESULT CCorvex::get_DE127PartialData(BSTR* out) {
  return GetFieldOrNull("DE127PartialData", out, State().results.de127);
}
HRESULT CCorvex::get_SavedImagePath(BSTR* out) {
  return GetField("SavedImagePath", out, State().results.savedImagePath);
}
HRESULT CCorvex::get_DataXML(BSTR* out) { return TakeField("DataXML", out, State().results.dataXml); }
HRESULT CCorvex::get_UIDAIEncSessionKey(BSTR* out) {
  return TakeField("UIDAIEncSessionKey", out, State().results.uidaiSessionKey);
}
HRESULT CCorvex::get_CXEncSessionKey(BSTR* out) {
  return TakeField("CXEncSessionKey", out, State().results.cxSessionKey);
}
HRESULT CCorvex::get_HmacXML(BSTR* out) { return TakeField("HmacXML", out, State().results.hmacXml); }
HRESULT CCorvex::get_UIDAICertExpiryDate(BSTR* out) {
  return TakeField("UIDAICertExpiryDate", out, State().results.certificateExpiry);
}
HRESULT CCorvex::get_DE63Data(BSTR* out) { return GetFieldOrNull("DE63Data", out, State().results.de63); }
HRESULT CCorvex::get_CaptureAttempt(INT* out) { return GetInt(out, State().bestFinger.attempts[0]); }
HRESULT CCorvex::get_NFIQValue(INT* out) { return GetInt(out, State().bestFinger.nfiq[0]); }
HRESULT CCorvex::get_BFDCaptureStatus(INT* out) { return GetInt(out, State().bestFinger.captureStatus); }
HRESULT CCorvex::get_SerialNumber(BSTR* out) {
  return TakeField("SerialNumber", out, State().results.serialNumber);
}
HRESULT CCorvex::get_TimeStamp(BSTR* out) { return TakeField("TimeStamp", out, State().results.encTimeStamp); }
HRESULT CCorvex::get_ComputerMacID(BSTR* out) {
  return TakeField("ComputerMacID", out, State().results.computerMacId);
}
HRESULT CCorvex::get_GetBMPImageData(BSTR* out) {
  if (out == nullptr) return E_POINTER;
  return Guarded("GetBMPImageData", E_FAIL, [&] {
    const std::unique_ptr<char, decltype(&std::free)> bmp(LastCaptureBmpText(), &std::free);
    if (!bmp) return E_OUTOFMEMORY;
    return GetText("GetBMPImageData", out, bmp.get());
  });
}
HRESULT CCorvex::get_ErrorCode(INT* out) { return GetInt(out, State().errorCode.load()); }

// ---- matching and the scanner ----------------------------------------------------------------------------------------

HRESULT CCorvex::GeneralizeTemplate(BSTR one, BSTR two, BSTR three, INT* index) {
  if (index == nullptr) return E_POINTER;
  *index = -1;
  try {
    const auto first = Narrow(one);
    const auto second = Narrow(two);
    const auto third = Narrow(three);
    if (!first || !second || !third) return E_INVALIDARG;
    *index = GeneraliseTemplateTexts(first->c_str(), second->c_str(), third->c_str());
  } catch (...) {
    Logged("GeneralizeTemplate");
  }
  return S_OK;
}

HRESULT CCorvex::IsScannerConnected(INT* connected) {
  if (connected == nullptr) return E_POINTER;
  *connected = -1;
  try {
    *connected = CheckScannerConnected();
  } catch (...) {
    Logged("IsScannerConnected");
  }
  return S_OK;
}

HRESULT CCorvex::BioCompare(BSTR dbTemplate, BSTR liveTemplate, INT* result) {
  if (result == nullptr) return E_POINTER;
  *result = -1;
  try {
    const auto db = Narrow(dbTemplate);
    const auto live = Narrow(liveTemplate);
    if (!db || !live) return E_INVALIDARG;
    *result = CompareTemplateTexts(db->c_str(), live->c_str());
  } catch (...) {
    Logged("BioCompare");
    *result = kMatchFailed;
  }
  return S_OK;
}

}  // namespace sarn::api::com
