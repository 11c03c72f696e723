#include "study_binding.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "feed_binding.h"
#include "interrupt_poll.h"
#include "keyword_check.h"
#include "study/chosen_design.h"
#include "study/design_rows.h"
#include "study/grid_run.h"
#include "study/refinement.h"
#include "study/study_file.h"
#include "study/study_grid.h"
#include "study/study_json.h"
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
                                      "surface_rms",
                                      "aperture_diameter"};

// A number as the study file takes one: finite in single precision.
// TypeError naming the argument for anything that is not a number.
float number(py::handle value, const std::string& key) {
  if (py::isinstance<py::bool_>(value) ||
      !(py::isinstance<py::int_>(value) || py::isinstance<py::float_>(value) ||
        py::hasattr(value, "__float__"))) {
    throw py::type_error(key + " must be a number");
  }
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
    if (range.size() != 3 || !range.contains("from") || !range.contains("to") ||
        !range.contains("step")) {
      throw py::value_error(refusal);
    }
    return study::StudyAxis::range(number(range["from"], key + ".from"),
                                   number(range["to"], key + ".to"),
                                   number(range["step"], key + ".step"));
  }
  if (py::isinstance<py::tuple>(value)) {
    const py::tuple range = py::reinterpret_borrow<py::tuple>(value);
    if (range.size() != 3) throw py::value_error(refusal);
    return study::StudyAxis::range(number(range[0], key + ".from"),
                                   number(range[1], key + ".to"),
                                   number(range[2], key + ".step"));
  }
  if (py::isinstance<py::array>(value) &&
      py::reinterpret_borrow<py::array>(value).ndim() != 1) {
    throw py::value_error(key + " must be a 1-D array of values");
  }
  if (py::isinstance<py::list>(value) || py::isinstance<py::array>(value)) {
    const py::sequence list = py::reinterpret_borrow<py::sequence>(value);
    if (list.size() > static_cast<std::size_t>(kMaxStudyDesigns)) {
      throw py::value_error(key + " has " + beyondStudyDesigns() + " values");
    }
    std::vector<float> values;
    values.reserve(list.size());
    for (const py::handle item : list) values.push_back(number(item, key));
    return study::StudyAxis::list(std::move(values));
  }
  if (py::isinstance<py::str>(value) || py::isinstance<py::bytes>(value)) {
    throw py::type_error(key +
                         " must be a number, a list of values or "
                         "(from, to, step)");
  }
  return study::StudyAxis::number(number(value, key));
}

