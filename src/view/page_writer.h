// The page: one self-contained HTML file, inline SVG and CSS, no script,
// one section per design, readable on screen and in print.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "view/design_view.h"
#include "view/report_names.h"

namespace ringfocus::view {

// The whole page of a report read with every design kept.
std::string writePage(const Report& report,
                      const std::vector<DesignView>& views,
                      std::string_view reportName);

// The page in its parts, so a report of any length is written one design
// at a time: the head (from the report's summary: designs, lines and where
// it was cut short), one contents entry per design when there are two or
// more, the end of the header, each design's section, the tail.
std::string pageHead(const Report& summary, std::string_view reportName);
std::string pageContentsEntry(const DesignView& view);
std::string pageHeaderEnd(const Report& summary);
std::string designSection(const DesignView& view, const Report& summary);
std::string pageTail();

// The parts of a design's section (page_sections.cc).
std::string dimensionTable(const DesignView& view);
std::string checkTable(const DesignView& view);
std::string feedTable(const DesignView& view);

}  // namespace ringfocus::view
