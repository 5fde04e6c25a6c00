#include "options.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define LARGEST_CERTIFICATE_TEXT 65536

const char* Usage(void) {
  return "usage: sarn-capture [--mode feature|accrual|encrypted|npci|uidai|bfd|tfa] [--finger N[,N...]]\n"
         "                    [--user ID] [--session-id S --time-stamp T] [--cert FILE|--cert-text FILE]\n"
         "                    [--pid-version V] [--demo XML] [--pv XML] [--save bmp|png --folder DIR]\n"
         "                    [--gui] [--log N] [--status]\n";
}

static int ParseNumber(const char* text, int* value) {
  char* end = NULL;
  errno = 0;
  long number = strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || number < -1000000 || number > 1000000) return 0;
  *value = (int)number;
  return 1;
}

static int ParseMode(const char* text, CaptureMode* mode) {
  static const struct {
    const char* name;
    CaptureMode mode;
  } modes[] = {{"feature", MODE_FEATURE}, {"accrual", MODE_ACCRUAL}, {"encrypted", MODE_ENCRYPTED},
               {"npci", MODE_NPCI},       {"uidai", MODE_UIDAI},     {"bfd", MODE_BFD},
               {"tfa", MODE_TFA}};
  for (size_t i = 0; i < sizeof modes / sizeof modes[0]; ++i) {
    if (strcmp(text, modes[i].name) == 0) {
      *mode = modes[i].mode;
      return 1;
    }
  }
  return 0;
}

/* "N[,N...]": at most MAX_FINGERS numbers; the API checks their range. */
static int ParseFingers(const char* text, Options* options) {
  char copy[256];
  if (strlen(text) >= sizeof copy) return 0;
  strcpy(copy, text);
  options->fingerCount = 0;
  char* save = NULL;
  for (char* part = strtok_r(copy, ",", &save); part != NULL; part = strtok_r(NULL, ",", &save)) {
    if (options->fingerCount == MAX_FINGERS) return 0;
    if (!ParseNumber(part, &options->fingers[options->fingerCount])) return 0;
    options->fingerCount++;
  }
  return options->fingerCount > 0;
}

static char* ReadTextFile(const char* path) {
  FILE* file = fopen(path, "rb");
  if (file == NULL) return NULL;
  char* text = malloc(LARGEST_CERTIFICATE_TEXT + 1);
  size_t length = text == NULL ? 0 : fread(text, 1, LARGEST_CERTIFICATE_TEXT + 1, file);
  fclose(file);
  if (text == NULL || length > LARGEST_CERTIFICATE_TEXT) {
    free(text);
    return NULL;
  }
  text[length] = '\0';
  return text;
}

static int ParseSave(const char* text, int* save) {
  if (strcmp(text, "bmp") == 0) *save = 1;
  else if (strcmp(text, "png") == 0) *save = 2;
  else return 0;
  return 1;
}

void FreeOptions(Options* options) {
  free(options->certText);
  options->certText = NULL;
}

/* One option with its value; 0 when it is unknown or its value is bad. */
static int ParseValueOption(const char* name, const char* value, Options* o) {
  if (strcmp(name, "--mode") == 0) return ParseMode(value, &o->mode);
  if (strcmp(name, "--finger") == 0) return ParseFingers(value, o);
  if (strcmp(name, "--log") == 0) return ParseNumber(value, &o->logType);
  if (strcmp(name, "--save") == 0) return ParseSave(value, &o->save);
  if (strcmp(name, "--cert-text") == 0) {
    free(o->certText);
    o->certText = ReadTextFile(value);
    return o->certText != NULL;
  }
  const char** field = strcmp(name, "--user") == 0          ? &o->user
                       : strcmp(name, "--session-id") == 0  ? &o->sessionId
                       : strcmp(name, "--time-stamp") == 0  ? &o->timeStamp
                       : strcmp(name, "--cert") == 0        ? &o->certFile
                       : strcmp(name, "--pid-version") == 0 ? &o->pidVersion
                       : strcmp(name, "--demo") == 0        ? &o->demoXml
                       : strcmp(name, "--pv") == 0          ? &o->pvXml
                       : strcmp(name, "--folder") == 0      ? &o->folder
                                                            : NULL;
  if (field == NULL) return 0;
  *field = value;
  return 1;
}

int ParseOptions(int argc, char** argv, Options* o) {
  memset(o, 0, sizeof *o);
  o->mode = MODE_UIDAI;
  o->fingers[0] = 2;
  o->fingerCount = 1;
  o->user = "sarn-capture";
  for (int i = 1; i < argc; ++i) {
    const char* name = argv[i];
    if (strcmp(name, "--gui") == 0) {
      o->gui = 1;
    } else if (strcmp(name, "--status") == 0) {
      o->statusOnly = 1;
    } else if (i + 1 < argc && ParseValueOption(name, argv[i + 1], o)) {
      ++i;
    } else {
      FreeOptions(o);
      return 0;
    }
  }
  if (o->certFile != NULL && o->certText != NULL) {
    FreeOptions(o);
    return 0;
  }
  return 1;
}
