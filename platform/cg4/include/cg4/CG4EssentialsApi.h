/* The CG4 device library: the calls a CSD200 scanner is driven with, their records and callback types.
 * Every call returns 0 on success (CG4_Controls_SetLEDs returns 1 when the LED was switched). Callbacks run on
 * the library's own threads, with the caller's context first; any call may be made from any thread, also from
 * inside a callback. */
#ifndef CG4_ESSENTIALS_API_H
#define CG4_ESSENTIALS_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Ordinals of the calls: they key the call log and fault injection. */
enum {
  CG4_ORDINAL_MAIN_INITIALIZE = 2,
  CG4_ORDINAL_MAIN_DEINITIALIZE = 3,
  CG4_ORDINAL_MAIN_GET_DEVICE_INFO = 4,
  CG4_ORDINAL_MAIN_GET_RUNNING_INFO = 5,
  CG4_ORDINAL_MAIN_GET_CONNECTED_SCANNER = 8,
  CG4_ORDINAL_CAPTURE_SET_MODE = 10,
  CG4_ORDINAL_CAPTURE_START = 11,
  CG4_ORDINAL_CAPTURE_ABORT = 12,
  CG4_ORDINAL_CAPTURE_CALIBRATION = 19,
  CG4_ORDINAL_CONTROLS_BEEPER = 21,
  CG4_ORDINAL_CONTROLS_SET_LEDS = 25,
  CG4_ORDINAL_REGISTER_PREVIEW_IMAGE = 30,
  CG4_ORDINAL_REGISTER_TAKING_RESULT_IMAGE = 31,
  CG4_ORDINAL_REGISTER_RESULT_IMAGE = 32,
  CG4_ORDINAL_REGISTER_OBJECT_QUALITY = 34
};

/* Result codes. */
enum {
  CG4_OK = 0,
  CG4_ERROR_NULL_ARGUMENT = -1,
  CG4_ERROR_BAD_ARGUMENT = -2,
  CG4_ERROR_NO_DEVICE = -3,
  CG4_ERROR_NOT_INITIALIZED = -4,
  CG4_ERROR_ALREADY_INITIALIZED = -5,
  CG4_ERROR_NO_MODE = -6,
  CG4_ERROR_BUSY = -7,
  CG4_ERROR_QUERY_FAILED = -8
};

/* The device family of the CSD200, which CG4_Main_Initialize takes. */
enum { CG4_FAMILY_CSD200 = 303 };

/* The connected-scanner table: element 0 the number of models listed, then one presence flag per model. */
enum { CG4_SCANNER_TABLE_ENTRIES = 13, CG4_SCANNER_TABLE_CSD200 = 5 };

/* The one capture mode of the CSD200 and the frames it gives. */
enum {
  CG4_MODE_FLAT_SINGLE = 1,
  CG4_RESOLUTION_500_PPI = 500,
  CG4_FRAME_WIDTH = 320,
  CG4_FRAME_HEIGHT = 480
};

/* The LED that tells the user to place a finger; 1 switches it on, 0 off. */
enum { CG4_LED_FINGER = 2 };

/* One frame, passed by value: 8-bit grey, row by row from the bottom row up; the pixels are valid only during
 * the callback. */
typedef struct CG4Image {
  const uint8_t* data;
  int32_t width;
  int32_t height;
  uint8_t reserved[40];
} CG4Image;

/* What the result callback gets besides the image. */
typedef struct CG4ResultExtra {
  int32_t frameNumber;
  int32_t reserved;
} CG4ResultExtra;

enum { CG4_DEVICE_MAKE_BYTES = 128, CG4_DEVICE_MODEL_BYTES = 256, CG4_DEVICE_SERIAL_BYTES = 128 };

/* The device record; texts NUL-terminated when they fit. */
typedef struct CG4DeviceInfo {
  int32_t recordSize;
  char make[CG4_DEVICE_MAKE_BYTES];
  char model[CG4_DEVICE_MODEL_BYTES];
  char serialNumber[CG4_DEVICE_SERIAL_BYTES];
  uint8_t reserved[384];
} CG4DeviceInfo;

/* Running information of the capture in progress. */
enum {
  CG4_RUNNING_VALUES = 9,
  CG4_RUNNING_RESULT_TAKEN = 2, /* non-zero once the result image was taken */
  CG4_RUNNING_OBJECT_ON_SENSOR = 6,
  CG4_RUNNING_LOW_QUALITY = 8
};
typedef struct CG4RunningInfo {
  int32_t values[CG4_RUNNING_VALUES];
} CG4RunningInfo;

/* Finger-count status of the object-quality callback: 0 the objects are right (one quality value each), 1 too
 * many, 2 too few; any larger value is the number of objects seen. */
enum { CG4_OBJECTS_RIGHT = 0, CG4_OBJECTS_TOO_MANY = 1, CG4_OBJECTS_TOO_FEW = 2 };

typedef void (*CG4PreviewImageCallback)(void* context, CG4Image image);
typedef void (*CG4TakingResultImageCallback)(void* context, int32_t frameNumber);
typedef void (*CG4ResultImageCallback)(void* context, int32_t result, CG4Image image, CG4ResultExtra extra);
typedef void (*CG4ObjectQualityCallback)(void* context, int32_t fingerStatus, const int32_t* qualities,
                                         int32_t count);

int CG4_Main_Initialize(int32_t family);
int CG4_Main_DeInitialize(void);
int CG4_Main_GetDeviceInfo(CG4DeviceInfo* info);
int CG4_Main_GetRunningInfo(CG4RunningInfo* info);
int CG4_Main_GetConnectedScanner(int32_t* table); /* CG4_SCANNER_TABLE_ENTRIES elements */
int CG4_Capture_SetMode(int32_t mode, int32_t resolution, int32_t first, int32_t second, int32_t* width,
                        int32_t* height, int32_t* horizontalResolution, int32_t* verticalResolution);
int CG4_Capture_Start(int32_t first, int32_t second);
int CG4_Capture_Abort(void);
int CG4_Capture_Calibration(void);
int CG4_Controls_Beeper(int32_t pattern);
int CG4_Controls_SetLEDs(int32_t led, int32_t on);
int CG4_Capture_RegisterCallbackPreviewImage(CG4PreviewImageCallback callback, void* context);
int CG4_Capture_RegisterCallbackTakingResultImage(CG4TakingResultImageCallback callback, void* context);
int CG4_Capture_RegisterCallbackResultImage(CG4ResultImageCallback callback, void* context);
int CG4_Capture_RegisterCallbackObjectQuality(CG4ObjectQualityCallback callback, void* context);

#ifdef __cplusplus
} /* extern "C" */

#include <cstddef>
static_assert(sizeof(CG4Image) == 56, "the image record is 56 bytes");
static_assert(offsetof(CG4Image, width) == 8 && offsetof(CG4Image, height) == 12);
static_assert(sizeof(CG4ResultExtra) == 8);
static_assert(sizeof(CG4DeviceInfo) == 900, "the device record is 900 bytes");
static_assert(offsetof(CG4DeviceInfo, make) == 4);
static_assert(offsetof(CG4DeviceInfo, model) == 132);
static_assert(offsetof(CG4DeviceInfo, serialNumber) == 388);
static_assert(sizeof(CG4RunningInfo) == 36);
#endif

#endif /* CG4_ESSENTIALS_API_H */
