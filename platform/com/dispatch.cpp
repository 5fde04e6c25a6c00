#include <cstring>
#include <limits>

#include "platform/com.h"

namespace sarn::platform::com {
namespace {

bool SameAsciiName(const char* name, LPOLESTR candidate) {
  std::size_t at = 0;
  for (; name[at] != 0; ++at) {
    const char16_t unit = candidate[at];
    if (unit == 0 || unit > 0x7F) return false;
    auto lower = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c; };
    if (lower(unit) != lower(static_cast<char16_t>(name[at]))) return false;
  }
  return candidate[at] == 0;
}

std::optional<int> Narrowed(std::int64_t value) {
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

// The integer a variant carries, by value or by reference; kNotInteger when it carries none.
enum class IntegerRead { Read, NotInteger, Overflow };

IntegerRead ReadInteger(const VARIANT& v, int& out) {
  const bool byRef = (v.vt & VT_BYREF) != 0;
  if (byRef && !v.byref) return IntegerRead::NotInteger;
  std::optional<int> value;
  switch (v.vt & ~VT_BYREF) {
    case VT_I1: value = byRef ? *v.pcVal : v.cVal; break;
    case VT_UI1: value = byRef ? *v.pbVal : v.bVal; break;
    case VT_I2: value = byRef ? *v.piVal : v.iVal; break;
    case VT_UI2: value = byRef ? *v.puiVal : v.uiVal; break;
    case VT_BOOL: value = (byRef ? *v.pboolVal : v.boolVal) ? -1 : 0; break;
    case VT_I4: value = byRef ? *v.plVal : v.lVal; break;
    case VT_INT: value = byRef ? *v.pintVal : v.intVal; break;
    case VT_UI4: value = Narrowed(byRef ? *v.pulVal : v.ulVal); break;
    case VT_UINT: value = Narrowed(byRef ? *v.puintVal : v.uintVal); break;
    case VT_I8: value = Narrowed(byRef ? *v.pllVal : v.llVal); break;
    case VT_UI8: {
      const std::uint64_t raw = byRef ? *v.pullVal : v.ullVal;
      if (raw <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) value = static_cast<int>(raw);
      break;
    }
    default: return IntegerRead::NotInteger;
  }
  if (!value) return IntegerRead::Overflow;
  out = *value;
  return IntegerRead::Read;
}

HRESULT ConvertArgument(const VARIANT& given, ValueType type, DispatchArgument& out) {
  const VARIANT* v = &given;
  if (v->vt == (VT_VARIANT | VT_BYREF)) {
    if (!v->pvarVal) return DISP_E_TYPEMISMATCH;
    v = v->pvarVal;
  }
  if (type == ValueType::Text) {
    if (v->vt == VT_BSTR) {
      out = v->bstrVal;
      return S_OK;
    }
    if (v->vt == (VT_BSTR | VT_BYREF) && v->pbstrVal) {
      out = *v->pbstrVal;
      return S_OK;
    }
    return DISP_E_TYPEMISMATCH;
  }
  int value = 0;
  switch (ReadInteger(*v, value)) {
    case IntegerRead::Read: out = value; return S_OK;
    case IntegerRead::Overflow: return DISP_E_OVERFLOW;
    case IntegerRead::NotInteger: break;
  }
  return DISP_E_TYPEMISMATCH;
}

const DispatchMember* Choose(std::span<const DispatchMember> members, DISPID id, WORD flags, bool& known) {
  const DispatchMember* method = nullptr;
  const DispatchMember* get = nullptr;
  const DispatchMember* put = nullptr;
  for (const DispatchMember& m : members) {
    if (m.id != id) continue;
    known = true;
    if (m.kind == MemberKind::Method) method = &m;
    if (m.kind == MemberKind::Get) get = &m;
    if (m.kind == MemberKind::Put) put = &m;
  }
  if (flags & DISPATCH_PROPERTYPUT) return put;
  if ((flags & DISPATCH_METHOD) && method) return method;
  if (flags & DISPATCH_PROPERTYGET) return get;
  return nullptr;
}

HRESULT CheckNamedArguments(const DispatchMember& member, const DISPPARAMS& params) {
  if (member.kind == MemberKind::Put) {
    const bool named = params.cNamedArgs == 1 && params.rgdispidNamedArgs &&
                       params.rgdispidNamedArgs[0] == DISPID_PROPERTYPUT;
    return named ? S_OK : DISP_E_PARAMNOTFOUND;
  }
  return params.cNamedArgs == 0 ? S_OK : DISP_E_NONAMEDARGS;
}

void FreeValue(DispatchValue& value) {
  if (auto* text = std::get_if<BSTR>(&value)) SysFreeString(*text);
  value = std::monostate{};
}

void StoreValue(DispatchValue& value, VARIANT* result) {
  if (!result) {
    FreeValue(value);
    return;
  }
  VariantInit(result);
  if (const int* number = std::get_if<int>(&value)) {
    result->vt = VT_INT;
    result->intVal = *number;
  } else if (BSTR* text = std::get_if<BSTR>(&value)) {
    result->vt = VT_BSTR;
    result->bstrVal = *text;
  }
  value = std::monostate{};
}

}  // namespace

HRESULT LookUpNames(std::span<const DispatchMember> members, REFIID riid, LPOLESTR* names, UINT count, DISPID* ids) {
  if (!IsEqualGUID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  if (count == 0) return S_OK;
  if (!names || !ids) return E_POINTER;
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  if (!names[0]) return DISP_E_UNKNOWNNAME;
  for (const DispatchMember& m : members) {
    if (SameAsciiName(m.name, names[0])) {
      ids[0] = m.id;
      break;
    }
  }
  // No member has named parameters.
  return ids[0] != DISPID_UNKNOWN && count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}

HRESULT InvokeMember(std::span<const DispatchMember> members, DISPID id, REFIID riid, WORD flags,
                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception, UINT* argumentError,
                     const MemberCall& call) {
  if (!IsEqualGUID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  if (!params) return E_INVALIDARG;
  bool known = false;
  const DispatchMember* member = Choose(members, id, flags, known);
  if (!member) return DISP_E_MEMBERNOTFOUND;
  if (const HRESULT named = CheckNamedArguments(*member, *params); FAILED(named)) return named;
  if (params->cArgs != member->parameters.size()) return DISP_E_BADPARAMCOUNT;
  if (params->cArgs > 0 && !params->rgvarg) return E_INVALIDARG;
  if (member->kind == MemberKind::Get && !result) return E_POINTER;

  std::vector<DispatchArgument> arguments(member->parameters.size());
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::size_t slot = params->cArgs - 1 - i;  // arguments arrive last first
    const HRESULT converted = ConvertArgument(params->rgvarg[slot], member->parameters[i], arguments[i]);
    if (FAILED(converted)) {
      if (argumentError) *argumentError = static_cast<UINT>(slot);
      return converted;
    }
  }
  DispatchValue value;
  const HRESULT outcome = call(*member, arguments, value);
  if (FAILED(outcome)) {
    FreeValue(value);
    if (exception) {
      std::memset(exception, 0, sizeof(EXCEPINFO));
      exception->scode = outcome;
    }
    return DISP_E_EXCEPTION;
  }
  StoreValue(value, result);
  return outcome;
}

}  // namespace sarn::platform::com
