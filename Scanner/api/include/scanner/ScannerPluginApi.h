/* The C interface every scanner plug-in of the capture service exports, and the records that cross it. */
#ifndef SARN_SCANNER_PLUGIN_API_H
#define SARN_SCANNER_PLUGIN_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Opaque, pointer-sized handle of one scanner object; first argument of every export but
 * CreateScannerInstance and IsCalibrationCompleted. */
typedef void* ScannerHandle;

/* Which scanner is connected; selects the capture window's images and the model name in feature blocks. */
typedef int32_t ScannerKind;
enum {
  kScannerKindNone = -1,
  kScannerKindCsd200 = 0,
  kScannerKindQv100 = 1,
  kScannerKindNoImageFolder = 2,
  kScannerKindUareU4500 = 3,
  kScannerKindFm220 = 4,
  kScannerKindEikonTouch = 5
};

enum { kScannerDeviceTextBytes = 50 };

/* Returned by value by GetDeviceInformation: 160 bytes, texts NUL-terminated within their 50 bytes. */
typedef struct ScannerDeviceInfo {
  char serialNumber[kScannerDeviceTextBytes];
  char make[kScannerDeviceTextBytes];
  char model[kScannerDeviceTextBytes];
  uint8_t reserved[2];
  int32_t vendorId;
  int32_t deviceId;
} ScannerDeviceInfo;

/* The 30 exports, by name. */
ScannerHandle CreateScannerInstance(void);
void ReleaseScannerInstance(ScannerHandle handle);
void SetLogger(ScannerHandle handle, int logType);
int InitializeScanner(ScannerHandle handle);
int FinalizeScanner(ScannerHandle handle);
int StopScannerProcess(ScannerHandle handle);
int StartImageCaptureProcess(ScannerHandle handle);
int StopImageCaptureProcess(ScannerHandle handle);
int GetScannerInitializeStatus(ScannerHandle handle);
int GetScannerInvokeStatus(ScannerHandle handle);
int GetScannerImageWidth(ScannerHandle handle);
int GetScannerImageHeight(ScannerHandle handle);
int GetScannerImageStride(ScannerHandle handle);
float GetScannerImageHorizontalResolution(ScannerHandle handle);
float GetScannerImageVerticalResolution(ScannerHandle handle);
unsigned char* GetScannerImageData(ScannerHandle handle, unsigned char* buffer);
unsigned char* GetScannerISOTemplate(ScannerHandle handle, unsigned char* buffer);
int GetScannerISOTemplateSize(ScannerHandle handle);
int SetScannerCalibrationCount(ScannerHandle handle, int count);
int GetConnectedScanner(ScannerHandle handle);
ScannerDeviceInfo GetDeviceInformation(ScannerHandle handle);
int IsScannerConnected(ScannerHandle handle);
int IsCalibrationCompleted(void);
int WriteData(ScannerHandle handle, const char* text, int size, int dataId);
int ReadData(ScannerHandle handle, char* buffer, int* size, int dataId);
int DeleteScannerStorage(ScannerHandle handle);
int GetDBSensorName(ScannerHandle handle, char* buffer, int* size);
int StartImageCaptureProcessPreview(ScannerHandle handle);
int GetCaptureStatus(ScannerHandle handle);
void SetTimeout(ScannerHandle handle, int timeoutSeconds);

/* Pointer types of the exports, for hosts that bind them by name. */
typedef ScannerHandle (*CreateScannerInstanceFn)(void);
typedef void (*ReleaseScannerInstanceFn)(ScannerHandle);
typedef void (*SetLoggerFn)(ScannerHandle, int);
typedef int (*ScannerIntFn)(ScannerHandle);
typedef float (*ScannerFloatFn)(ScannerHandle);
typedef unsigned char* (*ScannerCopyFn)(ScannerHandle, unsigned char*);
typedef int (*SetScannerCalibrationCountFn)(ScannerHandle, int);
typedef ScannerDeviceInfo (*GetDeviceInformationFn)(ScannerHandle);
typedef int (*IsCalibrationCompletedFn)(void);
typedef int (*WriteDataFn)(ScannerHandle, const char*, int, int);
typedef int (*ReadDataFn)(ScannerHandle, char*, int*, int);
typedef int (*GetDBSensorNameFn)(ScannerHandle, char*, int*);
typedef void (*SetTimeoutFn)(ScannerHandle, int);

#ifdef __cplusplus
}  /* extern "C" */

#include <cstddef>
static_assert(sizeof(ScannerHandle) == sizeof(void*), "handles are pointer-sized");
static_assert(sizeof(ScannerDeviceInfo) == 160, "ScannerDeviceInfo is 160 bytes");
static_assert(offsetof(ScannerDeviceInfo, make) == 50);
static_assert(offsetof(ScannerDeviceInfo, model) == 100);
static_assert(offsetof(ScannerDeviceInfo, vendorId) == 152);
static_assert(offsetof(ScannerDeviceInfo, deviceId) == 156);
#endif

#endif /* SARN_SCANNER_PLUGIN_API_H */
