// Every tuning constant of the generator, in one place, with its unit in its name.
#pragma once

namespace fpgen::tuning {

// Master canvas: a fingertip of about 20 x 28 mm at 500 dpi.
inline constexpr int kMasterWidth = 416;
inline constexpr int kMasterHeight = 576;

// Ridge period map.
inline constexpr double kMeanPeriodPixels = 9.25;
inline constexpr double kPeriodSwingPixels = 0.6;
inline constexpr double kMinPeriodPixels = 8.5;
inline constexpr double kMaxPeriodPixels = 10.0;
inline constexpr double kPeriodWavelengthPixels = 260.0;
// Realistic fingers: a mean period of their own, a wider swing and a less regular orientation field.
inline constexpr double kRealisticMeanPeriodLowPixels = 7.6;
inline constexpr double kRealisticMeanPeriodHighPixels = 11.4;
inline constexpr double kRealisticMinPeriodPixels = 7.0;
inline constexpr double kRealisticMaxPeriodPixels = 12.0;
inline constexpr double kRealisticPeriodSwingFactor = 1.5;
inline constexpr double kRealisticOrientationWaveFactor = 2.0;
// The Gabor bank covers every period either style can ask for.
inline constexpr double kBankMinPeriodPixels = kRealisticMinPeriodPixels;
inline constexpr double kBankMaxPeriodPixels = kRealisticMaxPeriodPixels;

// Orientation model: slow random waves added to the singular-point model.
inline constexpr double kOrientationWaveDegrees = 6.0;
inline constexpr double kOrientationWavelengthPixels = 300.0;
inline constexpr int kOrientationWaves = 3;

// Ridge growth by iterated oriented Gabor filtering.
inline constexpr int kGaborRadiusPixels = 9;
inline constexpr int kGaborOrientationSteps = 48;
inline constexpr double kGaborPeriodStepPixels = 0.25;
inline constexpr double kGaborSigmaAcrossPerPeriod = 0.5;
inline constexpr double kGaborSigmaAlongPerPeriod = 0.6;
inline constexpr int kGrowthIterations = 20;
inline constexpr int kLateSeedIteration = 14;
inline constexpr double kLateSeedLevel = 0.5;  // against seed blobs of 1
inline constexpr double kGrowthDomainLevel = 1.1;  // outline level up to which ridges grow (1 = the outline)
// Seed grid per class (in the order of FingerClass): singular points bring minutiae of their own, so the classes
// with more of them grow from fewer seeds.
inline constexpr int kGrowthSeedColumns[] = {8, 4, 3, 3, 3};
inline constexpr int kGrowthSeedRows[] = {12, 5, 4, 4, 3};
inline constexpr double kGrowthGain = 2.5;  // saturation of each iteration, in units of the field's RMS

// Master clean-up and minutiae.
inline constexpr int kSmallestBlobPixels = 40;
inline constexpr int kSpurLengthPixels = 9;
inline constexpr int kCarveReachPixels = 4;
inline constexpr int kCleanupRounds = 4;  // how far from a pruned branch its ridge pixels are taken away
inline constexpr int kTraceLengthPixels = 10;
inline constexpr double kMergeDistancePixels = 4.0;

// Impression variation ranges (impressions after the first).
inline constexpr double kShiftRangePixels = 24.0;
inline constexpr double kRotationRangeDegrees = 14.0;
inline constexpr double kPartialContactChance = 0.3;
inline constexpr double kDistortionMaxPixels = 4.0;  // displacement at the contact rim for distortion 1

// The realistic impression family. Each impression is drawn alike; two of one finger then differ by twice these.
// Placement: mostly near the centre (a uniform draw to this power), now and then far off, so that two impressions
// share a third to all of their skin and most share well over two thirds.
inline constexpr double kRealisticShiftSkew = 1.5;
inline constexpr double kRealisticShiftShare = 0.15;      // sideways either way, of the image width
inline constexpr double kRealisticShiftDownShare = 0.24;  // finger lower in the image, of the image height
inline constexpr double kRealisticShiftUpShare = 0.05;    // higher: the master's lower edge comes into view
inline constexpr double kRealisticRotationDegrees = 20.0;
inline constexpr double kRealisticPlasticLowPixels = 6.0;   // outer skin displacement at the contact edge
inline constexpr double kRealisticPlasticHighPixels = 15.0;
inline constexpr double kRealisticPlasticTurnDegrees = 2.0;  // turn of the outer skin about the contact centre
inline constexpr double kPlasticInnerShare = 0.3;   // undistorted region, share of the contact radius
inline constexpr double kPlasticBandShare = 0.5;    // transition band beyond it
inline constexpr int kPlasticInverseIterations = 40;
inline constexpr double kRealisticContactLow = 0.8;
inline constexpr double kRealisticContactAspectSwing = 0.15;
inline constexpr double kRealisticContactOffsetShare = 0.08;
inline constexpr double kContactOutlineSwing = 0.06;  // irregularity of the contact outline
inline constexpr double kRealisticDryShare = 0.35;
inline constexpr double kRealisticWetShare = 0.25;
inline constexpr double kRealisticCreaseChance = 0.4;
inline constexpr double kRealisticPressureRange = 0.6;  // drawn from -this (light) to this (heavy)
inline constexpr double kPressureContactShare = 0.12;   // contact size grows by this share at pressure 1
inline constexpr double kRealisticNoiseLow = 3.0;
inline constexpr double kRealisticNoiseHigh = 14.0;

// Rendering.
inline constexpr double kRidgeGrey = 55.0;
inline constexpr double kValleyGrey = 215.0;
inline constexpr double kBackgroundGrey = 238.0;
inline constexpr double kRidgeEdgeSoftness = 0.35;  // in field units
inline constexpr double kContactFadePixels = 3.0;

}  // namespace fpgen::tuning
