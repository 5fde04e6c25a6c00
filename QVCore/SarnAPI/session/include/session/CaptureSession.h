// The blocking capture session behind ImageCapturingProcess, and the stop call behind ExitCaptureProcess.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "instance/CScanner.h"

namespace sarn::core::session {

// Runs one session on `scanner` and returns 0 or its CoreResultCode. One session at a time in the process: a
// second one returns -101 at once.
int CaptureImage(const std::shared_ptr<instance::CScanner>& scanner);

// Stops the running session from any thread and waits until its capture thread has ended.
void ExitCaptureProcess();

// A check that nothing calls: 4 when the scanner is initialised but no capture was invoked (the core never
// invokes one), else 0.
int CaptureImageOff();

// 1 when a capture window is open in some process.
int WindowExist();

// Name of a saved image: the time in seconds and the adapter address as twelve upper-case hex digits (zeros
// without one), then `extension`.
std::string SavedImageName(const std::string& extension);

}  // namespace sarn::core::session
