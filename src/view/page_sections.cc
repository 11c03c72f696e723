/*
 * Produces the HTML tables of a design's page section: printed dimensions beside the values solved
 * again, the design check with its verdict, and the feeds. The tables read a DesignView and return
 * strings, keeping no state between calls. Small helpers turn numbers into cells or into text with
 * a set precision, and mark missing or differing values. The dimension table copes with a design
 * that has no solved geometry, but the check table needs one.
 */
#include <cmath>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "design/geometry/ray_trace_params.h"
#include "design/geometry/solved_geometry.h"
#include "design/units.h"
#include "report/design_lines.h"
#include "report/dimension_table.h"
#include "svg/svg_canvas.h"
#include "view/design_units.h"
#include "view/design_verdict.h"
#include "view/page_writer.h"

namespace ringfocus::view {

// The report floor's table of the dimensions.
using report::DimensionRow;
using report::dimensionRows;
using report::UnitKind;
namespace {

std::string format(const char* printfFormat, double value) {
  char text[64];
  // Adding 0.0 turns a negative zero into a plain zero, so a value of -0.0 does not print with a
  // minus sign. The format must take exactly one double.
  std::snprintf(text, sizeof text, printfFormat, value + 0.0);
  return withMinusSign(text);
}

// Three significant digits; very small or large values as a power of ten
// in HTML: "2.41 × 10<sup>−7</sup>".
std::string significant(double value) {
  // Zero and non-finite values have to leave here, because the logarithm below gives no usable
  // power for them.
  if (value == 0 || !std::isfinite(value) ||
      (std::fabs(value) >= 1e-3 && std::fabs(value) < 1e5)) {
    return format("%.3g", value);
  }
  // Rounding down keeps the mantissa at 1 or above for negative powers too: 2.41e-7 has a
  // logarithm of about -6.62, which gives power -7 and mantissa 2.41. Truncation would give -6 and
  // 0.241.
  const int power = static_cast<int>(std::floor(std::log10(std::fabs(value))));
  const double mantissa = value / std::pow(10.0, power);
  return format("%.3g", mantissa) + " \u00d7 10<sup>" +
         withMinusSign(std::to_string(power)) + "</sup>";
}

// A power of ten in HTML: "10<sup>−4</sup>".
std::string powerOfTen(double value) {
  // Rounds to the nearest power, so a logarithm that comes out as -3.9999999 still gives -4. The
  // value must be above zero, and one that is no power of ten loses its mantissa.
  const long power = std::lround(std::log10(value));
  return "10<sup>" + withMinusSign(std::to_string(power)) + "</sup>";
}

// Trailing zeros count, since they show the printed precision: "12.3400" has 4 decimals, "12." and
// "12" have none.
int decimalsOf(const std::string& text) {
  const std::size_t point = text.find('.');
  return point == std::string::npos ? 0
                                    : static_cast<int>(text.size() - point - 1);
}

// A printed number, or "missing" with what the report printed instead.
std::string cell(const Number& n) {
  if (n.value) return "<td class=\"num\">" + withMinusSign(n.text) + "</td>";
  if (n.text.empty()) return "<td class=\"missing\">not in the report</td>";
  return "<td class=\"missing\">missing (printed <code>" + escapeXml(n.text) +
         "</code>)</td>";
}

// The value solved again, with the decimals the report printed; marked
// when it differs from the printed value by more than one last digit.
std::string solvedCell(const Number& printed, double solved) {
  if (!std::isfinite(solved))
    return "<td class=\"num missing\">not a number</td>";
  const int decimals = printed.value ? decimalsOf(printed.text) : 4;
  char printfFormat[16];
  std::snprintf(printfFormat, sizeof printfFormat, "%%.%df", decimals);
  const std::string text = format(printfFormat, solved);
  // The extra half digit leaves room for the rounding of the printed value. For "12.34" the limit
  // is 0.015, so 12.352 passes and 12.36 is marked. A field without a printed value is not marked,
  // as there is nothing to compare.
  const bool differs = printed.value && std::fabs(solved - *printed.value) >
                                            1.5 * std::pow(10.0, -decimals);
  return std::string("<td class=\"num") + (differs ? " differs" : "") + "\">" +
         text + "</td>";
}

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(
      text.substr(first, text.find_last_not_of(' ') + 1 - first));
}

// One line of the dimension table. The printed number is borrowed from the design, which must
// outlive the row, and the name is HTML that goes out unescaped because it can carry subscripts.
struct Row {
  std::string_view name;
  const Number* printed;
  const char* unit;  // "L" for the design's length unit
  double solved;
};

// The unit column of a dimension: "L" stands for the design's length unit.
const char* unitColumn(UnitKind unit) {
  switch (unit) {
    case UnitKind::kLength:
      return "L";
    case UnitKind::kDegrees:
      return "deg";
    case UnitKind::kNone:
      break;
  }
  return "";
}

}  // namespace

