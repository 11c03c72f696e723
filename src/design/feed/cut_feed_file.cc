/*
 * Turns the text of a polar cut file into FeedCuts, or into the first fault found with its line
 * number. CutFileParser is a state machine fed one line at a time: a title line leads to
 * parameters(), which checks the grid and points into_ at a plane, then row() fills that plane
 * until count_ rows have come and a title is due again. Whether the text stopped inside a cut or
 * lacks a plane is known at the end, so result() must come after the last line.
 */
#include "design/feed/cut_feed_file.h"

#include <cmath>
#include <numbers>
#include <string>

#include "design/feed/text_rows.h"
#include "design/input_rules.h"

namespace ringfocus {
namespace {

// How far a written angle may sit from the one it stands for.
constexpr double kAngleSlack = 1e-5;

bool near(double a, double b) { return std::fabs(a - b) <= kAngleSlack; }

// std::to_string writes six decimals, so 90 arrives as 90.000000 and leaves as 90, while 0.5 keeps
// its digit; the decimal point stops the stripping before it reaches the zero of 180.
std::string degrees(double value) {
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

void CutFileParser::line(std::string_view text) {
  if (fault_) return;
  // Blank lines are counted before they are passed over, so that a fault's line number includes
  // them.
  ++lines_;
  text = trimmedLine(text, lines_ == 1);
  if (text.find_first_not_of(" \t") == std::string_view::npos) return;
  switch (expect_) {
    case Expect::title:
      expect_ = Expect::parameters;
      return;
    case Expect::parameters:
      fault_ = parameters(text);
      return;
    case Expect::rows:
      fault_ = row(text);
      return;
  }
}

std::optional<CutFileFault> CutFileParser::parameters(std::string_view text) {
  const auto fault = [&](std::string what) {
    return CutFileFault{lines_, std::move(what)};
  };
  if (!rowNumbers(text, numbers_) || numbers_.size() != 7) {
    return fault(
        "a cut's second line must be V_INI V_INC V_NUM C ICOMP ICUT NCOMP (7 "
        "numbers); each cut opens with a line of text: add one above its "
        "parameters if it is missing");
  }
  const double count = numbers_[2];
  // Negated so that a NaN would fail too, and settled before the cast to long below, which is
  // undefined for a value out of range.
  if (!(count >= 2 && count <= static_cast<double>(kMaxPatternRows)) ||
      count != std::floor(count)) {
    return fault("V_NUM must be a whole number of angles from 2 to " +
                 std::to_string(kMaxPatternRows));
  }
  if (numbers_[5] != 1) {
    return fault(
        "ICUT must be 1 (a polar cut, theta varying at constant phi): write "
        "the feed's pattern as polar cuts");
  }
  if (numbers_[4] != 3 && numbers_[4] != 1) {
    return fault(
        "ICOMP must be 3 (co- and cross-polar, Ludwig's third definition) or "
        "1 (E_theta and E_phi): write the cuts with one of them");
  }
  if (numbers_[6] != 2 && numbers_[6] != 3)
    return fault("NCOMP must be 2 or 3 components");
  start_ = numbers_[0];
  step_ = numbers_[1];
  count_ = static_cast<long>(count);
  phi_ = numbers_[3];
  icomp_ = static_cast<int>(numbers_[4]);
  ncomp_ = static_cast<int>(numbers_[6]);
  const double end = start_ + static_cast<double>(count_ - 1) * step_;
  if (!(step_ > 0) || !(near(start_, 0) || near(start_, -180)) ||
      !near(end, 180)) {
    return fault("the cut's theta runs from " + degrees(start_) + " to " +
                 degrees(end) +
                 " degrees: a feed needs theta from 0 (or -180) to 180 "
                 "degrees; write the cut over the whole range");
  }
  zeroRow_ = near(start_, 0) ? 0 : std::lround(180 / step_);
  // Four rows from -180 at a step of 120 reach 180 but jump from -60 to 60: 180 / 120 rounds to
  // row 2, which lies 240 from the start, not 180, so the cut is refused.
  if (!near(static_cast<double>(zeroRow_) * step_, -start_))
    return fault("the cut's step does not land on theta = 0");
  // Any other phi leaves into_ null: the rows of that cut are still checked and counted, but not
  // stored, and its grid may differ from the others'.
  into_ = near(phi_, 0)    ? &e_
          : near(phi_, 90) ? &h_
          : near(phi_, 45) ? &diagonal_
                           : nullptr;
  if (into_ != nullptr) {
    if (into_->has_value())
      return fault("a second cut at phi = " + degrees(phi_) + " degrees");
    // The first cut taken, of whichever plane, sets the grid. Later ones are compared exactly,
    // without kAngleSlack, because result() gives all planes one list of angles.
    if (!gridSet_) {
      gridSet_ = true;
      gridStart_ = start_;
      gridStep_ = step_;
      gridCount_ = count_;
    } else if (start_ != gridStart_ || step_ != gridStep_ ||
               count_ != gridCount_) {
      return fault(
          "the cuts at phi = 0, 45 and 90 degrees must share one theta "
          "grid: write them over the same angles");
    }
    into_->emplace();
    (*into_)->co.reserve(static_cast<std::size_t>(count_ - zeroRow_));
    (*into_)->cross.reserve(static_cast<std::size_t>(count_ - zeroRow_));
  }
  given_ = 0;
  expect_ = Expect::rows;
  return std::nullopt;
}

std::optional<CutFileFault> CutFileParser::row(std::string_view text) {
  if (!rowNumbers(text, numbers_) ||
      numbers_.size() != static_cast<std::size_t>(2 * ncomp_)) {
    return CutFileFault{lines_,
                        "a row must hold " + std::to_string(2 * ncomp_) +
                            " numbers, the real and imaginary parts of " +
                            std::to_string(ncomp_) + " components"};
  }
  // Rows before theta = 0 are counted but not kept: of 721 rows from -180 at 0.5, the first 360
  // drop out and 361 stay.
  if (into_ != nullptr && given_ >= zeroRow_) {
    std::complex<double> first(numbers_[0], numbers_[1]);
    std::complex<double> second(numbers_[2], numbers_[3]);
    if (icomp_ == 1) {
      // E_theta and E_phi onto the co- and cross-polar unit vectors of a
      // field polarised along phi = 0.
      const double phi = phi_ * (std::numbers::pi / 180);
      const double c = std::cos(phi), s = std::sin(phi);
      // At phi = 90 this gives co = -E_phi and cross = E_theta. The co-polar value waits in its
      // own variable because the next line still needs the old first.
      const std::complex<double> co = first * c - second * s;
      second = first * s + second * c;
      first = co;
    }
    (*into_)->co.push_back(first);
    (*into_)->cross.push_back(second);
  }
  if (++given_ == count_) expect_ = Expect::title;
  return std::nullopt;
}

std::variant<FeedCuts, CutFileFault> CutFileParser::result() const {
  if (fault_) return *fault_;
  if (expect_ == Expect::parameters) {
    return CutFileFault{lines_,
                        "the file ends after a cut's line of text, before "
                        "its parameters and rows"};
  }
  if (expect_ == Expect::rows) {
    return CutFileFault{
        lines_, "the file ends inside the cut at phi = " + degrees(phi_) +
                    " degrees, after " + std::to_string(given_) + " of its " +
                    std::to_string(count_) + " rows"};
  }
  for (const auto& [plane, phi] : {std::pair{&e_, "0"}, std::pair{&h_, "90"}}) {
    if (!plane->has_value()) {
      return CutFileFault{lines_, std::string("no cut at phi = ") + phi +
                                      " degrees: a feed needs the cuts at "
                                      "phi = 0 and 90 degrees"};
    }
  }
  FeedCuts cuts;
  // Worked out again from the shared grid, since zeroRow_ belongs to the last cut read, which may
  // be one passed over with another step.
  const long zero = std::lround(-gridStart_ / gridStep_);
  for (long i = zero; i < gridCount_; ++i)
    cuts.thetaDeg.push_back(static_cast<double>(i - zero) * gridStep_);
  // The grid need only come within the slack of 180, so the last angle is set to it exactly.
  cuts.thetaDeg.back() = 180;
  cuts.e = *e_;
  cuts.h = *h_;
  cuts.diagonal = diagonal_;
  return cuts;
}

std::variant<FeedCuts, CutFileFault> readCutFile(std::string_view text) {
  CutFileParser parser;
  feedLines(parser, text);
  return parser.result();
}

}  // namespace ringfocus
