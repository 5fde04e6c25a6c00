// The prompts the window shows after a failure notice, in the order it takes the notices.
#pragma once

#include <array>

#include "platform/window.h"
#include "window/WindowSession.h"

namespace sarn::core::window {

// What OK does after a prompt with OK and Cancel; an OK-only prompt ends the window.
enum class OnOk { CaptureAgain, StartThreeAgain, EndWindow };

struct Prompt {
  Notice notice;
  bool threeCaptureOnly;
  const char* text;
  OnOk onOk;

  platform::window::BoxButtons Buttons() const {
    return onOk == OnOk::EndWindow ? platform::window::BoxButtons::Ok : platform::window::BoxButtons::OkCancel;
  }
};

inline constexpr std::array<Prompt, 7> kPrompts = {{
    {Notice::ExtractionFailed, false,
     "Unable to extract the fingerprint image. \n\n Click OK to capture fingerprint again. \n\n Click Cancel to exit.",
     OnOk::CaptureAgain},
    {Notice::CaptureFailed, false, "Image capture failed.Capture again.\n", OnOk::EndWindow},
    {Notice::ServiceFailed, false, "Connection to service failed. Check whether the service is running or not\n",
     OnOk::EndWindow},
    {Notice::FeatureSize, false,
     "Feature size exceeds stipulated amount. \n\n Click OK to capture the fingerprint again. \n\n Click Cancel to "
     "exit.",
     OnOk::CaptureAgain},
    {Notice::GeneralizedQuality, true,
     "Image Quality Failed.\n\n Click OK to register the fingerprint again. \n\n Click Cancel to exit.",
     OnOk::StartThreeAgain},
    {Notice::GeneralizationFailed, true,
     "Generalization failed.Ensure that all the 3 fingerprint belongs to the same finger and image quality is "
     "sufficient.\n\n Click OK to register the fingerprint again. \n\n Click Cancel to exit.",
     OnOk::StartThreeAgain},
    {Notice::FakeFinger, false, "Fake finger is detected.Capture again.\n", OnOk::EndWindow},
}};

}  // namespace sarn::core::window
