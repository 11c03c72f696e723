/*
 * Computes a design's far field over the whole sphere, judges it against sidelobe envelopes and
 * writes the result as JSON, HTML and a pattern cut file. runCompliance does the judging: it gets
 * the sphere from studySphere, samples the cuts and reduces each envelope to one figure.
 * searchCompliant repeats it over designs near the best until one passes, and judgeBandCompliance
 * over the band's frequencies for one design. The writers at the end read a ComplianceOutcome and
 * compute no fields; its band and candidate parts are not filled by runCompliance itself, and the
 * cut file needs an outcome made with records on.
 */
#include "study/compliance_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "design/geometry/exact_design.h"
#include "design/units.h"
#include "report/cut_file.h"
#include "study/design_rows.h"
#include "study/physical_optics_pass.h"
#include "svg/chart.h"
#include "svg/svg_canvas.h"

namespace ringfocus::study {
namespace {

using view::Chart;
using view::ChartAxes;
using view::escapeXml;
using view::Series;

// Degrees from the E-plane, in the order the cuts, charts and records follow. cutChart compares
// with 45.0 exactly to decide whether to draw the cross-polar curve.
constexpr double kPlanes[] = {0.0, 90.0, 45.0};

// For HTML only: a value that is not finite becomes a dash entity, which escapeXml would spoil if
// the result were passed through it.
std::string number(double v, int decimals) {
  if (!std::isfinite(v)) return "&#8211;";
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

std::string jsonNumber(double v) {
  // JSON has no NaN or infinity, so both become null; 17 significant digits let a finite double be
  // read back unchanged.
  if (!std::isfinite(v)) return "null";
  char text[48];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

const char* verdictWord(const Compliance& c) {
  // The order matters: an envelope that does not apply is reported so before its verdict is looked
  // at, and passes means something only once there is a verdict.
  if (!c.applies) return "does not apply";
  if (!c.hasVerdict) return "reference only";
  return c.passes ? "met" : "not met";
}

// The cut's gain against log10 of the angle, 0.1 to 180 deg, one half (the
// other is the same for an axisymmetric antenna), with each envelope.
std::string cutChart(const ComplianceOutcome& o, const SphereCut& cut,
                     const std::vector<Envelope>& envelopes, int index) {
  ChartAxes axes{
      "compliance-" + std::to_string(index),
      "Gain in the plane " + number(cut.phiDeg, 0) + " deg from the E-plane",
      "angle off the axis, log10 of degrees",
      "gain (dBi)",
      {-1.0, std::log10(180.0)},
      {-60.0, 70.0},
      720,
      360,
      false};
  Chart chart(axes);
  Series co{"co-polar", {}, {"#1f77b4", 1.0, {}}};
  Series cross{"cross-polar", {}, {"#9467bd", 0.8, {}}};
  Series spill{"main-reflector spillover", {}, {"#ff7f0e", 3.0, {}}};
  for (std::size_t i = 0; i < cut.thetaDeg.size(); ++i) {
    const double t = cut.thetaDeg[i];
    // Angles below 0.1 degrees would fall left of the axis, which starts at log10(0.1) = -1, and
    // an angle of 0 has no logarithm.
    if (t < 0.1) continue;
    const double x = std::log10(t);
    // Clamped to the bottom of the gain axis, so a null stays on the chart's lower edge.
    co.points.push_back({x, std::max(cut.coDbi[i], -60.0)});
    cross.points.push_back({x, std::max(cut.crossDbi[i], -60.0)});
    // NaN stands for angles outside the spillover region, so the overlay has a level only where
    // the cut is flagged.
    spill.points.push_back(
        {x, cut.spillover[i] ? std::max(cut.coDbi[i], -60.0) : NAN});
  }
  chart.curve(co);
  if (cut.phiDeg == 45.0) chart.curve(cross);
  chart.curve(spill);
  const char* colours[] = {"#d62728", "#2ca02c", "#8c564b", "#e377c2"};
  for (std::size_t k = 0; k < envelopes.size(); ++k) {
    // The four colours repeat from the fifth envelope on.
    Series s{envelopes[k].name, {}, {colours[k % 4], 1.2, {}}};
    for (int i = 0; i <= 600; ++i) {
      // Even steps in the logarithm: i = 0 is 0.1 degrees, i = 300 about 4.24 degrees and i = 600
      // is 180 degrees, so the steep part near the axis gets as many samples as the far sidelobes.
      const double x = -1.0 + (std::log10(180.0) + 1.0) * i / 600.0;
      const auto limit = envelopeLimitDbi(envelopes[k], std::pow(10.0, x));
      // An envelope need not set a limit at every angle; NaN stands where it has none.
      s.points.push_back({x, limit ? *limit : NAN});
    }
    chart.curve(s);
  }
  (void)o;
  return chart.finish();
}

}  // namespace

// A frequency of zero or less means the study's own. Nothing is returned when the point has no
// exact geometry.
std::optional<WholeSphere> studySphere(const StudyFile& study,
                                       const DesignEvaluator& evaluator,
                                       const DesignPoint& point, int workers,
                                       double frequencyGHz) {
  const std::optional<ExactDesign> exact = evaluator.exactDesign(point);
  if (!exact) return std::nullopt;
  const Antenna antenna =
      evaluator.antenna(*exact, exact->inputs.feedHalfAngle,
                        frequencyGHz > 0 ? frequencyGHz : study.frequencyGHz);
  // The study's hub must be a name that hubNamed knows, because the result is dereferenced without
  // a test.
  return analyseWholeSphere(antenna, *hubNamed(study.hub), 1.0, workers);
}

std::optional<ComplianceOutcome> runCompliance(const StudyFile& study,
                                               const DesignEvaluator& evaluator,
                                               const DesignResult& chosen,
                                               int workers, bool records,
                                               double frequencyGHz) {
  // A study without a compliance block and a design without exact geometry both give nothing, so a
  // caller that must tell them apart has to look at the study.
  if (!study.compliance) return std::nullopt;
  const std::optional<WholeSphere> made =
      studySphere(study, evaluator, chosen.point, workers, frequencyGHz);
  if (!made) return std::nullopt;
  const WholeSphere& sphere = *made;
  // studySphere has already solved this same point successfully, which is why the result is used
  // below without a test.
  const std::optional<ExactDesign> exact = evaluator.exactDesign(chosen.point);
  const double wavelength = sphere.wavelength;
  ComplianceOutcome o;
  o.hub = study.hub;
  o.frequencyGHz = frequencyGHz > 0 ? frequencyGHz : study.frequencyGHz;
  // The diameter over the wavelength at the frequency analysed, not at the study's: built-in
  // envelopes are made from it, so their limits can change across a band.
  o.wavelengthsAcross = exact->inputs.mainDiameter / wavelength;
  const ComplianceSpec& spec = *study.compliance;
  std::vector<double> planes(std::begin(kPlanes), std::end(kPlanes));
  // A required plane is added unless it is already there, so that none is computed twice: 30 gives
  // the planes 0, 90, 45 and 30, while 90 leaves the three.
  if (spec.planeDeg &&
      std::find(planes.begin(), planes.end(), *spec.planeDeg) == planes.end())
    planes.push_back(*spec.planeDeg);
  o.cuts = sphereCuts(sphere, planes, cutAngles(sphere, true), workers);
  std::vector<Envelope> envelopes;
  // The names must be built-in ones, as the result is dereferenced directly. Figures follow this
  // order, built-in envelopes first and the study's table last, and the band table relies on it to
  // line up its columns.
  for (const std::string& name : spec.envelopes)
    envelopes.push_back(*builtInEnvelope(name, o.wavelengthsAcross));
  if (spec.table) envelopes.push_back(*spec.table);
  for (const Envelope& e : envelopes) {
    std::vector<Compliance> each;
    // With a required plane just that cut is assessed. The exact comparison holds because the
    // plane list contains that very value, so the list is not empty when front() is taken below;
    // without one the worst of the planes counts.
    for (const SphereCut& cut : o.cuts)
      if (!spec.planeDeg || cut.phiDeg == *spec.planeDeg)
        each.push_back(assessCompliance(e, cut));
    o.figures.push_back(spec.planeDeg ? each.front() : worstCompliance(each));
  }
  o.radiated = radiatedPower(sphere, workers);
  o.absorbedInHub = sphere.absorbedInHub;
  // The search and the band runs stop here, as they need the figures and not the fields for the
  // cut file.
  if (!records) return o;
  // One even step over both halves, the finest of the cuts' steps.
  const double finest =
      wavelength / (4.0 * sphere.mainDiameter) / kDegreeDouble;
  // At 100 wavelengths across the finest step is 0.0025 rad or 0.14324 degrees, and 360 over it is
  // 2513.27, so 2514 intervals of about 0.1432 degrees. Rounding up never makes the step coarser
  // than that, and the 1e-9 stops rounding error from adding an interval to a whole quotient.
  const double intervals = std::ceil(360.0 / finest - 1e-9);
  const double step = 360.0 / intervals;
  std::vector<double> thetas;
  // Both ends are included, so there is one more angle than intervals. Multiplying by the index,
  // not adding steps up, keeps rounding from building up towards +180.
  for (int i = 0; i <= static_cast<int>(intervals); ++i)
    thetas.push_back(-180.0 + i * step);
  for (double phi : planes) {
    // A record keeps just the start and the step for its values, so the angles must be evenly
    // spaced and in this order.
    o.records.push_back(
        {phi, -180.0, step, polarisedCut(sphere, phi, thetas, workers)});
  }
  return o;
}

// An envelope without a verdict cannot fail a design, and an empty list counts as met.
bool meetsEvery(const std::vector<Compliance>& figures) {
  return std::all_of(figures.begin(), figures.end(), [](const Compliance& c) {
    return !c.hasVerdict || c.passes;
  });
}

// Judges the given design first, then the unwarned cells within the window below its total, best
// first, and stops at the first that meets the envelopes. If none does, chosen is left unset and
// the candidates list the failures.
RequiredSearch searchCompliant(const StudyFile& study,
                               const DesignEvaluator& evaluator,
                               const StudyGrid& grid,
                               const GridOutcome& outcome,
                               const DesignResult& toBuild, int workers) {
  std::vector<std::int64_t> near;
  for (std::int64_t i = 0; i < static_cast<std::int64_t>(outcome.cells.size());
       ++i) {
    const CellSummary& c = outcome.cells[i];
    if (c.warned || std::isnan(c.totalDb)) continue;
    if (c.totalDb >= toBuild.totalDb - kNearBestWindowDb) near.push_back(i);
  }
  // Stable, so cells with equal totals stay in grid order and the choice does not vary between
  // runs.
  std::stable_sort(near.begin(), near.end(),
                   [&](std::int64_t a, std::int64_t b) {
                     return outcome.cells[a].totalDb > outcome.cells[b].totalDb;
                   });
  // One place is left for the design judged first, so at most kMostNearBestDesigns spheres are
  // computed.
  if (near.size() > kMostNearBestDesigns - 1)
    near.resize(kMostNearBestDesigns - 1);
  RequiredSearch search;
  auto judge = [&](const DesignResult& design) {
    const std::optional<ComplianceOutcome> o =
        runCompliance(study, evaluator, design, workers, false);
    // Starts as failing with no figures, and stays so when the sphere cannot be computed.
    ComplianceOutcome::Candidate c{
        design.point, design.effectiveFD, design.totalDb, {}, false};
    if (o) {
      c.figures = o->figures;
      c.meets = meetsEvery(c.figures);
    }
    // Recorded whether it meets or not, in the order judged; complianceSection relies on a passing
    // candidate being the last.
    search.candidates.push_back(c);
    if (c.meets) search.chosen = design;
    return c.meets;
  };
  if (judge(toBuild)) return search;
  for (std::int64_t index : near) {
    SolvedGeometry geometry;
    // The cells hold summaries only, so the design is evaluated again from its grid point; the
    // geometry is an output that evaluate requires and is not used here.
    if (judge(evaluator.evaluate(grid.point(index), geometry))) break;
  }
  return search;
}

void judgeBandCompliance(const StudyFile& study,
                         const DesignEvaluator& evaluator,
                         const DesignResult& chosen, int workers,
                         ComplianceOutcome& outcome) {
  for (const float ghz : study.bandGHz) {
    // The outcome passed in already holds the figures for the study's frequency, so they are
    // copied rather than computing the sphere again. It must therefore come from the same design
    // at that frequency.
    if (ghz == study.frequencyGHz) {
      outcome.band.push_back({ghz, outcome.wavelengthsAcross, outcome.figures});
      continue;
    }
    const std::optional<ComplianceOutcome> at =
        runCompliance(study, evaluator, chosen, workers, false, ghz);
    // A frequency whose sphere cannot be computed is left out of the band, so the band may be
    // shorter than the study's list.
    if (at) outcome.band.push_back({ghz, at->wavelengthsAcross, at->figures});
  }
}

namespace {

// Each envelope's figures as a JSON array, one object a line.
std::string envelopesJson(const std::vector<Compliance>& figures,
                          const char* indent) {
  std::string out = "[";
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const Compliance& c = figures[i];
    // The separator goes before each object but the first, so no comma trails and an empty list
    // gives a valid empty array.
    out += std::string(i ? ",\n" : "\n") + indent + "{";
    // The verdict has three states: true, false, or null for an envelope that is for reference
    // only.
    out += "\"envelope\": " + studyJsonString(c.envelope) +
           ", \"plane_deg\": " + jsonNumber(c.planeDeg) + ", \"verdict\": " +
           (c.hasVerdict ? (c.passes ? "true" : "false") : "null") +
           ", \"applies\": " + (c.applies ? "true" : "false") +
           ", \"worst_exceedance_db\": " + jsonNumber(c.worstExceedanceDb) +
           ", \"worst_at_deg\": " + jsonNumber(c.worstAtDeg) +
           ", \"fraction_above\": " + jsonNumber(c.fractionAbove) +
           ", \"sidelobe_peaks\": " + std::to_string(c.peaks) +
           ", \"peaks_above_share\": " + jsonNumber(c.peaksAboveShare) + "}";
  }
  return out + "]";
}

}  // namespace

std::string complianceJson(const ComplianceOutcome& o) {
  std::string out =
      "{\"hub\": " + studyJsonString(o.hub) +
      ", \"wavelengths_across\": " + jsonNumber(o.wavelengthsAcross) +
      ", \"radiated\": " + jsonNumber(o.radiated) +
      ", \"absorbed_in_hub\": " + jsonNumber(o.absorbedInHub) +
      ",\n \"envelopes\": " + envelopesJson(o.figures, "  ");
  // The band and required keys are left out when there is nothing to tell, so a reader must test
  // for them.
  if (!o.band.empty()) {
    out += ",\n \"band\": [";
    for (std::size_t i = 0; i < o.band.size(); ++i) {
      const ComplianceOutcome::AtFrequency& f = o.band[i];
      out += i ? ",\n  {" : "\n  {";
      out += "\"frequency_ghz\": " + jsonNumber(f.frequencyGHz) +
             ", \"wavelengths_across\": " + jsonNumber(f.wavelengthsAcross) +
             ", \"envelopes\": " + envelopesJson(f.figures, "   ") + "}";
    }
    out += "]";
  }
  if (o.required) {
    out += ",\n \"required\": [";
    for (std::size_t i = 0; i < o.candidates.size(); ++i) {
      const ComplianceOutcome::Candidate& c = o.candidates[i];
      out += i ? ",\n  {" : "\n  {";
      // Relies on the focal length being the point's first coordinate and the subreflector
      // diameter its second. The f/D is taken from its own field because the third coordinate can
      // be a subtended angle instead.
      out += "\"focal_length\": " + jsonNumber(c.point[0]) +
             ", \"subreflector_diameter\": " + jsonNumber(c.point[1]) +
             ", \"effective_f_over_d\": " + jsonNumber(c.effectiveFD) +
             ", \"total_db\": " + jsonNumber(c.totalDb) +
             ", \"meets\": " + (c.meets ? "true" : "false") +
             ", \"worst_exceedance_db\": {";
      for (std::size_t k = 0; k < c.figures.size(); ++k)
        out += (k ? ", " : "") + studyJsonString(c.figures[k].envelope) + ": " +
               jsonNumber(c.figures[k].worstExceedanceDb);
      out += "}}";
    }
    out += "]";
  }
  out += ",\n \"cuts\": [";
  for (std::size_t k = 0; k < o.cuts.size(); ++k) {
    const SphereCut& cut = o.cuts[k];
    // The three arrays of a cut run in parallel, one entry an angle, and hold the levels as
    // computed, without the floor the charts apply.
    out += k ? ",\n  {" : "\n  {";
    out += "\"phi_deg\": " + jsonNumber(cut.phiDeg) + ", \"theta_deg\": [";
    for (std::size_t i = 0; i < cut.thetaDeg.size(); ++i)
      out += (i ? ", " : "") + jsonNumber(cut.thetaDeg[i]);
    out += "], \"co_dbi\": [";
    for (std::size_t i = 0; i < cut.coDbi.size(); ++i)
      out += (i ? ", " : "") + jsonNumber(cut.coDbi[i]);
    out += "], \"cross_dbi\": [";
    for (std::size_t i = 0; i < cut.crossDbi.size(); ++i)
      out += (i ? ", " : "") + jsonNumber(cut.crossDbi[i]);
    out += "]}";
  }
  out += "]}";
  return out;
}

std::string complianceSection(const ComplianceOutcome& o) {
  // Any hub other than open or conducting is worded as an absorber, so a new kind needs its own
  // branch here. The powers are fractions of the feed's watt: 0.97 radiated prints as 97.00 %.
  std::string out =
      "<h2>Sidelobe envelopes</h2>\n<p>The design to build over the whole "
      "sphere at " +
      number(o.frequencyGHz, 3) + " GHz (" + number(o.wavelengthsAcross, 0) +
      " wavelengths across), the hole closed " +
      (o.hub == "open"
           ? std::string("by nothing")
           : "by " + std::string(o.hub == "conducting" ? "a conducting disc"
                                                       : "an absorber")) +
      ": the feed's direct field, both reflectors' currents and the hub's. "
      "Of the feed's watt " +
      number(100.0 * o.radiated, 2) + " % is radiated" +
      (o.absorbedInHub > 0
           ? " and " + number(100.0 * o.absorbedInHub, 2) + " % absorbed"
           : std::string()) +
      ". Both halves of each cut are the same.</p>\n<table><tr><th>envelope"
      "</th><th>plane (deg)</th><th>verdict</th><th>worst exceedance (dB)"
      "</th><th>at (deg)</th><th>angles above</th><th>sidelobe peaks above"
      "</th></tr>\n";
  for (const Compliance& c : o.figures) {
    out += "<tr><td>" + escapeXml(c.envelope) + "</td><td>" +
           number(c.planeDeg, 1) + "</td><td>" + verdictWord(c) + "</td><td>" +
           number(c.worstExceedanceDb, 2) + "</td><td>" +
           number(c.worstAtDeg, 2) + "</td><td>" +
           number(100.0 * c.fractionAbove, 1) + " %</td><td>" +
           number(100.0 * c.peaksAboveShare, 1) + " % of " +
           std::to_string(c.peaks) + "</td></tr>\n";
  }
  out += "</table>\n";
  if (!o.band.empty()) {
    out +=
        "<p>Over the band, the same design at each frequency: each "
        "envelope's verdict and worst exceedance (dB).</p>\n<table><tr>"
        "<th>GHz</th><th>wavelengths across</th>";
    // The headings come from the main figures and the cells from each frequency's own; they line
    // up because runCompliance builds both in the study's envelope order.
    for (const Compliance& c : o.figures)
      out += "<th>" + escapeXml(c.envelope) + "</th>";
    out += "</tr>\n";
    for (const ComplianceOutcome::AtFrequency& f : o.band) {
      out += "<tr><td>" + number(f.frequencyGHz, 3) + "</td><td>" +
             number(f.wavelengthsAcross, 0) + "</td>";
      for (const Compliance& c : f.figures)
        out += std::string("<td>") + verdictWord(c) + " " +
               number(c.worstExceedanceDb, 2) + "</td>";
      out += "</tr>\n";
    }
    out += "</table>\n";
  }
  if (o.required) {
    // The search ends at the first design that passes, so the last candidate alone tells whether
    // one was found and those before it all failed: four candidates with the last passing print 3
    // better designs.
    const bool found = !o.candidates.empty() && o.candidates.back().meets;
    out +=
        "<p>Required: the design to build is the best near the best that "
        "meets every envelope with a verdict. " +
        std::string(found ? std::to_string(o.candidates.size() - 1) +
                                " better designs fail it."
                          : "No design near the best meets them: the "
                            "design to build is the best, which fails.") +
        "</p>\n<table><tr><th>F</th><th>Ds</th><th>Effective f/D</th>"
        "<th>Total (dB)</th><th>meets</th><th>worst exceedance (dB) by "
        "envelope</th></tr>\n";
    for (const ComplianceOutcome::Candidate& c : o.candidates) {
      std::string worst;
      for (const Compliance& f : c.figures)
        worst += (worst.empty() ? "" : ", ") + escapeXml(f.envelope) + " " +
                 number(f.worstExceedanceDb, 2);
      out += "<tr><td>" + number(c.point[0], 4) + "</td><td>" +
             number(c.point[1], 4) + "</td><td>" + number(c.effectiveFD, 4) +
             "</td><td>" + number(c.totalDb, 4) + "</td><td>" +
             (c.meets ? "yes" : "no") + "</td><td>" + worst + "</td></tr>\n";
    }
    out += "</table>\n";
  }
  std::vector<Envelope> envelopes;
  // The outcome keeps figures and not envelopes, so the curves are made again from the name and
  // the same wavelengths across; a name that is not built in adds no curve.
  for (const Compliance& c : o.figures)
    if (auto e = builtInEnvelope(c.envelope, o.wavelengthsAcross))
      envelopes.push_back(*e);
  // The index becomes part of the chart's identifier, which must differ between charts on one
  // page.
  for (std::size_t k = 0; k < o.cuts.size(); ++k)
    out += cutChart(o, o.cuts[k], envelopes, static_cast<int>(k));
  return out;
}

// Gives a file with no cuts unless the outcome was made with records on.
std::string patternCutText(const ComplianceOutcome& o) {
  // The export writer's lines gathered as the file's text.
  struct Text : LineSink {
    std::string text;
    // The writer hands over lines without their ends; CR LF is added here, so the text must be
    // written out in binary mode to keep it as it is.
    void line(std::string_view l) override { text.append(l).append("\r\n"); }
  } sink;
  char title[160];
  std::snprintf(title, sizeof title,
                "ringfocus whole sphere, %.6g GHz, hub %s, phases at the main "
                "reflector's vertex",
                o.frequencyGHz, o.hub.c_str());
  std::vector<PolarCut> cuts;
  for (const ComplianceOutcome::Records& r : o.records) {
    // The reference is used only until the next emplace_back, which may move the vector's
    // elements.
    PolarCut& cut =
        cuts.emplace_back(PolarCut{r.phiDeg, r.startDeg, r.stepDeg, {}});
    for (const PolarisedField& f : r.values)
      cut.values.push_back({f.co, f.cross});
  }
  writeTicraCut(sink, title, cuts);
  // A member of a local object is not moved implicitly on return, so without the move the whole
  // text would be copied.
  return std::move(sink.text);
}

}  // namespace ringfocus::study
