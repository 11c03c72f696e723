// A keyword that no parameter of a call has is named, with the nearest one
// that exists, where pybind11 would only say "incompatible function
// arguments".
#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <vector>

namespace ringfocus::python {

// "FUNCTION() got an unexpected keyword argument 'NAME'", and "; did you
// mean 'KNOWN'?" when one of `known` is close to it.
std::string unexpectedKeyword(const std::string& function,
                              const std::string& name,
                              const std::vector<std::string>& known);

// Wraps every function of `module` and every method and constructor of its
// classes (their documentation kept): a call that pybind11 refuses as
// incompatible and that gives a keyword the function does not take raises
// TypeError with unexpectedKeyword(). Functions that take **keys check
// their keys themselves.
void nameUnknownKeywords(pybind11::module_& module);

}  // namespace ringfocus::python
