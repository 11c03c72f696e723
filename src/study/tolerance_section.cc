/*
 * Renders results that are already computed as text: HTML sections with SVG charts for the page,
 * CSV rows, and JSON objects. The functions share no mutable state; each builds a string and
 * returns it for the caller to place or write. Page figures are rounded by printf formats in
 * number(), while measured results in the CSV and JSON go through jsonNumber, which keeps full
 * precision. Gains arrive as directivities, and the surface loss is added here in decibels. Kind
 * names, bound words and size units come from the same helpers for both CSV and JSON, so the two
 * stay in step.
 */
#include "study/tolerance_section.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "design/units.h"
#include "io/json_string.h"
#include "study/number_text.h"
#include "svg/chart.h"

namespace ringfocus::study {
namespace {

using view::Chart;
using view::ChartAxes;
using view::Range;
using view::Series;

// Taken in turn modulo the array's length, so a seventh curve would start again at the first
// colour.
constexpr const char* kColours[] = {"#1f77b4", "#ff7f0e", "#2ca02c",
                                    "#d62728", "#9467bd", "#8c564b"};

// The format must consume exactly one double. Output beyond 47 characters is cut off rather than
// overrunning the buffer, and a value that is not finite prints as a word such as nan or inf.
std::string number(double v, const char* format) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, format, v);
  return buffer;
}

// The shortest decimal that reads back to the same double.
std::string jsonNumber(double v) {
  // JSON has no literal for NaN or infinity, so such a value becomes null and the document stays
  // parseable.
  if (!std::isfinite(v)) return "null";
  char digits[32];
  // The shortest form of a double needs at most 24 characters, so 32 always suffice and the error
  // code is not looked at. No terminator is written, hence the string built from the two pointers.
  const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
  return std::string(digits, end);
}

std::string toleranceCell(const ToleranceEntry& e) {
  return number(e.lossDb, "%.3f") + " dB<br>" + number(e.squintDeg, "%.4f") +
         "&#176; (" + number(e.squintBeamwidths, "%.2f") + " bw)";
}

// The 0.1-dB size: found, or the step it lies beyond or below.
std::string sizeCell(const ToleranceSize& t, bool tilt, const std::string& u) {
  // When the size was not bracketed, the wavelengths field holds the step at the end of the range,
  // so 0.5 with kBeyond reads "beyond 0.5 λ".
  const std::string step = number(t.wavelengths, "%g") + " &#955;";
  switch (t.bound) {
    case ToleranceBound::kBelow:
      return "below " + step;
    case ToleranceBound::kBeyond:
      return "beyond " + step;
    case ToleranceBound::kFound:
      break;
  }
  // A tilt's size is an angle in degrees, so the length unit is left out and the wavelengths are
  // those moved at the rim.
  if (tilt) {
    return number(t.size, "%.4f") + "&#176; (" + number(t.wavelengths, "%.3f") +
           " &#955; at the rim)";
  }
  return number(t.size, "%.5g") + " " + u + " (" +
         number(t.wavelengths, "%.3f") + " &#955;)";
}

const char* boundName(ToleranceBound b) {
  switch (b) {
    case ToleranceBound::kFound:
      return "found";
    case ToleranceBound::kBelow:
      return "below";
    case ToleranceBound::kBeyond:
      return "beyond";
  }
  // Reached only by a value outside the three enumerators; the switch has no default.
  return "";
}

// The gains the 3-D trace gives, in the budget's terms: its directivity
// and the gain with the surface loss the budget counts.
std::string referenceWords(double directivityDb, float ruzeDb,
                           const ChosenDesign& c) {
  // The surface loss is added, so it has to come as a negative number: 40 dBi with -0.05 dB gives
  // 39.950 dBi.
  return number(directivityDb, "%.3f") + " dBi directivity, " +
         number(directivityDb + ruzeDb, "%.3f") +
         " dBi gain with the surface (Ruze) loss of " + number(ruzeDb, "%.4f") +
         " dB (the budget above gives " + number(c.rays.gainDbi, "%.3f") +
         " dBi by ray optics" +
         (c.physicalOptics
              ? " and " + number(c.physicalOptics->gainDbi, "%.3f") +
                    " dBi by physical optics"
              : std::string()) +
         " for the same design)";
}

