// Result codes a scanner plug-in returns through the plug-in interface, named for the plug-ins and for the capture
// service that maps them onto its own codes.
#pragma once

namespace sarn::scanner {

inline constexpr int kPluginSuccess = 0;
// Extraction failed, an exception, no scanner listed, or a stop before initialisation.
inline constexpr int kPluginFailed = -1;
inline constexpr int kPluginCaptureTimedOut = 11;       // no finger within the capture's time-out
inline constexpr int kPluginScannerGone = 12;           // the capture's scanner query failed or no longer lists it
inline constexpr int kPluginNotConnected = 19;          // storage: the scanner is not connected
inline constexpr int kPluginCaptureStopped = 21;        // a stop request ended the capture
inline constexpr int kPluginCaptureStartFailed = 22;    // the device library did not start the capture
inline constexpr int kPluginStorageFull = 46;           // storage: no room left for the data
inline constexpr int kPluginReadCode77 = 77;            // storage read: the device's code 77
inline constexpr int kPluginReadCode79 = 79;            // storage read: the device's code 79
inline constexpr int kPluginNoDevice = 1005;            // storage: no device
inline constexpr int kPluginQueryFailed = -200;         // the device library's scanner query failed
inline constexpr int kPluginInitialiseFailed = -201;    // the device library did not initialise
inline constexpr int kPluginCalibrationFailed = -202;   // the device's calibration failed
inline constexpr int kPluginAlreadyInitialised = -203;  // initialisation asked for a second time
inline constexpr int kPluginNotInitialised = -204;      // a capture before initialisation
inline constexpr int kPluginCaptureModeRefused = -207;  // the device refused the capture mode
inline constexpr int kPluginCaptureRejected = -212;     // the plug-in rejected the captured finger
inline constexpr int kPluginLedFailed = -606;           // the finger LED could not be switched

}  // namespace sarn::scanner
