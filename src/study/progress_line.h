// The line that tells a person at a terminal how far a long study has
// come: shown once the study has run for a second, redrawn at most ten
// times a second, and cleared when the grid is done.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>

namespace ringfocus::study {

class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;
  // `out` null: no line at all. `now` is the clock (a test's own).
  explicit ProgressLine(std::ostream* out,
                        std::function<Clock::time_point()> now = Clock::now);

  void update(std::int64_t done, std::int64_t total);
  // Clears the line if it was shown.
  void finish();

 private:
  std::ostream* out_;
  std::function<Clock::time_point()> now_;
  Clock::time_point start_, last_{};
  bool shown_ = false;
};

}  // namespace ringfocus::study
