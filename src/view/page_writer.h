// The page: one self-contained HTML file, inline SVG and CSS, no script,
// one section per design, readable on screen and in print.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "view/design_view.h"
#include "view/report_names.h"

namespace ringfocus::view {

std::string writePage(const Report& report,
                      const std::vector<DesignView>& views,
                      std::string_view reportName);

// The parts of a design's section (page_sections.cc).
std::string dimensionTable(const DesignView& view);
std::string checkTable(const DesignView& view);
std::string feedTable(const DesignView& view);

}  // namespace ringfocus::view
