// Reading a report written by the ringfocus dialog into a Report: sections
// are recognised by the headings the dialog writes and values are read at
// the columns of the layouts that wrote them.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "report/report_model.h"

namespace ringfocus::report {

// Why a text is not a report: the line at fault (1-based; 0 when the text
// as a whole is at fault) and what was found there.
struct ReportFault {
  int line = 0;
  std::string message;
};

// Reads the whole text of a report, CR LF or LF line ends. A last line
// without its line end is left out (a session killed mid-line) and the
// report's cutShort says so; a report that stops inside a section keeps
// what came before and says where it stops.
std::variant<Report, ReportFault> readReport(std::string_view text);

}  // namespace ringfocus::report