// The study of the keyword arguments, filled as the study file's reader
// fills it and checked by the same check.
study::StudyDefinition studyOf(const py::kwargs& keys,
                               const FeedPattern& feed) {
  std::map<std::string, py::handle> given;
  for (const auto& [key, value] : keys) {
    const std::string name = key.cast<std::string>();
    if (std::find(std::begin(kStudyKeys), std::end(kStudyKeys), name) ==
        std::end(kStudyKeys)) {
      std::vector<std::string> known(std::begin(kStudyKeys),
                                     std::end(kStudyKeys));
      known.push_back("workers");
      throw py::type_error(unexpectedKeyword("study", name, known));
    }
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
  definition.frequencyGHz = number(required("frequency_ghz"), "frequency_ghz");
  if (const auto rms = given.find("surface_rms"); rms != given.end())
    definition.surfaceRms = number(rms->second, "surface_rms");
  // The horn's, which the study file gives in its feed table.
  if (const auto a = given.find("aperture_diameter"); a != given.end())
    definition.apertureDiameter = number(a->second, "feed.aperture_diameter");
  const bool fd = given.count("effective_f_over_d") != 0;
  const bool angle = given.count("subtended_angle") != 0;
  if (fd && angle) throw py::value_error(study::kBothFeedAngles);
  if (!fd && !angle) throw py::value_error(study::kNoFeedAngle);
  definition.fdIsAngle = angle;
  for (int k = 0; k < study::kAxisKinds; ++k) {
    const char* key =
        study::axisKey(static_cast<AxisKind>(k), definition.fdIsAngle);
    definition.axes[k] = axisOf(required(key), key);
  }
  definition.feed = feed;
  if (feed.table()) definition.patternPath = "pattern";
  if (const std::optional<study::StudyFault> fault =
          study::checkStudy(definition))
    throw py::value_error(fault->what);
  return definition;
}

// Every design's numbers by column, filled on the calling thread in grid
// order while the workers compute.
struct Columns {
  std::array<std::vector<float>, study::kDesignNumbers> numbers;
  std::vector<std::string> warnings;

  void add(const DesignResult& r) {
    const auto values = study::designNumbers(r);
    for (std::size_t k = 0; k < values.size(); ++k) {
      numbers[k].push_back(values[k]);
    }
    warnings.push_back(study::warningText(r));
  }
};

py::object warningOrNone(const std::string& warning) {
  return warning.empty() ? py::object(py::none()) : py::str(warning);
}

// One design as a dict of the CSV's columns.
py::dict designDict(const DesignResult& r) {
  py::dict design;
  const auto values = study::designNumbers(r);
  for (std::size_t k = 0, n = 0; k < std::size(study::kDesignColumns); ++k) {
    const std::string column(study::kDesignColumns[k]);
    if (k == study::kWarningColumn) {
      design[column.c_str()] = warningOrNone(study::warningText(r));
    } else {
      design[column.c_str()] = values[n++];
    }
  }
  return design;
}

py::array_t<double> floatArray(const std::vector<float>& values) {
  py::array_t<double> out(static_cast<py::ssize_t>(values.size()));
  double* data = out.mutable_data();
  for (std::size_t i = 0; i < values.size(); ++i) data[i] = values[i];
  return out;
}

// The CSV column of a ranged quantity, which names its axis too: the first
// columns are the axes in their order, the angle after the f/D.
const char* axisColumn(AxisKind kind, bool fdIsAngle) {
  if (kind == AxisKind::kFeedAngle && fdIsAngle) return "subtended_angle_deg";
  return study::kDesignColumns[static_cast<int>(kind)].data();
}

py::dict gridDict(const study::StudyFile& file, const study::StudyGrid& grid) {
  py::list axes;
  py::dict values;
  std::vector<std::int64_t> counts{grid.nx(), grid.ny()};
  for (int d = 0; d < grid.dimensions(); ++d) {
    const AxisKind kind = d == 0 ? grid.xKind() : grid.yKind();
    const study::StudyAxis& axis = grid.axis(kind);
    std::vector<float> at;
    for (std::int64_t row = 0; row < axis.rows; ++row) {
      at.push_back(axis.at(row));
    }
    const char* name = axisColumn(kind, file.fdIsAngle);
    axes.append(name);
    values[name] = floatArray(at);
  }
  py::dict result;
  result["axes"] = py::tuple(axes);
  result["shape"] = grid.dimensions() == 2
                        ? py::make_tuple(grid.nx(), grid.ny())
                        : py::make_tuple(grid.size());
  result["values"] = values;
  return result;
}

py::dict runStudy(const AnyFeed& feed, std::optional<int> workers,
                  const py::kwargs& keys) {
  if (workers && (*workers < 1 || *workers > kMaxTableWorkers))
    throw py::value_error("workers must be 1 to " +
                          std::to_string(kMaxTableWorkers) +
                          ", or None for RINGFOCUS_THREADS or the CPUs");
  const study::StudyFile file = studyOf(keys, feedOf(feed.object, "feed"));
  Columns columns;
  study::GridOutcome outcome;
  std::optional<study::Refinement> refinement;
  std::string summary;
  try {
    py::gil_scoped_release unlocked;
    // A few thousand designs between polls: far below the half second a
    // person waits for Ctrl-C, and the lock is taken rarely.
    InterruptPoll poll(4096);
    std::ostringstream notes;
    const int threads = workers ? *workers : tableWorkersFromEnvironment(notes);
    const study::DesignEvaluator evaluator(file);
    const study::StudyGrid grid(file);
    outcome = study::runGrid(
        evaluator, grid, std::max(threads, 1),
        [&](std::int64_t, const DesignResult& r) {
          columns.add(r);
          poll.count(1);
        },
        [](std::int64_t, std::int64_t) {});
    if (outcome.best) {
      refinement =
          study::refineBest(evaluator, grid, *outcome.best, outcome.bestIndex);
    }
    // The module's studies are by ray optics: the chosen design is the
    // refined best.
    const study::RankedGrid ranked =
        study::rankGrid(outcome, refinement, nullptr);
    std::optional<study::ChosenDesign> chosen;
    if (refinement) {
      chosen = study::computeChosenDesign(evaluator, refinement->best.point,
                                          "the refined best", nullptr, {});
    }
    summary = study::jsonTail({evaluator, grid, outcome,
                               refinement ? &*refinement : nullptr, ranked,
                               chosen ? &*chosen : nullptr});
  } catch (const InterruptRaised&) {
    throw py::error_already_set();
  }

  py::dict result, rows;
  for (std::size_t k = 0, n = 0; k < std::size(study::kDesignColumns); ++k) {
    const std::string column(study::kDesignColumns[k]);
    if (k == study::kWarningColumn) {
      py::list warnings;
      for (const std::string& w : columns.warnings) {
        warnings.append(warningOrNone(w));
      }
      rows[column.c_str()] = py::module_::import("numpy").attr("array")(
          warnings, py::arg("dtype") = "object");
    } else {
      rows[column.c_str()] = floatArray(columns.numbers[n++]);
    }
    result[column.c_str()] = rows[column.c_str()];
  }
  // The columns alone, for pandas.DataFrame(result["rows"]).
  result["rows"] = rows;
  // The program's summaries under its JSON names, read from the same JSON
  // it writes: the grid best, the refinement's gain, the regions within 0.1
  // and 0.5 dB, the geometry to build, the ranges whose edge holds the
  // best, the ten best and the warning counts.
  const py::dict program = py::module_::import("json").attr("loads")(
      "{" + summary.substr(summary.find("],") + 2));
  for (const char* key :
       {"grid_best", "refinement_gain_db", "within_0_1_db", "within_0_5_db",
        "best_design", "best_on_edge", "ten_best", "warning_counts"})
    result[key] = program[key];
  const study::StudyGrid grid(file);
  result["grid"] = gridDict(file, grid);
  if (outcome.best) {
    py::dict best = designDict(*outcome.best);
    best["index"] = outcome.bestIndex;
    result["best"] = best;
    py::dict refined = designDict(refinement->best);
    refined["evaluations"] = refinement->evaluations;
    result["refined_best"] = refined;
  } else {
    result["best"] = py::none();
    result["refined_best"] = py::none();
  }
  return result;
}

}  // namespace

