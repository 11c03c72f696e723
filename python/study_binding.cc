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
#include "study/design_rows.h"
#include "study/grid_run.h"
#include "study/refinement.h"
#include "study/study_file.h"
#include "study/study_grid.h"
#include "workers/table_workers.h"

namespace ringfocus::python {
namespace {

namespace py = pybind11;
using study::AxisKind;
using study::DesignResult;

// The study's keys, as its file names them.
constexpr const char* kStudyKeys[] = {"units",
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
      throw py::value_error("unknown key " + name);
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
  if (const auto units = given.find("units"); units != given.end()) {
    if (!py::isinstance<py::str>(units->second))
      throw py::type_error("units must be a string: in, ft, mm or m");
    definition.units = units->second.cast<std::string>();
    definition.unitCode = unitCodeNamed(definition.units);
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
    const char* name = study::axisKey(kind, file.fdIsAngle);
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

py::dict runStudy(py::handle feed, std::optional<int> workers,
                  const py::kwargs& keys) {
  const study::StudyFile file = studyOf(keys, feedOf(feed, "feed"));
  Columns columns;
  study::GridOutcome outcome;
  std::optional<study::Refinement> refinement;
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
  } catch (const InterruptRaised&) {
    throw py::error_already_set();
  }

  py::dict result;
  for (std::size_t k = 0, n = 0; k < std::size(study::kDesignColumns); ++k) {
    const std::string column(study::kDesignColumns[k]);
    if (k == study::kWarningColumn) {
      py::list warnings;
      for (const std::string& w : columns.warnings) {
        warnings.append(warningOrNone(w));
      }
      result[column.c_str()] = py::module_::import("numpy").attr("array")(
          warnings, py::arg("dtype") = "object");
    } else {
      result[column.c_str()] = floatArray(columns.numbers[n++]);
    }
  }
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
      effective_f_over_d=None, subtended_angle=None, units="m",
      surface_rms=None, aperture_diameter=None, workers=None)

The keyword arguments are the study file's keys. focal_length,
subreflector_diameter and effective_f_over_d (or subtended_angle, the full
angle in degrees) are each a number, a range (from, to, step) (a tuple, or
a dict of those keys), or the grid's values as a list or a 1-D numpy array
(rising, each once: np.linspace(1, 5, 41)), at most two of them not
numbers; feed is a CosineFeed, EdgeTaperFeed, CosQFeed or
TabulatedFeed; surface_rms the surface's rms error (in units) for the Ruze
loss; aperture_diameter the horn's (in units, the study file's [feed]
aperture_diameter), which the rays from the subreflector must clear,
estimated from the feed's beamwidth when not given. Everything the study
program refuses raises ValueError with its
message ("focal_length.step must be positive", ...).

Returns a dict: one numpy array per column of the study's CSV, one element
per design in grid order (x-major: index = i * ny + j), "focal_length",
"subreflector_diameter", "effective_f_over_d", "subtended_angle_deg",
"warning" (an object array: the warning line without its leading blank, or
None), "spillover_db", "taper_db", "ruze_db", "total_db",
"efficiency_percent", "gain_dbi", "edge_taper_db" (the losses integrated
on the exact geometry and what follows from them), "dialog_spillover_db",
"dialog_taper_db" (the dialog's own); "grid" (a dict: "axes",
the names of the ranged quantities, x first; "shape"; "values", each axis's
values); "best" (the grid's best design as a dict of the same columns, with
its "index") and "refined_best" (the best found between the grid points,
with the "evaluations" it took), both None when no design is usable.

Runs on the program's worker threads (workers, or RINGFOCUS_THREADS, or
the CPUs) without the interpreter's lock; the result is the same for any
number of them.
)doc");
}

}  // namespace ringfocus::python
