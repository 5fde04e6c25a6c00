// The least of COM that the kit's automation object and its clients need, with the binary layout of 64-bit COM:
// result codes, GUIDs, BSTR and VARIANT, the interfaces IUnknown, IClassFactory and IDispatch, a file-based class
// registry, CLSIDFromProgID and CoCreateInstance for in-process servers, object counts for DllCanUnloadNow, and a
// table-driven IDispatch. No apartments and no marshalling: objects are called on the caller's thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// ---- types with the widths of the COM ABI (C `long` is 64-bit here, COM's LONG is not) ----------------------------

#define STDMETHODCALLTYPE

typedef std::int32_t HRESULT;
typedef std::int32_t LONG;
typedef std::uint32_t ULONG;
typedef std::uint32_t DWORD;
typedef std::uint16_t WORD;
typedef std::int32_t INT;
typedef std::uint32_t UINT;
typedef std::int32_t BOOL;
typedef std::int32_t DISPID;
typedef std::uint32_t LCID;
typedef std::uint16_t VARTYPE;
typedef std::int16_t VARIANT_BOOL;
typedef std::int32_t SCODE;
typedef char16_t OLECHAR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;
typedef OLECHAR* BSTR;

struct GUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];
};
static_assert(sizeof(GUID) == 16);
typedef GUID IID;
typedef GUID CLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;

inline bool IsEqualGUID(REFGUID a, REFGUID b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}
inline bool operator==(REFGUID a, REFGUID b) { return IsEqualGUID(a, b); }

inline constexpr IID IID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// ---- result codes -------------------------------------------------------------------------------------------------

inline constexpr HRESULT MakeFailure(std::uint32_t code) { return static_cast<HRESULT>(code); }
inline constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
inline constexpr bool FAILED(HRESULT hr) { return hr < 0; }

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = MakeFailure(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = MakeFailure(0x80004002u);
inline constexpr HRESULT E_POINTER = MakeFailure(0x80004003u);
inline constexpr HRESULT E_FAIL = MakeFailure(0x80004005u);
inline constexpr HRESULT E_UNEXPECTED = MakeFailure(0x8000FFFFu);
inline constexpr HRESULT E_ACCESSDENIED = MakeFailure(0x80070005u);
inline constexpr HRESULT E_OUTOFMEMORY = MakeFailure(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = MakeFailure(0x80070057u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = MakeFailure(0x80040110u);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = MakeFailure(0x80040111u);
inline constexpr HRESULT REGDB_E_READREGDB = MakeFailure(0x80040150u);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = MakeFailure(0x80040154u);
inline constexpr HRESULT CO_E_CLASSSTRING = MakeFailure(0x800401F3u);
inline constexpr HRESULT CO_E_DLLNOTFOUND = MakeFailure(0x800401F8u);
inline constexpr HRESULT CO_E_ERRORINDLL = MakeFailure(0x800401F9u);
inline constexpr HRESULT SELFREG_E_CLASS = MakeFailure(0x80040201u);
inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = MakeFailure(0x80020001u);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = MakeFailure(0x80020003u);
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = MakeFailure(0x80020004u);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = MakeFailure(0x80020005u);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = MakeFailure(0x80020006u);
inline constexpr HRESULT DISP_E_NONAMEDARGS = MakeFailure(0x80020007u);
inline constexpr HRESULT DISP_E_BADVARTYPE = MakeFailure(0x80020008u);
inline constexpr HRESULT DISP_E_EXCEPTION = MakeFailure(0x80020009u);
inline constexpr HRESULT DISP_E_OVERFLOW = MakeFailure(0x8002000Au);
inline constexpr HRESULT DISP_E_BADINDEX = MakeFailure(0x8002000Bu);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = MakeFailure(0x8002000Eu);

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;

// ---- BSTR: a 32-bit byte length before the pointer, UTF-16 units, a 2-byte NUL; from malloc, so any copy of this
// layer frees another's ---------------------------------------------------------------------------------------------

extern "C" {
BSTR SysAllocString(const OLECHAR* text);
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);  // text may be NULL: length zeroed units
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);
UINT SysStringByteLen(BSTR text);
}

// ---- VARIANT (24 bytes) -------------------------------------------------------------------------------------------

enum VARENUM : VARTYPE {
  VT_EMPTY = 0, VT_NULL = 1, VT_I2 = 2, VT_I4 = 3, VT_R4 = 4, VT_R8 = 5, VT_CY = 6, VT_DATE = 7, VT_BSTR = 8,
  VT_DISPATCH = 9, VT_ERROR = 10, VT_BOOL = 11, VT_VARIANT = 12, VT_UNKNOWN = 13, VT_I1 = 16, VT_UI1 = 17,
  VT_UI2 = 18, VT_UI4 = 19, VT_I8 = 20, VT_UI8 = 21, VT_INT = 22, VT_UINT = 23, VT_BYREF = 0x4000
};
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

struct IUnknown;
struct IDispatch;

struct VARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    std::int64_t llVal;
    std::uint64_t ullVal;
    LONG lVal;
    ULONG ulVal;
    INT intVal;
    UINT uintVal;
    std::int16_t iVal;
    std::uint16_t uiVal;
    std::int8_t cVal;
    std::uint8_t bVal;
    float fltVal;
    double dblVal;
    VARIANT_BOOL boolVal;
    SCODE scode;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    std::int64_t* pllVal;
    std::uint64_t* pullVal;
    LONG* plVal;
    ULONG* pulVal;
    INT* pintVal;
    UINT* puintVal;
    std::int16_t* piVal;
    std::uint16_t* puiVal;
    std::int8_t* pcVal;
    std::uint8_t* pbVal;
    VARIANT_BOOL* pboolVal;
    BSTR* pbstrVal;
    VARIANT* pvarVal;
    void* byref;
    struct {
      void* pvRecord;
      void* pRecInfo;
    } record;
  };
};
static_assert(sizeof(VARIANT) == 24);
typedef VARIANT VARIANTARG;

