// The study's feed over a solved and mapped design: the feed file's form as
// the design floor's FeedPattern (built once, or per design for an edge
// taper), its losses by the dialog's own kernels and its level at the rim.
#pragma once

#include <optional>

#include "design/design_state.h"
#include "design/feed/feed_pattern.h"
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

  // The power pattern relative to its peak at theta radians, for pictures
  // (0 for the edge-taper form, which depends on the design).
  float levelDb(float theta) const;

  // The pattern that lights `state` (solved).
  FeedPattern patternFor(const DesignState& state) const;

 private:
  FeedSpec spec_;
  std::optional<FeedPattern> fixed_;  // every form but the edge taper
};

}  // namespace ringfocus::study
