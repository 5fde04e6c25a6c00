// Request inputs: fields of the instance the handle names.
#pragma GCC visibility push(default)
#include "QVCore.h"
#pragma GCC visibility pop

#include "ExportSupport.h"

namespace {

using namespace sarn::core;
using exports::AssignText;

// Runs `body` on the fields of the live instance `handle` under the state's lock; nothing for an unknown handle.
template <typename Body>
void WithFields(CoreHandle handle, const char* caller, Body body) {
  exports::GuardedVoid(caller, [&] {
    const auto scanner = instance::Lookup(handle, caller);
    if (!scanner) return;
    exports::WithState([&](state::CoreState&) { body(scanner->fields); });
  });
}

// The caller's text of `length` characters (up to its zero); NULL or a negative length: empty.
std::string CopyCounted(const char* text, int length) {
  if (text == nullptr || length <= 0) return {};
  return std::string(text, strnlen(text, static_cast<std::size_t>(length)));
}

}  // namespace

extern "C" {

void SetFingerID(CoreHandle handle, int finger) {
  WithFields(handle, "SetFingerID", [&](state::InstanceFields& fields) { fields.fingerId = finger; });
}

void SetUserID(CoreHandle handle, const char* id) {
  WithFields(handle, "SetUserID", [&](state::InstanceFields& fields) { AssignText(fields.userId, id, "SetUserID"); });
}

void SetAppSessionID(CoreHandle handle, const char* id, int length) {
  WithFields(handle, "SetAppSessionID",
             [&](state::InstanceFields& fields) { fields.appSessionId = CopyCounted(id, length); });
}

void SetAppTimeStamp(CoreHandle handle, const char* timeStamp, int length) {
  WithFields(handle, "SetAppTimeStamp",
             [&](state::InstanceFields& fields) { fields.appTimeStamp = CopyCounted(timeStamp, length); });
}

void SetPidXMLVersion(CoreHandle handle, const char* version) {
  WithFields(handle, "SetPidXMLVersion",
             [&](state::InstanceFields& fields) { AssignText(fields.pidVersion, version, "SetPidXMLVersion"); });
}

void SetMetaXML(CoreHandle handle, const char* xml) {
  WithFields(handle, "SetMetaXML", [&](state::InstanceFields& fields) { AssignText(fields.metaXml, xml, "SetMetaXML"); });
}

void SetDemoXML(CoreHandle handle, const char* xml) {
  WithFields(handle, "SetDemoXML", [&](state::InstanceFields& fields) { AssignText(fields.demoXml, xml, "SetDemoXML"); });
}

void SetPvXML(CoreHandle handle, const char* xml) {
  WithFields(handle, "SetPvXML", [&](state::InstanceFields& fields) { AssignText(fields.pvXml, xml, "SetPvXML"); });
}

}  // extern "C"
