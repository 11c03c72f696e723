/*
 * Builds the pattern table layouts on first use and shares them afterwards.
 */
#include "report/pattern_lines.h"

namespace ringfocus::report {

const PatternLines& patternLines() {
  static const PatternLines kLines;
  return kLines;
}

}  // namespace ringfocus::report