extern "C" {
void VariantInit(VARIANT* variant);
// Frees what the variant owns (a BSTR; a reference of an interface) and leaves it VT_EMPTY.
HRESULT VariantClear(VARIANT* variant);
}

struct DISPPARAMS {
  VARIANTARG* rgvarg;  // arguments, last first
  DISPID* rgdispidNamedArgs;
  UINT cArgs;
  UINT cNamedArgs;
};

struct EXCEPINFO {
  WORD wCode;
  WORD wReserved;
  BSTR bstrSource;
  BSTR bstrDescription;
  BSTR bstrHelpFile;
  DWORD dwHelpContext;
  void* pvReserved;
  HRESULT(STDMETHODCALLTYPE* pfnDeferredFillIn)(EXCEPINFO*);
  SCODE scode;
};

inline constexpr WORD DISPATCH_METHOD = 0x1;
inline constexpr WORD DISPATCH_PROPERTYGET = 0x2;
inline constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
inline constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;
inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr DISPID DISPID_PROPERTYPUT = -3;

// ---- interfaces: pure virtual structs without a virtual destructor, so the vtable is the member list --------------

struct ITypeInfo;

struct IUnknown {
  virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) = 0;
  virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
  virtual ULONG STDMETHODCALLTYPE Release() = 0;
};

struct IClassFactory : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** object) = 0;
  virtual HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) = 0;
};

struct IDispatch : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale,
                                                  DISPID* ids) = 0;
  virtual HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params,
                                           VARIANT* result, EXCEPINFO* exception, UINT* argumentError) = 0;
};

// The entry points an in-process server exports.
extern "C" {
typedef HRESULT (*DllGetClassObjectFunction)(REFCLSID clsid, REFIID riid, void** object);
}

namespace sarn::platform::com {

// ---- GUID text "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" ---------------------------------------------------------

std::string GuidText(REFGUID guid);  // upper-case hex
std::optional<GUID> ParseGuid(std::string_view text);

// ---- object counts: DllCanUnloadNow says S_OK only when none is alive -----------------------------------------------

class ServerCounts {
 public:
  void ObjectCreated() { objects_.fetch_add(1); }
  void ObjectDestroyed() { objects_.fetch_sub(1); }
  void Lock(bool lock) { lock ? locks_.fetch_add(1) : locks_.fetch_sub(1); }
  bool CanUnload() const { return objects_.load() == 0 && locks_.load() == 0; }

 private:
  std::atomic<long> objects_{0};
  std::atomic<long> locks_{0};
};

// ---- the class registry: a ".reg"-style text file ------------------------------------------------------------------

// ${SARN_COM_REGISTRY}, else ${XDG_CONFIG_HOME:-$HOME/.config}/talvenic-morvane/com-registry.
std::filesystem::path RegistryFile();

// Keys below HKEY_CLASSES_ROOT, written "AppID\{...}"; names of keys and values compare case-insensitively (ASCII).
// A value name "" is the key's default value.
class Registry {
 public:
  static std::optional<Registry> Parse(std::string_view text);
  std::string Serialize() const;  // keys sorted, default value first

