/*
 * Works out the antenna noise temperature and G/T of designs, picks one by G/T, and writes the
 * result as JSON and as an HTML section with charts. noiseSettings turns the study into a sky, a
 * ground, a receive chain and a list of elevations, which the later steps share so that their
 * figures compare. chooseByGOverT judges the designs near the physical-optics best; runNoise takes
 * such a choice and adds the full table of the design to build and, where it differs, of the best
 * by gain. noiseJson and noiseSection only read the finished outcome.
 */
#include "study/noise_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "study/compliance_pass.h"
#include "study/design_rows.h"
#include "svg/chart.h"
#include "svg/svg_canvas.h"

namespace ringfocus::study {
namespace {

using view::Chart;
using view::ChartAxes;
using view::escapeXml;
using view::Series;

// Indexed by region, as are the keys below and regionPower and regionK: the order is shared, and
// noiseSection names entries 0 to 3 in its prose.
constexpr const char* kRegionNames[kNoiseRegions] = {
    "main beam", "past the subreflector", "past the main rim", "the rest"};
constexpr const char* kRegionKeys[kNoiseRegions] = {
    "main_beam", "past_subreflector", "past_main_rim", "rest"};
// Whether a grid neighbour of `p` (one step along a ranged axis, within
// its range) is missing from the designs judged: a better G/T may then lie
// beyond them.
bool onWindowsEdge(const StudyFile& study,
                   const std::vector<GOverTCandidate>& judged,
                   const DesignPoint& p) {
  for (int k = 0; k < kAxisKinds; ++k) {
    const StudyAxis& axis = study.axis(static_cast<AxisKind>(k));
    const double step = axis.spacing();
    // An axis without a positive step has no neighbours to look for.
    if (!(step > 0)) continue;
    for (double sign : {-1.0, 1.0}) {
      const double at = p[k] + sign * step;
      // Half a step of slack keeps rounding from dropping the range's last value: for 1 to 3 by
      // 0.1, a design at 3.0 skips 3.1, which is above 3.05, but one at 2.9 looks for 3.0.
      if (at < axis.lowest() - 0.5 * step || at > axis.highest() + 0.5 * step)
        continue;
      // A neighbour counts as judged when a candidate lies within half a step of it on each axis;
      // on an axis with zero spacing the values must be equal. A design whose sphere could not be
      // made is not among the candidates and so counts as missing.
      const bool found =
          std::any_of(judged.begin(), judged.end(), [&](const auto& c) {
            for (int j = 0; j < kAxisKinds; ++j) {
              const double want = j == k ? at : p[j];
              const double tolerance =
                  0.5 * study.axis(static_cast<AxisKind>(j)).spacing();
              if (std::abs(c.point[j] - want) > tolerance) return false;
            }
            return true;
          });
      if (!found) return true;
    }
  }
  return false;
}

std::string number(double v, int decimals) {
  // The dash is an HTML entity, so the result goes into markup as it is; escaping it would show
  // the code instead of the dash.
  if (!std::isfinite(v)) return "&#8211;";
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

std::string jsonNumber(double v) {
  // JSON has no NaN or infinity. Seventeen significant digits bring the same double back when
  // read.
  if (!std::isfinite(v)) return "null";
  char text[48];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

std::string shortest(double v) {
  char text[48];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

std::string pointJson(const DesignPoint& p, float fd) {
  // Members without braces, so that the caller can put more in the same object. The third
  // coordinate of the point is not written; the effective f/D comes in by itself.
  return "\"focal_length\": " + jsonNumber(p[0]) +
         ", \"subreflector_diameter\": " + jsonNumber(p[1]) +
         ", \"effective_f_over_d\": " + jsonNumber(fd);
}

// The budget at one elevation of a design's pattern.
NoiseBudget budgetAt(const NoisePattern& pattern, const NoiseSettings& s,
                     double elevation, double gainDbi) {
  return noiseBudget(pattern, elevation, s.ePlane, s.world, s.chain, gainDbi);
}

std::string tableJson(const NoiseTable& t) {
  std::string out = "{" + pointJson(t.point, t.effectiveFD) +
                    ", \"gain_dbi\": " + jsonNumber(t.gainDbi) +
                    ", \"gain_from\": " + studyJsonString(t.gainFrom) +
                    ", \"absorbed_share\": " + jsonNumber(t.absorbedShare) +
                    ", \"region_power\": {";
  for (std::size_t r = 0; r < kNoiseRegions; ++r)
    out += std::string(r ? ", " : "") + "\"" + kRegionKeys[r] +
           "\": " + jsonNumber(t.regionPower[r]);
  out += "},\n  \"elevations\": [";
  for (std::size_t i = 0; i < t.rows.size(); ++i) {
    const NoiseBudget& b = t.rows[i];
    // The sky and ground parts are scaled by radiatedShare, from the radiated power alone to the
    // whole antenna; the absorber and region figures are written as they come.
    out += std::string(i ? ",\n   " : "\n   ") +
           "{\"elevation_deg\": " + jsonNumber(b.elevationDeg) +
           ", \"antenna_k\": " + jsonNumber(b.antenna.kelvin) +
           ", \"system_k\": " + jsonNumber(b.systemK) +
           ", \"g_over_t_db\": " + jsonNumber(b.gOverTDb) + ", \"sky_k\": " +
           jsonNumber(b.antenna.radiatedShare * b.antenna.radiated.skyK) +
           ", \"ground_k\": " +
           jsonNumber(b.antenna.radiatedShare * b.antenna.radiated.groundK) +
           ", \"absorber_k\": " + jsonNumber(b.antenna.absorberK);
    for (std::size_t r = 0; r < kNoiseRegions; ++r)
      out += std::string(", \"") + kRegionKeys[r] +
             "_k\": " + jsonNumber(b.antenna.regionK[r]);
    out += "}";
  }
  return out + "]}";
}

// T_A, its parts and T_sys against the elevation, and G/T.
std::string charts(const NoiseTable& t) {
  double top = 0, lowG = 1e9, highG = -1e9;
  for (const NoiseBudget& b : t.rows) {
    top = std::max(top, b.systemK);
    lowG = std::min(lowG, b.gOverTDb);
    highG = std::max(highG, b.gOverTDb);
  }
  // T_sys alone sets the temperature scale, rounded up to a multiple of 10 after a tenth of
  // headroom: a highest value of 95 K gives 104.5, hence 110.
  ChartAxes axes{"noise-temperature",
                 "Noise temperature of the design to build",
                 "elevation (deg)",
                 "temperature (K)",
                 {0.0, 90.0},
                 {0.0, std::ceil(1.1 * top / 10) * 10},
                 720,
                 360,
                 false};
  Chart chart(axes);
  const char* colours[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#8c564b"};
  Series total{"T_A", {}, {"#000000", 2.0, {}}};
  Series system{"T_sys", {}, {"#d62728", 2.0, {}}};
  Series absorber{"absorbing hub", {}, {"#e377c2", 1.2, {}}};
  std::vector<Series> parts;
  for (std::size_t r = 0; r < kNoiseRegions; ++r)
    parts.push_back({kRegionNames[r], {}, {colours[r], 1.2, {}}});
  for (const NoiseBudget& b : t.rows) {
    total.points.push_back({b.elevationDeg, b.antenna.kelvin});
    system.points.push_back({b.elevationDeg, b.systemK});
    absorber.points.push_back({b.elevationDeg, b.antenna.absorberK});
    for (std::size_t r = 0; r < kNoiseRegions; ++r)
      parts[r].points.push_back({b.elevationDeg, b.antenna.regionK[r]});
  }
  chart.curve(system);
  chart.curve(total);
  for (const Series& s : parts) chart.curve(s);
  if (t.absorbedShare > 0) chart.curve(absorber);
  std::string out = chart.finish();
  // At least half a dB on either side keeps the axis open when G/T hardly changes: a flat 25 gives
  // 24 to 26, while 20 to 30 gives 19 to 31.
  const double pad = std::max(0.5, 0.1 * (highG - lowG));
  ChartAxes g{"g-over-t",
              "G/T of the design to build",
              "elevation (deg)",
              "G/T (dB/K)",
              {0.0, 90.0},
              {std::floor(lowG - pad), std::ceil(highG + pad)},
              720,
              300,
              false};
  Chart merit(g);
  Series line{"G/T", {}, {"#1f77b4", 2.0, {}}};
  for (const NoiseBudget& b : t.rows)
    line.points.push_back({b.elevationDeg, b.gOverTDb});
  merit.curve(line);
  return out + merit.finish();
}

std::string designCells(const DesignPoint& p, float fd) {
  return "<td>" + number(p[0], 4) + "</td><td>" + number(p[1], 4) +
         "</td><td>" + number(fd, 4) + "</td>";
}

}  // namespace

NoiseSettings noiseSettings(const StudyFile& study) {
  const NoiseSpec spec = study.noise ? *study.noise : NoiseSpec{};
  NoiseSettings s;
  s.elevations = spec.elevations;
  // A sky file takes the place of the layer, and a zenith temperature in the study is then not
  // used. The words follow the same choice, as the reports show them instead of the sky itself,
  // and say "assumed" where the default stood in.
  if (spec.sky) {
    s.world.sky = *spec.sky;
    s.skyWords = "the sky file " + spec.skyPath;
  } else {
    const double zenith = spec.zenithSkyK.value_or(kDefaultZenithSkyK);
    s.world.sky = Sky::layer(*zenithOpacity(zenith));
    s.skyWords = "a clear sky of " + shortest(zenith) + " K at the zenith" +
                 (spec.zenithSkyK ? "" : " (assumed)");
  }
  s.world.groundK = spec.groundK;
  s.chain = ReceiveChain{spec.feedLossDb, kDefaultPhysicalK, spec.lnaK};
  s.ePlane =
      spec.ePlane == "horizontal" ? EPlane::horizontal : EPlane::vertical;
  return s;
}

std::optional<NoiseTable> noiseTable(const StudyFile& study,
                                     const NoiseSettings& settings,
                                     const DesignEvaluator& evaluator,
                                     const DesignPoint& point, float fd,
                                     double gainDbi,
                                     const std::string& gainFrom, int workers) {
  // The sphere is computed once and turned into a pattern that serves each elevation below;
  // without a sphere there is no table, which the caller must handle.
  const std::optional<WholeSphere> sphere =
      studySphere(study, evaluator, point, workers);
  if (!sphere) return std::nullopt;
  const NoisePattern pattern = noisePattern(*sphere, workers);
  NoiseTable t;
  t.point = point;
  t.effectiveFD = fd;
  t.gainDbi = gainDbi;
  t.gainFrom = gainFrom;
  for (double e : settings.elevations)
    t.rows.push_back(budgetAt(pattern, settings, e, gainDbi));
  // The region powers and the radiated share are read from the first row to stand for the whole
  // table, so an empty elevation list leaves them as they were initialised. A radiated share of
  // 0.97 gives an absorbed share of 0.03.
  if (!t.rows.empty()) {
    for (std::size_t r = 0; r < kNoiseRegions; ++r)
      t.regionPower[r] = t.rows.front().antenna.radiated.regions[r].power;
    t.absorbedShare = 1.0 - t.rows.front().antenna.radiatedShare;
  }
  return t;
}

GOverTChoice chooseByGOverT(const StudyFile& study,
                            const NoiseSettings& settings,
                            const DesignEvaluator& evaluator,
                            const PoPass& pass, int workers,
                            const std::function<void()>& checkpoint) {
  GOverTChoice choice;
  choice.elevationDeg = study.chooseElevationDeg;
  std::vector<const PoDesign*> near;
  float best = -1e30f;
  // Two passes, since the window hangs from the best total, which is the highest. With a best of
  // -1.2 dB and a window of 0.5 dB, say, a design at -1.6 would be in and one at -1.8 out.
  for (const PoDesign& d : pass.designs)
    if (d.usable && std::isfinite(d.totalDb)) best = std::max(best, d.totalDb);
  for (const PoDesign& d : pass.designs)
    if (d.usable && std::isfinite(d.totalDb) &&
        d.totalDb >= best - kNearBestWindowDb)
      near.push_back(&d);
  // The cut below keeps the front of the list, so the sort must come first; being stable, it
  // leaves equal totals in the order of the pass.
  std::stable_sort(near.begin(), near.end(),
                   [](const PoDesign* a, const PoDesign* b) {
                     return a->totalDb > b->totalDb;
                   });
  if (near.size() > kMostNearBestDesigns) near.resize(kMostNearBestDesigns);
  const bool require = study.compliance && study.compliance->require;
  choice.required = require;
  for (const PoDesign* d : near) {
    // Each design in the list costs a sphere of its own. One that yields none is passed over,
    // without a candidate and without a call of checkpoint.
    const std::optional<WholeSphere> sphere =
        studySphere(study, evaluator, d->point, workers);
    if (!sphere) continue;
    GOverTCandidate c;
    c.point = d->point;
    c.effectiveFD = d->effectiveFD;
    c.totalDb = d->totalDb;
    c.gainDbi = d->gainDbi;
    // Each candidate is judged at the one chosen elevation, with its own gain from the pass, so
    // that their G/T values compare.
    const NoiseBudget b = budgetAt(noisePattern(*sphere, workers), settings,
                                   choice.elevationDeg, d->gainDbi);
    c.antennaK = b.antenna.kelvin;
    c.systemK = b.systemK;
    c.gOverTDb = b.gOverTDb;
    // runCompliance takes an evaluated design, so the point is evaluated again here. A missing
    // outcome counts as not complying. When compliance is not required, complies keeps its initial
    // value.
    if (require) {
      SolvedGeometry scratch;
      const std::optional<ComplianceOutcome> o =
          runCompliance(study, evaluator, evaluator.evaluate(d->point, scratch),
                        workers, false);
      c.complies = o && meetsEvery(o->figures);
    }
    choice.candidates.push_back(c);
    if (checkpoint) checkpoint();
  }
  if (choice.candidates.empty()) return choice;
  // The candidates keep the falling order of total, so the first is the best by total among those
  // judged; runNoise may replace it with the index of its own best by gain.
  choice.byGain = 0;
  for (std::size_t i = 0; i < choice.candidates.size(); ++i) {
    const GOverTCandidate& c = choice.candidates[i];
    if (!c.complies) continue;
    // The strict comparison leaves a tie with the earlier candidate, whose total is at least as
    // good: G/T of 30.1, 30.4 and 30.4 picks index 1.
    if (!choice.byGOverT ||
        c.gOverTDb > choice.candidates[*choice.byGOverT].gOverTDb)
      choice.byGOverT = i;
  }
  if (choice.byGOverT)
    choice.onEdge = onWindowsEdge(study, choice.candidates,
                                  choice.candidates[*choice.byGOverT].point);
  return choice;
}

std::optional<NoiseOutcome> runNoise(
    const StudyFile& study, const NoiseSettings& settings,
    const DesignEvaluator& evaluator, const DesignResult& toBuild,
    const std::optional<DesignResult>& byGain, const PoPass* pass,
    std::optional<GOverTChoice> choice, int workers) {
  auto tableOf = [&](const DesignResult& d) {
    double gain = d.gainDbi;
    std::string from = "ray-optics";
    // Points are compared exactly, so a match needs the very same coordinates. A design not in the
    // pass, or a null pass, keeps the ray-optics gain, and gainFrom says so.
    if (pass)
      for (const PoDesign& p : pass->designs)
        if (p.point == d.point) {
          gain = p.gainDbi;
          from = "physical-optics";
        }
    return noiseTable(study, settings, evaluator, d.point, d.effectiveFD, gain,
                      from, workers);
  };
  // This table is the one the outcome cannot do without; a failure for the best by gain below
  // leaves only bestGain empty.
  std::optional<NoiseTable> table = tableOf(toBuild);
  if (!table) return std::nullopt;
  NoiseOutcome o;
  o.settings = settings;
  o.hub = study.hub;
  o.table = std::move(*table);
  if (choice && byGain) {
    // The best by gain among the candidates, where it is one of them.
    for (std::size_t i = 0; i < choice->candidates.size(); ++i)
      if (choice->candidates[i].point == byGain->point) choice->byGain = i;
    // The second table costs another sphere, so it is made only beside a choice and only for a
    // different design.
    if (byGain->point != toBuild.point) o.bestGain = tableOf(*byGain);
  }
  o.choice = std::move(choice);
  return o;
}

std::string noiseJson(const NoiseOutcome& o) {
  const NoiseSettings& s = o.settings;
  std::string out =
      "{\"hub\": " + studyJsonString(o.hub) +
      ", \"sky\": " + studyJsonString(s.skyWords) +
      ", \"ground_k\": " + jsonNumber(s.world.groundK) +
      ", \"lna_k\": " + jsonNumber(s.chain.lnaK) +
      ", \"feed_loss_db\": " + jsonNumber(s.chain.feedLossDb) +
      ", \"physical_k\": " + jsonNumber(s.chain.physicalK) + ", \"e_plane\": " +
      studyJsonString(s.ePlane == EPlane::vertical ? "vertical"
                                                   : "horizontal") +
      ",\n \"design\": " + tableJson(o.table);
  // best_gain_design and choice are left out when absent, not written as null; "chosen" is a
  // zero-based index into candidates, or null when none was picked.
  if (o.bestGain) out += ",\n \"best_gain_design\": " + tableJson(*o.bestGain);
  if (o.choice) {
    const GOverTChoice& c = *o.choice;
    out +=
        ",\n \"choice\": {\"by\": \"g-over-t\", \"elevation_deg\": " +
        jsonNumber(c.elevationDeg) +
        ", \"on_edge\": " + (c.onEdge ? "true" : "false") +
        ", \"chosen\": " + (c.byGOverT ? std::to_string(*c.byGOverT) : "null") +
        ", \"candidates\": [";
    for (std::size_t i = 0; i < c.candidates.size(); ++i) {
      const GOverTCandidate& d = c.candidates[i];
      out += std::string(i ? ",\n  " : "\n  ") + "{" +
             pointJson(d.point, d.effectiveFD) +
             ", \"total_db\": " + jsonNumber(d.totalDb) +
             ", \"gain_dbi\": " + jsonNumber(d.gainDbi) +
             ", \"antenna_k\": " + jsonNumber(d.antennaK) +
             ", \"system_k\": " + jsonNumber(d.systemK) +
             ", \"g_over_t_db\": " + jsonNumber(d.gOverTDb) +
             ", \"complies\": " + (d.complies ? "true" : "false") + "}";
    }
    out += "]}";
  }
  return out + "}";
}

std::string noiseSection(const NoiseOutcome& o) {
  const NoiseSettings& s = o.settings;
  const NoiseTable& t = o.table;
  // The hub becomes one of three fixed phrases, whatever is neither open nor conducting being
  // called an absorber. The sky words are escaped, as they may hold a path from the study; the
  // numbers are not, since they may carry an entity that must stay as it is.
  std::string out =
      "<h2>Noise temperature and G/T</h2>\n<p>The design to build (F " +
      number(t.point[0], 4) + ", Ds " + number(t.point[1], 4) +
      ", effective f/D " + number(t.effectiveFD, 4) +
      ") over the whole sphere, the hole closed by " +
      (o.hub == "open" ? std::string("nothing")
                       : std::string(o.hub == "conducting" ? "a conducting disc"
                                                           : "an absorber")) +
      ", its E-plane " +
      (s.ePlane == EPlane::vertical ? "vertical" : "horizontal") + ", under " +
      escapeXml(s.skyWords) + " over a ground at " +
      number(s.world.groundK, 1) + " K; a feed network of " +
      number(s.chain.feedLossDb, 2) + " dB at " + number(s.chain.physicalK, 0) +
      " K before an LNA of " + number(s.chain.lnaK, 1) + " K. G is " +
      number(t.gainDbi, 3) + " dBi, the " + t.gainFrom +
      " budget's gain with the surface loss. Of the radiated power the main "
      "beam carries " +
      number(100.0 * t.regionPower[0], 3) +
      " %, the spill past the "
      "subreflector " +
      number(100.0 * t.regionPower[1], 3) + " %, past the main rim " +
      number(100.0 * t.regionPower[2], 3) + " %, the rest " +
      number(100.0 * t.regionPower[3], 3) + " %" +
      (t.absorbedShare > 0
           ? "; the hub absorbs " + number(100.0 * t.absorbedShare, 3) +
                 " % of the feed's power"
           : std::string()) +
      ".</p>\n<table><tr><th>elevation (deg)</th><th>T_A (K)</th>";
  // The headings and the cells of each row must keep the same order: elevation, T_A, the regions,
  // the hub, T_sys, G/T.
  for (const char* name : kRegionNames)
    out += std::string("<th>") + name + " (K)</th>";
  out +=
      "<th>absorbing hub (K)</th><th>T_sys (K)</th><th>G/T (dB/K)</th>"
      "</tr>\n";
  for (const NoiseBudget& b : t.rows) {
    out += "<tr><td>" + number(b.elevationDeg, 1) + "</td><td>" +
           number(b.antenna.kelvin, 2) + "</td>";
    for (double k : b.antenna.regionK) out += "<td>" + number(k, 2) + "</td>";
    out += "<td>" + number(b.antenna.absorberK, 2) + "</td><td>" +
           number(b.systemK, 2) + "</td><td>" + number(b.gOverTDb, 2) +
           "</td></tr>\n";
  }
  out += "</table>\n" + charts(t);
  if (o.choice) {
    const GOverTChoice& c = *o.choice;
    out +=
        "<h3>Chosen by G/T at " + number(c.elevationDeg, 1) + " deg</h3>\n<p>";
    // Without a pick the paragraph says that gain decided; the table below is still written, so a
    // reader can see the candidates that failed an envelope.
    if (!c.byGOverT) {
      out += c.required ? "No design near the best meets every envelope with a "
                          "verdict: the design to build is the best by "
                          "gain.</p>\n"
                        : "No design near the best could be judged by G/T: "
                          "the design to build is the best by gain.</p>\n";
    } else {
      out += std::to_string(c.candidates.size()) +
             " designs near the best by physical optics (within " +
             number(kNearBestWindowDb, 1) +
             " dB) judged by G/T; the design to build has the best G/T" +
             std::string(c.required ? " of those that meet every envelope "
                                      "with a verdict"
                                    : "") +
             ".";
      if (c.onEdge)
        out +=
            " A grid neighbour of it was not judged (outside the window, "
            "or past the " +
            std::to_string(kMostNearBestDesigns) +
            " designs it takes): a better G/T may lie there.";
      out += "</p>\n";
    }
    out +=
        "<table><tr><th></th><th>F</th><th>Ds</th><th>Effective f/D</th>"
        "<th>Total (dB)</th><th>G (dBi)</th><th>T_A (K)</th><th>T_sys (K)"
        "</th><th>G/T (dB/K)</th>" +
        std::string(c.required ? "<th>complies</th>" : "") + "</tr>\n";
    for (std::size_t i = 0; i < c.candidates.size(); ++i) {
      const GOverTCandidate& d = c.candidates[i];
      std::string role;
      // One design may hold both roles and then reads "best gain, best G/T".
      if (c.byGain && i == *c.byGain) role = "best gain";
      if (c.byGOverT && i == *c.byGOverT)
        role += std::string(role.empty() ? "" : ", ") + "best G/T";
      out += "<tr><td>" + role + "</td>" + designCells(d.point, d.effectiveFD) +
             "<td>" + number(d.totalDb, 3) + "</td><td>" +
             number(d.gainDbi, 3) + "</td><td>" + number(d.antennaK, 2) +
             "</td><td>" + number(d.systemK, 2) + "</td><td>" +
             number(d.gOverTDb, 3) + "</td>" +
             (c.required
                  ? std::string("<td>") + (d.complies ? "yes" : "no") + "</td>"
                  : std::string()) +
             "</tr>\n";
    }
    out += "</table>\n";
  }
  if (o.bestGain) {
    const NoiseTable& g = *o.bestGain;
    out += "<p>Beside the best by gain (F " + number(g.point[0], 4) + ", Ds " +
           number(g.point[1], 4) + ", effective f/D " +
           number(g.effectiveFD, 4) + ", G " + number(g.gainDbi, 3) +
           " dBi):</p>\n<table><tr><th>elevation (deg)</th><th>T_A, chosen "
           "(K)</th><th>T_A, best gain (K)</th><th>G/T, chosen (dB/K)</th>"
           "<th>G/T, best gain (dB/K)</th></tr>\n";
    // Rows are paired by index: runNoise builds both tables from the same elevations, so row i has
    // the same elevation in each.
    for (std::size_t i = 0; i < t.rows.size() && i < g.rows.size(); ++i)
      out += "<tr><td>" + number(t.rows[i].elevationDeg, 1) + "</td><td>" +
             number(t.rows[i].antenna.kelvin, 2) + "</td><td>" +
             number(g.rows[i].antenna.kelvin, 2) + "</td><td>" +
             number(t.rows[i].gOverTDb, 3) + "</td><td>" +
             number(g.rows[i].gOverTDb, 3) + "</td></tr>\n";
    out += "</table>\n";
  }
  return out;
}

}  // namespace ringfocus::study
