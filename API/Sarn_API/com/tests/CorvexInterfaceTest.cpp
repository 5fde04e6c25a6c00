#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>

#include "CorvexMembers.h"
#include "ICorvex.h"

namespace pc = sarn::platform::com;

namespace {

// Every member at its slot of the vtable form: after IUnknown's three and IDispatch's four.
TEST(CorvexInterface, VtableFormPutsEveryMemberAtItsSlot) {
  int index = 0;
#define SARN_CHECK_SLOT(kind, name, id, parameters, types)                                             \
  EXPECT_EQ(offsetof(ICorvexVtbl, SARN_CORVEX_SLOT(kind, name)), (7 + index) * sizeof(void*)) << #name; \
  ++index;
  SARN_CORVEX_MEMBERS(SARN_CHECK_SLOT)
#undef SARN_CHECK_SLOT
  EXPECT_EQ(index, 46);
  EXPECT_EQ(offsetof(ICorvexVtbl, Invoke), 6 * sizeof(void*));
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
// Answers each member with its DISPID and remembers which one ran.
struct RecordingCorvex final : ICorvex {
  std::string last;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOTIMPL; }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
#define SARN_RECORD(kind, name, id, parameters, types)                   \
  HRESULT STDMETHODCALLTYPE SARN_CORVEX_SLOT(kind, name) parameters override { \
    last = #kind " " #name;                                              \
    return id;                                                           \
  }
  SARN_CORVEX_MEMBERS(SARN_RECORD)
#undef SARN_RECORD
};
#pragma GCC diagnostic pop

// The C form reaches the same code as the C++ form, so a C client and a C++ client agree on every slot.
TEST(CorvexInterface, CFormCallsReachTheCppMembers) {
  RecordingCorvex object;
  ICorvex* cpp = &object;
  auto* c = reinterpret_cast<ICorvexC*>(cpp);
  BSTR text = nullptr;
  INT number = 0;

  EXPECT_EQ(c->lpVtbl->GetFeatureUIDAIData(c, 2), 0x01);
  EXPECT_EQ(object.last, "Method GetFeatureUIDAIData");
  EXPECT_EQ(c->lpVtbl->get_LocalFilePath(c, &text), 0x0a);
  EXPECT_EQ(object.last, "Get LocalFilePath");
  EXPECT_EQ(c->lpVtbl->put_LocalFilePath(c, nullptr), 0x0a);
  EXPECT_EQ(object.last, "Put LocalFilePath");
  EXPECT_EQ(c->lpVtbl->put_TimeStamp(c, nullptr), 0x21);
  EXPECT_EQ(object.last, "Put TimeStamp");
  EXPECT_EQ(c->lpVtbl->GeneralizeTemplate(c, nullptr, nullptr, nullptr, &number), 0x26);
  EXPECT_EQ(object.last, "Method GeneralizeTemplate");
  EXPECT_EQ(c->lpVtbl->BioCompare(c, nullptr, nullptr, &number), 0x2f);
  EXPECT_EQ(object.last, "Method BioCompare");
  EXPECT_EQ(cpp->get_ErrorCode(&number), 0x2b);
  EXPECT_EQ(object.last, "Get ErrorCode");
}

TEST(CorvexMembers, TableFollowsTheList) {
  const auto members = sarn::api::com::CorvexMembers();
  ASSERT_EQ(members.size(), 46u);
  std::set<std::string> names;
  for (const auto& m : members) names.insert(m.name);
  EXPECT_EQ(names.size(), 43u);  // three properties have a get and a put

  const auto& generalize = members[39];
  EXPECT_STREQ(generalize.name, "GeneralizeTemplate");
  EXPECT_EQ(generalize.id, 0x26);
  EXPECT_EQ(generalize.parameters,
            (std::vector{pc::ValueType::Text, pc::ValueType::Text, pc::ValueType::Text}));
  EXPECT_EQ(generalize.result, pc::ValueType::Int);

  const auto& timeStampPut = members[35];
  EXPECT_STREQ(timeStampPut.name, "TimeStamp");
  EXPECT_EQ(timeStampPut.kind, pc::MemberKind::Put);
  EXPECT_EQ(timeStampPut.parameters, std::vector{pc::ValueType::Text});
  EXPECT_EQ(timeStampPut.result, pc::ValueType::None);

  std::set<std::pair<int, int>> idAndKind;
  for (const auto& m : members) EXPECT_TRUE(idAndKind.insert({m.id, static_cast<int>(m.kind)}).second) << m.name;
}

}  // namespace
