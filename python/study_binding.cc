#include "study_binding.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "feed_binding.h"
#include "study/design_rows.h"
#include "study/grid_run.h"
#include "study/refinement.h"
#include "study/study_error.h"
#include "study/study_file.h"
#include "study/study_grid.h"
#include "workers/table_workers.h"

namespace ringfocus::python {
namespace {

namespace py = pybind11;
using study::AxisKind;
using study::DesignResult;

// The name a study's arguments and faults use for each ranged quantity.
const char* axisName(AxisKind kind, bool fdIsAngle) {
  switch (kind) {
    case AxisKind::kFocalLength:
      return "focal_length";
    case AxisKind::kSubDiameter:
      return "subreflector_diameter";
    case AxisKind::kFeedAngle:
      return fdIsAngle ? "subtended_angle" : "effective_f_over_d";
  }
  return "";
}

// A number as the study file would hold it: the shortest text that reads
// back as the same double (nan and inf as TOML writes them).
std::string numberText(double value) {
  std::array<char, 32> text{};
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value);
  return std::string(text.data(), end.ptr);
}

// A keyword argument as a study file value: a number, or (from, to, step).
std::string valueText(const py::handle& value, const char* key) {
  if (py::isinstance<py::tuple>(value) || py::isinstance<py::list>(value)) {
    const py::sequence range = py::reinterpret_borrow<py::sequence>(value);
    if (range.size() != 3) {
      throw py::value_error(std::string(key) +
                            " must be a number or (from, to, step)");
    }
    return "{ from = " + numberText(range[0].cast<double>()) +
           ", to = " + numberText(range[1].cast<double>()) +
           ", step = " + numberText(range[2].cast<double>()) + " }";
  }
  return numberText(value.cast<double>());
}

study::StudyFile studyOf(const py::kwargs& keys, const FeedPattern& feed) {
  std::string text;
  bool units = false;
  for (const auto& [key, value] : keys) {
    const std::string name = key.cast<std::string>();
    if (value.is_none()) continue;
    if (name == "units") {
      units = true;
      // Letters only, so that no text of the caller's becomes TOML syntax;
      // the reader refuses every name but its four.
      std::string unit = value.cast<std::string>();
      for (char& c : unit)
        c = std::isalpha(static_cast<unsigned char>(c)) ? c : '?';
      text += "units = \"" + unit + "\"\n";
    } else {
      text += name + " = " + valueText(value, name.c_str()) + "\n";
    }
  }
  if (!units) text += "units = \"m\"\n";
  text += "feed = { cos_q = 0 }\n";  // the feed itself is set below
  try {
    study::StudyFile file = study::parseStudyFile(text, "study");
    file.feed = feed;
    if (feed.table()) file.patternPath = "pattern";
    return file;
  } catch (const study::StudyError& error) {
    throw py::value_error(error.message());
  }
}

// Every design's numbers by column, filled on the calling thread in grid
// order while the workers compute.
struct Columns {
  std::array<std::vector<float>, 11> numbers;
  std::vector<std::string> warnings;

  void add(const DesignResult& r) {
    const auto values = study::designNumbers(r);
    for (std::size_t k = 0; k < values.size(); ++k) {
      numbers[k].push_back(values[k]);
    }
    warnings.push_back(study::warningText(r.fault));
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
      design[column.c_str()] = warningOrNone(study::warningText(r.fault));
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
    const char* name = axisName(kind, file.fdIsAngle);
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
  {
    py::gil_scoped_release unlocked;
    std::ostringstream notes;
    const int threads =
        workers ? *workers
                : tableWorkers(std::getenv("RINGFOCUS_THREADS"), notes);
    const study::DesignEvaluator evaluator(file);
    const study::StudyGrid grid(file);
    outcome = study::runGrid(
        evaluator, grid, std::max(threads, 1),
        [&](std::int64_t, const DesignResult& r) { columns.add(r); },
        [](std::int64_t, std::int64_t) {});
    if (outcome.best) {
      refinement =
          study::refineBest(evaluator, grid, *outcome.best, outcome.bestIndex);
    }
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
      surface_rms=None, workers=None)

The keyword arguments are the study file's keys. focal_length,
subreflector_diameter and effective_f_over_d (or subtended_angle, the full
angle in degrees) are each a number or a range (from, to, step), at most
two of them ranges; feed is a CosineFeed, EdgeTaperFeed, CosQFeed or
TabulatedFeed; surface_rms the surface's rms error (in units) for the Ruze
loss. Everything the study program refuses raises ValueError with its
message ("focal_length.step must be positive", ...).

Returns a dict: one numpy array per column of the study's CSV, one element
per design in grid order (x-major: index = i * ny + j), "focal_length",
"subreflector_diameter", "effective_f_over_d", "subtended_angle_deg",
"warning" (an object array: the warning line without its leading blank, or
None), "spillover_db", "taper_db", "ruze_db", "total_db",
"efficiency_percent", "gain_dbi", "edge_taper_db"; "grid" (a dict: "axes",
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
