/* The core library's scanner exports: status, and the scanner's storage. Their handle is not looked at. */
#ifndef SARN_CORE_SCANNER_EXPORTS_H
#define SARN_CORE_SCANNER_EXPORTS_H

#include "protocol/ScannerStatusReply.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifndef SARN_CORE_HANDLE_DEFINED
#define SARN_CORE_HANDLE_DEFINED
/* Opaque, pointer-sized handle of a core instance. */
typedef void* CoreHandle;
#endif

/* The scanner status by value; connectionState -856 when the service could not be asked. */
ScannerStatusReply GetConnectedDevice(CoreHandle handle);
/* Stores `data` (NUL-terminated, at most `size` characters, `size` 0 to 50,000) under `dataId`. */
int WriteDataToScanner(CoreHandle handle, const char* data, int size, int dataId);
/* Reads the text stored under `dataId` into `out`, which must hold 50,000 bytes, and its size into `*size`. */
int ReadDataFromScanner(CoreHandle handle, char* out, int* size, int dataId);
int DeleteDataFromScanner(CoreHandle handle);

#ifdef __cplusplus
}
#endif

#endif /* SARN_CORE_SCANNER_EXPORTS_H */
