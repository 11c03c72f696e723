#include "export_binding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "design/input_rules.h"
#include "design/table_range.h"
#include "design_binding.h"
#include "io/disk_files.h"
#include "io/fatal.h"
#include "io/output_set.h"
#include "report/champ_spline.h"
#include "report/point_range.h"
#include "report/ticra_table.h"

namespace ringfocus::python {
namespace {

namespace py = pybind11;

enum class Reflector { kSub, kMain };

Reflector reflectorNamed(const std::string& which) {
  if (which == "sub") return Reflector::kSub;
  if (which == "main") return Reflector::kMain;
  throw py::value_error("which must be \"sub\" or \"main\"");
}

// The range as the dialog takes it, refused where the dialog asks again.
PointRange exportRange(double start, double stop, std::int64_t count) {
  const float from = static_cast<float>(start);
  const float to = static_cast<float>(stop);
  if (!std::isfinite(from) || !std::isfinite(to)) {
    throw py::value_error("diameters must be finite");
  }
  if (count > kMaxTableRows) {
    throw py::value_error("At most " + std::to_string(kMaxTableRows) +
                          " points");
  }
  return pointRange(
      from, to,
      static_cast<std::int32_t>(std::max<std::int64_t>(count, INT32_MIN)));
}

// Lines with the export files' CR LF ends, staged in an OutputSet.
class StagedLines : public LineSink {
 public:
  StagedLines(OutputSet& set, std::size_t index) : set_(set), index_(index) {}
  void line(std::string_view text) override {
    pending_.append(text).append("\r\n");
    if (pending_.size() >= kFlushBytes) flush();
  }
  void flush() {
    set_.write(index_, pending_);
    pending_.clear();
  }

 private:
  static constexpr std::size_t kFlushBytes = 64 * 1024;
  OutputSet& set_;
  std::size_t index_;
  std::string pending_;
};

// Opens `path` by the dialog's rules (the same refusals and lock) and
// writes it with `write`, without the interpreter's lock. The lines are
// staged beside the file and put in its place only when all are written,
// so a full disk keeps the previous file whole. A fault of the file raises
// OSError with the dialog's text ("file not found: NAME").
template <typename Write>
void writeFile(const py::object& path, Write write) {
  const std::string name =
      py::module_::import("os").attr("fspath")(path).cast<std::string>();
  std::string fault;
  try {
    py::gil_scoped_release unlocked;
    DiskFileSystem files;
    // Opened for its checks and lock only: no line is written to it, so
    // it keeps its content until the staged file replaces it.
    std::unique_ptr<LineFile> file = files.open(name);
    OutputSet set;
    StagedLines lines(set, set.add(name));
    write(lines);
    lines.flush();
    std::ostringstream none;
    set.commit(none);
    file->close();
    return;
  } catch (const FatalFault& error) {
    fault = error.fault() + ": " + error.fileName();
  }
  PyErr_SetString(PyExc_OSError, fault.c_str());
  throw py::error_already_set();
}

}  // namespace

void bindExports(py::class_<ModuleDesign>& design) {
  using py::arg;
  design.def(
      "write_ticra",
      [](const ModuleDesign& d, const py::object& path,
         const std::string& which, double start, double stop,
         std::int64_t count) {
        const Reflector reflector = reflectorNamed(which);
        const PointRange range = exportRange(start, stop, count);
        writeFile(path, [&](LineSink& sink) {
          if (reflector == Reflector::kSub) {
            writeTicraSubreflector(sink, range, d.state);
          } else {
            writeTicraMainReflector(sink, range, d.state);
          }
        });
      },
      arg("path"), arg("which"), arg("start_diameter"), arg("stop_diameter"),
      arg("count"), R"doc(
Writes the Ticra profile table of the subreflector (which="sub") or the
main reflector (which="main") to `path`, the same bytes the dialog writes
for the answer "start_diameter stop_diameter count": a title line, a line
of three integers and one radius and height per point (CR LF line ends).
Points are evenly spaced in diameter; the subreflector's heights are above
the main-vertex plane, the main reflector's above the parabola-vertex plane
(see subreflector_profile and main_profile). A count of zero or less writes
the two opening lines only. The file is opened by the dialog's rules: an
existing file is replaced, a read-only one refused. OSError with the
dialog's fault text when the file cannot be opened or written; ValueError
for a diameter that is not finite or more than 1000000 points.
)doc");
  design.def(
      "write_champ",
      [](const ModuleDesign& d, const py::object& path,
         const std::string& which, double start, double stop,
         std::int64_t count, std::int32_t unit) {
        const Reflector reflector = reflectorNamed(which);
        const LengthUnit* lengths = lengthUnit(unit);
        if (lengths == nullptr) throw py::value_error(kUnitCodeRefusal + 1);
        const PointRange range = exportRange(start, stop, count);
        writeFile(path, [&](LineSink& sink) {
          if (reflector == Reflector::kSub) {
            writeChampSubreflector(sink, range, d.state, *lengths);
          } else {
            writeChampMainReflector(sink, range, d.state, *lengths);
          }
        });
      },
      arg("path"), arg("which"), arg("start_diameter"), arg("stop_diameter"),
      arg("count"), arg("unit"), R"doc(
Writes the CHAMP spline object file of the subreflector (which="sub") or
the main reflector (which="main") to `path`, the same bytes the dialog
writes: one real_variable per point holding its height, and the
spline_circ_sym_reflector whose node table refers to them. `unit` is the
dialog's length unit code (1 in, 2 ft, 3 mm, 4 m); it only labels the file.
Subreflector heights are above the main-vertex plane, main reflector
heights are main_profile() less main_vertex_to_feed. Files, counts and
faults as for write_ticra; ValueError "Unit code must be 1, 2, 3 or 4" for
another code.
)doc");
}

}  // namespace ringfocus::python
