/* The scanner status record as the core's GetConnectedDevice returns it by value. On the socket it is written
 * and read field by field (PipeCodec.h); this C layout matches the wire offsets so that C callers can use it. */
#ifndef SARN_PROTOCOL_SCANNER_STATUS_REPLY_H
#define SARN_PROTOCOL_SCANNER_STATUS_REPLY_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ScannerStatusReply {
  int32_t scannerKind;       /* ScannerKind of the active scanner, -1 when none */
  char serialNumber[128];    /* NUL-terminated, zero when none */
  int32_t connectionState;   /* 0 ready, -851 no scanner, -852 no plug-in file, -853 no plug-in folder */
  char dbSensorName[1024];   /* what the plug-in named its sensor; not necessarily terminated */
  int32_t vendorId;
  int32_t deviceId;
  char make[50];             /* NUL-terminated */
  char model[50];            /* NUL-terminated */
} ScannerStatusReply;

#ifdef __cplusplus
}  /* extern "C" */

#include <cstddef>
static_assert(sizeof(ScannerStatusReply) == 1268, "ScannerStatusReply is 1,268 bytes");
static_assert(offsetof(ScannerStatusReply, connectionState) == 132);
static_assert(offsetof(ScannerStatusReply, dbSensorName) == 136);
static_assert(offsetof(ScannerStatusReply, vendorId) == 1160);
static_assert(offsetof(ScannerStatusReply, deviceId) == 1164);
static_assert(offsetof(ScannerStatusReply, make) == 1168);
static_assert(offsetof(ScannerStatusReply, model) == 1218);
#endif

#endif /* SARN_PROTOCOL_SCANNER_STATUS_REPLY_H */
