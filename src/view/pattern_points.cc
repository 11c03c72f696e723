/*
 * Gives a printed number's value, or `missing` when it has none.
 */
#include "view/pattern_points.h"

namespace ringfocus::view {

double valueOr(const Number& n, double missing) {
  return n.value ? *n.value : missing;
}

}  // namespace ringfocus::view
