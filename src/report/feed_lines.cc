/*
 * Hands out the feed and sweep layouts, each set built on first use and then shared.
 */
#include "report/feed_lines.h"

namespace ringfocus::report {

const FeedLines& feedLines() {
  static const FeedLines kLines;
  return kLines;
}

const SweepLines& sweepLines() {
  static const SweepLines kLines;
  return kLines;
}

}  // namespace ringfocus::report
