#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com.h"

namespace com = sarn::platform::com;

namespace {

const com::DispatchMember kMembers[] = {
    {"IsGUIRequired", com::MemberKind::Put, 0x29, {com::ValueType::Int}, com::ValueType::None},
    {"ErrorCode", com::MemberKind::Get, 0x2b, {}, com::ValueType::Int},
    {"WindowTitle", com::MemberKind::Put, 0x2c, {com::ValueType::Text}, com::ValueType::None},
    {"BioCompare", com::MemberKind::Method, 0x2f, {com::ValueType::Text, com::ValueType::Text},
     com::ValueType::Int},
    {"SaveImage", com::MemberKind::Get, 0x11, {}, com::ValueType::Int},
    {"SaveImage", com::MemberKind::Put, 0x11, {com::ValueType::Int}, com::ValueType::None},
};

VARIANT Int(int value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

VARIANT Text(BSTR text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = text;
  return v;
}

// Records what reached the member and answers with a scripted outcome.
struct Recorder {
  int calls = 0;
  std::vector<com::DispatchArgument> arguments;
  HRESULT outcome = S_OK;
  com::DispatchValue answer;

  com::MemberCall Call() {
    return [this](const com::DispatchMember&, std::span<const com::DispatchArgument> given,
                  com::DispatchValue& value) {
      ++calls;
      arguments.assign(given.begin(), given.end());
      value = answer;
      return outcome;
    };
  }
};

HRESULT Invoke(Recorder& recorder, DISPID id, WORD flags, std::vector<VARIANT> args, VARIANT* result,
               std::vector<DISPID> named = {}, UINT* argumentError = nullptr, EXCEPINFO* exception = nullptr) {
  DISPPARAMS params{args.data(), named.data(), static_cast<UINT>(args.size()), static_cast<UINT>(named.size())};
  return com::InvokeMember(kMembers, id, IID_NULL, flags, &params, result, exception, argumentError,
                           recorder.Call());
}

TEST(InvokeMember, PutTakesABoolAsMinusOneThroughTheNamedPutArgument) {
  Recorder recorder;
  VARIANT truth;
  VariantInit(&truth);
  truth.vt = VT_BOOL;
  truth.boolVal = VARIANT_TRUE;
  EXPECT_EQ(Invoke(recorder, 0x29, DISPATCH_PROPERTYPUT, {truth}, nullptr, {DISPID_PROPERTYPUT}), S_OK);
  ASSERT_EQ(recorder.arguments.size(), 1u);
  EXPECT_EQ(std::get<int>(recorder.arguments[0]), -1);
}

TEST(InvokeMember, ArgumentsArriveLastFirst) {
  Recorder recorder;
  recorder.answer = 1;
  BSTR db = SysAllocString(u"db");
  BSTR live = SysAllocString(u"live");
  VARIANT result;
  EXPECT_EQ(Invoke(recorder, 0x2f, DISPATCH_METHOD, {Text(live), Text(db)}, &result), S_OK);
  EXPECT_EQ(std::get<BSTR>(recorder.arguments[0]), db);
  EXPECT_EQ(std::get<BSTR>(recorder.arguments[1]), live);
  EXPECT_EQ(result.vt, VT_INT);
  EXPECT_EQ(result.intVal, 1);
  SysFreeString(db);
  SysFreeString(live);
}

TEST(InvokeMember, GetAndPutShareAnIdAndByReferenceIntegersRead) {
  Recorder recorder;
  recorder.answer = 2;
  VARIANT result;
  EXPECT_EQ(Invoke(recorder, 0x11, DISPATCH_PROPERTYGET | DISPATCH_METHOD, {}, &result), S_OK);
  EXPECT_EQ(result.intVal, 2);

  std::int16_t shortValue = 7;
  VARIANT reference;
  VariantInit(&reference);
  reference.vt = VT_I2 | VT_BYREF;
  reference.piVal = &shortValue;
  EXPECT_EQ(Invoke(recorder, 0x11, DISPATCH_PROPERTYPUT, {reference}, nullptr, {DISPID_PROPERTYPUT}), S_OK);
  EXPECT_EQ(std::get<int>(recorder.arguments[0]), 7);
}

TEST(InvokeMember, RefusalsBeforeTheMemberRuns) {
  VARIANT real;
  VariantInit(&real);
  real.vt = VT_R8;
  real.dblVal = 1.5;
  VARIANT big;
  VariantInit(&big);
  big.vt = VT_I8;
  big.llVal = 1LL << 40;
  VARIANT result;

  struct Case {
    const char* name;
    DISPID id;
    WORD flags;
    std::vector<VARIANT> args;
    std::vector<DISPID> named;
    VARIANT* result;
    HRESULT expected;
  };
  const Case cases[] = {
      {"unused id", 0x24, DISPATCH_METHOD, {}, {}, &result, DISP_E_MEMBERNOTFOUND},
      {"method call of a put", 0x29, DISPATCH_METHOD, {Int(1)}, {}, nullptr, DISP_E_MEMBERNOTFOUND},
      {"put without the put name", 0x29, DISPATCH_PROPERTYPUT, {Int(1)}, {}, nullptr, DISP_E_PARAMNOTFOUND},
      {"named argument of a method", 0x2f, DISPATCH_METHOD, {Int(1), Int(2)}, {0}, &result, DISP_E_NONAMEDARGS},
      {"too few arguments", 0x2f, DISPATCH_METHOD, {Int(1)}, {}, &result, DISP_E_BADPARAMCOUNT},
      {"real for a text", 0x2c, DISPATCH_PROPERTYPUT, {real}, {DISPID_PROPERTYPUT}, nullptr, DISP_E_TYPEMISMATCH},
      {"real for an int", 0x29, DISPATCH_PROPERTYPUT, {real}, {DISPID_PROPERTYPUT}, nullptr, DISP_E_TYPEMISMATCH},
      {"int past 32 bits", 0x29, DISPATCH_PROPERTYPUT, {big}, {DISPID_PROPERTYPUT}, nullptr, DISP_E_OVERFLOW},
      {"get with nowhere to put it", 0x2b, DISPATCH_PROPERTYGET, {}, {}, nullptr, E_POINTER},
  };
  for (const Case& c : cases) {
    Recorder recorder;
    EXPECT_EQ(Invoke(recorder, c.id, c.flags, c.args, c.result, c.named), c.expected) << c.name;
    EXPECT_EQ(recorder.calls, 0) << c.name;
  }

  Recorder recorder;
  EXPECT_EQ(com::InvokeMember(kMembers, 0x2b, IID_NULL, DISPATCH_PROPERTYGET, nullptr, &result, nullptr, nullptr,
                              recorder.Call()),
            E_INVALIDARG);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  EXPECT_EQ(com::InvokeMember(kMembers, 0x2b, IID_IDispatch, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr,
                              recorder.Call()),
            DISP_E_UNKNOWNINTERFACE);
}

TEST(InvokeMember, MismatchNamesTheArgumentSlot) {
  Recorder recorder;
  VARIANT real;
  VariantInit(&real);
  real.vt = VT_R8;
  BSTR text = SysAllocString(u"x");
  UINT slot = 99;
  VARIANT result;
  // rgvarg[1] is the first parameter.
  EXPECT_EQ(Invoke(recorder, 0x2f, DISPATCH_METHOD, {Text(text), real}, &result, {}, &slot), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(slot, 1u);
  SysFreeString(text);
}

TEST(InvokeMember, FailuresBecomeExceptionsAndSuccessCodesPassAsTheyAre) {
  Recorder failing;
  failing.outcome = E_OUTOFMEMORY;
  failing.answer = SysAllocString(u"dropped");  // freed by the dispatcher
  EXCEPINFO exception{};
  VARIANT result;
  EXPECT_EQ(Invoke(failing, 0x2b, DISPATCH_PROPERTYGET, {}, &result, {}, nullptr, &exception), DISP_E_EXCEPTION);
  EXPECT_EQ(exception.scode, E_OUTOFMEMORY);

  Recorder refusing;
  refusing.outcome = S_FALSE;
  EXPECT_EQ(Invoke(refusing, 0x29, DISPATCH_PROPERTYPUT, {Int(3)}, nullptr, {DISPID_PROPERTYPUT}), S_FALSE);
}

TEST(LookUpNames, CaseInsensitiveNamesAndUnknownOnes) {
  OLECHAR upper[] = u"BIOCOMPARE";
  OLECHAR unknown[] = u"Frobnicate";
  OLECHAR parameter[] = u"strDBTemplate";
  DISPID ids[2] = {0, 0};
  LPOLESTR one[] = {upper};
  EXPECT_EQ(com::LookUpNames(kMembers, IID_NULL, one, 1, ids), S_OK);
  EXPECT_EQ(ids[0], 0x2f);

  LPOLESTR missing[] = {unknown};
  EXPECT_EQ(com::LookUpNames(kMembers, IID_NULL, missing, 1, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], DISPID_UNKNOWN);

  LPOLESTR withParameter[] = {upper, parameter};
  EXPECT_EQ(com::LookUpNames(kMembers, IID_NULL, withParameter, 2, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], 0x2f);
  EXPECT_EQ(ids[1], DISPID_UNKNOWN);

  EXPECT_EQ(com::LookUpNames(kMembers, IID_IUnknown, one, 1, ids), DISP_E_UNKNOWNINTERFACE);
}

}  // namespace