std::string toleranceSection(const ChosenDesign& c, const ToleranceTable& t,
                             const std::string& u) {
  std::string out =
      "<h2>Build tolerances</h2>\n<p>Gain loss is the gain at the beam's "
      "peak against the chosen design's as built without error, both by the "
      "3-D ray trace of the antenna: " +
      referenceWords(t.gainDb, c.ruzeDb, c) +
      "; the surface loss is the same in both, so the losses are the "
      "gain's. Squint is the peak's angle from the axis, also in "
      "beamwidths of " +
      number(t.beamwidthDeg, "%.4f") +
      "&#176;. Lateral moves are along x (the &#966; = 0 plane), axial "
      "ones along z toward the subreflector; the tilts turn the "
      "subreflector about y through its vertex and the feed about y through "
      "its phase centre, by the angle that moves the subreflector's rim the "
      "given number of wavelengths. The 0.1 dB size is found between the "
      "steps that bracket it.</p>\n<table><tr><th></th>";
  // The heading cells follow t.steps while the body cells follow each line's entries, so the
  // entries must have the same number and order as the steps for the columns to match.
  for (double step : t.steps)
    out += "<th>" + number(step, "%g") + " &#955;</th>";
  out += "<th>0.1 dB at</th></tr>\n";
  // Curves are collected while the rows are written, because the chart needs its y range, taken
  // over all of them, before the first is drawn.
  std::vector<Series> curves;
  int colour = 0;
  for (const ToleranceLine& line : t.lines) {
    const bool tilt = isTilt(line.kind);
    out += "<tr><td>" + std::string(toleranceKindName(line.kind)) + "</td>";
    // Each curve starts at the origin, since no displacement means no loss. That point also keeps
    // zero within the y range.
    Series s{toleranceKindName(line.kind),
             {{0.0, 0.0}},
             {kColours[colour++ % std::size(kColours)], 1.5, {}}};
    for (const ToleranceEntry& e : line.entries) {
      // The column heading gives a step in wavelengths; only tilts also show their own angle,
      // which the heading cannot tell.
      out += "<td>" + (tilt ? number(e.size, "%.4f") + "&#176;<br>" : "") +
             toleranceCell(e) + "</td>";
      // Plotted against wavelengths, not e.size, so that lengths and angles can share one axis.
      s.points.push_back({e.wavelengths, e.lossDb});
    }
    curves.push_back(s);
    out += "<td>" + sizeCell(line.tolerance, tilt, u) + "</td></tr>\n";
  }
  out += "</table>\n";
  Range y = view::dataRangeY(curves);
  y = view::roundRange(y);
  // The x axis ends at the last step, so t.steps must not be empty and its last element should be
  // the largest.
  Chart chart(ChartAxes{"tolerance", "Gain loss against displacement",
                        "displacement (wavelengths; a tilt's at the rim)",
                        "gain loss (dB)", Range{0.0, t.steps.back()}, y, 720,
                        360, false});
  for (const Series& s : curves) chart.curve(s);
  return out + chart.finish();
}

// The blockage figure is blocked minus clear, negative when the struts cost gain: 39.8 against
// 40.0 shows -0.200 dB. The surface loss would cancel in that difference, so it is added only to
// the two gains.
std::string strutSection(const ChosenDesign& c, const StrutResults& r,
                         const std::string& u) {
  const StrutSpec& s = r.spec;
  std::string out =
      "<h2>Struts</h2>\n<p>" + std::to_string(s.count) + " struts " +
      number(s.width, "%g") + " " + u +
      " wide from the subreflector's rim to r = " + number(s.footRadius, "%g") +
      " " + u +
      ", the first at &#966; = 0, shadow the aperture in plane projection "
      "(the plane wave leaving the main reflector; the wave between the "
      "reflectors is taken as unblocked). Blockage loss " +
      number(r.blockedGainDb - r.clearGainDb, "%.3f") +
      " dB, by the 3-D ray trace of the chosen design: with them " +
      number(r.blockedGainDb + c.ruzeDb, "%.3f") +
      " dBi gain with the surface loss at the beam's peak; without them " +
      referenceWords(r.clearGainDb, c.ruzeDb, c) + ".</p>\n";
  std::string lobes =
      "<table><tr><th>cut</th><th>first sidelobe (dB)</th>"
      "</tr>\n";
  // Paired by index with r.cuts and r.firstSidelobesDb, so both must be in this order, and there
  // must be a sidelobe entry for every cut listed.
  const double phis[] = {0.0, 45.0, 90.0};
  for (std::size_t k = 0; k < r.cuts.size() && k < std::size(phis); ++k) {
    const std::optional<double>& lobe = r.firstSidelobesDb[k];
    lobes += "<tr><td>&#966; = " + number(phis[k], "%g") + "&#176;</td><td>" +
             (lobe ? number(*lobe, "%.2f") : std::string("none")) +
             "</td></tr>\n";
  }
  // The y range is fixed at 50 dB below the strutless peak, so deeper parts of a cut are clipped.
  Chart chart(
      ChartAxes{"struts", "Cuts with the struts", "angle from the peak (deg)",
                "gain relative to no struts (dB)", Range{-r.edgeDeg, r.edgeDeg},
                Range{-50.0, 0.0}, 720, 360, false});
  for (const FigureCurve& f : r.cuts) {
    Series series{f.name, {}, {f.colour, 1.5, {}}};
    for (const auto& [x, y] : f.points) series.points.push_back({x, y});
    chart.curve(series);
  }
  return out + chart.finish() + lobes + "</table>\n";
}

// A step's size in wavelengths, and what a row's size is measured in.
const char* sizeUnit(ToleranceKind kind) {
  // For a move this is the literal word "unit", meaning the study's length unit, whose name is not
  // passed in here.
  return isTilt(kind) ? "deg" : "unit";
}

}  // namespace

