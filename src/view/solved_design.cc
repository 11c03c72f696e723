/*
 * Bundles a solved geometry and its mapping with the label texts printed from it, holding both by
 * reference.
 */
#include "view/solved_design.h"

#include <utility>

#include "design/units.h"
#include "io/layout.h"

namespace ringfocus::view {
namespace {

// An F9.d field without the blanks that pad it.
std::string printed(float value, int decimals) {
  // The field is right-justified, so only leading blanks need removing: "  1.25000" becomes
  // "1.25000".
  std::string text = formatFixed(value, 9, decimals);
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

}  // namespace

SolvedDesign solvedDesign(const SolvedGeometry& s,
                          const ApertureMapping& mapping, std::string unit) {
  return {s,
          mapping,
          std::move(unit),
          printed(s.axisOffset, 5),
          printed(s.axisTilt / kDegree, 2),
          printed(s.mainVertexToFeed, 4)};
}

}  // namespace ringfocus::view
