// The live core instances. A handle is the instance's address; it is valid from CreateCoreInstance until
// ReleaseCoreInstance. The current instance (the last one made) is the one the stop call and the window act on.
// A running session holds its instance, so a release during the session frees it only once the session is over.
#pragma once

#include <memory>

#include "instance/CScanner.h"

namespace sarn::core::instance {

using Handle = void*;

// A new instance made current. Resets the module's session results unless a session is running.
Handle CreateInstance();
// Clears and forgets the instance (no current instance afterwards); false for an unknown handle.
bool ReleaseInstance(Handle handle);
// The live instance of `handle`, or nullptr (logged) for NULL or a released handle.
std::shared_ptr<CScanner> Lookup(Handle handle, const char* caller);
// The current instance, or nullptr.
std::shared_ptr<CScanner> Current();

}  // namespace sarn::core::instance