  bool HasKey(std::string_view key) const;
  void CreateKey(std::string_view key);  // with every missing parent
  // False (nothing changed) when a text holds a control character.
  bool SetValue(std::string_view key, std::string_view name, std::string_view value);
  std::optional<std::string> Value(std::string_view key, std::string_view name = "") const;
  void DeleteTree(std::string_view key);  // the key and everything below it

 private:
  struct Key {
    std::string name;  // as first written
    std::vector<std::pair<std::string, std::string>> values;
  };
  Key* Find(std::string_view key);
  const Key* Find(std::string_view key) const;
  std::vector<Key> keys_;  // kept sorted by folded name
};

// One read-modify-write of the registry file under an flock: `change` edits the parsed registry and says whether
// to keep the result; the file is replaced by rename, so a failure changes nothing. S_OK, or SELFREG_E_CLASS when
// the file is unreadable, malformed, unsafe (Decision below) or cannot be written.
HRESULT UpdateRegistry(const std::function<bool(Registry&)>& change);

// Reads the registry for a look-up: REGDB_E_READREGDB when unreadable or malformed, E_ACCESSDENIED when unsafe; an
// absent file is an empty registry.
HRESULT ReadRegistry(Registry& out);

// True when `path` (file or folder) belongs to the caller or root and neither group nor others may write it.
bool IsSafeOwnerAndMode(const std::filesystem::path& path);

// One key of a registration table, with the values it gets.
struct RegistryEntry {
  std::string key;
  std::vector<std::pair<std::string, std::string>> values;  // name "" is the default value
  bool removeOnUnregister;                                   // false: kept (a shared root)
};

// Registers a table in one update; unregistering removes the marked keys whole, absent ones included.
HRESULT RegisterTable(std::span<const RegistryEntry> table);
HRESULT UnregisterTable(std::span<const RegistryEntry> table);

// ---- activation --------------------------------------------------------------------------------------------------

}  // namespace sarn::platform::com

extern "C" {
// "{...}" text or a ProgID (whose CLSID, or whose CurVer's CLSID, is read from the registry).
HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid);
HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid);
// In-process servers only: the module named by CLSID\{...}\InprocServer32 is loaded once and never unloaded.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid, void** object);
}

namespace sarn::platform::com {

// ---- IDispatch from a member list ---------------------------------------------------------------------------------

enum class MemberKind { Method, Get, Put };
enum class ValueType { None, Int, Text };

struct DispatchMember {
  const char* name;
  MemberKind kind;
  DISPID id;
  std::vector<ValueType> parameters;  // in order; the [out, retval] value is `result`
  ValueType result;
};

// An argument as Invoke received it: an int (integer types and VT_BOOL, by value or by reference) or a BSTR (which
// stays the caller's; a null BSTR is an empty text).
using DispatchArgument = std::variant<int, BSTR>;
// What a member hands back: nothing, an int, or a new BSTR whose ownership passes to the result.
using DispatchValue = std::variant<std::monostate, int, BSTR>;

// GetIDsOfNames over `members`: IID_NULL only; case-insensitive names; unknown names and parameter names get
// DISPID_UNKNOWN and DISP_E_UNKNOWNNAME.
HRESULT LookUpNames(std::span<const DispatchMember> members, REFIID riid, LPOLESTR* names, UINT count, DISPID* ids);

// Invoke over `members`: picks the member by id and flags, checks counts and named arguments, converts the
// arguments and calls `call(member, arguments, value)`. The member's failure comes back as DISP_E_EXCEPTION with its
// code in `exception->scode`; success codes come back as they are.
using MemberCall = std::function<HRESULT(const DispatchMember& member, std::span<const DispatchArgument> arguments,
                                         DispatchValue& value)>;
HRESULT InvokeMember(std::span<const DispatchMember> members, DISPID id, REFIID riid, WORD flags,
                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception, UINT* argumentError,
                     const MemberCall& call);

// Text conversion for BSTRs: a new BSTR from UTF-8 (ill-formed parts become U+FFFD; nullptr when out of memory).
BSTR NewBstrFromUtf8(std::string_view text);

}  // namespace sarn::platform::com
