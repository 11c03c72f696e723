// The rows of report tables as chart points: printed numbers as values,
// missing fields as NaN (which break a curve).
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "svg/svg_canvas.h"
#include "view/report_names.h"

namespace ringfocus::view {

double valueOr(const Number& n, double missing);

// Column x against column y of a table's rows.
template <std::size_t N>
std::vector<Point> tablePoints(const Table<N>& table, std::size_t x,
                               std::size_t y) {
  std::vector<Point> points;
  points.reserve(table.rows.size());
  for (const std::array<Number, N>& row : table.rows) {
    points.push_back(
        {valueOr(row[x], std::nan("")), valueOr(row[y], std::nan(""))});
  }
  return points;
}

// Level against U or angle.
inline std::vector<Point> patternPoints(const PatternTable& table) {
  return tablePoints(table, 0, 1);
}

}  // namespace ringfocus::view
