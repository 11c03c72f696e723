#include "study/tolerance_section.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "design/perturbed/tolerance_table.h"
#include "design/units.h"
#include "svg/chart.h"

namespace ringfocus::study {
namespace {

using view::Chart;
using view::ChartAxes;
using view::Point;
using view::Range;
using view::Series;

constexpr const char* kColours[] = {"#1f77b4", "#ff7f0e", "#2ca02c",
                                    "#d62728", "#9467bd", "#8c564b"};

std::string number(double v, const char* format) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, format, v);
  return buffer;
}

struct Antenna {
  ExactDesign design;
  FeedPlanes feed;
  double wavelength;
};

std::string toleranceCell(const ToleranceEntry& e) {
  return number(e.lossDb, "%.3f") + " dB<br>" + number(e.squintDeg, "%.4f") +
         "&#176; (" + number(e.squintBeamwidths, "%.2f") + " bw)";
}

// The 0.1-dB size: found, or the step it lies beyond or below.
std::string sizeCell(const ToleranceSize& t, bool tilt, const std::string& u) {
  const std::string step = number(t.wavelengths, "%g") + " &#955;";
  switch (t.bound) {
    case ToleranceBound::kBelow:
      return "below " + step;
    case ToleranceBound::kBeyond:
      return "beyond " + step;
    case ToleranceBound::kFound:
      break;
  }
  if (tilt) {
    return number(t.size, "%.4f") + "&#176; (" + number(t.wavelengths, "%.3f") +
           " &#955; at the rim)";
  }
  return number(t.size, "%.5g") + " " + u + " (" +
         number(t.wavelengths, "%.3f") + " &#955;)";
}

std::string toleranceSection(const PageInput& in, const Antenna& a) {
  const ToleranceTable t =
      toleranceTable(a.design, a.feed, a.wavelength, ApertureSampling{},
                     *in.study.tolerance, in.workers);
  const std::string& u = in.study.units;
  std::string out =
      "<h2>Build tolerances</h2>\n<p>Gain loss is the gain at "
      "the beam's peak minus the perfect antenna's " +
      number(t.gainDb, "%.3f") +
      " dBi; squint is the peak's angle from the axis, also in "
      "beamwidths of " +
      number(t.beamwidthDeg, "%.4f") +
      "&#176;. Lateral moves are along x (the &#966; = 0 "
      "plane), axial ones along z toward the subreflector; the "
      "tilts turn the subreflector about y through its vertex and the feed "
      "about y through its phase centre, by the angle that moves the "
      "subreflector's rim the given number of wavelengths. The 0.1 dB size "
      "is found between the steps that bracket it.</p>\n"
      "<table><tr><th></th>";
  for (double step : t.steps)
    out += "<th>" + number(step, "%g") + " &#955;</th>";
  out += "<th>0.1 dB at</th></tr>\n";
  std::vector<Series> curves;
  int colour = 0;
  for (const ToleranceLine& line : t.lines) {
    const bool tilt = isTilt(line.kind);
    out += "<tr><td>" + std::string(toleranceKindName(line.kind)) + "</td>";
    Series s{toleranceKindName(line.kind),
             {{0.0, 0.0}},
             {kColours[colour++ % 6], 1.5, {}}};
    for (const ToleranceEntry& e : line.entries) {
      out += "<td>" + (tilt ? number(e.size, "%.4f") + "&#176;<br>" : "") +
             toleranceCell(e) + "</td>";
      s.points.push_back({e.wavelengths, e.lossDb});
    }
    curves.push_back(s);
    out += "<td>" + sizeCell(line.tolerance, tilt, u) + "</td></tr>\n";
  }
  out += "</table>\n";
  Range y = view::dataRangeY(curves);
  y = view::roundRange(y);
  Chart chart(ChartAxes{"tolerance", "Gain loss against displacement",
                        "displacement (wavelengths; a tilt's at the rim)",
                        "gain loss (dB)", Range{0.0, t.steps.back()}, y, 720,
                        360, false});
  for (const Series& s : curves) chart.curve(s);
  return out + chart.finish();
}

