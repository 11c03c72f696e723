// The design floor's verdict on a design of the report, from everything the
// viewer knows of it: the design solved again and traced, the frequencies
// of the report and the warning it printed. The page and the JSON both
// state it.
#pragma once

#include "design/geometry/design_verdict.h"
#include "view/design_view.h"

namespace ringfocus::view {

// For a view whose rebuilt design is drawable.
DesignVerdict designVerdict(const DesignView& view);

}  // namespace ringfocus::view
