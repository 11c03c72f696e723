/*
 * Turns the keyword arguments of a Python call into a study definition, computes its whole grid in
 * C++ and hands the results back as one dict of numpy arrays and summaries. Small converters check
 * each argument's Python type and shape, studyOf assembles their results and passes the finished
 * definition to checkStudy, so the study's own rules are judged in one place. runStudy then builds
 * the evaluator and the grid from that definition and computes without the interpreter's lock,
 * collecting plain C++ columns as the designs arrive. Python objects are made from those columns
 * only after the lock is held again.
 */
#include "study_binding.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "design/input_rules.h"
#include "feed_binding.h"
#include "feed_forms_binding.h"
#include "interrupt_poll.h"
#include "keyword_check.h"
#include "noise_binding.h"
#include "staged_file.h"
#include "study/design_rows.h"
#include "study/number_text.h"
#include "study/study_compute.h"
#include "study/study_file.h"
#include "study/study_grid.h"
#include "unit_argument.h"
#include "workers/table_workers.h"

namespace ringfocus::python {
namespace {

namespace py = pybind11;
using study::AxisKind;
using study::DesignResult;

// The study's keys, as its file names them.
constexpr const char* kStudyKeys[] = {"unit",
                                      "units",
                                      "focal_length",
                                      "diameter",
                                      "subreflector_diameter",
                                      "effective_f_over_d",
                                      "subtended_angle",
                                      "frequency_ghz",
                                      "frequencies_ghz",
                                      "band_rule",
                                      "surface_rms",
                                      "aperture_diameter",
                                      "analysis",
                                      "tolerance",
                                      "struts",
                                      "hub",
                                      "compliance",
                                      "noise",
                                      "choose",
                                      "choose_elevation"};

// A few thousand designs between polls: far below the half second a person
// waits for Ctrl-C, and the lock is taken rarely.
constexpr std::int64_t kDesignsBetweenPolls = 4096;

// A number as the study file takes one: finite in single precision.
// TypeError naming the argument for anything that is not a number.
float number(py::handle value, const std::string& key) {
  // Python's bool is a subclass of int, so True would otherwise pass as 1; it is refused before
  // the int test. The __float__ test lets in numpy scalars and other number-like objects, while a
  // str has no such method and is refused.
  if (py::isinstance<py::bool_>(value) ||
      !(py::isinstance<py::int_>(value) || py::isinstance<py::float_>(value) ||
        py::hasattr(value, "__float__"))) {
    throw py::type_error(key + " must be a number");
  }
  // Read as a double first and then narrowed, with both tested: 1e39 is finite as a double but
  // lies beyond single precision's largest value, about 3.4e38, so it is refused here instead of
  // entering the study as an infinity. NaN fails the same test.
  const double v = value.cast<double>();
  const float single = static_cast<float>(v);
  if (!std::isfinite(v) || !std::isfinite(single)) {
    throw py::value_error(key + " must be a finite number");
  }
  return single;
}

// A number; a range given as the tuple (from, to, step) or as a dict with
// exactly the keys "from", "to" and "step"; or the values themselves as a
// list or a 1-D numpy array (the study's check judges their order).
study::StudyAxis axisOf(py::handle value, const std::string& key) {
  const std::string refusal =
      key +
      " must be a number, a list of values, (from, to, step) or "
      "{\"from\", \"to\", \"step\"}";
  if (py::isinstance<py::dict>(value)) {
    const py::dict range = py::reinterpret_borrow<py::dict>(value);
    // Three entries together with the three names present mean exactly these keys: a fourth key
    // fails the size, and a misspelt one fails contains().
    if (range.size() != 3 || !range.contains("from") || !range.contains("to") ||
        !range.contains("step")) {
      throw py::value_error(refusal);
    }
    return study::StudyAxis::range(number(range["from"], key + ".from"),
                                   number(range["to"], key + ".to"),
                                   number(range["step"], key + ".step"));
  }
  // A tuple and a list of the same numbers mean different things: (1, 5, 2) is the range from 1 to
  // 5 in steps of 2, while [1, 5, 2] is three values. The container's type alone decides, so the
  // two branches must not be merged.
  if (py::isinstance<py::tuple>(value)) {
    const py::tuple range = py::reinterpret_borrow<py::tuple>(value);
    if (range.size() != 3) throw py::value_error(refusal);
    return study::StudyAxis::range(number(range[0], key + ".from"),
                                   number(range[1], key + ".to"),
                                   number(range[2], key + ".step"));
  }
  // Tested ahead of the sequence branch, which takes arrays too: iterating a 2-D array would give
  // rows instead of numbers. A 0-D array is refused as well, although it could be read as a float.
  if (py::isinstance<py::array>(value) &&
      py::reinterpret_borrow<py::array>(value).ndim() != 1) {
    throw py::value_error(key + " must be a 1-D array of values");
  }
  if (py::isinstance<py::list>(value) || py::isinstance<py::array>(value)) {
    // The length is compared with the limit before anything is reserved or converted, so an
    // enormous array costs neither the memory nor the time of reading it. An empty list passes
    // here and gives an axis without values.
    const py::sequence list = py::reinterpret_borrow<py::sequence>(value);
    if (list.size() > static_cast<std::size_t>(kMaxStudyDesigns)) {
      throw py::value_error(key + " has " + beyondStudyDesigns() + " values");
    }
    std::vector<float> values;
    values.reserve(list.size());
    for (const py::handle item : list) values.push_back(number(item, key));
    return study::StudyAxis::list(std::move(values));
  }
  // Text would be refused by number() below in any case; this branch only gives a message that
  // lists the other accepted forms too.
  if (py::isinstance<py::str>(value) || py::isinstance<py::bytes>(value)) {
    throw py::type_error(key +
                         " must be a number, a list of values or "
                         "(from, to, step)");
  }
  return study::StudyAxis::number(number(value, key));
}

// A dict of only the keys `known`, as the study file's table of `table`.
py::dict tableOf(py::handle value, const std::string& table,
                 std::initializer_list<const char*> known) {
  if (!py::isinstance<py::dict>(value))
    throw py::type_error(table + " must be a dict");
  const py::dict keys = py::reinterpret_borrow<py::dict>(value);
  // Keys are compared by their str() form, so a key that is not a string is reported as an unknown
  // key: {1: 2} given for struts is refused as "struts.1". Which of the known keys must be present
  // is left to the caller.
  for (const auto& [key, item] : keys) {
    const std::string name = py::str(key);
    if (std::none_of(known.begin(), known.end(),
                     [&](const char* k) { return name == k; })) {
      throw py::value_error("unknown key " + table + "." + name);
    }
  }
  return keys;
}

// A list or tuple of `key`, at most `most` of it read: the study's check
// refuses any more.
std::vector<py::handle> itemsOf(py::handle value, const std::string& key,
                                std::size_t most) {
  if (!py::isinstance<py::list>(value) && !py::isinstance<py::tuple>(value))
    throw py::type_error(key + " must be a list");
  // The handles are borrowed: they own no reference, so the list or tuple they came from must
  // outlive the vector and keep its items meanwhile.
  std::vector<py::handle> items;
  for (const py::handle item : py::reinterpret_borrow<py::sequence>(value)) {
    // Reading stops one item past the limit, which is enough to show that there are too many. With
    // `most` 8, a list of 1000 items comes back as 9, and a list of 8 comes back whole.
    items.push_back(item);
    if (items.size() > most) break;
  }
  return items;
}

// tolerance={"steps": [...], "kinds": [...]}, as the study file's
// [tolerance]; either key may be left out for its default, and
// tolerance=True asks for the defaults of both.
ToleranceRequest toleranceOf(py::handle value) {
  ToleranceRequest request;
  // Only True is taken here. False goes on to tableOf and is refused as not a dict, but studyOf
  // treats False as no tolerance at all and never passes it on.
  if (py::isinstance<py::bool_>(value) && value.cast<bool>()) return request;
  const py::dict keys = tableOf(value, "tolerance", {"steps", "kinds"});
  if (keys.contains("steps")) {
    // The request starts out with its default steps, so they are cleared for the caller's to
    // replace them, not to be added to them. An empty list therefore leaves no steps, not the
    // defaults.
    request.steps.clear();
    // Each step passes through single precision, as the study's other numbers do, and is then
    // widened by its shortest decimal: 0.1 becomes 0.100000001490116 when its float is widened
    // directly, but shortestDouble gives 0.1 again.
    for (const py::handle step :
         itemsOf(keys["steps"], "tolerance.steps", kMostToleranceSteps))
      request.steps.push_back(
          study::shortestDouble(number(step, "tolerance.steps")));
  }
  if (keys.contains("kinds")) {
    std::vector<std::string> names;
    for (const py::handle kind :
         itemsOf(keys["kinds"], "tolerance.kinds", kToleranceKinds.size())) {
      names.push_back(py::isinstance<py::str>(kind) ? kind.cast<std::string>()
                                                    : std::string());
    }
    // This check must come before the loop below, which dereferences toleranceKindNamed's optional
    // without testing it and so relies on each name being a known one.
    if (const auto why = toleranceKindsFault(names, kToleranceKindNames))
      throw py::value_error("tolerance.kinds " + *why);
    request.kinds.clear();
    for (const std::string& name : names)
      request.kinds.push_back(*toleranceKindNamed(name));
  }
  return request;
}

// struts={"count": n, "width": w, "foot_radius": r}, as [struts]; a count
// of 0 is no struts.
std::optional<study::StrutSpec> strutsOf(py::handle value) {
  // Unlike the tolerance table, this one has no defaults: all three keys must be there, even with
  // a count of 0.
  const py::dict keys =
      tableOf(value, "struts", {"count", "width", "foot_radius"});
  for (const char* key : {"count", "width", "foot_radius"}) {
    if (!keys.contains(key))
      throw py::value_error(std::string("missing key struts.") + key);
  }
  const py::handle count = keys["count"];
  // The count must be a Python int: True is refused although bool derives from int, and 3.0 is
  // refused although it is a whole number.
  if (py::isinstance<py::bool_>(count) || !py::isinstance<py::int_>(count))
    throw py::type_error(std::string("struts.count ") + strutCountFault());
  // The range is tested on the wide integer, before the narrowing to 32 bits. Cast directly,
  // 4294967299 (2^32 + 3) could come out as 3 and pass for a valid count.
  const long long n = count.cast<long long>();
  if (n < 0 || n > kMaxStruts)
    throw py::value_error(std::string("struts.count ") + strutCountFault());
  study::StrutSpec spec;
  spec.count = static_cast<std::int32_t>(n);
  spec.width = number(keys["width"], "struts.width");
  spec.footRadius = number(keys["foot_radius"], "struts.foot_radius");
  return spec;
}

// compliance={"envelopes": [...], "plane": deg, "require": bool}, as the
// study file's [compliance], with the built-in envelopes: a user's envelope
// file is the study program's, beside its study file.
study::ComplianceSpec complianceOf(py::handle value) {
  // "envelope_file" is listed as known only so that it reaches the explanation below; left out of
  // the list, it would be refused as an unknown key with no reason given.
  const py::dict keys = tableOf(
      value, "compliance", {"envelopes", "plane", "require", "envelope_file"});
  if (keys.contains("envelope_file")) {
    throw py::value_error(
        "compliance.envelope_file is a file beside a study file: the "
        "module's study judges the built-in envelopes");
  }
  study::ComplianceSpec spec;
  if (keys.contains("envelopes")) {
    const std::string refusal =
        "compliance.envelopes must be a list of envelope names";
    if (!py::isinstance<py::list>(keys["envelopes"]) &&
        !py::isinstance<py::tuple>(keys["envelopes"]))
      throw py::type_error(refusal);
    // Only the type of each entry is tested here; the names go into the spec as given. A bare
    // string was already refused above: iterating it would have given its single characters as
    // envelope names.
    for (const py::handle name :
         py::reinterpret_borrow<py::sequence>(keys["envelopes"])) {
      if (!py::isinstance<py::str>(name)) throw py::type_error(refusal);
      spec.envelopes.push_back(name.cast<std::string>());
    }
  }
  if (keys.contains("plane"))
    spec.planeDeg = number(keys["plane"], "compliance.plane");
  if (keys.contains("require")) {
    if (!py::isinstance<py::bool_>(keys["require"]))
      throw py::type_error("compliance.require must be true or false");
    spec.require = keys["require"].cast<bool>();
  }
  return spec;
}

// noise={"elevations": [...], "zenith_sky_k": K, ...}, as the study file's
// [noise]; its sky file is a path of the caller's, read at once.
study::NoiseSpec noiseOf(py::handle value) {
  const py::dict keys =
      tableOf(value, "noise",
              {"elevations", "zenith_sky_k", "ground_k", "lna_k",
               "feed_loss_db", "e_plane", "sky_file"});
  study::NoiseSpec spec;
  if (keys.contains("sky_file")) {
    // pathOf comes first, so a path with a NUL in it is refused before the sky file is opened.
    // Both the name and the contents are kept in the spec.
    spec.skyPath = pathOf(keys["sky_file"]);
    spec.sky = skyFileOf(keys["sky_file"]);
  }
  if (keys.contains("elevations")) {
    const char* refusal = "noise.elevations must be a list of degrees";
    if (!py::isinstance<py::list>(keys["elevations"]) &&
        !py::isinstance<py::tuple>(keys["elevations"]))
      throw py::type_error(refusal);
    // Cleared so that the caller's elevations replace the spec's defaults; when the key is absent
    // the defaults stay, as they do for the other keys of this table.
    spec.elevations.clear();
    for (const py::handle e :
         py::reinterpret_borrow<py::sequence>(keys["elevations"])) {
      // The size is tested before the push, so the vector can grow to one entry past the limit and
      // no further. That surplus entry still shows that the list was too long, without the rest of
      // it being converted.
      if (spec.elevations.size() > kMostElevations) break;
      spec.elevations.push_back(number(e, "noise.elevations"));
    }
  }
  if (keys.contains("zenith_sky_k"))
    spec.zenithSkyK = number(keys["zenith_sky_k"], "noise.zenith_sky_k");
  if (keys.contains("ground_k"))
    spec.groundK = number(keys["ground_k"], "noise.ground_k");
  if (keys.contains("lna_k")) spec.lnaK = number(keys["lna_k"], "noise.lna_k");
  if (keys.contains("feed_loss_db"))
    spec.feedLossDb = number(keys["feed_loss_db"], "noise.feed_loss_db");
  if (keys.contains("e_plane")) {
    if (!py::isinstance<py::str>(keys["e_plane"]))
      throw py::type_error("noise.e_plane must be a string");
    spec.ePlane = keys["e_plane"].cast<std::string>();
  }
  return spec;
}

// The study of the keyword arguments, filled as the study file's reader
// fills it and checked by the same check.
study::StudyDefinition studyOf(const py::kwargs& keys,
                               const FeedPattern& feed) {
  // The handles are borrowed from `keys`, which holds the references for as long as this function
  // runs.
  std::map<std::string, py::handle> given;
  for (const auto& [key, value] : keys) {
    const std::string name = key.cast<std::string>();
    // The study file's [outputs] asks for files beside the study; the
    // module's values write their own.
    if (name == "outputs") {
      throw py::type_error(
          "study() writes no files: outputs are the study program's; write "
          "the chosen design with Design(...).write_step, write_stl, "
          "write_dxf or write_champ");
    }
    if (std::find(std::begin(kStudyKeys), std::end(kStudyKeys), name) ==
        std::end(kStudyKeys)) {
      std::vector<std::string> known(std::begin(kStudyKeys),
                                     std::end(kStudyKeys));
      // workers is a parameter of its own in the binding and never arrives among these keys. It is
      // added to the list only so that a misspelling of it can be matched with the right name.
      known.push_back("workers");
      throw py::type_error(unexpectedKeyword("study", name, known));
    }
    // None counts as not given, so a caller may pass every optional key through unchanged; a
    // required key given as None is then reported as missing. The name was checked before this, so
    // an unknown key is refused even when its value is None.
    if (!value.is_none()) given[name] = value;
  }
  const auto required = [&](const char* key) {
    const auto found = given.find(key);
    if (found == given.end())
      throw py::value_error(std::string("missing key ") + key);
    return found->second;
  };
  study::StudyDefinition definition;
  definition.path = "study";
  // The study file's key "units" is the module's unit=, as everywhere.
  if (given.count("units") != 0) {
    // The test for both names must come before the old name is copied to the new one below; after
    // the copy the two could no longer be told apart, and one value would silently win.
    if (given.count("unit") != 0)
      throw py::type_error("give unit, not both unit and units");
    // study() takes **keys and so is called without the keyword wrapper.
    warnDeprecated("study(units=...)", "study(unit=...)", 1);
    given["unit"] = given["units"];
  }
  if (const auto unit = given.find("unit"); unit != given.end()) {
    definition.units = unitArgument(unit->second);
  }
  definition.diameter = number(required("diameter"), "diameter");
  // One frequency, or a band judged by its rule, as the study file gives
  // them.
  const auto band = given.find("frequencies_ghz");
  if (band != given.end()) {
    if (given.count("frequency_ghz"))
      throw py::value_error("give frequency_ghz or frequencies_ghz, not both");
    // A range as the grid's axes take one, or the frequencies themselves.
    const py::handle value = band->second;
    const bool range =
        py::isinstance<py::tuple>(value) || py::isinstance<py::dict>(value);
    // axisOf would also take a lone number, which this key does not, so the shape is tested here
    // first. An empty list is refused too, since a band needs at least one frequency for its
    // centre.
    if (!range && (!(py::isinstance<py::list>(value) ||
                     py::isinstance<py::array>(value)) ||
                   py::len(value) == 0))
      throw py::type_error(
          "frequencies_ghz must be a list of frequencies in GHz or a range "
          "(from, to, step)");
    const study::StudyAxis axis = axisOf(value, "frequencies_ghz");
    if (range) {
      // The range is judged before bandOfRange expands it into frequencies, so a range at fault is
      // reported without being expanded. A plain list has nothing to expand, and only its length
      // is compared with the limit.
      if (const auto fault = study::bandRangeFault(axis))
        throw py::value_error(fault->what);
      definition.bandGHz = study::bandOfRange(axis);
    } else {
      if (axis.values.size() > kMaxBandFrequencies)
        throw py::value_error(std::string("frequencies_ghz has ") +
                              beyondBandFrequencies());
      definition.bandGHz = axis.values;
    }
    // The centre is taken while the band still holds its values. A band of one frequency is then
    // cleared and goes on as an ordinary single-frequency study, with frequencyGHz holding all
    // that is left of it.
    definition.frequencyGHz = study::bandCentre(definition.bandGHz);
    if (definition.bandGHz.size() == 1) definition.bandGHz.clear();
  } else {
    definition.frequencyGHz =
        number(required("frequency_ghz"), "frequency_ghz");
  }
  if (const auto rule = given.find("band_rule"); rule != given.end()) {
    // The test is whether the key was given, not whether a band remains: frequencies_ghz=[12] with
    // band_rule="mean" is accepted, although its one-element band has just been cleared.
    if (band == given.end())
      throw py::value_error("band_rule belongs to frequencies_ghz");
    const std::string name = py::str(rule->second).cast<std::string>();
    if (name != "worst" && name != "mean")
      throw py::value_error("band_rule must be \"worst\" or \"mean\"");
    definition.bandRule =
        name == "worst" ? study::BandRule::kWorst : study::BandRule::kMean;
  }
  if (const auto rms = given.find("surface_rms"); rms != given.end())
    definition.surfaceRms = number(rms->second, "surface_rms");
  // The horn's, which the study file gives in its feed table.
  if (const auto a = given.find("aperture_diameter"); a != given.end())
    definition.apertureDiameter = number(a->second, "feed.aperture_diameter");
  // Exactly one of the two must be given, since both describe the same axis. The choice is kept in
  // fdIsAngle, which selects the key read in the loop below and later the name of that axis's
  // column.
  const bool fd = given.count("effective_f_over_d") != 0;
  const bool angle = given.count("subtended_angle") != 0;
  if (fd && angle) throw py::value_error(study::kBothFeedAngles);
  if (!fd && !angle) throw py::value_error(study::kNoFeedAngle);
  definition.fdIsAngle = angle;
  // Each axis is required, and a plain number counts as an axis as well. How many of them may be
  // ranges is not judged here.
  for (int k = 0; k < study::kAxisKinds; ++k) {
    const char* key =
        study::axisKey(static_cast<AxisKind>(k), definition.fdIsAngle);
    definition.axes[k] = axisOf(required(key), key);
  }
  definition.feed = feed;
  if (feed.table()) definition.patternPath = "pattern";
  if (const auto a = given.find("analysis"); a != given.end()) {
    if (!py::isinstance<py::str>(a->second))
      throw py::type_error(kAnalysisRefusal);
    const std::optional<AnalysisKind> kind =
        analysisKindNamed(a->second.cast<std::string>());
    if (!kind) throw py::value_error(kAnalysisRefusal);
    definition.analysis = *kind;
  }
  if (const auto t = given.find("tolerance"); t != given.end()) {
    // tolerance=False means the same as leaving the key out, so the optional stays empty; True and
    // a dict both go to toleranceOf.
    if (!(py::isinstance<py::bool_>(t->second) && !t->second.cast<bool>()))
      definition.tolerance = toleranceOf(t->second);
  }
  if (const auto st = given.find("struts"); st != given.end())
    definition.struts = strutsOf(st->second);
  if (const auto hub = given.find("hub"); hub != given.end()) {
    if (!py::isinstance<py::str>(hub->second))
      throw py::type_error("hub must be a string");
    definition.hub = hub->second.cast<std::string>();
  }
  if (const auto c = given.find("compliance"); c != given.end())
    definition.compliance = complianceOf(c->second);
  if (const auto n = given.find("noise"); n != given.end())
    definition.noise = noiseOf(n->second);
  if (const auto c = given.find("choose"); c != given.end()) {
    if (!py::isinstance<py::str>(c->second))
      throw py::type_error("choose must be a string");
    definition.choose = c->second.cast<std::string>();
  }
  if (const auto e = given.find("choose_elevation"); e != given.end())
    definition.chooseElevationDeg = number(e->second, "choose_elevation");
  // The check sees the whole definition at once, after every key is filled in, so rules that join
  // several keys can be judged. Its text becomes the ValueError unchanged.
  if (const std::optional<study::StudyFault> fault =
          study::checkStudy(definition))
    throw py::value_error(fault->what);
  // A count of 0 is turned into no struts only after the check, so the width and foot radius given
  // with it are still part of what checkStudy is shown. From here on, a present spec means at
  // least one strut.
  if (definition.struts && definition.struts->count == 0)
    definition.struts.reset();
  return definition;
}

// Every design's numbers by column, filled on the calling thread in grid
// order while the workers compute.
struct Columns {
  std::array<std::vector<float>, study::kDesignNumbers> numbers;
  std::vector<std::string> warnings;