std::string buildSections(const ChosenDesign& chosen,
                          const std::string& units) {
  std::string out;
  if (chosen.tolerance)
    out += toleranceSection(chosen, *chosen.tolerance, units);
  if (chosen.struts) out += strutSection(chosen, *chosen.struts, units);
  return out;
}

std::string toleranceCsv(const ToleranceTable& t) {
  std::string out =
      "kind,step_wavelengths,size,size_unit,loss_db,squint_deg,"
      "squint_beamwidths,size_for_0_1_db,wavelengths_for_0_1_db,bound\n";
  // Writes the comma before the value, so a row's first field must be written without it. A value
  // that is not finite leaves an empty field, which keeps the later columns in place.
  auto cell = [&out](double v) {
    out += ',';
    if (std::isfinite(v)) out += jsonNumber(v);
  };
  for (const ToleranceLine& line : t.lines) {
    for (const ToleranceEntry& e : line.entries) {
      // From here the order of the fields must match the header's ten columns.
      out += toleranceKindName(line.kind);
      cell(e.wavelengths);
      cell(e.size);
      out += ',';
      out += sizeUnit(line.kind);
      cell(e.lossDb);
      cell(e.squintDeg);
      cell(e.squintBeamwidths);
      // The kind's 0.1-dB size, or the step it lies below or beyond.
      cell(line.tolerance.size);
      cell(line.tolerance.wavelengths);
      out += ',';
      out += boundName(line.tolerance.bound);
      out += '\n';
    }
  }
  return out;
}

std::string toleranceJson(const ToleranceTable& t, float ruzeDb) {
  std::string out =
      "{\"reference_directivity_dbi\": " + jsonNumber(t.gainDb) +
      ", \"reference_gain_dbi\": " + jsonNumber(t.gainDb + ruzeDb) +
      ", \"beamwidth_deg\": " + jsonNumber(t.beamwidthDeg) +
      ", \"steps_wavelengths\": [";
  for (std::size_t i = 0; i < t.steps.size(); ++i)
    out += (i ? ", " : "") + jsonNumber(t.steps[i]);
  out += "],\n  \"kinds\": [";
  for (std::size_t k = 0; k < t.lines.size(); ++k) {
    const ToleranceLine& line = t.lines[k];
    out += k ? ",\n   " : "\n   ";
    out += "{\"kind\": " + jsonString(toleranceKindName(line.kind)) +
           ", \"size_unit\": \"" + sizeUnit(line.kind) + "\", \"entries\": [";
    for (std::size_t i = 0; i < line.entries.size(); ++i) {
      const ToleranceEntry& e = line.entries[i];
      // The std::string is needed because two character pointers cannot be joined with +.
      out += (i ? ", " : "") + std::string("{\"wavelengths\": ") +
             jsonNumber(e.wavelengths) + ", \"size\": " + jsonNumber(e.size) +
             ", \"loss_db\": " + jsonNumber(e.lossDb) +
             ", \"squint_deg\": " + jsonNumber(e.squintDeg) +
             ", \"squint_beamwidths\": " + jsonNumber(e.squintBeamwidths) + "}";
    }
    out += "], \"for_0_1_db\": {\"bound\": \"";
    out += boundName(line.tolerance.bound);
    out += "\", \"size\": " + jsonNumber(line.tolerance.size) +
           ", \"wavelengths\": " + jsonNumber(line.tolerance.wavelengths) +
           "}}";
  }
  return out + "]}";
}

// Sidelobes are keyed by cut angle; a cut without one gets null, and an empty list gives an empty
// object. The loop stops at three, the number of key names. As on the page, the blockage loss is
// blocked minus clear.
std::string strutsJson(const StrutResults& r, float ruzeDb) {
  std::string out =
      "{\"count\": " + std::to_string(r.spec.count) +
      ", \"width\": " + numberText(r.spec.width) +
      ", \"foot_radius\": " + numberText(r.spec.footRadius) +
      ", \"clear_directivity_dbi\": " + jsonNumber(r.clearGainDb) +
      ", \"clear_gain_dbi\": " + jsonNumber(r.clearGainDb + ruzeDb) +
      ", \"blocked_gain_dbi\": " + jsonNumber(r.blockedGainDb + ruzeDb) +
      ", \"blockage_loss_db\": " + jsonNumber(r.blockedGainDb - r.clearGainDb) +
      ", \"first_sidelobes_db\": {";
  const char* phis[] = {"phi_0", "phi_45", "phi_90"};
  for (std::size_t k = 0; k < r.firstSidelobesDb.size() && k < 3; ++k) {
    out += (k ? ", \"" : "\"") + std::string(phis[k]) + "\": ";
    out += r.firstSidelobesDb[k] ? jsonNumber(*r.firstSidelobesDb[k]) : "null";
  }
  return out + "}}";
}

}  // namespace ringfocus::study
