// Every table of a report as rows of cells, for CSV: a header naming each
// column's quantity and unit, numbers exactly as printed, an empty cell
// where the report printed no number.
#pragma once

#include <string>
#include <vector>

#include "view/design_view.h"

namespace ringfocus::view {

struct DataTable {
  std::string name;  // file stem: "design1-pattern2"
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
};

// Per design in order: dimensions, machining, feeds, pattern1..n, sweep
// (those the design has).
std::vector<DataTable> dataTables(const std::vector<DesignView>& views);

// The printed text of a number, or "" for a field that holds none.
const std::string& printedOrEmpty(const Number& n);

// RFC 4180 text: comma-separated, quoted where needed, lines ended by LF.
std::string csvText(const DataTable& table);

}  // namespace ringfocus::view
