// Arrays in and out of the module: a numpy array of any shape in, one value
// computed per element by a C++ function of the program, the same shape out.
// The loop runs in C++ with the interpreter's lock released.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace ringfocus::python {

namespace py = pybind11;

using DoubleArray =
    py::array_t<double, py::array::c_style | py::array::forcecast>;

// The array's shape, for an output of the same shape.
inline std::vector<py::ssize_t> shapeOf(const DoubleArray& values) {
  return {values.shape(), values.shape() + values.ndim()};
}

// Raises ValueError("<what> must be finite") when an element is NaN or
// infinite; the program computes in single precision, so a value beyond its
// range counts as infinite.
inline void requireFinite(const DoubleArray& values, const char* what) {
  const double* in = values.data();
  for (py::ssize_t i = 0; i < values.size(); ++i) {
    if (!std::isfinite(static_cast<float>(in[i]))) {
      throw py::value_error(std::string(what) + " must be finite");
    }
  }
}

// The result of an elementwise call: a Python float for a scalar (0-d)
// input, otherwise the array.
inline py::object shaped(py::array_t<double> out) {
  if (out.ndim() == 0) return py::float_(*out.data());
  return out;
}

// f(float) of every element, as float64 values (each the single-precision
// result the program computes).
template <typename F>
py::object mapFloats(const DoubleArray& values, const char* what, F f) {
  requireFinite(values, what);
  py::array_t<double> out(shapeOf(values));
  const double* in = values.data();
  double* result = out.mutable_data();
  const py::ssize_t n = values.size();
  {
    py::gil_scoped_release unlocked;
    for (py::ssize_t i = 0; i < n; ++i) {
      result[i] = f(static_cast<float>(in[i]));
    }
  }
  return shaped(std::move(out));
}

}  // namespace ringfocus::python
