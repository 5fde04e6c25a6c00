/* The stand-in FingerJet kit: minutiae from raw 8-bit grey pixels, exported as an ISO/IEC 19794-2 record.
 * Four calls: create a context, create a feature set from raw pixels, export it, close either object.
 * Results are 0 or one of the kit codes below. */
#ifndef SARN_FINGERJET_FINGERJET_H
#define SARN_FINGERJET_FINGERJET_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define FJX_OK 0
#define FJX_FAILED 0x80048001u          /* the detector failed or an argument is missing */
#define FJX_NO_MEMORY 0x80048002u
#define FJX_BAD_FORMAT 0x80048003u      /* an export format or parameter record the kit does not write */
#define FJX_NO_MINUTIAE 0x80048004u     /* the image yields no minutia */
#define FJX_BUFFER_TOO_SMALL 0x80048008u

/* ISO/IEC 19794-2 (2005) record format code. */
#define FJX_FORMAT_ISO_19794_2 0x01018001u
#define FJX_PARAMETERS_TAG 0x00550200u

/* Output parameter record of the export. */
typedef struct FjxParameters {
  uint32_t length; /* 24 */
  uint32_t tag;    /* FJX_PARAMETERS_TAG */
  uint16_t fingerPosition;
  uint16_t zero;
  uint16_t xResolution; /* pixels per centimetre */
  uint16_t yResolution;
  uint16_t width;
  uint16_t height;
  uint8_t zero2;
  uint8_t quality;
  uint8_t impressionType;
} FjxParameters;

typedef struct FjxObject FjxObject;

unsigned FjxCreateContext(FjxObject** context);
unsigned FjxCreateFeatureSetFromRaw(FjxObject* context, const uint8_t* pixels, size_t size, unsigned width,
                                    unsigned height, FjxObject** featureSet);
/* Writes the record into buffer; *size is the capacity on entry and the record's length on return. */
unsigned FjxExportFeatureSet(const FjxObject* featureSet, uint32_t format, const FjxParameters* parameters,
                             uint8_t* buffer, size_t* size);
/* Closes a context or a feature set; NULL is ignored. */
void FjxClose(FjxObject* object);

#ifdef __cplusplus
}
#endif

#endif