// Gathers inputs and dimensions as rows first and then writes both through one lambda, so the two
// groups share their layout. Without a solved geometry the solved values are NaN, which solvedCell
// shows as "not a number" while the printed column stays.
std::string dimensionTable(const DesignView& v) {
  const Design& d = *v.design;
  const SolvedGeometry* s = v.rebuilt.geometry.get();
  const double nan = std::nan("");
  // Dividing by the scale brings the stored member to the unit the report prints.
  auto solved = [&](float SolvedGeometry::*field, double scale = 1) {
    return s ? (s->*field) / scale : nan;
  };
  const double halfAngle =
      s ? s->rayParams.at(RayTraceParams::kFeedHalfAngle) / kDegree : nan;
  const Row inputs[] = {{"Main reflector focal length F", &d.focalLength, "L",
                         solved(&SolvedGeometry::focalLength)},
                        {"Main diameter D", &d.mainDiameter, "L",
                         solved(&SolvedGeometry::mainDiameter)},
                        {"Subreflector diameter D<sub>s</sub>", &d.subDiameter,
                         "L", solved(&SolvedGeometry::subDiameter)},
                        {"Feed half-angle to the subreflector rim",
                         &d.feedHalfAngleDeg, "deg", halfAngle}};
  std::vector<Row> dims;
  const std::span<const DimensionRow> table = dimensionRows();
  // Row i of the table describes d.dimensions[i], so a change of order in one must be made in the
  // other as well.
  for (std::size_t i = 0; i < table.size(); ++i) {
    const DimensionRow& row = table[i];
    dims.push_back({row.pageName, &d.dimensions[i], unitColumn(row.unit),
                    solved(row.member, row.scale)});
  }
  const std::string length = v.unit.empty() ? "as typed" : v.unit;
  std::string html =
      "<table class=\"dims\"><thead><tr><th>Quantity</th><th>Report</th>"
      "<th>Solved again</th><th>Unit</th></tr></thead>\n";
  auto group = [&](const char* title, const Row* rows, std::size_t count) {
    html += "<tbody><tr class=\"group\"><th colspan=\"4\">";
    html += title;
    html += "</th></tr>\n";
    for (std::size_t i = 0; i < count; ++i) {
      const Row& r = rows[i];
      const std::string unit = std::string(r.unit) == "L" ? length : r.unit;
      html += "<tr><th>" + std::string(r.name) + "</th>" + cell(*r.printed) +
              solvedCell(*r.printed, r.solved) + "<td>" + escapeXml(unit) +
              "</td></tr>\n";
    }
    html += "</tbody>";
  };
  group("Inputs", inputs, std::size(inputs));
  group("Dimensions", dims.data(), dims.size());
  html += "</table>\n";
  return html;
}

