/*
 * Turns envelopes into limits by angle and judges a pattern cut against them. An Envelope comes
 * from a built-in name, from rows given as numbers or from text fed line by line; both row routes
 * share envelopeRowFault, so a table reaching tableLimit has finite limits and positive, strictly
 * rising angles. envelopeLimitDbi picks the formula by rule and gives nothing outside the
 * envelope's range. assessCompliance subtracts that limit from each gain, gathers the figures for
 * every rule and then lets the rule decide which of them make the verdict; worstCompliance ranks
 * the results of several planes.
 */
#include "design/radiation/envelopes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "design/feed/text_rows.h"

namespace ringfocus {
namespace {

constexpr double kMostLimitDbi = 1000.0;

// 47 CFR 25.209(a)(1) and its allowance.
constexpr double kFccFirstDeg = 1.5;
// Below this angle a single exceedance fails the FCC rule; from it on, the three allowances below
// apply.
constexpr double kFccAllowanceFromDeg = 7.0;
constexpr double kFccAllowedFraction = 0.10;
constexpr double kFccAllowedDb = 3.0;
constexpr double kFccAllowedInSpillDb = 6.0;
// ITU-R S.580: its peaks' share and its lower bound in D / lambda.
constexpr double kS580PeaksUnder = 0.90;
constexpr double kS580FewestWavelengths = 50.0;

// Each break belongs to the piece on its left. The pieces nearly meet there: at 7 deg the
// logarithm gives 7.87 before the 8.0 plateau, and at 48 deg -10.03 before the -10 floor. The
// caller has already ruled out angles below 1.5 deg, so the logarithm's argument is positive.
double fccLimit(double t) {
  if (t <= 7.0) return 29.0 - 25.0 * std::log10(t);
  if (t <= 9.2) return 8.0;
  if (t <= 48.0) return 32.0 - 25.0 * std::log10(t);
  return -10.0;
}

// Unlike the other two rules, 48 deg itself already takes the floor here.
double s465Limit(double t) {
  return t < 48.0 ? 32.0 - 25.0 * std::log10(t) : -10.0;
}

double s580Limit(double t) {
  if (t <= 20.0) return 29.0 - 25.0 * std::log10(t);
  if (t <= 26.3) return -3.5;
  if (t <= 48.0) return 32.0 - 25.0 * std::log10(t);
  return -10.0;
}

// Needs at least one row and t within the rows' range. An angle equal to a row's makes that row
// `a`, so f is 0 and its own limit comes back; the last row's angle has no row above it and
// returns early. Between rows at 1 deg, 20 dBi and 100 deg, -20 dBi, 10 deg gives f = 0.5 and a
// limit of 0 dBi.
double tableLimit(const std::vector<EnvelopeRow>& rows, double t) {
  auto above = std::upper_bound(
      rows.begin(), rows.end(), t,
      [](double v, const EnvelopeRow& r) { return v < r.angleDeg; });
  if (above == rows.end()) return rows.back().limitDbi;
  if (above == rows.begin()) return above->limitDbi;
  const EnvelopeRow& a = *(above - 1);
  const EnvelopeRow& b = *above;
  const double f = std::log(t / a.angleDeg) / std::log(b.angleDeg / a.angleDeg);
  return a.limitDbi + f * (b.limitDbi - a.limitDbi);
}

// The angular width each sample of the cut stands for: half the spacing to
// each neighbour.
std::vector<double> sampleWidths(const std::vector<double>& theta) {
  // The end samples get one half only, so the widths add up to the cut's span: angles 0, 1, 3 give
  // 0.5, 1.5, 1. A lone sample has width 0.
  std::vector<double> w(theta.size(), 0.0);
  for (std::size_t i = 0; i + 1 < theta.size(); ++i) {
    const double half = 0.5 * std::abs(theta[i + 1] - theta[i]);
    w[i] += half;
    w[i + 1] += half;
  }
  return w;
}

}  // namespace

// From 50 wavelengths up the angle shrinks from 2 deg to a floor of 1 deg, reached at 100. Below
// 50 it stays at 2 deg until about 41 and then grows, to about 4.4 deg at 20.
double envelopeMinimumAngleDeg(double d) {
  if (d >= 50.0) return std::max(1.0, 100.0 / d);
  return std::max(2.0, 114.0 * std::pow(d, -1.09));
}

std::optional<Envelope> builtInEnvelope(std::string_view name,
                                        double wavelengthsAcross) {
  // Paired by index with kBuiltInEnvelopes, so both lists must keep the same order.
  const EnvelopeRule rules[] = {EnvelopeRule::Fcc25209A1, EnvelopeRule::ItuS465,
                                EnvelopeRule::ItuS580};
  for (std::size_t i = 0; i < std::size(rules); ++i)
    if (kBuiltInEnvelopes[i] == name)
      return Envelope{std::string(name), rules[i], wavelengthsAcross, {}};
  return std::nullopt;
}

std::optional<double> envelopeLimitDbi(const Envelope& e, double thetaDeg) {
  // Cuts carry negative angles for their other half; the limits are symmetric.
  const double t = std::abs(thetaDeg);
  if (t > 180.0) return std::nullopt;
  switch (e.rule) {
    case EnvelopeRule::Fcc25209A1:
      if (t < kFccFirstDeg) return std::nullopt;
      return fccLimit(t);
    case EnvelopeRule::ItuS465:
      if (t < envelopeMinimumAngleDeg(e.wavelengthsAcross)) return std::nullopt;
      return s465Limit(t);
    case EnvelopeRule::ItuS580:
      if (t < envelopeMinimumAngleDeg(e.wavelengthsAcross)) return std::nullopt;
      return s580Limit(t);
    case EnvelopeRule::Table:
      // The empty test must come first, since front() and back() need a row. Both end angles are
      // in range.
      if (e.rows.empty() || t < e.rows.front().angleDeg ||
          t > e.rows.back().angleDeg)
        return std::nullopt;
      return tableLimit(e.rows, t);
  }
  return std::nullopt;
}

// `rows` holds the rows accepted so far, so comparing with the last one is enough to keep the
// whole table rising. Positive, strictly rising angles keep the logarithms in tableLimit finite
// and its divisor non-zero. The reason returned is a string literal and needs no freeing.
const char* envelopeRowFault(const std::vector<EnvelopeRow>& rows,
                             double angleDeg, double limitDbi) {
  if (!std::isfinite(angleDeg) || !std::isfinite(limitDbi))
    return "a row must be an angle (deg) and a limit (dBi)";
  if (!(angleDeg > 0)) return "the angles must be above 0";
  if (!rows.empty() && angleDeg <= rows.back().angleDeg)
    return "the angles must rise strictly";
  if (angleDeg > 180) return "an angle beyond 180 degrees";
  if (std::abs(limitDbi) > kMostLimitDbi) return "a limit beyond 1000 dBi";
  if (rows.size() == kMaxEnvelopeRows) return "more than 10000 rows";
  return nullptr;
}

std::variant<Envelope, PatternFileFault> tableEnvelope(
    const std::vector<EnvelopeRow>& rows, std::string name) {
  std::vector<EnvelopeRow> taken;
  for (const EnvelopeRow& row : rows) {
    // With two rows taken, a bad third one is reported as row 3.
    if (const char* why = envelopeRowFault(taken, row.angleDeg, row.limitDbi))
      return PatternFileFault{static_cast<long>(taken.size() + 1), why};
    taken.push_back(row);
  }
  if (taken.size() < 2)
    return PatternFileFault{static_cast<long>(taken.size()),
                            "too short: an envelope needs two rows"};
  // The table rule never reads the wavelengths, hence 0.
  return Envelope{std::move(name), EnvelopeRule::Table, 0.0, std::move(taken)};
}

void EnvelopeFileParser::line(std::string_view text) {
  // The first fault sticks: later lines are neither counted nor read.
  if (fault_) return;
  // Counted before lines without a row are dropped, so a fault names the line's place in the text,
  // not the row's.
  ++lines_;
  text = trimmedLine(text, lines_ == 1);
  if (holdsNoRow(text)) return;
  if (!rowNumbers(text, numbers_) || numbers_.size() != 2) {
    fault_ = PatternFileFault{lines_,
                              "a row must be an angle (deg) and a limit (dBi)"};
    return;
  }
  if (const char* why = envelopeRowFault(rows_, numbers_[0], numbers_[1])) {
    fault_ = PatternFileFault{lines_, why};
    return;
  }
  rows_.push_back({numbers_[0], numbers_[1]});
}

std::variant<Envelope, PatternFileFault> EnvelopeFileParser::result(
    std::string name) const {
  if (fault_) return *fault_;
  if (rows_.size() < 2)
    return PatternFileFault{lines_, "too short: an envelope needs two rows"};
  // Copies the rows, leaving the parser able to take more lines or give the result again.
  return Envelope{std::move(name), EnvelopeRule::Table, 0.0, rows_};
}

std::variant<Envelope, PatternFileFault> readEnvelopeFile(std::string_view text,
                                                          std::string name) {
  EnvelopeFileParser parser;
  feedLines(parser, text);
  return parser.result(std::move(name));
}

std::vector<std::size_t> sidelobePeaks(const std::vector<double>& g,
                                       double prominenceDb) {
  std::vector<std::size_t> peaks;
  const std::size_t n = g.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Strict on the left and not on the right, so a flat top counts once, at its first sample. A
    // shelf on a rising slope passes this test too, but its prominence is 0.
    const bool left = i == 0 || g[i - 1] < g[i];
    const bool right = i + 1 == n || g[i + 1] <= g[i];
    if (!left || !right) continue;
    // The lowest point on each side before the cut rises above the peak.
    double leftLow = g[i], rightLow = g[i];
    std::size_t j = i;
    while (j > 0 && g[j - 1] <= g[i]) leftLow = std::min(leftLow, g[--j]);
    const bool leftEnds = j == 0;
    j = i;
    while (j + 1 < n && g[j + 1] <= g[i]) rightLow = std::min(rightLow, g[++j]);
    const bool rightEnds = j + 1 == n;
    // A side that runs to the cut's end without a higher point bounds
    // nothing: the key col is on the other side.
    double col;
    if (leftEnds && rightEnds)
      col = std::min(leftLow, rightLow);
    else if (leftEnds)
      col = rightLow;
    else if (rightEnds)
      col = leftLow;
    else
      col = std::max(leftLow, rightLow);
    // For gains 10, 2, 6, 4, 9 the peak of 6 has lows 2 and 4; the higher one, 4, is the col, so
    // it stands out by 2 dB and counts at the default 1 dB.
    if (g[i] - col >= prominenceDb) peaks.push_back(i);
  }
  return peaks;
}

