// Fixed numbers of the WSQ format and of the kit's encoder, in one place.
#pragma once

#include <cstdint>

namespace sarn::wsq {

inline constexpr int kSubbandCount = 64;
inline constexpr int kCodedSubbandCount = 60;  // subbands 60..63 are never coded by our encoder
inline constexpr int kBlockCount = 3;
inline constexpr int kBlockFirstSubband[kBlockCount + 1] = {0, 19, 52, 64};
inline constexpr int kMaxHuffmanTables = 8;
inline constexpr int kMaxFilterTaps = 32;
inline constexpr int kMaxCodeLength = 16;

// Markers (the byte after 0xFF).
inline constexpr std::uint8_t kMarkerSoi = 0xA0;
inline constexpr std::uint8_t kMarkerEoi = 0xA1;
inline constexpr std::uint8_t kMarkerSof = 0xA2;
inline constexpr std::uint8_t kMarkerSob = 0xA3;
inline constexpr std::uint8_t kMarkerDtt = 0xA4;
inline constexpr std::uint8_t kMarkerDqt = 0xA5;
inline constexpr std::uint8_t kMarkerDht = 0xA6;
inline constexpr std::uint8_t kMarkerDri = 0xA7;
inline constexpr std::uint8_t kMarkerCom = 0xA8;
inline constexpr std::uint8_t kMarkerRst0 = 0xB0;
inline constexpr std::uint8_t kMarkerRst7 = 0xB7;

// Huffman alphabet: 1..100 zero runs, escapes, then small values centred on 180.
inline constexpr int kMaxDirectZeroRun = 100;
inline constexpr std::uint8_t kSymbolPositive8 = 101;
inline constexpr std::uint8_t kSymbolNegative8 = 102;
inline constexpr std::uint8_t kSymbolPositive16 = 103;
inline constexpr std::uint8_t kSymbolNegative16 = 104;
inline constexpr std::uint8_t kSymbolZeroRun8 = 105;
inline constexpr std::uint8_t kSymbolZeroRun16 = 106;
inline constexpr int kDirectValueOffset = 180;
inline constexpr int kMaxDirectPositive = 74;
inline constexpr int kMaxDirectNegative = 73;
inline constexpr int kMaxEscapedMagnitude = 65535;

// Segment sizes.
inline constexpr int kSofLength = 17;
inline constexpr int kDqtLength = 2 + 3 + kSubbandCount * 6;
inline constexpr int kSobLength = 3;
inline constexpr int kDriLength = 4;
inline constexpr int kMaxSegmentPayload = 65533;

// Encoder settings.
inline constexpr double kZeroBinRatio = 1.2;      // Z / Q
inline constexpr double kLoadingFactor = 2.5;     // gamma of the rate model
// Every subband whose variance reaches this is coded, however wide its bins come out; those below are dropped.
// This follows the encoder guidance of the FBI's WSQ specification, and keeps the few large coefficients of weak
// subbands.
inline constexpr double kMinCodedVariance = 1.01;
// When the variances of subbands 0..3 add up to less than this (a low-contrast image), every subband's variance
// is taken over the whole subband instead of its central window, again as the FBI's WSQ encoder guidance has it:
// the window then misses too much of what little detail there is.
inline constexpr double kWholeSubbandVarianceSum = 20000.0;
inline constexpr double kNormalisationSpan = 128.0;
inline constexpr std::uint8_t kBlackLevel = 0;
inline constexpr std::uint8_t kWhiteLevel = 255;
inline constexpr std::uint8_t kEncoderNumber = 2;
inline constexpr std::uint16_t kSoftwareNumber = 0;

}  // namespace sarn::wsq
