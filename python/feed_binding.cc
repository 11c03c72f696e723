#include "feed_binding.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "design/feed/feed_table.h"
#include "float_arrays.h"

namespace ringfocus::python {
namespace {

float finite(double value, const char* message) {
  const float single = static_cast<float>(value);
  if (!std::isfinite(single)) throw py::value_error(message);
  return single;
}

CosineFeed makeCosineFeed(double beamwidth, double level) {
  const CosineFeed feed{static_cast<float>(beamwidth),
                        finite(level, "level must be finite")};
  if (!(feed.beamwidth > 0 && feed.beamwidth < 360)) {
    throw py::value_error("Beamwidth must be between 0 and 360");
  }
  return feed;
}

CosQFeed makeCosQFeed(double q) {
  const CosQFeed feed{finite(q, "q must be finite")};
  if (feed.q < 0) throw py::value_error("q must not be negative");
  return feed;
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
  return PatternFeed{std::get<FeedPattern>(made), std::move(rows)};
}

}  // namespace

FeedPattern feedPatternOn(const Feed& feed, const DesignState& state) {
  struct Pattern {
    const DesignState& state;
    FeedPattern operator()(const CosineFeed& f) const {
      return FeedPattern::cosHalfAngle(f.beamwidth, f.level);
    }
    FeedPattern operator()(const EdgeTaperFeed& f) const {
      return FeedPattern::edgeTaper(f.edgeTaper, state.feedHalfAngle);
    }
    FeedPattern operator()(const CosQFeed& f) const {
      return FeedPattern::cosTheta(f.q);
    }
    FeedPattern operator()(const PatternFeed& f) const { return f.pattern; }
  };
  return std::visit(Pattern{state}, feed);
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
      .def_readonly("beamwidth", &CosineFeed::beamwidth,
                    "Full beamwidth (degrees).")
      .def_readonly("level", &CosineFeed::level,
                    "Level at half the beamwidth (dB, sign ignored).")
      .def("__repr__", [](const CosineFeed& feed) {
        return py::str("CosineFeed(beamwidth={}, level={})")
            .format(feed.beamwidth, feed.level);
      });

  py::class_<EdgeTaperFeed>(module, "EdgeTaperFeed", R"doc(
The cos^n(theta/2) feed whose level at each design's rim half-angle is
edge_taper dB: the dialog's feed with the design's full subtended angle as
beamwidth and the taper as level. ValueError when it is not finite.
)doc")
      .def(py::init([](double taper) {
             return EdgeTaperFeed{finite(taper, "edge_taper must be finite")};
           }),
           arg("edge_taper"))
      .def_readonly("edge_taper", &EdgeTaperFeed::edgeTaper,
                    "Level at the rim half-angle (dB).")
      .def("__repr__", [](const EdgeTaperFeed& feed) {
        return py::str("EdgeTaperFeed(edge_taper={})").format(feed.edgeTaper);
      });

  py::class_<CosQFeed>(module, "CosQFeed", R"doc(
A feed of amplitude cos^q(theta) up to 90 degrees and nothing beyond, the
convention of published horn data; its spillover is the closed form
1 - cos^(2q+1)(theta_e). ValueError for a q that is negative or not finite.
)doc")
      .def(py::init(&makeCosQFeed), arg("q"))
      .def_readonly("q", &CosQFeed::q, "The exponent q.")
      .def("__repr__", [](const CosQFeed& feed) {
        return py::str("CosQFeed(q={})").format(feed.q);
      });

  py::class_<PatternFeed>(module, "TabulatedFeed", R"doc(
A measured feed pattern: levels in dB at angles in degrees rising strictly
from 0 to 180, in one plane or two (second_plane, the other plane's levels
at the same angles). The amplitude is the square root of the planes' mean
power, interpolated linearly in dB; levels more than 60 dB below the peak
carry no power; the spillover comes from its power over the whole sphere.
ValueError naming the row (from 1) for a table that is refused: fewer than
two rows, a value that is not finite, a first angle other than 0, angles
that do not rise, a last angle other than 180.
)doc")
      .def(py::init(&makePatternFeed), arg("angles"), arg("levels"),
           arg("second_plane") = py::none())
      .def("__repr__", [](const PatternFeed& feed) {
        return "TabulatedFeed(" + feed.pattern.description() + ")";
      });
}

}  // namespace ringfocus::python
