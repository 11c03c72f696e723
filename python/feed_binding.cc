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
#include "value_display.h"

namespace ringfocus::python {
namespace {

// Checks the value after narrowing, so a double too large for a float is refused along with NaN
// and infinity.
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
  return CosineFeed{FeedPattern::cosHalfAngle(bw, lv),
                    py::make_tuple(beamwidth, level)};
}

CosQFeed makeCosQFeed(double q) {
  const float exponent = finite(q, "q must be finite");
  if (exponent < 0) throw py::value_error("q must not be negative");
  return CosQFeed{FeedPattern::cosTheta(exponent), py::make_tuple(q)};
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
  auto values = [](const DoubleArray& a) {
    return py::tuple(
        py::cast(std::vector<double>(a.data(), a.data() + a.size())));
  };
  return PatternFeed{
      std::get<FeedPattern>(std::move(made)),
      py::make_tuple(values(angles), values(levels),
                     secondPlane ? py::object(values(*secondPlane))
                                 : py::object(py::none()))};
}

// Valid only for a feed holding the cos^n(theta/2) form, which makeCosineFeed guarantees; the
// dereference has no check of its own.
const CosHalfAngleFeed& cosine(const CosineFeed& f) {
  return *f.feed.cosHalfAngle();
}

// A value shown in a repr: a long table by its ends.
std::string shownArgument(const py::handle& value) {
  if (py::isinstance<py::tuple>(value)) {
    const py::tuple items = py::reinterpret_borrow<py::tuple>(value);
    if (items.size() > 8) {
      std::string text = "[";
      for (std::size_t i = 0; i < 3; ++i) text += reprOf(items[i]) + ", ";
      text += "..., " + reprOf(items[items.size() - 1]) + "]";
      return text;
    }
    return reprOf(py::list(items));
  }
  return reprOf(value);
}

// repr, _repr_html_, equality, hash and pickling of a feed class, all from
// its arguments; `keys` names them in the constructor's order.
template <class Feed, class Make>
void valueMethods(py::class_<Feed>& feedClass, const char* name,
                  std::vector<const char*> keys, Make make) {
  feedClass
      .def("__repr__",
           [name, keys](const Feed& f) {
             std::string text = std::string(name) + "(";
             for (std::size_t k = 0; k < keys.size(); ++k) {
               if (k) text += ", ";
               text +=
                   std::string(keys[k]) + "=" + shownArgument(f.arguments[k]);
             }
             return text + ")";
           })
      .def("_repr_html_",
           [name, keys](const py::object& self) {
             const Feed& f = self.cast<const Feed&>();
             std::vector<FigureRow> rows;
             for (std::size_t k = 0; k < keys.size(); ++k)
               rows.push_back({keys[k], shownArgument(f.arguments[k]), ""});
             rows.push_back({"feed", f.feed.description(), ""});
             return htmlTable(py::repr(self).cast<std::string>(), rows);
           })
      .def("__eq__",
           [](const Feed& a, const py::object& b) -> py::object {
             if (!py::isinstance<Feed>(b))
               return py::reinterpret_borrow<py::object>(Py_NotImplemented);
             return py::bool_(
                 a.arguments.equal(b.cast<const Feed&>().arguments));
           })
      .def("__hash__", [](const Feed& f) { return py::hash(f.arguments); })
      .def(py::pickle(
          [](const Feed& f) { return f.arguments; },
          [make](const py::tuple& arguments) { return make(arguments); }));
}

}  // namespace

