// The scanner's status and storage, and the stop of a running capture.
#pragma once

namespace sarn::api {

int CheckScannerConnected();
int WriteScannerText(const char* text, int dataId);
int ReadScannerText(int dataId);
int DeleteScannerText();
void StopRunningCapture();

}  // namespace sarn::api
