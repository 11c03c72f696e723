#include "export_binding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "design/input_rules.h"
#include "design/table_range.h"
#include "design/units.h"
#include "design_binding.h"
#include "report/champ_spline.h"
#include "report/point_range.h"
#include "report/ticra_table.h"
#include "staged_file.h"
#include "unit_argument.h"

namespace ringfocus::python {
namespace {

namespace py = pybind11;

enum class Reflector { kSub, kMain };

// Settles the name before a file is touched, so the writing lambdas can treat "not kSub" as the
// main reflector.
Reflector reflectorNamed(const std::string& which) {
  if (which == "sub") return Reflector::kSub;
  if (which == "main") return Reflector::kMain;
  throw py::value_error("which must be \"sub\" or \"main\"");
}

// The range as the dialog takes it, refused where the dialog asks again.
PointRange exportRange(double start, double stop, std::int64_t count) {
  // Narrowed before the test, so a value that is finite as a double but not as a float is refused
  // too.
  const float from = static_cast<float>(start);
  const float to = static_cast<float>(stop);
  if (!std::isfinite(from) || !std::isfinite(to)) {
    throw py::value_error("diameters must be finite");
  }
  // Compared while still 64 bits wide. After a cast to 32 bits a count of 4294967301 would wrap to
  // 5 and pass.
  if (count > kMaxTableRows) {
    throw py::value_error("At most " + std::to_string(kMaxTableRows) +
                          " points");
  }
  // The upper end is already bounded, so only the lower one needs clamping. A count of -4294967291
  // would wrap to 5 and write five points; held at INT32_MIN it stays negative and counts as no
  // points.
  return pointRange(
      from, to,
      static_cast<std::int32_t>(std::max<std::int64_t>(count, INT32_MIN)));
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
        writeFile(pathOf(path), [&](LineSink& sink) {
          if (reflector == Reflector::kSub) {
            writeTicraSubreflector(sink, range, d.geometry);
          } else {
            writeTicraMainReflector(sink, range, d.geometry);
          }
        });
      },
      arg("path"), arg("which"), arg("start_diameter"), arg("stop_diameter"),
      arg("count"), R"doc(
Writes the Ticra profile table of the subreflector or the main reflector to
`path`, the same bytes the dialog writes for the answer "start_diameter
stop_diameter count": a title line, a line of three integers and one radius
and height per point (CR LF line ends). Points are evenly spaced in
diameter; the subreflector's heights are above the main-vertex plane, the
main reflector's above the parabola-vertex plane (see subreflector_profile
and main_profile). The file is opened by the dialog's rules: an existing
file is replaced, a read-only one refused; it is staged and put in place
only when complete, so a failed write leaves the old file whole and no new
one.

Parameters
----------
path : str, bytes or os.PathLike
    The file to write; no default.
which : str
    "sub" or "main"; no default.
start_diameter : float
    The first point's diameter (length); no default.
stop_diameter : float
    The last point's diameter (length); no default.
count : int
    The number of points, at most 1000000; zero or less writes the two
    opening lines only; no default.

Returns
-------
None

Raises
------
OSError
    With the dialog's fault text ("file not found: NAME", "file already
    open: NAME" while another writer has the file) when the file cannot be
    opened or written.
ValueError
    For a diameter that is not finite, more than 1000000 points, a `which`
    other than "sub" or "main", or a path with a NUL ("embedded null
    byte").
)doc");
  design.def(
      "write_champ",
      [](const ModuleDesign& d, const py::object& path,
         const std::string& which, double start, double stop,
         std::int64_t count, const UnitName& unit) {
        const Reflector reflector = reflectorNamed(which);
        const LengthUnit* lengths =
            lengthUnitNamed(unitArgument(unit, /*codeTaken=*/true));
        const PointRange range = exportRange(start, stop, count);
        writeFile(pathOf(path), [&](LineSink& sink) {
          if (reflector == Reflector::kSub) {
            writeChampSubreflector(sink, range, d.geometry, *lengths);
          } else {
            writeChampMainReflector(sink, range, d.geometry, *lengths);
          }
        });
      },
      arg("path"), arg("which"), arg("start_diameter"), arg("stop_diameter"),
      arg("count"), arg("unit") = "m", R"doc(
Writes the CHAMP spline object file of the subreflector or the main
reflector to `path`, the same bytes the dialog writes: one real_variable
per point holding its height, and the spline_circ_sym_reflector whose node
table refers to them. Subreflector heights are above the main-vertex plane,
main reflector heights are main_profile() less main_vertex_to_feed.

Parameters
----------
path : str, bytes or os.PathLike
    The file to write; no default.
which : str
    "sub" or "main"; no default.
start_diameter : float
    The first point's diameter (length); no default.
stop_diameter : float
    The last point's diameter (length); no default.
count : int
    The number of points, at most 1000000; no default.
unit : str
    The length unit the file names, "in", "ft", "mm" or "m"; default "m".
    It only labels the file. The dialog's integer code (1 in, 2 ft, 3 mm,
    4 m) is still taken, with a DeprecationWarning.

Returns
-------
None

Raises
------
OSError
    As write_ticra, for the file.
ValueError
    As write_ticra; "unit must be in, ft, mm or m" for another unit.
)doc");
}

}  // namespace ringfocus::python
