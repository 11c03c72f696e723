#include "design/perturbed/tolerance_table.h"

#include <cmath>

#include "design/units.h"

namespace ringfocus {
namespace {

constexpr double kToleranceLossDb = 0.1;

bool isTilt(ToleranceKind kind) {
  return kind == ToleranceKind::kSubreflectorTilt;
}

}  // namespace

const char* toleranceKindName(ToleranceKind kind) {
  switch (kind) {
    case ToleranceKind::kFeedLateral:
      return "feed lateral";
    case ToleranceKind::kFeedAxial:
      return "feed axial";
    case ToleranceKind::kSubreflectorLateral:
      return "subreflector lateral";
    case ToleranceKind::kSubreflectorAxial:
      return "subreflector axial";
    case ToleranceKind::kSubreflectorTilt:
      return "subreflector tilt";
  }
  return "";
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
                              const ApertureSampling& sampling, int workers) {
  const ExactDesign& design = antenna.design;
  const double wavelength = antenna.wavelength;
  ToleranceTable table;
  const ApertureField clear =
      illuminateAperture(antenna, {}, sampling, workers);
  table.gainDb = gainDb(farField(clear, 0, 0));
  const double beamwidth = halfPowerBeamwidth(clear, 0.0);
  table.beamwidthDeg = beamwidth / kDegreeDouble;
  auto entryAt = [&](ToleranceKind kind, double size) {
    const ApertureField f = illuminateAperture(
        antenna, perturbationOf(kind, size), sampling, workers);
    const BeamPeak peak = beamPeak(f, workers);
    return ToleranceEntry{size, peak.gainDb - table.gainDb,
                          peak.theta / kDegreeDouble, peak.theta / beamwidth};
  };
  // A tilt of one wavelength moves the rim by a wavelength.
  const double tiltPerWavelength =
      wavelength / (0.5 * design.inputs.subDiameter) / kDegreeDouble;
  for (ToleranceKind kind : kToleranceKinds) {
    ToleranceLine line{kind, {}, std::nullopt};
    const double unit = isTilt(kind) ? tiltPerWavelength : wavelength;
    for (double step : kToleranceSteps)
      line.entries.push_back(entryAt(kind, step * unit));
    // The loss grows as the square of a small size: iterate
    // s <- s sqrt(0.1 / |loss(s)|) from the largest step.
    double size = line.entries.back().size;
    double loss = -line.entries.back().lossDb;
    for (int i = 0; i < 8 && loss > 1e-9; ++i) {
      size *= std::sqrt(kToleranceLossDb / loss);
      if (!(size <= 100.0 * unit)) break;
      loss = -entryAt(kind, size).lossDb;
      if (std::abs(loss - kToleranceLossDb) < 1e-4) {
        line.tolerance = size;
        break;
      }
    }
    table.lines.push_back(line);
  }
  return table;
}

}  // namespace ringfocus
