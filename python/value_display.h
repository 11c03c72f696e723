// How the module's values show themselves: a repr that reads back as the
// call that made the value, and an HTML table of its key figures for
// notebooks.
#pragma once

#include <pybind11/pybind11.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace ringfocus::python {

// Python's own repr of a value ("0.6", "'m'", "None").
inline std::string reprOf(const pybind11::handle& value) {
  return pybind11::repr(value).cast<std::string>();
}
inline std::string reprOf(double value) {
  return reprOf(pybind11::float_(value));
}
inline std::string reprOf(const std::optional<double>& value) {
  return value ? reprOf(*value) : "None";
}

// A figure to six significant digits.
inline std::string figure(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

inline std::string escapedHtml(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// One row of a figures table: what, its value, its unit.
using FigureRow = std::array<std::string, 3>;

// A table with `title` as its caption and a row per figure.
inline std::string htmlTable(const std::string& title,
                             const std::vector<FigureRow>& rows) {
  std::string html = "<table><caption>" + escapedHtml(title) + "</caption>";
  for (const FigureRow& row : rows) {
    html += "<tr><th style=\"text-align:left\">" + escapedHtml(row[0]) +
            "</th><td>" + escapedHtml(row[1]) + "</td><td>" +
            escapedHtml(row[2]) + "</td></tr>";
  }
  return html + "</table>";
}

}  // namespace ringfocus::python
