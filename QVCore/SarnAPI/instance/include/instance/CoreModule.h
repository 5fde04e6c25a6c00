// The core's module state: settings, result buffers, the session flags, the slots of a session's captures, the
// template the window keeps, and the surroundings of the sealing runs. One per process, shared by every instance.
#pragma once

#include "generalisation/Selection.h"
#include "generalisation/Slots.h"
#include "image/TemplateBuffer.h"
#include "instance/SessionFlags.h"
#include "state/CoreState.h"
#include "state/SealEnvironment.h"

namespace sarn::core::instance {

struct CoreModule {
  state::CoreState state;                       // state.lock guards results, slots and instances' captures
  SessionFlags flags;
  generalisation::SlotTables slots;             // under state.lock
  generalisation::GeneralisationInput input;    // under state.lock
  image::TemplateBuffer sharedTemplate;         // the window's copy of the last template, under state.lock
  state::SealEnvironment environment = state::SealEnvironment::Default();
};

CoreModule& Module();

// What a new instance and Clear reset of the module (Clear also wipes the buffers and the slot templates).
void ResetModuleForInstance();
void ClearModule();

}  // namespace sarn::core::instance
