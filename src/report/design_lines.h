// The lines that open each design in the report: the design header and the
// warning that follows a dimension block which is not a design.
#pragma once

#include <string_view>

#include "design/geometry/design_check.h"
#include "design/geometry/feed_clearance.h"
#include "design/geometry/solved_geometry.h"
#include "io/layout.h"
#include "io/line_sink.h"

namespace ringfocus::report {

struct HeaderLines {
  // After an empty line each: the title, then the supplement.
  Layout title{R"(" Displaced axis double offset Gregorian")"};
  Layout supplement{R"(" Supplement to Brindleton by Orvast")"};
  Layout focalLength{R"(" Main reflector focal length", F9.4)"};
  Layout subDiameter{R"(" Subreflector diameter:     ", F9.4)"};
  Layout mainDiameter{R"(" Main diameter:             ", F9.4)"};
  // The half-angle, although the label says subtended angle.
  Layout feedAngle{R"(" Feed subtended angle:      ", F9.2)"};
};
const HeaderLines& headerLines();

// The design header: the four inputs of the design, the feed angle in
// degrees.
void writeHeader(LineSink& sink, const SolvedGeometry& geometry);

// Every warning line starts with this.
inline constexpr std::string_view kWarningStart = " Warning:";

// The warning line for a failed condition (under 80 characters), or
// nullptr for kNone.
const char* designWarning(DesignFault fault);

// The warning line for a feed caught in its own rays (under 80
// characters), or nullptr for kNone.
const char* feedWarning(FeedHazard hazard);

// The warning line for a design whose traced rays fail the full check
// (under 80 characters).
inline constexpr std::string_view kUnsoundWarning =
    " Warning: traced rays fail the design check; these dimensions are not"
    " sound";

}  // namespace ringfocus::report
