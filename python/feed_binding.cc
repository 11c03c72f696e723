#include "feed_binding.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "design/feed/feed_table.h"
#include "design/input_rules.h"
#include "float_arrays.h"

namespace ringfocus::python {
namespace {

float finite(double value, const char* message) {
  const float single = static_cast<float>(value);
  if (!std::isfinite(single)) throw py::value_error(message);
  return single;
}

CosineFeed makeCosineFeed(double beamwidth, double level) {
  const float bw = static_cast<float>(beamwidth);
  const float lv = finite(level, "level must be finite");
  if (const char* refusal = refuseBeamwidth(bw)) {
    throw py::value_error(refusal + 1);
  }
  return CosineFeed{FeedPattern::cosHalfAngle(bw, lv)};
}

CosQFeed makeCosQFeed(double q) {
  const float exponent = finite(q, "q must be finite");
  if (exponent < 0) throw py::value_error("q must not be negative");
  return CosQFeed{FeedPattern::cosTheta(exponent)};
}

PatternFeed makePatternFeed(const DoubleArray& angles,
                            const DoubleArray& levels,
                            const std::optional<DoubleArray>& secondPlane) {
  const py::ssize_t n = angles.size();
  if (angles.ndim() != 1 || levels.ndim() != 1 || levels.size() != n ||
      (secondPlane && (secondPlane->ndim() != 1 || secondPlane->size() != n))) {
    throw py::value_error(
        "angles, levels and second_plane must be 1-D arrays of one length");
  }
  if (static_cast<std::size_t>(n) > kMaxPatternRows) {
    throw py::value_error("pattern row " + std::to_string(kMaxPatternRows + 1) +
                          ": " + tooManyPatternRows());
  }
  std::vector<FeedTableRow> rows(static_cast<std::size_t>(n));
  for (py::ssize_t i = 0; i < n; ++i) {
    FeedTableRow& row = rows[static_cast<std::size_t>(i)];
    row.angleDeg = angles.data()[i];
    row.levelDb = levels.data()[i];
    if (secondPlane) row.secondLevelDb = secondPlane->data()[i];
  }
  auto made = FeedPattern::tabulated(rows);
  if (auto* refusal = std::get_if<FeedTableRefusal>(&made)) {
    throw py::value_error("pattern row " + std::to_string(refusal->row + 1) +
                          ": " + refusal->what);
  }
  return PatternFeed{std::get<FeedPattern>(std::move(made))};
}

const CosHalfAngleFeed& cosine(const CosineFeed& f) {
  return *f.feed.cosHalfAngle();
}

}  // namespace

const FeedPattern& feedOf(py::handle object, const char* argument) {
  if (py::isinstance<CosineFeed>(object))
    return object.cast<const CosineFeed&>().feed;
  if (py::isinstance<EdgeTaperFeed>(object))
    return object.cast<const EdgeTaperFeed&>().feed;
  if (py::isinstance<CosQFeed>(object))
    return object.cast<const CosQFeed&>().feed;
  if (py::isinstance<PatternFeed>(object))
    return object.cast<const PatternFeed&>().feed;
  throw py::type_error(std::string(argument) +
                       " must be a CosineFeed, EdgeTaperFeed, CosQFeed or "
                       "TabulatedFeed");
}

void bindFeeds(py::module_& module) {
  using py::arg;
  py::class_<CosineFeed>(module, "CosineFeed", R"doc(
The dialog's feed: amplitude cos^n(theta/2), |level| dB down at half the
beamwidth (the dialog's "Enter beamwidth, level (dB)").

CosineFeed(beamwidth, level): beamwidth in degrees, between 0 and 360
(ValueError "Beamwidth must be between 0 and 360" otherwise); level in dB,
its sign ignored.
)doc")
      .def(py::init(&makeCosineFeed), arg("beamwidth"), arg("level"))
      .def_property_readonly(
          "beamwidth", [](const CosineFeed& f) { return cosine(f).beamwidth; },
          "Full beamwidth (degrees).")
      .def_property_readonly(
          "level", [](const CosineFeed& f) { return cosine(f).level; },
          "Level at half the beamwidth (dB, sign ignored).")
      .def("__repr__", [](const CosineFeed& f) {
        return py::str("CosineFeed(beamwidth={}, level={})")
            .format(cosine(f).beamwidth, cosine(f).level);
      });

  py::class_<EdgeTaperFeed>(module, "EdgeTaperFeed", R"doc(
The cos^n(theta/2) feed whose level at each design's rim half-angle is
edge_taper dB: the dialog's feed with the design's full subtended angle as
beamwidth and the taper as level. ValueError when it is not finite.
)doc")
      .def(py::init([](double taper) {
             return EdgeTaperFeed{FeedPattern::edgeTaper(
                 finite(taper, "edge_taper must be finite"))};
           }),
           arg("edge_taper"))
      .def_property_readonly(
          "edge_taper",
          [](const EdgeTaperFeed& f) {
            return f.feed.visit(
                FeedForms{[](const ringfocus::EdgeTaperFeed& form) {
                            return form.taperDb;
                          },
                          [](const auto&) { return 0.0f; }});
          },
          "Level at the rim half-angle (dB).")
      .def("__repr__", [](const python::EdgeTaperFeed& f) {
        return py::str("EdgeTaperFeed(edge_taper={})")
            .format(py::cast(f).attr("edge_taper"));
      });

  py::class_<CosQFeed>(module, "CosQFeed", R"doc(
A feed of amplitude cos^q(theta) up to 90 degrees and nothing beyond, the
convention of published horn data; its spillover is the closed form
1 - cos^(2q+1)(theta_e). ValueError for a q that is negative or not finite.
)doc")
      .def(py::init(&makeCosQFeed), arg("q"))
      .def_property_readonly(
          "q",
          [](const CosQFeed& f) {
            return f.feed.visit(
                FeedForms{[](const CosThetaFeed& form) { return form.q; },
                          [](const auto&) { return 0.0f; }});
          },
          "The exponent q.")
      .def("__repr__", [](const CosQFeed& f) {
        return py::str("CosQFeed(q={})").format(py::cast(f).attr("q"));
      });

  py::class_<PatternFeed>(module, "TabulatedFeed", R"doc(
A measured feed pattern: levels in dB at angles in degrees rising strictly
from 0 to 180, in one plane or two (second_plane, the other plane's levels
at the same angles). The losses are those of the symmetric feed whose power
at each angle is the planes' mean power, 10 log10((P1 + P2) / 2),
interpolated linearly in dB between angles; levels more than 60 dB below
the peak carry no power, and a table may stop short of 180 degrees once it
is that far down; the spillover comes from its power over the whole sphere.
ValueError naming the row (from 1) for a table that is refused: fewer than
two rows, a value that is not finite, a first angle other than 0, angles
that do not rise, a last angle short of 180 above -60 dB.
)doc")
      .def(py::init(&makePatternFeed), arg("angles"), arg("levels"),
           arg("second_plane") = py::none())
      .def("__repr__", [](const PatternFeed& feed) {
        return "TabulatedFeed(" + feed.feed.description() + ")";
      });
}

}  // namespace ringfocus::python
