// The one way a call of the module names a length unit: `unit=`, a string.
// The old spellings (study's `units=`, write_champ's integer unit code) are
// still taken, each with a DeprecationWarning that names the new one.
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>

#include "design/input_rules.h"
#include "design/units.h"

namespace ringfocus::python {

// "unit must be in, ft, mm or m": the module's one text of the rule.
inline std::string unitRefusal() { return std::string("unit ") + unitFault(); }

// Warns that `old` is deprecated in favour of `now` (a DeprecationWarning,
// shown at the caller's line). `level` counts the Python frames from the
// innermost to the caller's: 1 for a function called directly, 2 for one
// behind the keyword check's wrapper (keyword_check.h).
inline void warnDeprecated(const std::string& old, const std::string& now,
                           int level) {
  pybind11::module_::import("warnings")
      .attr("warn")(
          old + " is deprecated; use " + now,
          pybind11::module_::import("builtins").attr("DeprecationWarning"),
          level);
}

// The name ("in", "ft", "mm" or "m") of a `unit=` argument. An integer is
// the dialog's code 1 to 4, taken with a DeprecationWarning where
// `codeTaken`. ValueError with unitRefusal() for any other string or code;
// TypeError for another type.
inline std::string unitArgument(pybind11::handle unit, bool codeTaken = false) {
  namespace py = pybind11;
  if (codeTaken && py::isinstance<py::int_>(unit) &&
      !py::isinstance<py::bool_>(unit)) {
    // Only write_champ takes a code, behind the keyword check's wrapper.
    warnDeprecated("an integer unit code",
                   "unit=\"in\", \"ft\", \"mm\" or \"m\"", 2);
    const long long code = unit.cast<long long>();
    if (code < 1 || code > 4) throw py::value_error(unitRefusal());
    return kLengthUnits[code - 1].name;
  }
  if (!py::isinstance<py::str>(unit))
    throw py::type_error(
        "unit must be a string: \"in\", \"ft\", \"mm\" or "
        "\"m\"");
  const std::string name = unit.cast<std::string>();
  if (lengthUnitNamed(name) == nullptr) throw py::value_error(unitRefusal());
  return name;
}

// A `unit=` argument as a call takes it: any object, which unitArgument()
// checks; signatures and help() show it as a str.
struct UnitName {
  pybind11::object object;
};

inline std::string unitArgument(const UnitName& unit, bool codeTaken = false) {
  return unitArgument(unit.object, codeTaken);
}

// The Python object of a value the interpreter holds (a method's self).
template <class T>
pybind11::object objectOf(const T& value) {
  return pybind11::cast(&value, pybind11::return_value_policy::reference);
}

}  // namespace ringfocus::python

namespace pybind11::detail {

template <>
struct type_caster<ringfocus::python::UnitName> {
  PYBIND11_TYPE_CASTER(ringfocus::python::UnitName, const_name("str"));
  bool load(handle source, bool) {
    value.object = reinterpret_borrow<object>(source);
    return true;
  }
  static handle cast(const ringfocus::python::UnitName& unit,
                     return_value_policy, handle) {
    return unit.object.inc_ref();
  }
};

}  // namespace pybind11::detail
