#include "study/progress_line.h"

namespace ringfocus::study {

ProgressLine::ProgressLine(std::ostream* out,
                           std::function<Clock::time_point()> now)
    : out_(out), now_(std::move(now)), start_(now_()) {}

void ProgressLine::update(std::int64_t done, std::int64_t total) {
  if (out_ == nullptr) return;
  const Clock::time_point now = now_();
  if (now - start_ < std::chrono::seconds(1) ||
      (shown_ && now - last_ < std::chrono::milliseconds(100))) {
    return;
  }
  last_ = now;
  shown_ = true;
  *out_ << "\rringfocus-study: " << done << " of " << total << " designs ("
        << done * 100 / (total > 0 ? total : 1) << " %)" << std::flush;
}

void ProgressLine::finish() {
  // Back to the line's start and erase it, so what follows starts clean.
  if (shown_) *out_ << "\r\033[K" << std::flush;
  shown_ = false;
}

}  // namespace ringfocus::study
