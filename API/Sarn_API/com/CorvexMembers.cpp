#include "CorvexMembers.h"

#include <string_view>
#include <vector>

#include "ICorvex.h"

namespace sarn::api::com {
namespace {

namespace pc = sarn::platform::com;

pc::ValueType TypeOf(char code) { return code == 's' ? pc::ValueType::Text : pc::ValueType::Int; }

// "sss:i": parameter types, then after the colon the [out, retval] value's type.
pc::DispatchMember Member(const char* name, pc::MemberKind kind, DISPID id, std::string_view types) {
  pc::DispatchMember member{name, kind, id, {}, pc::ValueType::None};
  const std::size_t colon = types.find(':');
  for (const char code : types.substr(0, colon)) member.parameters.push_back(TypeOf(code));
  if (colon != std::string_view::npos) member.result = TypeOf(types[colon + 1]);
  return member;
}

std::vector<pc::DispatchMember> MakeMembers() {
  return {
#define SARN_CORVEX_TABLE_ROW(kind, name, id, parameters, types) Member(#name, pc::MemberKind::kind, id, types),
      SARN_CORVEX_MEMBERS(SARN_CORVEX_TABLE_ROW)
#undef SARN_CORVEX_TABLE_ROW
  };
}

}  // namespace

std::span<const pc::DispatchMember> CorvexMembers() {
  static const std::vector<pc::DispatchMember> members = MakeMembers();
  return members;
}

}  // namespace sarn::api::com
