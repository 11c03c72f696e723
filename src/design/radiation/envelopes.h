// Sidelobe envelopes an earth station's pattern is held to, and the figures
// of a cut against one: its verdict by the envelope's own rule, the largest
// exceedance and where, the share of the range and of the sidelobe peaks
// above it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "design/feed/pattern_file.h"
#include "design/radiation/radiation.h"

namespace ringfocus {

enum class EnvelopeRule {
  Fcc25209A1,  // 47 CFR 25.209(a)(1), co-polar, transmitting
  ItuS465,     // ITU-R S.465 reference pattern: figures, no verdict
  ItuS580,     // ITU-R S.580 design objective, for D / lambda >= 50
  Table,       // a user's envelope file
};

// An angle and its limit, for a user's table.
struct EnvelopeRow {
  double angleDeg;
  double limitDbi;
};

struct Envelope {
  std::string name;
  EnvelopeRule rule;
  double wavelengthsAcross;       // D / lambda, for phi_min
  std::vector<EnvelopeRow> rows;  // a table's rows, angles rising
};

// The built-in envelope of that name ("fcc-25.209-a1", "itu-s465",
// "itu-s580"), or nothing.
std::optional<Envelope> builtInEnvelope(std::string_view name,
                                        double wavelengthsAcross);
inline constexpr std::string_view kBuiltInEnvelopes[] = {
    "fcc-25.209-a1", "itu-s465", "itu-s580"};

// phi_min of S.465 and S.580, degrees.
double envelopeMinimumAngleDeg(double wavelengthsAcross);

// The limit in dBi at |theta| (deg), or nothing outside the envelope's
// range. A table is linear in log(theta) between its rows.
std::optional<double> envelopeLimitDbi(const Envelope& envelope,
                                       double thetaDeg);

// The most rows an envelope file may have.
inline constexpr std::size_t kMaxEnvelopeRows = 10000;

// Reads an envelope file one line at a time as the line reader gives them:
// two columns, angle (deg, above 0, rising strictly, at most 180) and limit
// (dBi, within +-1000), split and commented as pattern files are. At least
// two rows.
class EnvelopeFileParser {
 public:
  void line(std::string_view text);
  bool refused() const { return fault_.has_value(); }
  std::variant<Envelope, PatternFileFault> result(std::string name) const;

 private:
  std::vector<EnvelopeRow> rows_;
  std::vector<double> numbers_;
  long lines_ = 0;
  std::optional<PatternFileFault> fault_;
};
std::variant<Envelope, PatternFileFault> readEnvelopeFile(std::string_view text,
                                                          std::string name);

// Why a table's next row is refused (by the file's rules), or nullptr.
const char* envelopeRowFault(const std::vector<EnvelopeRow>& rows,
                             double angleDeg, double limitDbi);
// A table from rows given as numbers, by the same rules; a fault names the
// row (from 1).
std::variant<Envelope, PatternFileFault> tableEnvelope(
    const std::vector<EnvelopeRow>& rows, std::string name);

// The indices of a cut's sidelobe peaks: local maxima of the co-polar gain
// standing at least `prominenceDb` above the higher of the lowest points
// that separate them from a higher point on either side (or the cut's end).
std::vector<std::size_t> sidelobePeaks(const std::vector<double>& gainDbi,
                                       double prominenceDb = 1.0);

struct Compliance {
  std::string envelope;
  double planeDeg;
  bool applies;     // false: S.580 below D / lambda = 50
  bool hasVerdict;  // false: S.465, a reference pattern
  bool passes;
  double worstExceedanceDb;  // largest gain - limit over the range
  double worstAtDeg;         // where (signed: negative at phi + 180 deg)
  double fractionAbove;      // share of the range's angles above the limit
  int peaks;                 // sidelobe peaks in the range
  double peaksAboveShare;    // share of them above the limit
  // For 47 CFR 25.209(a)(1): the share of 7 .. 180 deg above the limit and
  // the largest exceedance outside the spillover region and inside it.
  double allowanceFraction;
  double worstOutsideSpillDb;
  double worstInSpillDb;
};

// The cut against the envelope, by the envelope's rule:
//   fcc-25.209-a1: no exceedance from 1.5 to 7 deg; from 7 to 180 deg
//     (both halves) exceedances over at most 10 % of the angles, by at most
//     3 dB, or 6 dB in the region of main-reflector spillover;
//   itu-s580: at least 90 % of the sidelobe peaks in its range under it;
//   a table: nowhere above it; itu-s465: no verdict.
// Angles are weighted by the spacing of the cut's samples.
Compliance assessCompliance(const Envelope& envelope, const SphereCut& cut);

// The worst of one envelope's figures over several planes: a failed
// verdict before a passed one, then the largest exceedance.
const Compliance& worstCompliance(const std::vector<Compliance>& planes);

}  // namespace ringfocus
