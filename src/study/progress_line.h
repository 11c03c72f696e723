// The line that tells a person at a terminal how far a long study has
// come: shown once the study has run for a while (a second unless
// RINGFOCUS_PROGRESS_DELAY says otherwise), redrawn at most ten times a
// second, and cleared when a phase is done. One line serves every phase of
// the run: the grid, the physical-optics pass, the tolerance table, CAD.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace ringfocus::study {

inline constexpr std::chrono::milliseconds kProgressDelay{1000};

// The delay RINGFOCUS_PROGRESS_DELAY asks for, in whole milliseconds (at
// most a day); unset, empty or anything else: a second. A test sets 0 so that
// its study shows the line however fast the machine finishes it.
std::chrono::milliseconds progressDelay(const char* setting);

class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;
  // `out` null: no line at all. Nothing is shown before `delay` has passed
  // since construction. `now` is the clock (a test's own).
  explicit ProgressLine(std::ostream* out,
                        std::chrono::milliseconds delay = kProgressDelay,
                        std::function<Clock::time_point()> now = Clock::now);

  // "done of total what (percent)"; `what` names the things counted.
  void update(std::int64_t done, std::int64_t total,
              const char* what = "designs");
  // A phase without a count: its name alone, shown (once the delay has
  // passed) until the next update, phase or finish.
  void phase(const std::string& text);
  // Clears the line if it was shown.
  void finish();

 private:
  std::ostream* out_;
  std::chrono::milliseconds delay_;
  std::function<Clock::time_point()> now_;
  Clock::time_point start_, last_{};
  bool shown_ = false;
  std::string what_;  // of the line shown
};

}  // namespace ringfocus::study
