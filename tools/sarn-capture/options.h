/* sarn-capture's command line. */
#ifndef SARN_CAPTURE_OPTIONS_H
#define SARN_CAPTURE_OPTIONS_H

#define MAX_FINGERS 10

typedef enum { MODE_FEATURE, MODE_ACCRUAL, MODE_ENCRYPTED, MODE_NPCI, MODE_UIDAI, MODE_BFD, MODE_TFA } CaptureMode;

typedef struct Options {
  CaptureMode mode;
  int fingers[MAX_FINGERS];
  int fingerCount;
  const char* user;
  const char* sessionId;
  const char* timeStamp;
  const char* certFile;
  char* certText; /* read from the file given, owned */
  const char* pidVersion;
  const char* demoXml;
  const char* pvXml;
  int save; /* 0 none, 1 BMP, 2 PNG */
  const char* folder;
  int gui;
  int logType;
  int statusOnly;
} Options;

/* 1 when the arguments are valid; `options` then holds them (release with FreeOptions). */
int ParseOptions(int argc, char** argv, Options* options);
void FreeOptions(Options* options);
const char* Usage(void);

#endif