// Returns a reference into the C++ object that the Python object owns, so the caller must keep
// that object alive while using it. `argument` is the parameter name shown in the TypeError. Each
// type is tested before its cast, because a failed cast would raise pybind11's own cast error
// instead.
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
  py::class_<CosineFeed> cosineClass(module, "CosineFeed", R"doc(
The dialog's feed: amplitude cos^n(theta/2), |level| dB down at half the
beamwidth (the dialog's "Enter beamwidth, level (dB)").

CosineFeed(beamwidth, level)

Parameters
----------
beamwidth : float
    The full beamwidth in degrees, between 0 and 360 (both excluded); no
    default.
level : float
    The level at half the beamwidth in dB, its sign ignored; no default.

Raises
------
ValueError
    "Beamwidth must be between 0 and 360" for a beamwidth out of range;
    "level must be finite".

A feed pickles, compares equal and shows its repr by its arguments.
)doc");
  cosineClass.def(py::init(&makeCosineFeed), arg("beamwidth"), arg("level"))
      .def_property_readonly(
          "beamwidth", [](const CosineFeed& f) { return cosine(f).beamwidth; },
          "Full beamwidth (degrees).")
      .def_property_readonly(
          "level", [](const CosineFeed& f) { return cosine(f).level; },
          "Level at half the beamwidth (dB, sign ignored).");
  valueMethods(cosineClass, "CosineFeed", {"beamwidth", "level"},
               [](const py::tuple& a) {
                 return makeCosineFeed(a[0].cast<double>(),
                                       a[1].cast<double>());
               });

  py::class_<EdgeTaperFeed> edgeClass(module, "EdgeTaperFeed", R"doc(
The cos^n(theta/2) feed whose level at each design's rim half-angle is
edge_taper dB: the dialog's feed with the design's full subtended angle as
beamwidth and the taper as level.

EdgeTaperFeed(edge_taper)

Parameters
----------
edge_taper : float
    The level at the rim half-angle in dB (its sign ignored); no default.

Raises
------
ValueError
    "edge_taper must be finite".
)doc");
  auto makeEdgeTaper = [](double taper) {
    return EdgeTaperFeed{
        FeedPattern::edgeTaper(finite(taper, "edge_taper must be finite")),
        py::make_tuple(taper)};
  };
  edgeClass.def(py::init(makeEdgeTaper), arg("edge_taper"))
      .def_property_readonly(
          "edge_taper",
          [](const EdgeTaperFeed& f) {
            return f.feed.visit(
                FeedForms{[](const ringfocus::EdgeTaperFeed& form) {
                            return form.taperDb;
                          },
                          [](const auto&) { return 0.0f; }});
          },
          "Level at the rim half-angle (dB).");
  valueMethods(edgeClass, "EdgeTaperFeed", {"edge_taper"},
               [makeEdgeTaper](const py::tuple& a) {
                 return makeEdgeTaper(a[0].cast<double>());
               });

  py::class_<CosQFeed> cosQClass(module, "CosQFeed", R"doc(
A feed of amplitude cos^q(theta) up to 90 degrees and nothing beyond, the
convention of published horn data; its spillover is the closed form
1 - cos^(2q+1)(theta_e).

CosQFeed(q)

Parameters
----------
q : float
    The exponent, 0 or more; no default.

Raises
------
ValueError
    "q must not be negative", "q must be finite".
)doc");
  cosQClass.def(py::init(&makeCosQFeed), arg("q"))
      .def_property_readonly(
          "q",
          [](const CosQFeed& f) {
            return f.feed.visit(
                FeedForms{[](const CosThetaFeed& form) { return form.q; },
                          [](const auto&) { return 0.0f; }});
          },
          "The exponent q.");
  valueMethods(cosQClass, "CosQFeed", {"q"}, [](const py::tuple& a) {
    return makeCosQFeed(a[0].cast<double>());
  });

  py::class_<PatternFeed> tableClass(module, "TabulatedFeed", R"doc(
A measured feed pattern, in one plane or two. The losses are those of the
symmetric feed whose power at each angle is the planes' mean power,
10 log10((P1 + P2) / 2), interpolated linearly in dB between angles; levels
more than 60 dB below the peak carry no power, and a table may stop short
of 180 degrees once it is that far down; the spillover comes from its power
over the whole sphere.

TabulatedFeed(angles, levels, second_plane=None)

Parameters
----------
angles : 1-D array of float
    Angles from the feed's axis in degrees, rising strictly from 0 to 180
    (at most 100000); no default.
levels : 1-D array of float
    The levels in dB at `angles`, of the same length; no default.
second_plane : 1-D array of float or None
    The other plane's levels in dB at the same angles; default None (one
    plane).

Raises
------
ValueError
    Naming the row (from 1) for a table that is refused: fewer than two
    rows, a value that is not finite, a first angle other than 0, angles
    that do not rise, a last angle short of 180 above -60 dB (the message
    says what to add); arrays of different lengths or not 1-D.
)doc");
  tableClass.def(py::init(&makePatternFeed), arg("angles"), arg("levels"),
                 arg("second_plane") = py::none());
  valueMethods(tableClass, "TabulatedFeed",
               {"angles", "levels", "second_plane"}, [](const py::tuple& a) {
                 auto array = [](const py::handle& h) {
                   return h.cast<DoubleArray>();
                 };
                 std::optional<DoubleArray> second;
                 if (!a[2].is_none()) second = array(a[2]);
                 return makePatternFeed(array(a[0]), array(a[1]), second);
               });
}

}  // namespace ringfocus::python
