/* Control calls of the simulated CG4 device library: what a test does to the simulated CSD200 (plug it in or
 * out, place a finger, choose images, inject faults) and what it reads back (LEDs, beeps, the call log).
 * Another process sets the same things through variables read when the library loads:
 *   CG4SIM_PRESENT          1 or "present", 0 or "absent", "fails" (the presence query fails)
 *   CG4SIM_FINGER_DELAY_MS  milliseconds from a capture start to the finger (default 1000, negative never)
 *   CG4SIM_SEED             seed of the fpgen finger (default 1)
 *   CG4SIM_IMAGES           image files (8-bit grey PGM or PNG, 320 x 480), separated by ':', served in turn
 *   CG4SIM_FAIL             faults "ordinal:code[:once]", separated by ','
 *   CG4SIM_CONTROL_FILE     a file holding "present", "absent" or "fails", read at every presence query */
#ifndef CG4SIM_H
#define CG4SIM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { CG4SIM_PRESENT = 0, CG4SIM_ABSENT = 1, CG4SIM_QUERY_FAILS = 2 };
enum { CG4SIM_IDLE = 0, CG4SIM_CAPTURING = 1, CG4SIM_CAPTURE_LOST = 2 };

/* Result codes of the control calls. */
enum { CG4SIM_OK = 0, CG4SIM_ERROR_ARGUMENT = -1, CG4SIM_ERROR_IMAGE = -2 };

/* What the result callback delivers in place of the finger. */
enum { CG4SIM_RESULT_FINGER = 0, CG4SIM_RESULT_NULL_DATA = 1, CG4SIM_RESULT_EMPTY = 2 };

/* Largest frame a test may hand in (width x height bytes). */
enum { CG4SIM_MAX_FRAME_BYTES = 4 * 1024 * 1024 };

/* Everything back to the state at load (the variables' values): aborts a capture and waits for it,
 * de-initialises, clears faults, logs and images. */
void cg4sim_Reset(void);

void cg4sim_SetPresence(int32_t presence);
/* A file whose text overrides the presence at every query; null or "" stops reading it. */
int cg4sim_SetControlFile(const char* path);

/* Finger: placed now in the running capture, or after a delay from each start (negative: never). */
int cg4sim_PlaceFinger(void);
void cg4sim_SetFingerDelay(int32_t milliseconds);

/* Images. A frame set here (top row first) is served for every finger until cleared with null; else the files
 * in turn; else impression (capture count) of the fpgen finger of the seed. */
int cg4sim_SetFrame(const uint8_t* pixels, int32_t width, int32_t height);
int cg4sim_SetImageFiles(const char* list); /* ':'-separated; null or "" clears */
void cg4sim_SetSeed(uint64_t seed);
int cg4sim_SetResultKind(int32_t kind);
/* Copies the image the last finger was served from (top row first); returns its byte count, or -1 when there
 * is none or it does not fit. */
int32_t cg4sim_LastFingerImage(uint8_t* pixels, int32_t capacity, int32_t* width, int32_t* height);

/* Timing of the simulated device. */
void cg4sim_SetFramePeriod(int32_t milliseconds);   /* default 50 */
void cg4sim_SetCalibrationTime(int32_t milliseconds); /* default 0 */
/* Stress mode: frame periods jittered by up to jitterMs, and preview frames from a second thread beside the
 * result callback and just after it. */
void cg4sim_SetStress(int32_t on, int32_t jitterMs);

/* Faults: the call of `ordinal` returns `code` and does nothing, once or until cleared. */
int cg4sim_SetFault(int32_t ordinal, int32_t code, int32_t once);
void cg4sim_ClearFaults(void);

/* Device texts: `length` bytes copied into the field (make 0, model 1, serial number 2), cut to the field's
 * size; a text as long as its field is left unterminated. */
int cg4sim_SetDeviceText(int32_t field, const char* text, int32_t length);
int cg4sim_SetRunningInfo(const int32_t* values, int32_t count);

/* What the device did. */
int32_t cg4sim_GetLed(int32_t led); /* 1 on, 0 off */
int32_t cg4sim_IsInitialized(void);
/* CG4SIM_IDLE, CG4SIM_CAPTURING, or CG4SIM_CAPTURE_LOST: a capture that an unplug left without a result. */
int32_t cg4sim_CaptureState(void);
int32_t cg4sim_CaptureCount(void); /* captures started since load or reset */
/* Copies up to `capacity` beeper patterns, oldest first; returns how many the log holds (the last 4,096). */
int32_t cg4sim_GetBeeps(int32_t* patterns, int32_t capacity);

/* One logged call: its ordinal, the integer arguments it got (pointers as 0 or 1) and what it returned. */
enum { CG4SIM_CALL_ARGUMENTS = 4 };
typedef struct Cg4SimCall {
  int32_t ordinal;
  int32_t arguments[CG4SIM_CALL_ARGUMENTS];
  int32_t result;
} Cg4SimCall;
/* Copies up to `capacity` calls, oldest first; returns how many the log holds (the last 4,096). Clearing it
 * also clears the beeps. */
int32_t cg4sim_GetCalls(Cg4SimCall* calls, int32_t capacity);
void cg4sim_ClearCalls(void);

/* A function run on the caller's thread as each device call returns (after its effect, with no lock of the
 * device held), given the call's ordinal: a test acts through it at an exact point of a sequence of calls.
 * Null removes it; a reset removes it too. */
typedef void (*Cg4SimCallHook)(int32_t ordinal, void* context);
void cg4sim_SetCallHook(Cg4SimCallHook hook, void* context);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* CG4SIM_H */