// Lists the measured quantities, then gives the verdict and the limits behind it. The geometry is
// dereferenced without a test, so callers must only come here with a design that was solved.
std::string checkTable(const DesignView& v) {
  const PathCheck& c = v.rebuilt.check;
  const SolvedGeometry& s = *v.rebuilt.geometry;
  const std::string u = v.unit.empty() ? "" : " " + v.unit;
  std::string html = "<table class=\"check\"><caption>Design check</caption>\n";
  // Both strings go into the page as they are, so text taken from the report has to be escaped by
  // the caller.
  auto row = [&](const std::string& name, const std::string& value) {
    html +=
        "<tr><th>" + name + "</th><td class=\"num\">" + value + "</td></tr>\n";
  };
  row("Rays traced in double precision",
      std::to_string(c.rays) + ", feed angles 0\u00b0 to " +
          format("%.2f", s.feedHalfAngle / kDegree) + "\u00b0");
  // With rays missing, the spread and the landing radii would describe only part of the antenna,
  // so the table is closed here, before any verdict is worked out.
  if (!c.complete) {
    html +=
        "<tr class=\"verdict bad\"><td colspan=\"2\">Some rays miss a "
        "reflector or give values that are not numbers: the solved surfaces "
        "do not form a working antenna.</td></tr></table>\n";
    return html;
  }
  const DesignVerdict verdict = designVerdict(v);
  const double spread = verdict.spread;
  row("Path-length spread, feed to aperture plane", significant(spread) + u);
  // Gives one row per wavelength of the design. The spread and the wavelength must be in the same
  // length unit: 0.06 over a wavelength of 30 shows as 0.002.
  for (const Wavelength& w : designWavelengths(*v.design)) {
    row("&nbsp;&nbsp;in wavelengths at " + escapeXml(w.frequencyGHz.text) +
            " GHz",
        significant(spread / w.length) + " \u03bb");
  }
  const double exitDeg = verdict.exitDeg;
  row("Largest exit-ray angle from the axis", significant(exitDeg) + "\u00b0");
  row("Landing radii in the aperture plane",
      format("%.4f", c.innermostRadius) + " to " +
          format("%.4f", c.outermostRadius) + u);
  // The diameters are halved to stand against the landing radii in the row above.
  row("Main reflector spans", format("%.4f", s.subDiameter / 2.0) + " to " +
                                  format("%.4f", s.mainDiameter / 2.0) + u);
  // The profile the exports and the machining table are drawn from.
  const ProfileAccuracy& profile = verdict.profile;
  const double profileError = verdict.profileError;
  row("Subreflector profile against the exact ellipse, largest height error",
      "knots " + significant(profile.knotError) + u + ", spline " +
          significant(profile.splineError) + u);
  for (const Wavelength& w : designWavelengths(*v.design)) {
    row("&nbsp;&nbsp;in wavelengths at " + escapeXml(w.frequencyGHz.text) +
            " GHz",
        significant(profileError / w.length) + " \u03bb");
  }
  if (profile.fold) {
    const ProfileFold& f = *profile.fold;
    row("Profile folds back",
        "after knot " + std::to_string(f.knot - 1) + " of " +
            std::to_string(s.subProfile.n) + ", radius " +
            format("%.4f", f.radius) + u + ", feed angle " +
            format("%.2f", f.feedAngleDeg) + "\u00b0" +
            (f.insideRim ? ", inside the rim" : ", beyond the rim"));
  }
  const DesignFault fault = verdict.fault;
  const bool landsRight = verdict.landsRight;
  const bool profileRight = verdict.profileRight;
  const double worstWavelengths = verdict.spreadWavelengths;
  const bool sound = verdict.sound();
  if (sound) {
    html +=
        "<tr class=\"verdict ok\"><td colspan=\"2\">Sound: every ray leaves "
        "parallel to the axis over one path length, and the rays fill the "
        "main reflector from the subreflector's shadow to the rim.</td></tr>";
  } else {
    html +=
        "<tr class=\"verdict bad\"><td colspan=\"2\">Not a working design: ";
    const std::string printed =
        v.design->warning ? trimmed(*v.design->warning) : "";
    if (!printed.empty()) {
      // Keeps what follows the first colon. Without a colon, find returns npos and adding 1 wraps
      // to 0, so the whole warning is quoted.
      const std::string_view said =
          std::string_view(printed).substr(printed.find(':') + 1);
      html += "the report warns \u201c" + escapeXml(trimmed(said)) + "\u201d; ";
    }
    // The condition the design fails solved again, unless the report's own
    // warning already says it.
    if (const char* line = report::designWarning(fault);
        line != nullptr && trimmed(line) != printed) {
      // Both lines are trimmed before they are compared, so a difference in indentation alone does
      // not state the same failure twice.
      html += "solved again, it fails a condition of the program's check: " +
              escapeXml(trimmed(line)) + "; ";
    }
    if (!profileRight) {
      html += profile.fold && profile.fold->insideRim
                  ? "the subreflector profile folds back inside its rim; "
                  : "the profile departs from the ellipse by " +
                        significant(profileError) + u + "; ";
    }
    if (!landsRight) {
      html +=
          "the rays do not fill the main reflector from D<sub>s</sub>/2 "
          "to D/2; ";
    }
    if (!verdict.spreadRight()) {
      html += "the path length spreads by " + significant(spread) + u +
              (worstWavelengths > 0
                   ? " (" + significant(worstWavelengths) + " \u03bb)"
                   : "") +
              "; ";
    }
    if (exitDeg > kExitAngleLimitDeg) {
      html += "exit rays leave up to " + significant(exitDeg) +
              "\u00b0 from the axis; ";
    }
    // Each reason ends in "; ", and the last two characters make way for the full stop. If no
    // reason was added, the cut takes the ": " of the opening words instead and the sentence still
    // ends properly.
    html.resize(html.size() - 2);
    html += ".</td></tr>";
  }
  // The limits are printed from their constants, so the explanation follows when one of them
  // changes.
  html +=
      "\n</table>\n<p class=\"fine\">Sound means: a spread below " +
      powerOfTen(kSpreadLimitOfD) + " D and below \u03bb/" +
      std::to_string(kSpreadWavelengthDivisor) +
      " at every frequency of the report, exit rays within " +
      significant(kExitAngleLimitDeg) +
      "\u00b0 of the axis, and landing radii within " +
      powerOfTen(kLandingLimitOfD) +
      " D of D<sub>s</sub>/2 and D/2, the tabulated subreflector profile and "
      "its spline within " +
      powerOfTen(kProfileLimitOfD) + " D and \u03bb/" +
      std::to_string(kProfileWavelengthDivisor) +
      " of the exact ellipse without folding back inside the rim, every "
      "condition of the program's own check met and no warning in the "
      "report. The aperture plane is the focal plane, as in the path-length "
      "condition the design solves.</p>\n";
  return html;
}

// A design without feeds gives an empty string, not a table with only a heading.
std::string feedTable(const DesignView& v) {
  if (v.feeds.empty()) return "";
  std::string html =
      "<table class=\"feeds\"><thead><tr><th>Feed</th><th>Beamwidth "
      "(deg)</th><th>Level (dB)</th><th>Spillover (dB)</th><th>Taper "
      "(dB)</th><th>Report line</th></tr></thead><tbody>\n";
  for (const FeedView& f : v.feeds) {
    html += "<tr><th>" + std::to_string(f.number) + "</th>" +
            cell(f.feed->beamwidthDeg) + cell(f.feed->levelDb) +
            cell(f.feed->spilloverDb) + cell(f.feed->taperDb) +
            "<td class=\"num\">" + std::to_string(f.feed->line) +
            "</td></tr>\n";
  }
  html += "</tbody></table>\n";
  return html;
}

}  // namespace ringfocus::view
