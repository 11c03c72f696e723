// A length as the CAD files print it: the shortest decimal that reads back
// to it. A length that is a float (a dimension the design was given in
// single precision, or half of one) is printed as that float's shortest
// decimal, 1.2 rather than the 1.2000000476837158 its double holds.
#pragma once

#include <charconv>
#include <string>

namespace ringfocus {

inline std::string lengthText(double value) {
  char digits[32];
  const auto single = static_cast<float>(value);
  const auto end =
      static_cast<double>(single) == value
          ? std::to_chars(digits, digits + sizeof digits, single).ptr
          : std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::string(digits, end);
}

}  // namespace ringfocus
