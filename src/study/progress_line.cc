#include "study/progress_line.h"

namespace ringfocus::study {

std::chrono::milliseconds progressDelay(const char* setting) {
  constexpr long kMaxMs = 24L * 3600 * 1000;
  if (setting == nullptr || *setting == '\0') return kProgressDelay;
  long ms = 0;
  for (const char* c = setting; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return kProgressDelay;
    ms = ms * 10 + (*c - '0');
    // Tested after each digit, so ms never gets past 864000009 and cannot overflow even a 32-bit
    // long.
    if (ms > kMaxMs) return kProgressDelay;
  }
  return std::chrono::milliseconds(ms);
}

ProgressLine::ProgressLine(std::ostream* out, std::chrono::milliseconds delay,
                           std::function<Clock::time_point()> now)
    : out_(out), delay_(delay), now_(std::move(now)), start_(now_()) {}

void ProgressLine::update(std::int64_t done, std::int64_t total,
                          const char* what) {
  if (out_ == nullptr) return;
  const Clock::time_point now = now_();
  if (now - start_ < delay_ ||
      (shown_ && now - last_ < std::chrono::milliseconds(100))) {
    return;
  }
  last_ = now;
  // A line of another count may be longer than this one.
  if (shown_ && what_ != what) *out_ << "\r\033[K";
  what_ = what;
  shown_ = true;
  *out_ << "\rringfocus-study: " << done << " of " << total << ' ' << what
        << " (" << done * 100 / (total > 0 ? total : 1) << " %)" << std::flush;
}

void ProgressLine::phase(const std::string& text) {
  if (out_ == nullptr || now_() - start_ < delay_) return;
  // The phase before may have left a longer line.
  *out_ << "\r\033[Kringfocus-study: " << text << std::flush;
  what_ = text;
  shown_ = true;
}

void ProgressLine::finish() {
  // Back to the line's start and erase it, so what follows starts clean.
  if (shown_) *out_ << "\r\033[K" << std::flush;
  shown_ = false;
}

}  // namespace ringfocus::study
