// The sections of a design on the page, in page order: what each shows
// ahead of its figures, and the figures it draws. The page writes both and
// --svg the figures alone, so the two keep one order; a new figure is the
// file that draws it and one line in the list.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "view/design_view.h"
#include "view/figure.h"

namespace ringfocus::view {

struct DesignSection {
  // The section's figures, drawn once per design; null for none.
  std::vector<Figure> (*draw)(const DesignView& view);
  // The HTML ahead of the figures (headings, tables, notes), given what
  // `draw` drew; null for none.
  std::string (*lead)(const DesignView& view,
                      const std::vector<Figure>& figures);
};

std::span<const DesignSection> designSections();

}  // namespace ringfocus::view
