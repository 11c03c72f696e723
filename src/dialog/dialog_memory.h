// What the dialog keeps for the whole run: the design's geometry, its
// aperture mapping and illumination, the answers one section leaves for a
// later one, the file names as typed and the answers of the range
// questions. Everything starts with every number zero and every text blank
// and is never reset: each section overwrites only what it sets.
#pragma once

#include <cstdint>
#include <string>

#include "design/aperture/aperture_mapping.h"
#include "design/aperture/illumination.h"
#include "design/geometry/solved_geometry.h"
#include "io/file_name_answers.h"

namespace ringfocus {

struct DialogMemory {
  SolvedGeometry geometry;            // of the latest design
  ApertureMapping mapping;            // of the latest design
  ApertureIllumination illumination;  // of the latest feed, or sweep row

  // The feed's beamwidth (degrees) and level (dB, sign ignored) as last
  // answered; the loss sweep's level answer sets the level too.
  float feedBeamwidth = 0;
  float beamwidthLevel = 0;

  // The length unit last answered, 1 in, 2 ft, 3 mm, 4 m: a CHAMP export's
  // answer is what a later pattern question answered "/" keeps.
  std::int32_t lengthUnitCode = 0;

  // The patterns of the latest feed.
  struct Patterns {
    float uPeak = 0;  // largest |integral| of the U-space tables since the feed
    float frequencyGHz = 0;
    float wavelength = 0;  // in the user's unit
    float directivityDb = 0;
  } patterns;

  // File names as typed, blank-padded to at least kFileNameWidth characters.
  std::string reportFileName = std::string(kFileNameWidth, ' ');
  std::string exportFileName = std::string(kFileNameWidth, ' ');

  // Range answers. A value an answer leaves empty (slash, empty value, r*)
  // keeps what the same question got last time, so each question keeps its
  // own values for the whole run.
  struct Ranges {
    float machiningStart = 0, machiningStop = 0, machiningStep = 0;
    float exportStart = 0, exportStop = 0;  // shared by the four exports
    std::int32_t exportCount = 0;
    std::int32_t sweepMode = 0;
    float sweepBeamwidth = 0;
    float sweepStart = 0, sweepStop = 0, sweepStep = 0;
    float uStart = 0, uStop = 0, uStep = 0;
    float angleStart = 0, angleStop = 0, angleStep = 0;
    std::int32_t normalizedPattern = 0;  // readYesNo answer, kept
  } ranges;
};

}  // namespace ringfocus
