// The dispatch table of ICorvex, made from the interface's member list: names, kinds, DISPIDs and value types.
#pragma once

#include <span>

#include "platform/com.h"

namespace sarn::api::com {

// The 46 members in slot order.
std::span<const sarn::platform::com::DispatchMember> CorvexMembers();

}  // namespace sarn::api::com
