// The study's feed forms over a solved and mapped design: the dialog's
// cos^n(theta/2) feed from a beamwidth and level or from the edge taper, the
// cos^q(theta) feed and a tabulated pattern. Everything the study asks of a
// feed passes through this one file.
#pragma once

#include <vector>

#include "design/design_state.h"
#include "study/study_file.h"

namespace ringfocus::study {

struct FeedLosses {
  float spilloverDb = 0;
  float taperDb = 0;
  float edgeTaperDb = 0;  // the feed's level at the rim half-angle, dB
  // The dialog's own feed for this design (cos^n forms only).
  float beamwidth = 0, level = 0;
};

class StudyFeed {
 public:
  explicit StudyFeed(const FeedSpec& spec);

  // Whether the dialog can be given this feed (a cos^n(theta/2) form).
  bool dialogExpressible() const;

  // The losses on `state`, whose geometry is solved and whose aperture grid
  // is mapped; the illumination goes to `amplitude`. For the cos^n forms
  // these are the dialog's kernels, bit for bit.
  FeedLosses losses(const DesignState& state, ApertureTable& amplitude) const;

  // The power pattern relative to its peak at theta radians, for pictures.
  float levelDb(float theta) const;

 private:
  float amplitude(float theta) const;      // tabulated and cos^q forms
  double powerInside(double theta) const;  // tabulated form, sin-weighted

  FeedSpec spec_;
  double peakDb_ = 0;
  std::vector<double> angle_;      // radians
  std::vector<double> cumulated_;  // power integral from 0 to each angle
};

}  // namespace ringfocus::study
