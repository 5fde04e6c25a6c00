// From a grey image to a compact minutiae record: the minutiae engine enhances the image, its contrast is
// stretched, the NBIS detector lists the minutiae and the reliable ones fill a new CXFRecord. And the NFIQ
// adapter.
#pragma once

#include <cstdint>

#include "processing/CompactRecord.h"

// The largest template the minutiae engine writes: the scratch buffer its enhancement needs.
inline constexpr int kEngineScratchTemplateBytes = 21770;
// The detector always works at 500 pixels per inch.
inline constexpr double kDetectorPixelsPerMillimetre = 19.68503937007874;
// The NFIQ reported when it cannot be computed.
inline constexpr int kWorstNfiq = 5;

// Enhances `image` in place, detects and converts its minutiae. 0 with status 1, the binarised image and the
// record; -1, -6, -102 or -103 with nothing handed out.
int CXFPExtract(CXImage* image, int fingerPosition, int impressionType, int* status, CXImage** binarised,
                CXFRecord** record, int maxMinutiae);

// Stretches the contrast, then detects: 0 with the binarised image, the count and the array; -1.
int DetectMinutiaeNbis(CXImage* image, CXImage** binarised, int* count, CXFMinutia*** minutiae);

void StretchContrast(std::uint8_t* pixels, int width, int height);

// The NFIQ value 1..5; 5 when it cannot be computed. Always 0.
int GetImageNfiq(const CXImage* image, int* nfiq);

// Takes the minutiae engine, enhances `pixels` in place with a scratch template, and releases the engine
// whatever happened: EngineInit's value when it was not 0, else the enhancement's result (0, -103 or a failure).
int EnhanceWithEngine(std::uint8_t* pixels, int width, int height, int resolutionDpi);

// The NBIS NFIQ value, or -1 when the routine fails.
int ComputeNfiq(const std::uint8_t* pixels, int width, int height, int depth, int ppi);

namespace sarn::processing {

// The detector's direction (0..31, 11.25-degree steps) as a compact angle (2-degree units, 0..179).
int DirectionToCompactAngle(int direction);

}  // namespace sarn::processing