void bindStudy(py::module_& module) {
  module.def("study", &runStudy, py::arg("feed"), py::kw_only(),
             py::arg("workers") = py::none(), R"doc(
A study: every design of a grid, computed as ringfocus-study computes it.

study(feed, *, diameter, frequency_ghz, focal_length, subreflector_diameter,
      effective_f_over_d=None, subtended_angle=None, unit="m",
      surface_rms=None, aperture_diameter=None, workers=None)

Parameters
----------
feed : CosineFeed, EdgeTaperFeed, CosQFeed or TabulatedFeed
    The feed; no default.
workers : int or None
    Worker threads, 1 to 64; default None: RINGFOCUS_THREADS, or the CPUs.
    The result is the same for any number of them.
**keys
    The study file's keys: diameter (length) and frequency_ghz (GHz),
    numbers, no default; focal_length and subreflector_diameter (length)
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
    feed's beamwidth).

Returns
-------
dict
    One numpy array per column of the study's CSV, one element per design
    in grid order (x-major: index = i * ny + j): "focal_length",
    "subreflector_diameter", "effective_f_over_d", "subtended_angle_deg",
    "warning" (an object array: the warning line without its leading
    blank, or None), "spillover_db", "taper_db", "ruze_db", "total_db",
    "efficiency_percent", "gain_dbi", "edge_taper_db" (the losses
    integrated on the exact geometry and what follows from them),
    "dialog_spillover_db", "dialog_taper_db" (the dialog's own); "grid" (a
    dict: "axes", the names of the ranged quantities, x first; "shape";
    "values", each axis's values); "best" (the grid's best design as a
    dict of the same columns, with its "index") and "refined_best" (the
    best found between the grid points, with the "evaluations" it took),
    both None when no design is usable; "rows", the columns alone (for
    pandas.DataFrame(result["rows"])); and the program's JSON summaries
    under its names: "grid_best", "refinement_gain_db", "within_0_1_db",
    "within_0_5_db", "best_design", "best_on_edge", "ten_best",
    "warning_counts". The grid's axes are named as their columns.

Raises
------
ValueError
    With the study program's message for everything it refuses
    ("focal_length.step must be positive", "unit must be in, ft, mm or m",
    ...); "workers must be 1 to 64".
TypeError
    For a value of the wrong type, naming the argument ("diameter must be a
    number"); a key the study has not, named with the nearest one
    ("study() got an unexpected keyword argument 'diametr'; did you mean
    'diameter'?").

Runs on the program's worker threads without the interpreter's lock.
)doc");
}

}  // namespace ringfocus::python
