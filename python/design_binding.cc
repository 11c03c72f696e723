#include "design_binding.h"

#include <pybind11/stl.h>

#include <cmath>

#include "design/geometry/design_check.h"
#include "design/geometry/design_solution.h"
#include "design/geometry/feed_clearance.h"
#include "design/geometry/reflector_height.h"
#include "design/input_rules.h"
#include "design/units.h"
#include "float_arrays.h"
#include "report/design_lines.h"
#include "study/number_text.h"
#include "value_display.h"

namespace ringfocus::python {
namespace {

// The dialog's messages begin with a blank; Python's do not.
[[noreturn]] void refuse(const char* message) {
  // Skips at most one blank, so both the dialog's messages and the plain ones written here can be
  // passed in.
  throw py::value_error(message[0] == ' ' ? message + 1 : message);
}

// Tests the narrowed value, since that is what the solver receives: 1e-50 is positive as a double
// but becomes 0 as a float and is refused. The negated comparison catches NaN as well.
float positiveLength(double value, const char* message) {
  const float length = static_cast<float>(value);
  if (!(length > 0) || !std::isfinite(length)) refuse(message);
  return length;
}

// The answer the dialog's f/D question would get: the effective f/D, or the
// full subtended angle negated.
float feedAnswer(std::optional<double> effectiveFD,
                 std::optional<double> subtendedAngle) {
  // Equal flags mean that both or neither were given. Past this test exactly one is present, which
  // makes the dereference of subtendedAngle below valid.
  if (effectiveFD.has_value() == subtendedAngle.has_value()) {
    throw py::type_error(
        "give exactly one of effective_f_over_d and subtended_angle");
  }
  if (effectiveFD) {
    const float answer = static_cast<float>(*effectiveFD);
    if (const char* message = refuseFeedAnswer(answer)) refuse(message);
    // The sign of the answer tells the two kinds apart, so a negative f/D must stop here: -0.5
    // would go on as a subtended angle of half a degree.
    if (answer < 0) refuse("Effective f/D must be positive");
    return answer;
  }
  const float angle = static_cast<float>(*subtendedAngle);
  if (!std::isfinite(angle)) refuse("Subtended angle must be finite");
  // A negative angle must not pass either: -30 would be negated to 30 and read as an f/D.
  if (!(angle > 0)) refuse("Subtended angle must be positive");
  // A subtended angle of 120 degrees leaves here as -120; solveDesignInputs undoes the sign when
  // it forms the half-angle.
  return -angle;
}

// The exact geometry's value where there is one, else the dialog's.
template <class Exact>
double either(const ModuleDesign& d, float dialog, Exact exact) {
  // `exact` is called only when the exact geometry is present, so the callables passed in may use
  // their argument freely. The dialog's float is widened without rounding, so 0.1f comes out as
  // 0.10000000149011612.
  return d.exact ? exact(*d.exact) : static_cast<double>(dialog);
}

// The arguments, in the constructor's order.
py::tuple argumentsTuple(const ModuleDesign& d) {
  const DesignArguments& a = d.arguments;
  return py::make_tuple(a.focalLength, a.diameter, a.subDiameter, a.effectiveFD,
                        a.subtendedAngle, a.numbers, a.apertureDiameter);
}

}  // namespace

std::string designRepr(const ModuleDesign& d) {
  const DesignArguments& a = d.arguments;
  std::string text = "Design(focal_length=" + reprOf(a.focalLength) +
                     ", diameter=" + reprOf(a.diameter) +
                     ", subreflector_diameter=" + reprOf(a.subDiameter);
  if (a.effectiveFD) text += ", effective_f_over_d=" + reprOf(*a.effectiveFD);
  if (a.subtendedAngle)
    text += ", subtended_angle=" + reprOf(*a.subtendedAngle);
  if (a.numbers != "accurate")
    text += ", numbers=" + reprOf(py::str(a.numbers));
  if (a.apertureDiameter)
    text += ", aperture_diameter=" + reprOf(*a.apertureDiameter);
  return text + ")";
}

std::string designHtml(const py::object& self) {
  const ModuleDesign& d = self.cast<const ModuleDesign&>();
  auto value = [&](const char* name) {
    return figure(self.attr(name).cast<double>());
  };
  std::vector<FigureRow> rows = {
      {"Focal length F", value("focal_length"), "length"},
      {"Diameter D", value("diameter"), "length"},
      {"Subreflector diameter Ds", value("subreflector_diameter"), "length"},
      {"Effective f/D", value("effective_f_over_d"), ""},
      {"Feed half-angle", value("feed_half_angle"), "deg"},
      {"Axis offset d", value("axis_offset"), "length"},
      {"Main vertex to feed", value("main_vertex_to_feed"), "length"},
      {"Feed to subreflector", value("feed_to_subreflector"), "length"},
      {"Main depth", value("main_depth"), "length"},
      {"Eccentricity", value("eccentricity"), ""},
  };
  if (d.warning) rows.push_back({"Warning", *d.warning, ""});
  return htmlTable(designRepr(d), rows);
}

ModuleDesign solveDesignInputs(const DesignArguments& arguments) {
  const double focalLength = arguments.focalLength;
  const double diameter = arguments.diameter;
  const double subDiameter = arguments.subDiameter;
  const std::string& numbers = arguments.numbers;
  const std::optional<double>& apertureDiameter = arguments.apertureDiameter;
  if (numbers != "accurate" && numbers != "dialog") {
    throw py::value_error("numbers must be \"accurate\" or \"dialog\"");
  }
  DesignInputs inputs{};
  inputs.focalLength =
      positiveLength(focalLength, "Focal length must be positive");
  inputs.mainDiameter = static_cast<float>(diameter);
  if (const char* message = refuseMainDiameter(inputs.mainDiameter)) {
    refuse(message);
  }
  inputs.subDiameter =
      positiveLength(subDiameter, "Subreflector diameter must be positive");
  inputs.feedAnswer =
      feedAnswer(arguments.effectiveFD, arguments.subtendedAngle);
  if (apertureDiameter &&
      (!(*apertureDiameter > 0) || !std::isfinite(*apertureDiameter)))
    throw py::value_error("aperture_diameter must be positive and finite");

  ModuleDesign design;
  design.arguments = arguments;
  const bool found = solveInputs(design.geometry, inputs);
  const DesignFault fault = checkDesign(design.geometry, found);
  const char* warning = report::designWarning(fault);
  if (warning == nullptr) {
    // The horn's mouth is judged only when its size is known.
    std::optional<double> hornRadius;
    if (apertureDiameter) hornRadius = *apertureDiameter / 2;
    warning = report::feedWarning(feedHazardOf(design.geometry, hornRadius));
  }
  if (warning != nullptr) design.warning = std::string(warning + 1);
  // A design with a warning keeps the dialog's numbers, of which the
  // warning speaks.
  if (numbers == "accurate" && warning == nullptr) {
    const double halfAngle = inputs.feedAnswer > 0
                                 ? feedHalfAngleOfFD(inputs.feedAnswer)
                                 : -0.5 * inputs.feedAnswer * kDegreeDouble;
    design.exact = solveExactDesign({inputs.focalLength, inputs.mainDiameter,
                                     inputs.subDiameter, halfAngle});
  }
  return design;
}

// Registers the class and returns its handle, so that bindCad and bindExports can add their
// methods to the same class; it must therefore run before them.
py::class_<ModuleDesign> bindDesign(py::module_& module) {
  using py::arg;
  py::class_<ModuleDesign> design(module, "Design", R"(
A solved ring-focus design: a displaced-axis dual-offset Gregorian pair.

Design(focal_length, diameter, subreflector_diameter, effective_f_over_d=None,
       subtended_angle=None, numbers="accurate", aperture_diameter=None)

Parameters
----------
focal_length : float
    The main reflector's focal length F (length, any unit, as in the
    dialog); no default.
diameter : float
    The main reflector's diameter D (length); no default.
subreflector_diameter : float
    The subreflector's diameter Ds (length); no default.
effective_f_over_d : float or None
    The feed's effective f/D, 1/(4 tan(theta/2)); default None. Give
    exactly one of it and subtended_angle.
subtended_angle : float or None
    The full angle the subreflector subtends at the feed (degrees, the
    dialog's negative answer); default None.
numbers : str
    "accurate" (the default): the design solved in double precision:
    axis_offset, main_vertex_to_feed, feed_to_subreflector, main_depth,
    axis_tilt, ellipse_2c, eccentricity and feed_half_angle from the exact
    geometry, and illuminate() losses integrated on it without the
    dialog's aperture sampling. "dialog": every value the single-precision
    number the dialog prints in its dimension block, widened to a Python
    float, and the dialog's losses. The profiles, machining depths and
    vertex_to_subreflector_top are the dialog's in both, and so is every
    number of a design with a warning.
aperture_diameter : float or None
    The feed horn's aperture diameter (length); default None. When given,
    `warning` also says when the rays from the subreflector pass the
    feed's height within the horn's aperture radius, as ringfocus-study
    does; without it the horn's mouth is not judged (a Design knows no
    horn), so a study that estimates the horn from the feed's beamwidth may
    warn of a design whose `warning` is None.

Raises
------
ValueError
    With the dialog's refusal text for an input that means nothing
    ("Diameter must be positive", "Effective f/D must not be zero", ...):
    a focal length, diameter or subreflector diameter that is not positive
    or not finite, an f/D of zero, negative or not finite, a subtended
    angle that is not positive or not finite, an aperture_diameter that is
    not positive and finite, another value of numbers.
TypeError
    When both or neither of effective_f_over_d and subtended_angle are
    given, or a keyword no parameter has (named, with the nearest one).

Dimensions that solve but describe no reflector pair (no axis offset found,
a subreflector not smaller than the main reflector, ...) are kept, as the
dialog reports them, and `warning` holds the text of the report's warning
line. A Design pickles, copies and compares equal by its arguments, and its
repr is the call that makes it.
)");
  design
      .def(py::init([](double focalLength, double diameter, double subDiameter,
                       std::optional<double> effectiveFD,
                       std::optional<double> subtendedAngle,
                       const std::string& numbers,
                       std::optional<double> apertureDiameter) {
             return solveDesignInputs({focalLength, diameter, subDiameter,
                                       effectiveFD, subtendedAngle, numbers,
                                       apertureDiameter});
           }),
           arg("focal_length"), arg("diameter"), arg("subreflector_diameter"),
           arg("effective_f_over_d") = py::none(),
           arg("subtended_angle") = py::none(), arg("numbers") = "accurate",
           arg("aperture_diameter") = py::none())
      .def_property_readonly(
          "focal_length",
          [](const ModuleDesign& d) {
            return study::shortestDouble(d.geometry.focalLength);
          },
          "Main reflector focal length F, as given (length), as the shortest "
          "decimal of the single-precision value the design is computed "
          "with.")
      .def_property_readonly(
          "diameter",
          [](const ModuleDesign& d) {
            return study::shortestDouble(d.geometry.mainDiameter);
          },
          "Main reflector diameter D, as given (length; shortest decimal, as "
          "focal_length).")
      .def_property_readonly(
          "subreflector_diameter",
          [](const ModuleDesign& d) {
            return study::shortestDouble(d.geometry.subDiameter);
          },
          "Subreflector diameter Ds, as given (length; shortest decimal, as "
          "focal_length).")
      .def_property_readonly(
          "axis_offset",
          [](const ModuleDesign& d) {
            return either(d, d.geometry.axisOffset,
                          [](const ExactDesign& g) { return g.axisOffset; });
          },
          "Axis offset d, the radius of the focal ring (length; report line "
          "'Axis offset d').")
      .def_property_readonly(
          "effective_f_over_d",
          [](const ModuleDesign& d) {
            return study::shortestDouble(d.geometry.effectiveFD);
          },
          "Effective f/D of the feed, 1/(4 tan(theta/2)); computed from "
          "subtended_angle when that was given; the shortest decimal of its "
          "single-precision value (0.6, not 0.6000000238).")
      .def_property_readonly(
          "main_vertex_to_feed",
          [](const ModuleDesign& d) {
            return either(d, d.geometry.mainVertexToFeed,
                          [](const ExactDesign& g) { return g.feedHeight; });
          },
          "From the main-vertex plane (normal to the axis through the main "
          "reflector's inner edge, at radius Ds/2) up to the feed (length; "
          "negative for a feed behind that plane).")
      .def_property_readonly(
          "feed_to_subreflector",
          [](const ModuleDesign& d) {
            return either(d, d.geometry.feedToSubVertex,
                          [](const ExactDesign& g) {
                            return g.subVertexHeight - g.feedHeight;
                          });
          },
          "From the feed up to the subreflector's point on the axis (length; "
          "report line 'Feed to subreflect.').")
      .def_property_readonly(
          "main_depth",
          [](const ModuleDesign& d) {
            return either(d, d.geometry.mainDepth,
                          [](const ExactDesign& g) { return g.mainDepth; });
          },
          "Axial distance from the main reflector's inner edge to its outer "
          "rim (length).")
      .def_property_readonly(
          "vertex_to_subreflector_top",
          [](const ModuleDesign& d) { return d.geometry.subTopHeight; },
          "From the main-vertex plane up to the top of the subreflector "
          "(length; report line 'Vertex to subr. Top').")
      .def_property_readonly(
          "axis_tilt",
          [](const ModuleDesign& d) {
            return d.exact ? d.exact->axisTilt / kDegreeDouble
                           : d.geometry.axisTilt / kDegree;
          },
          "Tilt of the ellipse's axis from the symmetry axis (degrees).")
      .def_property_readonly(
          "ellipse_2c",
          [](const ModuleDesign& d) {
            return either(d, d.geometry.ellipse2c,
                          [](const ExactDesign& g) { return g.feedToRing; });
          },
          "Distance 2c between the ellipse's foci (length).")
      .def_property_readonly(
          "eccentricity",
          [](const ModuleDesign& d) {
            return either(d, d.geometry.eccentricity,
                          [](const ExactDesign& g) { return g.eccentricity; });
          },
          "Eccentricity e = 2c/2a of the subreflector's ellipse.")
      .def_property_readonly(
          "feed_half_angle",
          [](const ModuleDesign& d) {
            return d.exact ? d.exact->inputs.feedHalfAngle / kDegreeDouble
                           : d.geometry.feedHalfAngle / kDegree;
          },
          "Half-angle at which the feed sees the subreflector rim (degrees); "
          "the dialog's 'Subreflector subtended angle' is twice it.")
      .def_property_readonly(
          "warning", [](const ModuleDesign& d) { return d.warning; },
          "None for a design; otherwise the report's warning line without its "
          "leading blank, e.g. 'Warning: subreflector not smaller than main; "
          "these dimensions are not a design'. The horn's mouth is judged "
          "only when aperture_diameter was given.")
      .def(
          "machining",
          [](const ModuleDesign& d, const DoubleArray& diameters) {
            return mapFloats(diameters, "diameters", [&](float diameter) {
              return machiningDepth(d.geometry, diameter);
            });
          },
          arg("diameters"), R"(
Depths of the subreflector at the given diameters, as the machining table
shows them: measured down from the top of the subreflector (the plane
`vertex_to_subreflector_top` above the main-vertex plane), so 0 at the top
and negative below it. Diameters beyond the profile are extrapolated by the
profile spline's end cubic, as in the dialog.

Parameters
----------
diameters : float or array of float
    Diameters (length), any array shape; no default.

Returns
-------
float or numpy.ndarray
    A float for a scalar, otherwise an array of float64 of the same shape
    (length).

Raises
------
ValueError
    "diameters must be finite" for a value that is not finite.
)")
      .def(
          "subreflector_profile",
          [](const ModuleDesign& d, const DoubleArray& radii) {
            // Past its rim the subreflector has no surface: the profile's
            // spline would only extrapolate.
            const float rim = 0.5f * d.geometry.subDiameter;
            requireFinite(radii, "radii");
            for (py::ssize_t i = 0; i < radii.size(); ++i)
              if (std::fabs(static_cast<float>(radii.data()[i])) > rim)
                throw py::value_error(
                    "radii must be within the subreflector's rim, at most "
                    "Ds/2 = " +
                    figure(rim) + " from the axis");
            return mapFloats(radii, "radii", [&](float radius) {
              return subreflectorHeight(d.geometry, radius);
            });
          },
          arg("radii"), R"(
Heights of the subreflector at the given radii from the symmetry axis, as
its Ticra and CHAMP files give them: measured up from the main-vertex plane
(normal to the axis through the main reflector's inner edge, at radius
Ds/2).

Parameters
----------
radii : float or array of float
    Radii from the axis (length), any array shape, at most Ds/2 in size;
    no default.

Returns
-------
float or numpy.ndarray
    A float for a scalar, otherwise an array of float64 of the same shape
    (length).

Raises
------
ValueError
    "radii must be finite" for a value that is not finite; "radii must be
    within the subreflector's rim" for a radius past Ds/2, where there is
    no subreflector.
)")
      .def(
          "main_profile",
          [](const ModuleDesign& d, const DoubleArray& radii) {
            return mapFloats(radii, "radii", [&](float radius) {
              return parabolaHeight(d.geometry, radius);
            });
          },
          arg("radii"), R"(
Heights of the main reflector at the given radii from the symmetry axis, as
its Ticra file gives them: (r - d)^2/(4F), measured up from the
parabola-vertex plane (normal to the axis through the vertex of the
generating parabola, at radius d), which lies (Ds/2 - d)^2/(4F) below the
main-vertex plane. The CHAMP file's heights are these less
`main_vertex_to_feed`.

Parameters
----------
radii : float or array of float
    Radii from the axis (length), any array shape; no default.

Returns
-------
float or numpy.ndarray
    A float for a scalar, otherwise an array of float64 of the same shape
    (length).

Raises
------
ValueError
    "radii must be finite" for a value that is not finite.
)")
      .def("__repr__", &designRepr)
      .def("_repr_html_", &designHtml)
      .def("__eq__",
           [](const ModuleDesign& a, const py::object& b) -> py::object {
             if (!py::isinstance<ModuleDesign>(b))
               return py::reinterpret_borrow<py::object>(Py_NotImplemented);
             return py::bool_(a.arguments ==
                              b.cast<const ModuleDesign&>().arguments);
           })
      .def("__hash__",
           [](const ModuleDesign& d) { return py::hash(argumentsTuple(d)); })
      .def(py::pickle(&argumentsTuple, [](const py::tuple& t) {
        if (t.size() != 7) throw py::value_error("not a pickled Design");
        return solveDesignInputs(
            {t[0].cast<double>(), t[1].cast<double>(), t[2].cast<double>(),
             t[3].cast<std::optional<double>>(),
             t[4].cast<std::optional<double>>(), t[5].cast<std::string>(),
             t[6].cast<std::optional<double>>()});
      }));
  return design;
}

}  // namespace ringfocus::python
