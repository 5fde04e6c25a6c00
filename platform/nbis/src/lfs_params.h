// The detector's parameters behind the opaque LFSPARMS: every tuning constant of the detector, in one place.
// Lengths are in pixels at about 500 pixels per inch.
#pragma once

#include "nbis/nbis.h"

struct lfsparms {
  // Block maps.
  int blockSize = 8;          // one map entry per block of this many pixels square
  int windowSize = 24;        // orientation and contrast are measured over this window, centred on the block
  int numDirections = 16;     // ridge directions over 180 degrees
  double minContrastStd = 7.0;      // grey standard deviation below which a window has too little contrast
  double backgroundCoherence = 0.12;  // flow coherence below which a block carries no ridge direction
  double lowFlowCoherence = 0.30;     // flow coherence below which a block's flow is weak (quality 1)
  double goodFlowCoherence = 0.50;    // flow coherence from which a block may reach quality 3
  double clearFlowCoherence = 0.70;   // flow coherence from which a block may reach quality 4
  double highCurvatureDeg = 28.0;     // mean direction change to the neighbour blocks that marks high curvature

  // Binarisation along the ridge direction.
  int binaryRowHalfLength = 5;   // samples each side along the ridge
  int binaryMeanHalfWindow = 5;  // the local mean is taken over this half-width square

  // Detection.
  int directionTraceSteps = 9;  // skeleton steps traced to find a minutia's direction

  // False-minutia removal.
  int borderMarginPx = 10;       // minutiae this close to the image edge go
  int foregroundMarginPx = 14;   // minutiae with a background block this close go
  int islandLengthPx = 10;       // a ridge between two endings shorter than this is an island
  int spurLengthPx = 6;          // an ending this close along the skeleton to a bifurcation is a hook
  int bridgeLengthPx = 7;        // two bifurcations joined this closely form a lake or a bridge
  int breakGapPx = 16;           // endings this close, facing each other, are one broken ridge
  double breakAngleDeg = 60.0;   // how far from facing each other the endings of a break may point
  int minSeparationPx = 4;       // minutiae closer than this to another go
  int contactEdgeReachPx = 16;   // an ending whose ridge would run into the background this soon goes

  // Reliability.
  double reliabilityRadiusMm = 0.56;  // neighbourhood of a minutia whose grey mean and spread place it in its band
  double idealMean = 127.0;
  double idealStd = 64.0;
};
