/*
 * Traces the undisplaced antenna once, then again for every requested kind and step, and tabulates
 * how far the beam peak drops and moves. Each row measures against that one reference gain and
 * beamwidth, so the reference trace has to come first. Where two neighbouring steps straddle the
 * loss limit, further traces narrow the bracket to the size that just reaches it.
 */
#include "design/perturbed/tolerance_table.h"

#include <cmath>

#include "design/units.h"

namespace ringfocus {
namespace {

// The bracketed search ends within this of kToleranceLossDb.
constexpr double kLossAccuracyDb = 1e-3;

}  // namespace

const char* toleranceKindName(ToleranceKind kind) {
  // The enumerator's value is the index, so the names must stay in the enum's order.
  return kToleranceKindNames[static_cast<std::size_t>(kind)];
}

std::optional<ToleranceKind> toleranceKindNamed(std::string_view name) {
  for (ToleranceKind kind : kToleranceKinds)
    if (name == toleranceKindName(kind)) return kind;
  return std::nullopt;
}

bool isTilt(ToleranceKind kind) {
  return kind == ToleranceKind::kFeedTilt ||
         kind == ToleranceKind::kSubreflectorTilt;
}

Perturbation perturbationOf(ToleranceKind kind, double size) {
  Perturbation p;
  switch (kind) {
    case ToleranceKind::kFeedLateral:
      p.feedOffset.x = size;
      break;
    case ToleranceKind::kFeedAxial:
      p.feedOffset.z = size;
      break;
    case ToleranceKind::kFeedTilt:
      // Tilt sizes arrive in degrees and are stored in radians; offsets pass through unchanged.
      p.feedTiltY = size * kDegreeDouble;
      break;
    case ToleranceKind::kSubreflectorLateral:
      p.subreflectorOffset.x = size;
      break;
    case ToleranceKind::kSubreflectorAxial:
      p.subreflectorOffset.z = size;
      break;
    case ToleranceKind::kSubreflectorTilt:
      p.subreflectorTiltY = size * kDegreeDouble;
      break;
  }
  return p;
}

ToleranceTable toleranceTable(const Antenna& antenna,
                              const ApertureSampling& sampling,
                              const ToleranceRequest& request, int workers) {
  const ExactDesign& design = antenna.design;
  const double wavelength = antenna.wavelength;
  ToleranceTable table;
  table.wavelength = wavelength;
  table.steps = request.steps;
  const ApertureField clear =
      illuminateAperture(antenna, {}, sampling, workers);
  table.gainDb = gainDb(farField(clear, 0, 0));
  // Kept in radians, because the squint ratio below divides the peak's theta by it.
  const double beamwidth = halfPowerBeamwidth(clear, 0.0);
  table.beamwidthDeg = beamwidth / kDegreeDouble;
  // A tilt of one wavelength moves the subreflector's rim by a wavelength.
  const double tiltPerWavelength =
      wavelength / (0.5 * design.inputs.subDiameter) / kDegreeDouble;
  for (ToleranceKind kind : request.kinds) {
    // With a wavelength of 0.025 and a subreflector diameter of 0.3, one tilt unit is 0.025 / 0.15
    // rad, about 9.55 degrees, so a step of 0.1 tilts by 0.955 degrees.
    const double unit = isTilt(kind) ? tiltPerWavelength : wavelength;
    // Each call costs a full trace and a peak search. Loss is taken at the displaced beam's own
    // peak, so a mere shift in pointing shows as squint and not as loss.
    auto entryAt = [&](double wavelengths) {
      const ApertureField f = illuminateAperture(
          antenna, perturbationOf(kind, wavelengths * unit), sampling, workers);
      const BeamPeak peak = beamPeak(f, workers);
      return ToleranceEntry{wavelengths, wavelengths * unit,
                            peak.gainDb - table.gainDb,
                            peak.theta / kDegreeDouble, peak.theta / beamwidth};
    };
    ToleranceLine line{kind, {}, {}};
    for (double step : request.steps) line.entries.push_back(entryAt(step));
    // The first step that loses 0.1 dB or more closes the bracket.
    std::size_t above = 0;
    while (above < line.entries.size() &&
           -line.entries[above].lossDb < kToleranceLossDb)
      ++above;
    // A first step that loses exactly the limit also lands here.
    if (above == 0) {
      const ToleranceEntry& e = line.entries.front();
      line.tolerance = {ToleranceBound::kBelow, e.size, e.wavelengths};
    } else if (above == line.entries.size()) {
      const ToleranceEntry& e = line.entries.back();
      line.tolerance = {ToleranceBound::kBeyond, e.size, e.wavelengths};
    } else {
      // Between the two steps the loss grows about as the square of the
      // size: false position on the square, halving (Illinois) the value
      // at the end that stays, and a bisection after any step that has not
      // halved the bracket; until a trace is within kLossAccuracyDb.
      double lo = line.entries[above - 1].wavelengths;
      double hi = line.entries[above].wavelengths;
      // From here fLo is negative and fHi is not, so their difference cannot be zero.
      double fLo = -line.entries[above - 1].lossDb - kToleranceLossDb;
      double fHi = -line.entries[above].lossDb - kToleranceLossDb;
      double best = std::abs(fLo) < std::abs(fHi) ? lo : hi;
      double bestError = std::min(std::abs(fLo), std::abs(fHi));
      int side = 0;
      bool bisect = false;
      for (int i = 0; i < 60 && bestError > kLossAccuracyDb; ++i) {
        const double before = hi - lo;
        const double lo2 = lo * lo;
        const double hi2 = hi * hi;
        // Losses of 0.06 dB at 0.25 and 0.24 dB at 0.5 give fLo = -0.04 and fHi = 0.14, so x =
        // sqrt(0.0625 + 0.1875 * 0.04 / 0.18), about 0.323.
        double x = std::sqrt(lo2 + (hi2 - lo2) * fLo / (fLo - fHi));
        if (bisect || !(x > lo && x < hi)) x = 0.5 * (lo + hi);
        const double f = -entryAt(x).lossDb - kToleranceLossDb;
        // The best trace is kept apart because halving makes fLo and fHi differ from the real
        // errors.
        if (std::abs(f) < bestError) {
          bestError = std::abs(f);
          best = x;
        }
        if (f < 0) {
          lo = x;
          fLo = f;
          // Two moves of lo in a row mean hi is stale; shrinking its value pulls the next x
          // towards it.
          if (side == -1) fHi *= 0.5;
          side = -1;
        } else {
          hi = x;
          fHi = f;
          if (side == 1) fLo *= 0.5;
          side = 1;
        }
        bisect = hi - lo > 0.5 * before;
      }
      line.tolerance = {ToleranceBound::kFound, best * unit, best};
    }
    table.lines.push_back(line);
  }
  return table;
}

}  // namespace ringfocus
