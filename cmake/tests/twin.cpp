// A small library built twice (and once with a stray export): each copy reports its own name and keeps its own
// Logger mask, whatever other copy is loaded in the process.
#include "logging/Logger.h"

extern "C" __attribute__((visibility("default"))) const char* TwinName() { return SARN_TWIN_NAME; }

// Calls the exported TwinName by its name: -Bsymbolic binds the call to this library's own copy.
extern "C" __attribute__((visibility("default"))) const char* TwinNameViaInternalCall() { return TwinName(); }

extern "C" __attribute__((visibility("default"))) void TwinSetLogMask(int mask) {
  sarn::logging::Logger::SetMask(mask);
}

extern "C" __attribute__((visibility("default"))) int TwinLogMask() { return sarn::logging::Logger::Mask(); }
