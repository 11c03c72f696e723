#include "dialog/span_note.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace ringfocus {
namespace {

std::string shown(DiameterField field, float diameter) {
  const std::string text = field(diameter);
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? text : text.substr(first);
}

}  // namespace

void noteRowsOffReflector(Console& console, float lo, float hi, float first,
                          float last, DiameterField field) {
  // A row that the steps put an ulp or two past an edge is on it.
  const float slack = 4 * FLT_EPSILON *
                      std::max({std::fabs(lo), std::fabs(hi), std::fabs(first),
                                std::fabs(last)});
  const float low = std::min(first, last);
  const float high = std::max(first, last);
  if (!(low < lo - slack || high > hi + slack)) return;
  console.line(" Note: the reflector spans diameters " + shown(field, lo) +
               " to " + shown(field, hi) + "; rows outside are not on it");
}

}  // namespace ringfocus
