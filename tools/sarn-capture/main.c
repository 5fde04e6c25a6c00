/* sarn-capture: the kit's main job. Through the public API alone it asks for the scanner, runs the captures of one
 * data mode and prints every result, one "Name: value" a line.
 *
 * usage: sarn-capture [--mode feature|accrual|encrypted|npci|uidai|bfd|tfa] [--finger N[,N...]] [--user ID]
 *                     [--session-id S --time-stamp T] [--cert FILE|--cert-text FILE] [--pid-version V]
 *                     [--demo XML] [--pv XML] [--save bmp|png --folder DIR] [--gui] [--log N] [--status]
 *
 * Exit status: 0 when the last ErrorCode is 0 (or 1, a best-finger replacement), 1 otherwise, 2 for bad arguments.
 * With --status only the scanner is checked: 0 when it is connected. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "SARN_API.h"
#include "options.h"

/* Long texts (sealed blocks, image records) are shown by their start and length. */
#define SHOWN_CHARACTERS 64

static void PrintText(const char* name, const char* value) {
  size_t length = value == NULL ? 0 : strlen(value);
  if (length > 2 * SHOWN_CHARACTERS) {
    printf("%s: %.*s... (%zu characters)\n", name, SHOWN_CHARACTERS, value, length);
  } else {
    printf("%s: %s\n", name, value == NULL ? "" : value);
  }
}

static void PrintNumber(const char* name, int value) { printf("%s: %d\n", name, value); }

static void PrintCode(void) {
  PrintNumber("ErrorCode", ErrorCode());
  PrintText("Message", SarnApiMessage(ErrorCode()));
}

static void PrintCommonResults(void) {
  PrintNumber("NFIQValue", NFIQValue());
  PrintNumber("CaptureAttempt", CaptureAttempt());
  PrintText("SerialNumber", SerialNumber());
  PrintText("ComputerMacID", ComputerMacID());
  PrintText("EncTimeStamp", EncTimeStamp());
}

static void PrintSealedResults(void) {
  PrintText("TerminalID", TerminalID());
  PrintText("UIDAIEncSessionKey", UIDAIEncSessionKey());
  PrintText("CXSessionKey", CXSessionKey());
  PrintText("HmacXML", HmacXML());
  PrintText("DataXML", DataXML());
  PrintText("UIDAICertExpiryDate", UIDAICertExpiryDate());
}

static void PrintModeResults(CaptureMode mode) {
  switch (mode) {
    case MODE_FEATURE:
    case MODE_ENCRYPTED:
      PrintText("Feature", Feature());
      break;
    case MODE_ACCRUAL:
      PrintText("Feature", Feature());
      PrintText("StringImage", StringImage());
      PrintText("SavedImagePath", SavedImagePath());
      break;
    case MODE_NPCI:
      PrintText("CXSessionKey", CXSessionKey());
      PrintText("DE63Data", DE63Data());
      PrintText("DE127PartialData", DE127PartialData());
      break;
    case MODE_UIDAI:
    case MODE_TFA:
      PrintSealedResults();
      break;
    case MODE_BFD:
      PrintNumber("BFDCaptureStatus", BFDCaptureStatus());
      break;
  }
}

/* The request inputs last for one capture: they are given again before each. */
static int ApplyInputs(const Options* options) {
  IsGUIRequired(options->gui);
  EnableLog(options->logType);
  if (options->save != 0) SaveImage(options->save);
  if (options->folder != NULL) LocalFilePath(options->folder);
  if (options->pidVersion != NULL) UIDAIXMLVersion(options->pidVersion);
  if (options->demoXml != NULL) DemoXML(options->demoXml);
  if (options->pvXml != NULL) PVXML(options->pvXml);
  if (options->certFile != NULL) UIDAICertFile(options->certFile);
  if (options->certText != NULL) UIDAICert(options->certText);
  if (options->mode == MODE_ENCRYPTED) {
    EnableEncryption(1);
    if (options->sessionId != NULL) SessionID(options->sessionId);
    if (options->timeStamp != NULL) TimeStamp(options->timeStamp);
  }
  return 0;
}

static void Capture(const Options* options, int finger, int attempt) {
  ApplyInputs(options);
  switch (options->mode) {
    case MODE_FEATURE:
    case MODE_ENCRYPTED: GetFeature(options->user, finger); break;
    case MODE_ACCRUAL: GetFeatureAccrual(options->user, finger); break;
    case MODE_NPCI: GetFeatureNPCIData(finger); break;
    case MODE_UIDAI: GetFeatureUIDAIData(finger); break;
    case MODE_BFD: GetFeatureBFDData(finger); break;
    case MODE_TFA: GetFeatureTFAData(finger, attempt); break;
  }
  printf("Capture: finger %d", finger);
  if (options->mode == MODE_TFA) printf(", attempt %d", attempt);
  printf("\n");
  PrintCode();
  PrintCommonResults();
  PrintModeResults(options->mode);
}

static int ExitStatusOf(int code) { return code == 0 || code == 1 ? 0 : 1; }

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    fprintf(stderr, "%s", Usage());
    return 2;
  }
  const int state = IsScannerConnected();
  PrintNumber("ScannerState", state);
  PrintText("ScannerStateMessage", SarnApiMessage(state));
  PrintText("ScannerName", GetScannerName());
  PrintText("VersionNumber", VersionNumber());
  if (options.statusOnly) {
    FreeOptions(&options);
    return state == 0 ? 0 : 1;
  }
  for (int i = 0; i < options.fingerCount; ++i) Capture(&options, options.fingers[i], i + 1);
  if (options.mode == MODE_BFD) {
    FormBFDXML();
    printf("FormBFDXML\n");
    PrintCode();
    PrintText("EncTimeStamp", EncTimeStamp());
    PrintSealedResults();
  }
  const int status = ExitStatusOf(ErrorCode());
  FreeOptions(&options);
  return status;
}
