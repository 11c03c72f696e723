/*
 * Adds three file-writing methods to the Python design class, for STEP, STL and DXF. Each one is a
 * thin wrapper that passes its arguments and a pointer to the wanted member of CadFiles to one
 * shared routine. That routine checks the sizes, solves the geometry again, builds the files in
 * memory without the interpreter's lock and then writes the one chosen. A fault met while unlocked
 * is kept and becomes a Python exception only once the lock is held again.
 */
#include "cad_binding.h"

#include <pybind11/stl.h>

#include <optional>
#include <sstream>
#include <string>

#include "cad/step/cad_files.h"
#include "cad/step/step_model.h"
#include "design/geometry/exact_design.h"
#include "design/input_rules.h"
#include "design/units.h"
#include "io/fatal.h"
#include "io/output_set.h"
#include "staged_file.h"
#include "unit_argument.h"

namespace ringfocus::python {
namespace {

namespace py = pybind11;

// The four files of the design, made without the interpreter's lock, the
// chosen one written all or nothing: staged beside `path` and renamed over
// it once complete. ValueError for a design, thickness or tolerance that
// gives no solid; OSError with the fault's text for the file.
void writeCad(const ModuleDesign& d, const py::object& path,
              std::optional<double> thickness, std::optional<double> tolerance,
              const UnitName& unit, bool step, std::string CadFiles::*which) {
  // Resolved before the lock is released, since `path` is a Python object; the unlocked block
  // below works on C++ values only.
  const std::string name = pathOf(path);
  CadRequest request;
  request.unit = unitArgument(unit);
  // 0 stands for a size not given. The checks below test the optionals and not these fields, so a
  // 0 passed by the caller is still checked and does not slip through as the default.
  request.thickness = thickness.value_or(0);
  request.tolerance = tolerance.value_or(0);
  // Given values are checked here; the defaults always pass.
  const double D = d.geometry.mainDiameter;
  // The check gives null for a good value, else the rest of a sentence that "thickness " begins.
  // By the documented rule, a D of 10 admits 0.001 to 10.
  if (thickness)
    if (const char* fault = cadThicknessFault(*thickness, D))
      throw py::value_error(std::string("thickness ") + fault);
  // By the documented rule, a D of 10 admits 0.00001 to 0.1.
  if (tolerance)
    if (const char* fault = cadToleranceFault(*tolerance, D))
      throw py::value_error(std::string("tolerance ") + fault);
  // Only the last part of the path goes into the request: "/tmp/dish.step" gives "dish.step". This
  // calls Python, so it too must come before the lock is released.
  request.name = py::module_::import("os")
                     .attr("path")
                     .attr("basename")(name)
                     .cast<std::string>();
  request.step = step;
  // Declared outside the block so that the result or the fault outlives the unlocked scope.
  std::optional<CadFiles> files;
  std::optional<FatalFault> fault;
  {
    // Other Python threads may run until the closing brace, where the destructor takes the lock
    // back. No Python object may be touched and no Python error set in between.
    py::gil_scoped_release unlocked;
    try {
      const SolvedGeometry& s = d.geometry;
      const std::optional<ExactDesign> design =
          solveExactDesign({s.focalLength, s.mainDiameter, s.subDiameter,
                            feedHalfAngleOfFD(s.effectiveFD)});
      // Thrown as a FatalFault so that it takes the same way out as a fault from cadFiles; its
      // text ends up in a ValueError.
      if (!design) throw FatalFault("the design has no exact solution");
      files = cadFiles(*design, request);
    } catch (const FatalFault& error) {
      // Copied, because the caught object ends with the handler and the lock needed to raise in
      // Python is not held here.
      fault = error;
    }
  }
  if (fault) {
    std::string text = fault->fault();
    if (!fault->fileName().empty()) text += ": " + fault->fileName();
    // Without Open CASCADE nothing is wrong with the request: OSError.
    if (text != kStepMissing) throw py::value_error(text);
    // error_already_set picks up the error that is current in the interpreter, so it must be set
    // first.
    PyErr_SetString(PyExc_OSError, text.c_str());
    throw py::error_already_set();
  }
  // `files` holds a value here, since a failed build has already left through the fault branch or
  // an exception.
  writeBytes(name, (*files).*which);
}

constexpr std::string CadFiles::*kStep = &CadFiles::step;

}  // namespace

void bindCad(py::class_<ModuleDesign>& design) {
  using py::arg;
  design.def(
      "write_step",
      [](const ModuleDesign& d, const py::object& path,
         std::optional<double> thickness, const UnitName& unit) {
        writeCad(d, path, thickness, std::nullopt, unit, true, kStep);
      },
      arg("path"), arg("thickness") = py::none(), arg("unit") = "m", R"doc(
Writes both reflectors as a STEP file (AP214) to `path`: each a solid of
revolution about z, its reflecting surface a surface of revolution of the
exact conic (a rational B-spline; the fit's largest error is stated in the
file's description), its back the same surface moved `thickness` along the
axis (down behind the main reflector, up behind the subreflector), in one
frame: z = 0 the main-vertex plane, up toward the subreflector, the feed's
phase centre a named point on the axis. The geometry is solved again in
double precision from the design's F, D, Ds and f/D. The file is replaced
only when complete.

Parameters
----------
path : str, bytes or os.PathLike
    The file to write; no default.
thickness : float or None
    The solids' axial thickness (length), from D/10,000 to D and at least
    0.000001, the same rule as write_stl's; default None, D/200.
unit : str
    The file's length unit, "m", "mm", "in" or "ft"; default "m". Lengths
    are the design's.

Returns
-------
None

Raises
------
OSError
    When the file cannot be written, or this build has no STEP (it needs
    Open CASCADE).
ValueError
    "thickness must be from D/10,000 to D, and at least 0.000001";
    "unit must be in, ft, mm or m"; a design that has no exact solution;
    a path with a NUL ("embedded null byte").
)doc");
  design.def(
      "write_stl",
      [](const ModuleDesign& d, const py::object& path,
         const std::string& which, std::optional<double> thickness,
         std::optional<double> tolerance, const UnitName& unit) {
        // Checked before any work, because the choice below takes everything but "main" for the
        // subreflector.
        if (which != "main" && which != "sub")
          throw py::value_error("which must be \"sub\" or \"main\"");
        // Writing both reflectors takes two calls, and each solves and builds anew.
        writeCad(d, path, thickness, tolerance, unit, false,
                 which == "main" ? &CadFiles::mainStl : &CadFiles::subStl);
      },
      arg("path"), arg("which"), arg("thickness") = py::none(),
      arg("tolerance") = py::none(), arg("unit") = "m", R"doc(
Writes one reflector's solid, as write_step builds it, as a closed binary
STL mesh to `path`, its corners on the exact surface and no point of a
triangle farther than `tolerance` from it, in the frame of write_step. The
file is replaced only when complete.

Parameters
----------
path : str, bytes or os.PathLike
    The file to write; no default.
which : str
    "main" or "sub"; no default.
thickness : float or None
    The solid's axial thickness (length), from D/10,000 to D and at least
    0.000001; default None, D/200.
tolerance : float or None
    The chordal tolerance (length), from D/1,000,000 to D/100; default
    None, D/10,000.
unit : str
    The length unit named in the 80-byte header, "m", "mm", "in" or "ft";
    default "m".

Returns
-------
None

Raises
------
OSError
    When the file cannot be written.
ValueError
    For a tolerance or thickness out of range, a `which` other than "main"
    or "sub", another unit, or a path with a NUL ("embedded null byte").
)doc");
  design.def(
      "write_dxf",
      [](const ModuleDesign& d, const py::object& path,
         std::optional<double> tolerance, const UnitName& unit) {
        // The drawing holds curves and no solids, so no thickness is offered and the request keeps
        // its 0.
        writeCad(d, path, std::nullopt, tolerance, unit, false, &CadFiles::dxf);
      },
      arg("path"), arg("tolerance") = py::none(), arg("unit") = "m", R"doc(
Writes the two generating curves and the feed's phase centre as a DXF
drawing (release 12) to `path`: x the distance from the axis, y the height
in the frame of write_step; each curve a polyline of points on the exact
profile on layer MAIN or SUB, the feed a POINT on layer FEED, the axis a
LINE on layer AXIS; $INSUNITS names `unit`. The file is replaced only when
complete.

Parameters
----------
path : str, bytes or os.PathLike
    The file to write; no default.
tolerance : float or None
    The chordal tolerance (length), from D/1,000,000 to D/100; default
    None, D/10,000.
unit : str
    The drawing's length unit, "m", "mm", "in" or "ft"; default "m".

Returns
-------
None

Raises
------
OSError
    When the file cannot be written.
ValueError
    For a tolerance out of range, another unit, or a path with a NUL
    ("embedded null byte").
)doc");
}

}  // namespace ringfocus::python
