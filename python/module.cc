// The Python module ringfocus: the design computation of the programs, with
// numpy arrays in and out.
#include <pybind11/pybind11.h>

#include "cad_binding.h"
#include "design_binding.h"
#include "export_binding.h"
#include "illumination_binding.h"
#include "io/version.h"
#include "keyword_check.h"
#include "perturbed_binding.h"
#include "radiation_binding.h"
#include "study_binding.h"

// The body runs when the module is first imported. An exception thrown by one of the steps makes
// the import fail, so no half-bound module reaches the user.
PYBIND11_MODULE(ringfocus, module) {
  module.doc() = R"(
Ring-focus (displaced-axis dual-offset Gregorian) reflector antenna design.

The same computation as the ringfocus dialog. A Design solves in double
precision and its illumination integrates its losses on the exact geometry
(numbers="accurate", the default); with numbers="dialog" every number
equals what the dialog prints for the same input. Lengths are in the
user's unit, angles in degrees.

  Design(focal_length, diameter, subreflector_diameter,
         effective_f_over_d=None, subtended_angle=None, numbers="accurate",
         aperture_diameter=None)
      the solved geometry, its dimensions and warning; machining(),
      subreflector_profile() and main_profile() as numpy arrays;
      write_ticra() and write_champ() write the dialog's export files;
      write_step(), write_stl() and write_dxf() both reflectors for CAD.
  CosineFeed(beamwidth, level), EdgeTaperFeed(edge_taper), CosQFeed(q),
  TabulatedFeed(angles, levels, second_plane=None)
      the feeds: the dialog's cos^n(theta/2) by beamwidth and level or by
      its edge taper, cos^q(theta), and a measured pattern.
  CorrugatedHorn(aperture_diameter, flare_half_angle_deg, unit="m"),
  GaussianBeamFeed(waist, waist_position=0, unit="m"),
  CutFileFeed(path) or CutFileFeed({10.7: path, ...})
      feeds that follow the frequency, with phase and cross-polar field:
      pattern(theta_deg, frequency_ghz, plane="E", crosspol=False) and
      phase_centre(frequency_ghz); Design.illuminate takes them with
      frequency_ghz.
  Design.illuminate(feed) -> Illumination
      spillover and taper losses, the aperture distribution, u_pattern(),
      angular_pattern(), directivity_db() and gain_dbi().
  Design.perturbed(feed, frequency_ghz, unit="m", feed_offset=(x, y, z),
                   subreflector_offset=(x, y, z),
                   subreflector_tilt=(about_x, about_y),
                   struts=(count, width, foot_radius)) -> PerturbedDesign
      the design built imperfectly, in 3-D and double precision: gain,
      squint, blockage, cut(), pattern() and write_cut() (Ticra or CSV).
  study(feed, **keys)
      a family of designs on a grid, as ringfocus-study computes it: numpy
      arrays per column, the grid, the best and the refined best.

A length unit is named unit= with a string ("in", "ft", "mm", "m")
everywhere. Every value pickles, copies and compares equal by its
arguments, and its repr is the call that makes it. Each function's help()
lists its parameters with their units and defaults, what it returns and
what it raises.
)";
  // Read from the same function as the rest of the program, so the number is not kept a second
  // time here.
  module.attr("__version__") = ringfocus::programVersion();
  // Has to come first: it returns the Design class object, and the calls below that take `design`
  // add their methods to that one object.
  auto design = ringfocus::python::bindDesign(module);
  // The exports and the CAD files get the class alone, while the binders that also need a place
  // for classes of their own, such as PerturbedDesign, get the module too.
  ringfocus::python::bindExports(design);
  ringfocus::python::bindCad(design);
  ringfocus::python::bindIllumination(module, design);
  ringfocus::python::bindPerturbed(module, design);
  ringfocus::python::bindRadiation(module, design);
  ringfocus::python::bindStudy(module);
  // Has to stay last: it walks the names the module and its classes have now, and a function bound
  // after it would keep pybind11's plain message. A function whose signature line shows **kwargs
  // is passed over. A binder added later belongs above this line.
  ringfocus::python::nameUnknownKeywords(module);
}
