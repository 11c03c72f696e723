// Far-field cuts as files: the Ticra polar cut (constant phi, theta from
// -theta_max to +theta_max) that reflector programs exchange, and CSV.
//
// A Ticra cut file is, for each cut, a text line, then
//   V_INI V_INC V_NUM C ICOMP ICUT NCOMP
// (the first theta, its step and count in degrees, the cut's phi, 3 for
// Ludwig's third definition, 1 for a polar cut, 2 components), then one
// line per theta with the real and imaginary parts of the co-polar and the
// cross-polar component, scaled so that |co|^2 + |cross|^2 is the gain over
// isotropic.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "design/perturbed/aperture_field.h"
#include "io/line_sink.h"

namespace ringfocus {

struct PolarCut {
  double phiDeg;
  double thetaStartDeg;
  double thetaStepDeg;
  std::vector<FarField> values;  // at thetaStart + i thetaStep
};

// Each cut under its own text line, `title` followed by its phi.
void writeTicraCut(LineSink& sink, std::string_view title,
                   std::span<const PolarCut> cuts);

// One header line, then phi_deg,theta_deg,gain_db,co_re,co_im,cross_re,
// cross_im per angle, cut after cut; numbers in the shortest form that
// reads back to the same double.
void writeCutCsv(LineSink& sink, std::span<const PolarCut> cuts);

}  // namespace ringfocus