std::string strutSection(const PageInput& in, const Antenna& a) {
  const StrutSpec& s = *in.study.struts;
  Perturbation p;
  p.struts = {s.count, s.width, s.footRadius};
  const ApertureField clear = illuminateAperture(
      ringFocusSystem(a.design, {}), a.feed, a.wavelength, {}, in.workers);
  const ApertureField blocked = illuminateAperture(
      ringFocusSystem(a.design, p), a.feed, a.wavelength, {}, in.workers);
  const double clearDb = gainDb(farField(clear, 0, 0));
  const BeamPeak peak = beamPeak(blocked, in.workers);
  const double beam = halfPowerBeamwidth(clear, 0.0);
  std::string out =
      "<h2>Struts</h2>\n<p>" + std::to_string(s.count) + " struts " +
      number(s.width, "%g") + " " + in.study.units +
      " wide from the subreflector's rim to r = " + number(s.footRadius, "%g") +
      " " + in.study.units +
      ", the first at &#966; = 0, shadow the aperture in plane projection "
      "(the plane wave leaving the main reflector; the wave between the "
      "reflectors is taken as unblocked). Blockage loss " +
      number(peak.gainDb - clearDb, "%.3f") + " dB: the gain " +
      number(peak.gainDb, "%.3f") + " dBi against " + number(clearDb, "%.3f") +
      " dBi without them.</p>\n";
  std::vector<double> thetas;
  for (int i = -240; i <= 240; ++i) thetas.push_back(i * beam / 40.0);
  std::vector<Series> curves;
  std::string lobes =
      "<table><tr><th>cut</th><th>first sidelobe (dB)</th>"
      "</tr>\n";
  int colour = 0;
  for (double phi : {0.0, 45.0, 90.0}) {
    const std::vector<FarField> cut = farFieldCutThrough(
        blocked, peak, phi * kDegreeDouble, thetas, in.workers);
    Series c{"\u03c6 = " + number(phi, "%g") + "\u00b0",
             {},
             {kColours[colour++], 1.5, {}}};
    std::vector<double> db;
    for (std::size_t i = 0; i < cut.size(); ++i) {
      db.push_back(gainDb(cut[i]) - clearDb);
      c.points.push_back({thetas[i] / kDegreeDouble, db.back()});
    }
    const std::optional<double> lobe = firstSidelobeDb(db);
    lobes += "<tr><td>&#966; = " + number(phi, "%g") + "&#176;</td><td>" +
             (lobe ? number(*lobe, "%.2f") : std::string("none")) +
             "</td></tr>\n";
    curves.push_back(c);
  }
  const double edge = thetas.back() / kDegreeDouble;
  Chart chart(ChartAxes{"struts", "Cuts with the struts",
                        "angle from the peak (deg)",
                        "gain relative to no struts (dB)", Range{-edge, edge},
                        Range{-50.0, 0.0}, 720, 360, false});
  for (const Series& c : curves) chart.curve(c);
  return out + chart.finish() + lobes + "</table>\n";
}

}  // namespace

std::string buildSections(const PageInput& in, const SolvedGeometry& best) {
  if (!in.study.tolerance && !in.study.struts) return {};
  const std::optional<ExactDesign> exact =
      solveExactDesign({best.focalLength, best.mainDiameter, best.subDiameter,
                        best.feedHalfAngle});
  if (!exact) return {};
  const FeedPattern pattern = in.evaluator.feed().on(best.feedHalfAngle);
  auto plane = [pattern](int k) {
    return [pattern, k](double theta) {
      return static_cast<double>(
          pattern.planeAmplitude(k, static_cast<float>(theta)));
    };
  };
  const Antenna a{*exact,
                  {plane(0), plane(1)},
                  static_cast<double>(in.evaluator.wavelength())};
  std::string out;
  if (in.study.tolerance) out += toleranceSection(in, a);
  if (in.study.struts) out += strutSection(in, a);
  return out;
}

}  // namespace ringfocus::study
