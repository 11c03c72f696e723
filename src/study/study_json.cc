/*
 * Builds a study's JSON answer as text, in stages that must run in order. jsonHead opens the root
 * object and leaves its designs array open, appendJsonDesign adds one row per call, and jsonTail
 * closes the array and writes the results that need the whole grid. The helpers return complete
 * JSON values, and their callers supply the keys and separators around them. Non-finite numbers
 * become null.
 */
#include "study/study_json.h"

#include "study/best_geometry.h"
#include "study/design_rows.h"
#include "study/number_text.h"
#include "study/optimum_region.h"
#include "study/tolerance_section.h"

namespace ringfocus::study {
namespace {

// Indexed by the integer value of AxisKind, so the order must match that enum. Entry 2 gives way
// to "subtended_angle" when the study states that axis as an angle.
const char* kAxisNames[] = {"focal_length", "subreflector_diameter",
                            "effective_f_over_d"};

// JSON has no token for NaN or infinity, so writing either as it stands would make the whole
// answer unparseable; null takes its place.
std::string number(float v) {
  return std::isfinite(v) ? numberText(v) : std::string("null");
}

std::string axisJson(const StudyAxis& a) {
  // An axis that is not ranged is a bare number instead of an object, so a reader of the answer
  // has to accept both shapes under the same key.
  if (!a.ranged()) return number(a.from);
  if (a.listed()) {
    // Its ends and count as a range gives them, and the values themselves.
    std::string list;
    for (std::size_t k = 0; k < a.values.size(); ++k) {
      list += (k > 0 ? ", " : "") + number(a.values[k]);
    }
    return "{\"from\": " + number(a.from) + ", \"to\": " + number(a.to) +
           ", \"values\": " + std::to_string(a.rows) + ", \"list\": [" + list +
           "]}";
  }
  return "{\"from\": " + number(a.from) + ", \"to\": " + number(a.to) +
         ", \"step\": " + number(a.step) +
         ", \"values\": " + std::to_string(a.rows) + "}";
}

std::string feedFormJson(const StudyFile& s) {
  // One lambda per form of feed. The last captures the study because the pattern's path is kept
  // there and not in the feed itself.
  return s.feed.visit(FeedForms{
      [](const CosHalfAngleFeed& f) {
        return "{\"beamwidth\": " + number(f.beamwidth) +
               ", \"level\": " + number(f.level) + "}";
      },
      [](const EdgeTaperFeed& f) {
        return "{\"edge_taper\": " + number(f.taperDb) + "}";
      },
      [](const CosThetaFeed& f) { return "{\"cos_q\": " + number(f.q) + "}"; },
      [&](const TabulatedFeed& f) {
        return "{\"pattern\": " + studyJsonString(s.patternPath) +
               ", \"rows\": " + std::to_string(f.table->givenRows()) + "}";
      }});
}

std::string fieldFeedJson(const StudyFile& s) {
  // Needs s.fieldFeed to be set; feedJson tests it before calling.
  const FieldFeedSpec& f = *s.fieldFeed;
  std::string out;
  // Each case closes its inner value but leaves the outer object open, and the return adds the
  // last key and the brace. A horn leaves {"horn": {"slant_length": 3} and the return completes it
  // with , "reference_frequency_ghz": 12}.
  switch (f.kind) {
    case FieldFeedSpec::Kind::kHorn:
      out = "{\"horn\": {" +
            (f.flareHalfAngleDeg
                 ? "\"flare_half_angle\": " + number(*f.flareHalfAngleDeg)
                 : "\"slant_length\": " + number(*f.slantLength)) +
            "}";
      break;
    case FieldFeedSpec::Kind::kGaussian:
      out = "{\"gaussian\": {" +
            (f.waist ? "\"waist\": " + number(*f.waist)
                     : "\"beamwidth\": " + number(*f.beamwidthDeg) +
                           ", \"level\": " + number(*f.levelDb)) +
            ", \"waist_position\": " + number(f.waistPosition) + "}";
      break;
    case FieldFeedSpec::Kind::kCutFiles: {
      out = "{\"cut_files\": [";
      for (std::size_t i = 0; i < f.cutFiles.size(); ++i) {
        const auto& [ghz, path] = f.cutFiles[i];
        // The std::string is needed because the conditional yields a const char*, and adding a
        // literal to that would not compile.
        out += (i > 0 ? ", " : "") + std::string("{\"frequency_ghz\": ") +
               number(ghz == 0 ? s.frequencyGHz : ghz) +
               ", \"file\": " + studyJsonString(path) + "}";
      }
      out += "]";
      break;
    }
  }
  return out + ", \"reference_frequency_ghz\": " + number(s.referenceGHz()) +
         "}";
}

// A design at each frequency of its band.
std::string bandJson(const DesignResult& r) {
  // A design without band results gives an empty array, not null.
  std::string out = "[";
  for (std::size_t i = 0; i < r.band.size(); ++i) {
    const BandResult& b = r.band[i];
    out += (i > 0 ? ", " : "") + std::string("{\"frequency_ghz\": ") +
           number(b.frequencyGHz) +
           ", \"spillover_db\": " + number(b.spilloverDb) +
           ", \"taper_db\": " + number(b.taperDb) +
           ", \"phase_db\": " + number(b.phaseDb) +
           ", \"ruze_db\": " + number(b.ruzeDb) +
           ", \"total_db\": " + number(b.totalDb) +
           ", \"efficiency_percent\": " + number(b.efficiencyPercent) +
           ", \"gain_dbi\": " + number(b.gainDbi) +
           ", \"edge_taper_db\": " + number(b.edgeTaperDb) + "}";
  }
  return out + "]";
}

// The feed known by its field on the chosen design.
std::string feedReportJson(const FeedFieldReport& r) {
  std::string out =
      "{\"phase_centre\": " + number(r.placed.phaseCentre) +
      ", \"phase_loss_db\": " + number(r.phaseLossDb) +
      ", \"aperture_to_subreflector\": " + number(r.apertureToSubreflector) +
      ", \"far_field_distance\": " +
      (r.farFieldDistance ? number(*r.farFieldDistance) : "null") +
      ", \"near_field\": " + (r.nearField() ? "true" : "false") +
      ", \"frequencies\": [";
  for (std::size_t i = 0; i < r.placed.frequencies.size(); ++i) {
    const FeedAtFrequency& f = r.placed.frequencies[i];
    out += (i > 0 ? ", " : "") + std::string("{\"frequency_ghz\": ") +
           number(f.frequencyGHz) +
           ", \"phase_centre\": " + number(f.phaseCentre) +
           ", \"defocus\": " + number(f.defocus) +
           ", \"beamwidth_10db_deg\": " + number(f.beamwidth10Deg) +
           ", \"rim_level_db\": " + number(f.rimLevelDb) + "}";
  }
  return out + "]}";
}

std::string feedJson(const StudyFile& s) {
  std::string out = s.fieldFeed ? fieldFeedJson(s) : feedFormJson(s);
  if (s.apertureDiameter) {
    // Both kinds of feed text end in the closing brace of a non-empty object, so inserting one
    // character before the end adds a key inside it: {"cos_q": 2} becomes {"cos_q": 2,
    // "aperture_diameter": 5}. A form that ended otherwise, or an empty object, would give broken
    // JSON here.
    out.insert(out.size() - 1,
               ", \"aperture_diameter\": " + number(*s.apertureDiameter));
  }
  return out;
}

// A design as an object of its columns.
std::string designJson(const DesignResult& r) {
  const auto numbers = designNumbers(r);
  std::string out = "{";
  // Two counters run because the warning column is text and has no slot in numbers: k walks all
  // the columns, n just the numeric ones. If the warning were column 3, column 4 would read
  // numbers[3]. designNumbers must therefore keep the order of kDesignColumns.
  for (std::size_t k = 0, n = 0; k < std::size(kDesignColumns); ++k) {
    if (k > 0) out += ", ";
    out += studyJsonString(kDesignColumns[k]) + ": ";
    if (k == kWarningColumn) {
      const std::string w = warningText(r);
      out += w.empty() ? std::string("null") : studyJsonString(w);
    } else {
      out += number(numbers[n++]);
    }
  }
  // gain_dbi is the directivity with the surface (Ruze) loss.
  return out + ", \"directivity_dbi\": " + number(r.gainDbi - r.ruzeDb) + "}";
}

}  // namespace

// The text returned is not valid JSON by itself: it stops just inside the designs array, ready for
// the rows.
std::string jsonHead(const StudyFile& study, bool feedInAnswers) {
  std::string out = "{\n\"study\": {\"file\": " + studyJsonString(study.path) +
                    ", \"units\": " + studyJsonString(study.units) +
                    ", \"diameter\": " + number(study.diameter) +
                    ", \"frequency_ghz\": " + number(study.frequencyGHz) +
                    ", \"surface_rms\": " + number(study.surfaceRms);
  // A study without a band has neither of these keys, where other absent values are written as
  // null.
  if (!study.bandGHz.empty()) {
    out += ", \"frequencies_ghz\": [";
    for (std::size_t i = 0; i < study.bandGHz.size(); ++i)
      out += (i > 0 ? ", " : "") + number(study.bandGHz[i]);
    out += std::string("], \"band_rule\": ") +
           (study.bandRule == BandRule::kWorst ? "\"worst\"" : "\"mean\"");
  }
  for (int k = 0; k < kAxisKinds; ++k) {
    const char* name =
        k == 2 && study.fdIsAngle ? "subtended_angle" : kAxisNames[k];
    out += ", \"" + std::string(name) + "\": " + axisJson(study.axes[k]);
  }
  // The added brace closes the "study" object, so keys written after this belong to the root.
  out += ", \"feed\": " + feedJson(study) + "},\n";
  out += "\"feed_in_answers\": ";
  out += feedInAnswers ? "true" : "false";
  // What each gain counts, for every design, best and pass below.
  out +=
      ",\n\"gain_terms\": {\"directivity_dbi\": \"spillover and taper (and "
      "by physical optics diffraction and cross-polarisation)\", "
      "\"gain_dbi\": \"the directivity with the surface (Ruze) loss\", "
      "\"by\": \"ray optics, but in physical_optics and by_physical_optics\"}";
  out += ",\n\"columns\": [";
  for (std::size_t k = 0; k < std::size(kDesignColumns); ++k) {
    out += (k ? ", " : "") + studyJsonString(kDesignColumns[k]);
  }
  // These names are listed whether or not physical optics was run for the study.
  for (std::string_view c : kPhysicalOpticsColumns) {
    out += ", " + studyJsonString(c);
  }
  out += "],\n\"designs\": [\n";
  return out;
}

void appendJsonDesign(std::string& out, std::int64_t index,
                      const DesignResult& r, const PhysicalOpticsRow* po) {
  // The comma goes before a row, so the last row needs no special case. This relies on the first
  // row written having index 0; starting at another index would put a comma right after the
  // opening bracket.
  if (index > 0) out += ",\n";
  appendJsonRow(out, r, po);
}

namespace {

std::string axisName(const StudyFile& study, AxisKind kind) {
  const int k = static_cast<int>(kind);
  return k == 2 && study.fdIsAngle ? "subtended_angle" : kAxisNames[k];
}

// Profile points are held in doubles and narrowed to float here, so the output carries float
// precision.
std::string pointJson(const ProfilePoint& p) {
  std::string out = "[";
  out += number(static_cast<float>(p.rho));
  out += ", ";
  out += number(static_cast<float>(p.z));
  out += "]";
  return out;
}

std::string curveJson(const std::vector<ProfilePoint>& curve) {
  std::string out = "[";
  for (std::size_t k = 0; k < curve.size(); ++k) {
    if (k > 0) out += ", ";
    out += pointJson(curve[k]);
  }
  out += "]";
  return out;
}

// The nine dimensions, the feed's phase centre and both profiles as
// [rho, z] pairs, in doubles.
std::string geometryJson(const BestGeometry& g) {
  std::string out = "{";
  // Every dimension leaves a trailing comma, which is valid because "feed" is always written next.
  for (const NamedDimension& d : g.dimensions) {
    out += jsonString(d.key);
    out += ": ";
    out += number(static_cast<float>(d.value));
    out += ", ";
  }
  out += "\"feed\": " + pointJson(g.feed);
  out += ", \"main_profile\": " + curveJson(g.main);
  out += ", \"subreflector_profile\": " + curveJson(g.sub);
  out += "}";
  return out;
}

std::string regionJson(const StudyFile& study, const OptimumRegion& region) {
  std::string out = "{\"designs\": ";
  out += std::to_string(region.designs);
  for (const AxisExtent& a : region.axes) {
    out += ", ";
    out += jsonString(axisName(study, a.kind));
    out += ": ";
    // With no designs in the region its extents mean nothing, so each axis keeps its key and gets
    // null instead of a [lo, hi] pair.
    if (region.designs > 0) {
      out += "[";
      out += number(static_cast<float>(a.lo));
      out += ", ";
      out += number(static_cast<float>(a.hi));
      out += "]";
    } else {
      out += "null";
    }
  }
  out += "}";
  return out;
}

// The chosen design's numbers by physical optics.
std::string poBudgetJson(const PoDesign& d) {
  // As in designJson, the directivity is the gain with the negative Ruze term subtracted.
  return "{\"spillover_db\": " + number(d.spilloverDb) +
         ", \"diffraction_db\": " + number(d.diffractionDb) +
         ", \"taper_db\": " + number(d.taperDb) +
         ", \"crosspol_db\": " + number(d.crosspolDb) +
         ", \"ruze_db\": " + number(d.ruzeDb) +
         ", \"total_db\": " + number(d.totalDb) +
         ", \"efficiency_percent\": " + number(d.efficiencyPercent) +
         ", \"directivity_dbi\": " + number(d.gainDbi - d.ruzeDb) +
         ", \"gain_dbi\": " + number(d.gainDbi) + "}";
}

std::string chosenJson(const StudyFile& study, const ChosenDesign& c) {
  // Decides the "gain_by" label. Having physical optics numbers is not enough: a design chosen by
  // geometrical optics is labelled ray optics even if they exist. The label describes c.gainDbi()
  // and c.efficiencyPercent(), so it has to follow the same choice as those two.
  const bool po =
      c.physicalOptics && c.analysis != AnalysisKind::kGeometricalOptics;
  std::string out =
      "{\"analysis\": " + jsonString(analysisKindName(c.analysis)) +
      ", \"chosen_by\": " + jsonString(c.chosenBy);
  for (int k = 0; k < kAxisKinds; ++k) {
    out += ", " + jsonString(axisName(study, static_cast<AxisKind>(k))) + ": " +
           number(c.rays.point[k]);
  }
  out += ",\n \"gain_dbi\": " + number(c.gainDbi()) +
         ", \"efficiency_percent\": " + number(c.efficiencyPercent()) +
         ", \"gain_by\": " + (po ? "\"physical optics\"" : "\"ray optics\"") +
         ", \"gain_includes\": \"directivity with the surface (Ruze) loss\"";
  out += ",\n \"by_ray_optics\": " + designJson(c.rays);
  // From here on each optional part of the choice keeps its key and is null when it was not worked
  // out.
  out += ",\n \"by_physical_optics\": " +
         (c.physicalOptics ? poBudgetJson(*c.physicalOptics) : "null");
  out += ",\n \"geometry\": " +
         (c.jsonGeometry ? geometryJson(*c.jsonGeometry) : "null");
  out += ",\n \"tolerance\": " +
         (c.tolerance ? toleranceJson(*c.tolerance, c.ruzeDb) : "null");
  out += ",\n \"struts\": " +
         (c.struts ? strutsJson(*c.struts, c.ruzeDb) : "null");
  out += ",\n \"coarse_machining\": ";
  out += c.coarseMachining ? "true" : "false";
  return out + "}";
}

}  // namespace

// Works from two outcomes that must not be mixed up. The grid best, the refinement gain and the
// warning counts come from in.outcome, while the regions, the edges and the ten best come from
// in.ranked, which may be ranked by physical optics. The first text written closes the designs
// array left open by jsonHead.
std::string jsonTail(const JsonTailInput& in) {
  const StudyFile& study = in.evaluator.study();
  const GridOutcome& outcome = in.outcome;
  const Refinement* refinement = in.refinement;
  const GridOutcome& ranked = in.ranked.outcome();
  std::string out = "\n],\n\"grid_best\": ";
  out += outcome.best ? designJson(*outcome.best) : "null";
  out += ",\n\"refined_best\": ";
  out += refinement ? designJson(refinement->best) : "null";
  out += ",\n\"refinement_gain_db\": ";
  // Needs both a refinement and a grid best. Totals are negative dB, so a refined -0.42 against a
  // grid -0.45 gives a gain of 0.03.
  out += refinement && outcome.best
             ? number(refinement->best.totalDb - outcome.best->totalDb)
             : "null";
  out += ",\n\"regions_by\": ";
  out += !in.ranked.physicalOptics ? "\"geometrical-optics\""
         : in.ranked.windowed      ? "\"physical-optics-near-best\""
                                   : "\"physical-optics\"";
  if (in.ranked.refined) {
    // The regions are measured from the refined best and not from the best grid point, so on a
    // coarse grid the 0.1 dB region can hold no designs, the case regionJson writes as null
    // extents.
    const double best = in.ranked.refined->best.totalDb;
    out += ",\n\"within_0_1_db\": " +
           regionJson(study, regionWithin(in.grid, ranked, best, 0.1));
    out += ",\n\"within_0_5_db\": " +
           regionJson(study, regionWithin(in.grid, ranked, best, 0.5));
  } else {
    out += ",\n\"within_0_1_db\": null,\n\"within_0_5_db\": null";
  }
  out += ",\n\"best_design\": ";
  // The same geometry appears again inside "chosen_design".
  out += in.chosen && in.chosen->jsonGeometry
             ? geometryJson(*in.chosen->jsonGeometry)
             : std::string("null");
  out += ",\n\"chosen_design\": ";
  out += in.chosen ? chosenJson(study, *in.chosen) : std::string("null");
  // This key and "chosen_feed" depend on the study: they are left out when it has no band or no
  // field feed, and are null when it has one but there is no result to report.
  if (!study.bandGHz.empty()) {
    out += ",\n\"chosen_band\": ";
    out += in.chosen ? bandJson(in.chosen->rays) : std::string("null");
  }
  if (study.fieldFeed) {
    out +=
        ",\n\"chosen_feed\": " + (in.chosen && in.chosen->feedReport
                                      ? feedReportJson(*in.chosen->feedReport)
                                      : std::string("null"));
  }
  out += ",\n\"best_on_edge\": [";
  // The range-for gives no index, so a flag tells when a separator is due.
  bool firstEdge = true;
  for (const EdgeOfRange& e : bestOnEdges(in.grid, ranked.bestIndex)) {
    out += firstEdge ? "" : ", ";
    firstEdge = false;
    out += "{\"range\": " + jsonString(axisName(study, e.kind)) +
           ", \"edge\": " + (e.side < 0 ? "\"lower\"" : "\"upper\"") + "}";
  }
  out += "],\n\"ten_best\": [";
  const std::vector<std::int64_t> best10 = rankedDesigns(ranked, 10);
  // Runs to the size of the list, as a small grid can have fewer than ten designs to rank.
  for (std::size_t k = 0; k < best10.size(); ++k) {
    if (k > 0) out += ", ";
    out += std::to_string(best10[k]);
  }
  out += "]";
  out += ",\n\"warning_counts\": {";
  bool first = true;
  // Starts at 1, so fault value 0 is not reported. The others are written even when their count is
  // 0, which keeps the set of keys the same from study to study.
  for (int f = 1; f < kDesignFaults; ++f) {
    out += first ? "" : ", ";
    first = false;
    out += studyJsonString(warningText(static_cast<DesignFault>(f))) + ": " +
           std::to_string(outcome.faultCounts[f]);
  }
  // The comma comes first without a test, which relies on the loop above having written at least
  // one entry.
  for (const auto& [text, count] : judgementCounts(outcome)) {
    out += ", " + studyJsonString(text) + ": " + std::to_string(count);
  }
  out += "}";
  // These three arrive as finished JSON text and are pasted in unquoted, so each must already be a
  // complete value. An absent one leaves out its key.
  if (in.physicalOptics) out += ",\n\"physical_optics\": " + *in.physicalOptics;
  if (in.compliance) out += ",\n\"compliance\": " + *in.compliance;
  if (in.noise) out += ",\n\"noise\": " + *in.noise;
  // Closes the root object that jsonHead opened.
  out += "\n}\n";
  return out;
}

}  // namespace ringfocus::study
