// Reading a report written by the ringfocus dialog: sections are recognised
// by the headings the dialog writes and values are read at the columns of
// the layouts that wrote them. A report is read design by design, so only
// one design is held at a time.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "io/line_reader.h"
#include "report/report_model.h"

namespace ringfocus::report {

// Why a text is not a report: the line at fault (1-based; 0 when the text
// as a whole is at fault) and what was found there.
struct ReportFault {
  int line = 0;
  std::string message;
};

// The longest line a report may hold: the dialog's lines are far shorter.
inline constexpr std::size_t kLongestReportLine = 64 * 1024;

// The lines of a report, CR LF or LF ended, one at a time.
class ReportLines {
 public:
  virtual ~ReportLines() = default;
  // The next whole line without its line end; false at the end. A last
  // line without its line end is not given: partialLast() then says so.
  // Throws ReportFault for a line longer than kLongestReportLine.
  virtual bool next(std::string& line) = 0;
  virtual bool partialLast() const = 0;
};

// Lines of a text held in memory.
class TextLines : public ReportLines {
 public:
  explicit TextLines(std::string_view text) : text_(text) {}
  bool next(std::string& line) override;
  bool partialLast() const override { return !text_.empty(); }

 private:
  std::string_view text_;
  int read_ = 0;
};

// Lines of a file, through the io floor's line reader, which must bound
// lines at kLongestReportLine (readerLimits()). A read failure throws
// ReportFault "cannot be read".
class ReaderLines : public ReportLines {
 public:
  explicit ReaderLines(LineReader& in) : in_(in) {}
  bool next(std::string& line) override;
  bool partialLast() const override { return partial_; }

  // A report's bounds: its longest line, and no bound on its size, since
  // it is read design by design.
  static ReadLimits readerLimits();

 private:
  LineReader& in_;
  bool partial_ = false;
  int read_ = 0;
};

// Reads a report, handing each design to `onDesign` once it is complete
// (or where the report stops) and then dropping it. The Report returned
// holds no designs: their count, the lines read and where it was cut
// short. A text without a design is not a report.
std::variant<Report, ReportFault> readReportDesigns(
    ReportLines& lines, const std::function<void(Design&)>& onDesign);

// The whole text of a report, every design kept in the Report.
std::variant<Report, ReportFault> readReport(std::string_view text);

}  // namespace ringfocus::report