  // Every call adds one entry to each column and one warning, an empty one included, so entry i of
  // each vector belongs to the i-th design added. Calls must come in grid order: no index is
  // stored to sort them by afterwards.
  void add(const DesignResult& r) {
    const auto values = study::designNumbers(r);
    for (std::size_t k = 0; k < values.size(); ++k) {
      numbers[k].push_back(values[k]);
    }
    warnings.push_back(study::warningText(r));
  }
};

// An empty text becomes None, so that callers can test for a warning directly. The cast to
// py::object gives the two arms of the conditional, none and str, one common type.
py::object warningOrNone(const std::string& warning) {
  return warning.empty() ? py::object(py::none()) : py::str(warning);
}

// The columns of the design's geometry, which come first: F, Ds, f/D and
// the subtended angle.
constexpr std::size_t kGeometryColumns = 4;

// A column's value as the module gives it back: a geometry column as the
// double nearest its shortest decimal (the CSV's text), so that a grid
// written 0.3 compares equal to 0.3; any other as the float's own value.
double columnValue(std::size_t column, float value) {
  return column < kGeometryColumns ? study::shortestDouble(value)
                                   : static_cast<double>(value);
}

// One design as a dict of the CSV's columns.
py::dict designDict(const DesignResult& r) {
  py::dict design;
  const auto values = study::designNumbers(r);
  // Two counters are needed because the warning column has a name but no number: k walks the
  // column names and n the numbers, so n falls one behind k after the warning column.
  for (std::size_t k = 0, n = 0; k < std::size(study::kDesignColumns); ++k) {
    const std::string column(study::kDesignColumns[k]);
    if (k == study::kWarningColumn) {
      design[column.c_str()] = warningOrNone(study::warningText(r));
    } else {
      design[column.c_str()] = columnValue(k, values[n++]);
    }
  }
  return design;
}

// Makes a new numpy array of `count` doubles and fills it from value(0) to value(count - 1). It
// creates a Python object, so the interpreter's lock must be held. A count of 0 gives an empty
// array.
template <class F>
py::array_t<double> doubleArray(std::size_t count, F value) {
  py::array_t<double> out(static_cast<py::ssize_t>(count));
  double* data = out.mutable_data();
  for (std::size_t i = 0; i < count; ++i) data[i] = value(i);
  return out;
}

// The CSV column of a ranged quantity, which names its axis too: the first
// columns are the axes in their order, the angle after the f/D.
const char* axisColumn(AxisKind kind, bool fdIsAngle) {
  // The f/D and the subtended angle share one AxisKind, so the angle's column cannot be found by
  // the enum's value and is named here.
  if (kind == AxisKind::kFeedAngle && fdIsAngle) return "subtended_angle_deg";
  // The enum's value is used as the index, so the order of AxisKind must match the first entries
  // of kDesignColumns. The result is used as a C string, so those entries must end in a NUL.
  return study::kDesignColumns[static_cast<int>(kind)].data();
}

// Describes the ranged axes so that a caller can reshape a flat column: with shape (9, 5), design
// i = 2, j = 3 stands at 2 * 5 + 3 = 13. The values are widened by their shortest decimal, as the
// geometry columns are, so that the two compare equal.
py::dict gridDict(const study::StudyFile& file, const study::StudyGrid& grid) {
  py::list axes;
  py::dict values;
  for (int d = 0; d < grid.dimensions(); ++d) {
    const AxisKind kind = d == 0 ? grid.xKind() : grid.yKind();
    const study::StudyAxis& axis = grid.axis(kind);
    const char* name = axisColumn(kind, file.fdIsAngle);
    axes.append(name);
    values[name] =
        doubleArray(static_cast<std::size_t>(axis.rows), [&](std::size_t row) {
          return study::shortestDouble(axis.at(static_cast<std::int64_t>(row)));
        });
  }
  py::dict result;
  result["axes"] = py::tuple(axes);
  // Anything but two dimensions gives a shape of one element, the number of designs. A study with
  // no ranged axis therefore has an empty "axes" but still a shape that fits its columns.
  result["shape"] = grid.dimensions() == 2
                        ? py::make_tuple(grid.nx(), grid.ny())
                        : py::make_tuple(grid.size());
  result["values"] = values;
  return result;
}

py::dict runStudy(const AnyFeed& feed, std::optional<int> workers,
                  const py::kwargs& keys) {
  // Only a number that was given is judged here; None leaves the choice for later.
  if (workers && (*workers < 1 || *workers > kMaxTableWorkers))
    throw py::value_error("workers must be 1 to " +
                          std::to_string(kMaxTableWorkers) +
                          ", or None for RINGFOCUS_THREADS or the CPUs");
  // A feed known by its field can only be placed once the definition is complete, so studyOf
  // receives a cosTheta(0) pattern to fill the feed's slot, and placeFieldFeed then works on the
  // finished definition. This must happen before the evaluator and the grid are built from `file`.
  const FieldFeed* field = fieldFeedOf(feed.object);
  study::StudyFile file = studyOf(
      keys, field ? FeedPattern::cosTheta(0) : feedOf(feed.object, "feed"));
  if (field) placeFieldFeed(file, *field);
  const study::DesignEvaluator evaluator(file);
  const study::StudyGrid grid(file);
  Columns columns;
  // Neither copied nor moved: its ranking refers to its grid outcome.
  const auto computed = std::make_unique<study::StudyResults>();
  // Declared outside the block below because the text is made without the interpreter's lock but
  // parsed with it.
  std::string summary;
  try {
    // Until this object is destroyed no Python object may be touched; the callbacks below
    // therefore collect only floats and strings. It is local to the try block, so an exception
    // destroys it, and so takes the lock back, before the catch handler runs.
    py::gil_scoped_release unlocked;
    InterruptPoll poll(kDesignsBetweenPolls);
    std::ostringstream notes;
    // The environment is consulted only when no number was given. What it writes to `notes` is not
    // read again, and the count is raised to at least 1 below.
    const int threads = workers ? *workers : tableWorkersFromEnvironment(notes);
    study::ComputeSettings settings;
    settings.workers = std::max(threads, 1);
    // Each design by physical optics takes long enough to poll after it.
    settings.checkpoint = [&poll] { poll.count(kDesignsBetweenPolls); };
    // The program's own run, on the same functions: its chosen design and
    // its JSON's closing part.
    study::computeStudy(
        file, evaluator, grid, settings,
        [&](std::int64_t, const DesignResult& r) {
          // The design's index is ignored because Columns relies on the order of arrival. Counting
          // 1 per design lets thousands of quick designs pass between polls, whereas the
          // checkpoint above counts a whole interval at once and so makes each slow design due for
          // a poll.
          columns.add(r);
          poll.count(1);
        },
        *computed);
    // Made while the lock is still released, since it is plain text work. The text is not a JSON
    // object by itself: below, everything through its first "]," is dropped and "{" put in front,
    // so that a tail such as ],"a":1} becomes {"a":1}.
    summary = study::jsonTailOf(evaluator, grid, *computed);
  } catch (const InterruptRaised&) {
    // The Python error is already pending when the poll throws, and this passes it on to the
    // caller. The columns gathered so far are discarded, so an interrupted study returns no
    // partial result.
    throw py::error_already_set();
  }

  // Columns::add stores one warning for every design, so their number is the number of designs,
  // and the length of every array below.
  const std::size_t designs = columns.warnings.size();
  py::dict result, rows;
  for (std::size_t k = 0, n = 0; k < std::size(study::kDesignColumns); ++k) {
    const std::string column(study::kDesignColumns[k]);
    if (k == study::kWarningColumn) {
      py::list warnings;
      for (const std::string& w : columns.warnings) {
        warnings.append(warningOrNone(w));
      }
      // The object dtype keeps str and None side by side as they are; without it numpy would
      // choose the dtype from the contents, and a list of nothing but strings would become a
      // fixed-width text array.
      rows[column.c_str()] = py::module_::import("numpy").attr("array")(
          warnings, py::arg("dtype") = "object");
    } else {
      const std::vector<float>& values = columns.numbers[n++];
      rows[column.c_str()] = doubleArray(
          designs, [&](std::size_t i) { return columnValue(k, values[i]); });
    }
  }
  // The physical-optics columns, as the CSV's: NaN (None for the flag) for
  // a design the pass did not evaluate, and for every design without one.
  std::vector<std::optional<study::PhysicalOpticsRow>> po(designs);
  // `po` starts with an empty optional for every design, so without this pass the columns below
  // still have full length and hold only NaN and None. The rows that replace it must again be one
  // per design, since they are indexed by design.
  if (computed->physicalOptics)
    po = study::physicalOpticsRows(*computed->physicalOptics, designs);
  const double nan = std::nan("");
  rows["diffraction_db"] = doubleArray(designs, [&](std::size_t i) {
    return po[i] ? static_cast<double>(po[i]->diffractionDb) : nan;
  });
  rows["crosspol_db"] = doubleArray(designs, [&](std::size_t i) {
    return po[i] ? static_cast<double>(po[i]->crosspolDb) : nan;
  });
  py::list small;
  for (const auto& row : po) {
    small.append(row ? py::object(py::bool_(row->smallSubreflector))
                     : py::object(py::none()));
  }
  rows["small_subreflector"] = py::module_::import("numpy").attr("array")(
      small, py::arg("dtype") = "object");
  // The arrays are shared, not copied: result["gain_dbi"] and result["rows"]["gain_dbi"] are the
  // same object, so a caller's change in place to one shows in the other.
  for (const auto& [column, values] : rows) result[column] = values;
  // The columns alone, for pandas.DataFrame(result["rows"]).
  result["rows"] = rows;
  // The program's summaries under its JSON names, read from the same JSON
  // it writes: the grid best, the refinement's gain, the regions and by
  // which analysis, the geometry to build, the chosen design (its budgets,
  // geometry, tolerances and struts), the ranges whose edge holds the best,
  // the ten best, the warning counts and the physical-optics pass. Its
  // "refined_best" is the module's own below, with the same numbers.
  const py::dict program = py::module_::import("json").attr("loads")(
      "{" + summary.substr(summary.find("],") + 2));
  for (const auto& [key, value] : program) {
    if (key.cast<std::string>() != "refined_best") result[key] = value;
  }
  // Set after the program's keys are copied, so "grid", "best" and "refined_best" always hold the
  // module's own values, whatever the program's JSON has under those names.
  result["grid"] = gridDict(file, grid);
  const study::GridOutcome& outcome = computed->outcome;
  // The refinement is read only when the grid has a best design, and this branch relies on
  // computeStudy having filled it in that case. Without a usable design both keys are still
  // present, as None, so callers need not test for a missing key.
  if (outcome.best) {
    py::dict best = designDict(*outcome.best);
    best["index"] = outcome.bestIndex;
    result["best"] = best;
    py::dict refined = designDict(computed->refinement->best);
    refined["evaluations"] = computed->refinement->evaluations;
    result["refined_best"] = refined;
  } else {
    result["best"] = py::none();
    result["refined_best"] = py::none();
  }
  return result;
}

}  // namespace

void bindStudy(py::module_& module) {
  // The **keys parameter takes whatever keyword pybind11 does not match itself, so a misspelt name
  // still reaches studyOf and is refused there with a suggestion. workers can be given by keyword
  // only, so a second positional argument is never taken for it.
  module.def("study", &runStudy, py::arg("feed"), py::kw_only(),
             py::arg("workers") = py::none(), R"doc(
A study: every design of a grid, computed as ringfocus-study computes it.

study(feed, *, diameter, frequency_ghz, focal_length, subreflector_diameter,
      effective_f_over_d=None, subtended_angle=None, unit="m",
      surface_rms=None, aperture_diameter=None,
      analysis="geometrical-optics", tolerance=None, struts=None,
      hub="conducting", compliance=None, noise=None, choose="gain",
      choose_elevation=30, workers=None)

Parameters
----------
feed : CosineFeed, EdgeTaperFeed, CosQFeed, TabulatedFeed, CorrugatedHorn, GaussianBeamFeed or CutFileFeed
    The feed; no default. A feed known by its field is in the study's
    unit; the result then has "chosen_feed", its phase centre, phase loss
    and beam at each frequency.
workers : int or None
    Worker threads, 1 to 64; default None: RINGFOCUS_THREADS, or the CPUs.
    The result is the same for any number of them.
**keys
    The study file's keys: diameter (length) and frequency_ghz (GHz),
    numbers, no default (or frequencies_ghz, the frequencies each design
    is judged at, a list or 1-D numpy array of them or a range (from, to,
    step) as for the grid's axes, at most 100, with band_rule "worst" or "mean", default
    "worst"; the result then has "chosen_band", the chosen design at each
    frequency); focal_length and subreflector_diameter (length)
    and effective_f_over_d (or subtended_angle, the full angle in
    degrees), each a number, a range (from, to, step) (a tuple, or a dict
    of those keys), or the grid's values as a list or a 1-D numpy array
    (rising, each once: np.linspace(1, 5, 41)), at most two of them not
    numbers, no default; unit, the length unit "in", "ft", "mm" or "m",
    default "m" (the file's "units", still taken with a
    DeprecationWarning); surface_rms, the surface's rms error (length) for
    the Ruze loss, default None (none); aperture_diameter, the horn's
    (length, the study file's [feed] aperture_diameter), which the rays
    from the subreflector must clear, default None (estimated from the
    feed's beamwidth); analysis, the analysis that chooses the design,
    "geometrical-optics" (default), "physical-optics-near-best" or
    "physical-optics"; tolerance, the chosen design's build tolerances as
    the file's [tolerance]: a dict of "steps" (a list of 1 to 8 rising
    steps in wavelengths, default [0.1, 0.25, 0.5, 1]) and "kinds" (a list
    of "feed lateral", "feed axial", "feed tilt", "subreflector lateral",
    "subreflector axial", "subreflector tilt", default all), or True for
    both defaults, default None (no table); struts, the file's [struts]:
    a dict of "count" (an int, 0 to 64; 0 is none), "width" and
    "foot_radius" (length), default None (none); hub, what closes the main
    reflector's hole, "conducting" (default), "absorbing" or "open";
    compliance, the file's [compliance] with the built-in envelopes: a
    dict of "envelopes" (a list of "fcc-25.209-a1", "itu-s465",
    "itu-s580"), "plane" (degrees from the E-plane, -360 to 360; default
    the worst of the E-, H- and 45 degree planes) and "require" (a bool,
    default False), default None (none); noise, the file's [noise]: a dict of "elevations" (a list of 1 to 181 degrees, 0 to
    90, default [5, 10, 20, 30, 45, 60, 90]), "zenith_sky_k" (2.7 to below
    275, default 5, assumed), "ground_k" (default 290), "lna_k" (default
    50), "feed_loss_db" (0 to 30, default 0) and "e_plane" ("vertical",
    the default, or "horizontal") and "sky_file" (a path, the sky of
    Radiation.noise_temperature's sky_file, not with "zenith_sky_k"),
    default None (none); choose, what
    chooses the design to build, "gain" (default) or "g-over-t" (G/T at
    choose_elevation, degrees, default 30, among the near-best designs by
    physical optics; it needs a physical-optics analysis).

Returns
-------
dict
    One numpy array per column of the study's CSV, one element per design
    in grid order (x-major: index = i * ny + j): "focal_length",
    "subreflector_diameter", "effective_f_over_d", "subtended_angle_deg"
    (each the double nearest the shortest decimal of the single-precision
    value the design was computed at, as the CSV writes it: a grid written
    (0.3, 1.2, 0.1) gives 0.3, 0.4, ... 1.2, so == 0.7 finds its row),
    "warning" (an object array: the warning line without its leading
    blank, or None), "spillover_db", "taper_db", "ruze_db", "total_db",
    "efficiency_percent", "gain_dbi", "edge_taper_db" (the losses
    integrated on the exact geometry and what follows from them),
    "dialog_spillover_db", "dialog_taper_db" (the dialog's own),
    "diffraction_db", "crosspol_db" (by physical optics, NaN for a design
    it did not evaluate), "small_subreflector" (an object array of True,
    False or None); "grid" (a dict: "axes", the names of the ranged
    quantities, x first, each as its column; "shape"; "values", each
    axis's values, as their columns give them); "best" (the grid's best
    design by ray optics as a dict of the same columns, with its "index")
    and "refined_best" (the best by ray optics between the grid points,
    with the "evaluations" it took), both None when no design is usable;
    "rows", the columns alone (for pandas.DataFrame(result["rows"])); and
    the program's JSON under its names: "grid_best",
    "refinement_gain_db", "regions_by", "within_0_1_db", "within_0_5_db",
    "best_design", "chosen_design" (the design the analysis chooses, with
    its budgets, geometry, "tolerance" and "struts", each None unless
    asked for; by physical optics it may differ from "refined_best"),
    "best_on_edge", "ten_best", "warning_counts", "physical_optics"
    when physical optics ran, "compliance" when asked for, and "noise"
    with noise or choose="g-over-t" (the chosen design's T_A, T_sys and
    G/T at each elevation, split by where the noise comes from, and the
    choice by G/T).

Raises
------
ValueError
    With the study program's message for everything it refuses
    ("focal_length.step must be positive", "unit must be in, ft, mm or m",
    "tolerance.steps must be 1 to 8 rising numbers of wavelengths from
    0.01 to 10", "struts.foot_radius must lie within the main reflector's
    rim (radius 10)", the physical-optics size limit under "analysis",
    ...); "workers must be 1 to 64"; compliance's "envelope_file", a file
    beside a study file; a noise "sky_file" that cannot be read or is
    refused, naming the file and the line.
TypeError
    For a value of the wrong type, naming the argument ("diameter must be a
    number", "tolerance must be a dict"); a key the study has not, named
    with the nearest one ("study() got an unexpected keyword argument
    'diametr'; did you mean 'diameter'?"); outputs=, since the module's
    study writes no files.
KeyboardInterrupt
    On Ctrl-C, between designs.

Runs on the program's worker threads without the interpreter's lock.
)doc");
}

}  // namespace ringfocus::python