// The cut's coDbi and spillover are indexed alongside thetaDeg and must match its length.
Compliance assessCompliance(const Envelope& e, const SphereCut& cut) {
  Compliance c{};
  c.envelope = e.name;
  c.planeDeg = cut.phiDeg;
  c.applies = e.rule != EnvelopeRule::ItuS580 ||
              e.wavelengthsAcross >= kS580FewestWavelengths;
  c.hasVerdict = e.rule != EnvelopeRule::ItuS465 && c.applies;
  // Minus infinity lets the first sample in range win, and stays if there is none.
  c.worstExceedanceDb = -std::numeric_limits<double>::infinity();
  c.worstOutsideSpillDb = c.worstInSpillDb = c.worstExceedanceDb;
  c.worstAtDeg = std::nan("");
  const std::vector<double> widths = sampleWidths(cut.thetaDeg);
  double inRange = 0, above = 0, allowanceRange = 0, allowanceAbove = 0;
  bool nearBreaks = false;
  // NaN marks samples outside the envelope's range, which the peak count below skips.
  std::vector<double> excess(cut.thetaDeg.size(), std::nan(""));
  for (std::size_t i = 0; i < cut.thetaDeg.size(); ++i) {
    const std::optional<double> limit = envelopeLimitDbi(e, cut.thetaDeg[i]);
    if (!limit) continue;
    const double over = cut.coDbi[i] - *limit;
    excess[i] = over;
    inRange += widths[i];
    if (over > 0) above += widths[i];
    if (over > c.worstExceedanceDb) {
      c.worstExceedanceDb = over;
      c.worstAtDeg = cut.thetaDeg[i];
    }
    const double t = std::abs(cut.thetaDeg[i]);
    if (t < kFccAllowanceFromDeg) {
      if (over > 0) nearBreaks = true;
      continue;
    }
    allowanceRange += widths[i];
    if (over > 0) allowanceAbove += widths[i];
    double& worst = cut.spillover[i] ? c.worstInSpillDb : c.worstOutsideSpillDb;
    worst = std::max(worst, over);
  }
  c.fractionAbove = inRange > 0 ? above / inRange : 0.0;
  c.allowanceFraction =
      allowanceRange > 0 ? allowanceAbove / allowanceRange : 0;
  int peaksAbove = 0;
  // Peaks are sought over the whole cut and filtered afterwards, so a lobe near the range's edge
  // is still measured against gains beyond it.
  for (std::size_t i : sidelobePeaks(cut.coDbi)) {
    if (std::isnan(excess[i])) continue;
    ++c.peaks;
    if (excess[i] > 0) ++peaksAbove;
  }
  c.peaksAboveShare = c.peaks > 0 ? double(peaksAbove) / c.peaks : 0.0;
  switch (e.rule) {
    case EnvelopeRule::Fcc25209A1:
      c.passes = !nearBreaks && c.allowanceFraction <= kFccAllowedFraction &&
                 c.worstOutsideSpillDb <= kFccAllowedDb &&
                 c.worstInSpillDb <= kFccAllowedInSpillDb;
      break;
    case EnvelopeRule::ItuS465:
      c.passes = false;
      break;
    case EnvelopeRule::ItuS580:
      // One peak in ten above the limit passes, two in ten fail.
      c.passes = c.applies && 1.0 - c.peaksAboveShare >= kS580PeaksUnder;
      break;
    case EnvelopeRule::Table:
      // A gain exactly on the limit passes.
      c.passes = !(c.worstExceedanceDb > 0);
      break;
  }
  return c;
}

// Needs at least one plane. The reference points into `planes` and lives no longer than its
// elements.
const Compliance& worstCompliance(const std::vector<Compliance>& planes) {
  const Compliance* worst = &planes.front();
  auto fails = [](const Compliance& c) { return c.hasVerdict && !c.passes; };
  for (const Compliance& c : planes) {
    // A failure by 0.5 dB outranks a pass with 2.5 dB; with equal verdicts the larger exceedance
    // wins, and a tie keeps the earlier plane.
    if (fails(c) != fails(*worst)
            ? fails(c)
            : c.worstExceedanceDb > worst->worstExceedanceDb)
      worst = &c;
  }
  return *worst;
}

}  // namespace ringfocus
