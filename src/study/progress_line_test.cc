#include "study/progress_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace ringfocus::study {
namespace {

using Clock = ProgressLine::Clock;
using std::chrono::milliseconds;

// A clock the test moves by hand.
struct HandClock {
  Clock::time_point t{};
  Clock::time_point operator()() const { return t; }
};

TEST(ProgressLineTest, ShowsAfterASecondAtMostTenTimesASecondThenClears) {
  std::ostringstream out;
  HandClock clock;
  // The lambda refers to `clock`, since a HandClock passed by value would be copied and miss later
  // changes of t.
  ProgressLine line(&out, kProgressDelay, [&clock] { return clock(); });
  struct Step {
    int afterMs;  // since the start
    std::int64_t done;
    const char* shown;  // what this update adds
  };
  // The last update comes exactly 100 ms after the draw at 1000, which is enough; its 99.9 percent
  // is cut to 99 by integer division.
  const Step steps[] = {
      {10, 100, ""},   // a short study shows nothing
      {999, 200, ""},  //
      {1000, 300, "\rringfocus-study: 300 of 1000 designs (30 %)"},
      {1050, 400, ""},  // within a tenth of a second
      {1100, 999, "\rringfocus-study: 999 of 1000 designs (99 %)"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.afterMs);
    clock.t = Clock::time_point{} + milliseconds(s.afterMs);
    out.str("");
    line.update(s.done, 1000);
    EXPECT_EQ(out.str(), s.shown);
  }
  out.str("");
  line.finish();
  EXPECT_EQ(out.str(), "\r\033[K");
}

TEST(ProgressLineTest, AStudyDoneWithinASecondLeavesNothing) {
  std::ostringstream out;
  HandClock clock;
  ProgressLine line(&out, kProgressDelay, [&clock] { return clock(); });
  clock.t += milliseconds(500);
  // Even a complete count does not force a draw before the delay is over.
  line.update(10, 10);
  line.finish();
  EXPECT_EQ(out.str(), "");
  ProgressLine none(nullptr, kProgressDelay, [&clock] { return clock(); });
  clock.t += milliseconds(5000);
  none.update(10, 10);  // no stream: nothing to write to, no fault
  none.finish();
}

TEST(ProgressLineTest, NoDelayShowsTheFirstUpdate) {
  std::ostringstream out;
  HandClock clock;
  ProgressLine line(&out, milliseconds(0), [&clock] { return clock(); });
  // No time has passed, but zero is not less than a zero delay, and the redraw limit applies only
  // once a line is shown.
  line.update(1, 4);
  EXPECT_EQ(out.str(), "\rringfocus-study: 1 of 4 designs (25 %)");
}

TEST(ProgressLineTest, DelaySettingInWholeMilliseconds) {
  const struct {
    const char* setting;
    long ms;
  } cases[] = {
      {nullptr, 1000},
      {"", 1000},
      {"0", 0},
      {"250", 250},
      {"86400000", 86400000},
      {"86400001", 1000},                 // beyond a day
      {"99999999999999999999999", 1000},  // would overflow
      {"-5", 1000},
      {"1.5", 1000},
      {" 10", 1000},
      {"10ms", 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting == nullptr ? "(unset)" : c.setting);
    EXPECT_EQ(progressDelay(c.setting).count(), c.ms);
  }
}

// One line for every phase: a count of other things, or a phase by name,
// first clears what the line held, which may be longer.
TEST(ProgressLineTest, EachPhaseClearsTheLineBeforeIt) {
  std::ostringstream out;
  HandClock clock;
  ProgressLine line(&out, kProgressDelay, [&clock] { return clock(); });
  clock.t = Clock::time_point{} + milliseconds(500);
  line.phase("the tolerance table");
  EXPECT_EQ(out.str(), "");  // within the delay
  struct Step {
    int afterMs;
    const char* phase;  // or a count of `what`
    const char* what;
    const char* shown;
  };
  const Step steps[] = {
      {1000, nullptr, "designs", "\rringfocus-study: 3 of 4 designs (75 %)"},
      {1200, nullptr, "designs by physical optics",
       "\r\033[K\rringfocus-study: 3 of 4 designs by physical optics (75 %)"},
      {1400, "the tolerance table", nullptr,
       "\r\033[Kringfocus-study: the tolerance table"},
      {1600, nullptr, "designs",
       "\r\033[K\rringfocus-study: 3 of 4 designs (75 %)"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.afterMs);
    clock.t = Clock::time_point{} + milliseconds(s.afterMs);
    out.str("");
    if (s.phase)
      line.phase(s.phase);
    else
      line.update(3, 4, s.what);
    EXPECT_EQ(out.str(), s.shown);
  }
}

}  // namespace
}  // namespace ringfocus::study
