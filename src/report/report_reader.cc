#include "report/report_reader.h"

#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "design/units.h"
#include "report/design_lines.h"
#include "report/dimension_table.h"
#include "report/feed_lines.h"
#include "report/machining_lines.h"
#include "report/pattern_lines.h"
#include "report/report_fields.h"

namespace ringfocus::report {
namespace {

const HeaderLines& kHeader = headerLines();
const MachiningLines& kMachining = machiningLines();
const FeedLines& kFeed = feedLines();
const PatternLines& kPattern = patternLines();
const SweepLines& kSweep = sweepLines();

// The text a layout writes before its first field: the whole line of a
// layout without fields.
std::string leadingText(const Layout& layout) {
  std::vector<std::string> lines;
  layout.render({}, lines);
  return lines.front();
}

bool matches(const Layout& layout, std::string_view line) {
  return layout.scan(line).has_value();
}

// The report ends inside a section: what was read is kept.
struct CutShort {
  std::string where;
};

std::string quoted(std::string_view line) {
  constexpr std::size_t kShown = 48;
  std::string text(line.substr(0, kShown));
  if (line.size() > kShown) text += "...";
  return "\"" + text + "\"";
}

class Parser {
 public:
  explicit Parser(std::vector<std::string_view> lines)
      : lines_(std::move(lines)) {}

  Report run() {
    Report report;
    report.lineCount = static_cast<int>(lines_.size());
    try {
      while (!atEnd()) parseDesign(report);
    } catch (const CutShort& cut) {
      report.cutShort = "The report stops at line " +
                        std::to_string(report.lineCount) + ", " + cut.where +
                        "; what follows is missing.";
    }
    return report;
  }

 private:
  bool atEnd() const { return next_ >= lines_.size(); }
  int lineNumber() const { return static_cast<int>(next_) + 1; }

  // The line `ahead` lines on, or nullptr past the end.
  const std::string_view* peek(std::size_t ahead = 0) const {
    return next_ + ahead < lines_.size() ? &lines_[next_ + ahead] : nullptr;
  }
  bool peekEmpty(std::size_t ahead = 0) const {
    const std::string_view* line = peek(ahead);
    return line && line->empty();
  }
  bool peekIs(const Layout& layout, std::size_t ahead = 0) const {
    const std::string_view* line = peek(ahead);
    return line && matches(layout, *line);
  }
  // Whether the line starts as `layout` writes it, up to its first field.
  bool peekStarts(const Layout& layout, std::size_t ahead = 0) const {
    const std::string_view* line = peek(ahead);
    return line && line->starts_with(leadingText(layout));
  }
  // An empty line and then `heading`. An empty line that ends the report
  // may start any section: the report was cut short there.
  bool peekSection(const Layout& heading, std::string_view where) const {
    if (!peekEmpty()) return false;
    if (!peek(1))
      throw CutShort{"at an empty line that starts a section " +
                     std::string(where)};
    return peekIs(heading, 1);
  }

  [[noreturn]] void fail(std::string_view expected) const {
    throw ReportFault{lineNumber(), "expected " + std::string(expected) +
                                        ", found " + quoted(*peek())};
  }

  std::string_view take(std::string_view where) {
    if (atEnd()) throw CutShort{std::string(where)};
    return lines_[next_++];
  }
  void expectEmpty(std::string_view where) {
    if (atEnd()) throw CutShort{std::string(where)};
    if (!peekEmpty()) fail(quoted(""));
    ++next_;
  }
  void expect(const Layout& layout, std::string_view where) {
    if (atEnd()) throw CutShort{std::string(where)};
    if (!peekIs(layout)) fail(quoted(leadingText(layout)));
    ++next_;
  }

  // A line of a label and one number (and any literal after it).
  Number labelled(const Layout& layout, std::string_view where) {
    if (atEnd()) throw CutShort{std::string(where)};
    Number n;
    if (!readLine(layout, *peek(), {&n, 1})) {
      fail("the line " + quoted(leadingText(layout)) + " and a number");
    }
    ++next_;
    return n;
  }

  template <std::size_t N>
  void readRows(const Layout& layout, Table<N>& table) {
    std::array<Number, N> row;
    while (!atEnd() && readLine(layout, *peek(), row)) {
      table.rows.push_back(row);
      ++next_;
    }
  }

  void parseDesign(Report& report) {
    if (!peekEmpty()) fail("an empty line starting a design");
    if (!peek(1)) throw CutShort{"at an empty line that starts a design"};
    if (!peekIs(kHeader.title, 1)) {
      ++next_;
      fail(quoted(leadingText(kHeader.title)));
    }
    next_ += 2;
    Design& design = report.designs.emplace_back();
    design.line = lineNumber() - 2;
    const std::string where =
        "in the header of design " + std::to_string(report.designs.size());
    expectEmpty(where);
    expect(kHeader.supplement, where);
    design.focalLength = labelled(kHeader.focalLength, where);
    design.subDiameter = labelled(kHeader.subDiameter, where);
    design.mainDiameter = labelled(kHeader.mainDiameter, where);
    design.feedHalfAngleDeg = labelled(kHeader.feedAngle, where);
    const std::string block = "in the dimension block of design " +
                              std::to_string(report.designs.size());
    const std::span<const DimensionRow> rows = dimensionRows();
    for (int i = 0; i < kDimensionCount; ++i) {
      design.dimensions[i] = labelled(rows[i].line, block);
    }
    if (peek() && peek()->starts_with(kWarningStart)) {
      design.warning = std::string(take(""));
    }
    const std::string after =
        "after design " + std::to_string(report.designs.size());
    if (peekSection(kMachining.title, after)) parseMachining(design);
    if (peekSection(kFeed.apertureHeading, after)) {
      next_ += 2;
      design.apertureMapped = true;
      while (peekStarts(kFeed.feed)) parseFeed(design);
      if (peekEmpty() && (peekStarts(kSweep.levelHeading, 1) ||
                          peekStarts(kSweep.beamwidthHeading, 1))) {
        parseSweep(design);
      }
    }
    if (!atEnd() && !peekEmpty()) fail("the next section or design");
  }

  void parseMachining(Design& design) {
    MachiningTable table;
    table.line = lineNumber() + 1;
    next_ += 2;
    expect(kMachining.columns, "in the machining table's heading");
    readRows(kMachining.row, table);
    design.machining = std::move(table);
  }

  void parseFeed(Design& design) {
    Feed& feed = design.feeds.emplace_back();
    feed.line = lineNumber();
    Number values[2];
    if (!readLine(kFeed.feed, take(""), values)) {
      --next_;
      fail("a feed's beamwidth and level");
    }
    feed.beamwidthDeg = std::move(values[0]);
    feed.levelDb = std::move(values[1]);
    const std::string where = "in the losses of a feed";
    feed.spilloverDb = labelled(kFeed.spillover, where);
    feed.taperDb = labelled(kFeed.taper, where);
    for (;;) {
      if (peekIs(kPattern.uSpaceColumns)) {
        PatternTable table;
        table.line = lineNumber();
        ++next_;
        readRows(kPattern.uSpaceRow, table);
        feed.patterns.push_back(std::move(table));
      } else if (peekStarts(kPattern.mainDiameter)) {
        parseAnglePattern(feed);
      } else {
        return;
      }
    }
  }

  void parseAnglePattern(Feed& feed) {
    PatternTable table;
    table.kind = PatternTable::Kind::kAngle;
    const std::string where = "in the heading of an angular pattern";
    const std::optional<std::vector<std::string_view>> fields =
        kPattern.mainDiameter.scan(take(where));
    std::optional<Number> diameter;
    if (fields) diameter = readField(fields->at(0));
    if (!diameter) {
      --next_;
      fail("the main diameter and its unit");
    }
    table.block.mainDiameter = *diameter;
    const std::string_view unit = fields->at(1);
    for (const LengthUnit& known : kLengthUnits) {
      if (unit == known.label) {
        const std::size_t first = unit.find_first_not_of(' ');
        table.block.unitLabel = std::string(
            unit.substr(first, unit.find_last_not_of(' ') - first + 1));
      }
    }
    table.block.frequencyGHz = labelled(kPattern.frequency, where);
    table.block.directivityDb = labelled(kPattern.directivity, where);
    if (peekSection(kPattern.absolute, where)) {
      next_ += 2;
      table.block.normalized = false;
    }
    expectEmpty(where);
    table.line = lineNumber();
    expect(kPattern.angleColumns, where);
    readRows(kPattern.angleRow, table);
    feed.patterns.push_back(std::move(table));
  }

  void parseSweep(Design& design) {
    Sweep sweep;
    ++next_;
    sweep.line = lineNumber();
    const bool level = peekStarts(kSweep.levelHeading);
    sweep.mode = level ? Sweep::Mode::kBeamwidth : Sweep::Mode::kLevel;
    const std::string where = "in the heading of a loss sweep";
    sweep.fixed =
        labelled(level ? kSweep.levelHeading : kSweep.beamwidthHeading, where);
    expect(level ? kSweep.levelColumns : kSweep.beamwidthColumns, where);
    readRows(kSweep.row, sweep);
    design.sweep = std::move(sweep);
  }

  std::vector<std::string_view> lines_;
  std::size_t next_ = 0;
};

}  // namespace

std::variant<Report, ReportFault> readReport(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) break;  // no line end: left out
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  const bool partialLast = start < text.size();
  if (lines.empty()) return ReportFault{0, "holds no design"};
  if (lines[0] != "" ||
      (lines.size() > 1 && !matches(kHeader.title, lines[1]))) {
    return ReportFault{lines[0] != "" ? 1 : 2,
                       "does not begin with a design header"};
  }
  try {
    Report report = Parser(std::move(lines)).run();
    if (partialLast && report.cutShort.empty()) {
      report.cutShort = "The report stops in the middle of line " +
                        std::to_string(report.lineCount + 1) +
                        ", which is left out.";
    } else if (partialLast) {
      report.cutShort += " Line " + std::to_string(report.lineCount + 1) +
                         " was cut off in the middle and is left out.";
    }
    return report;
  } catch (const ReportFault& fault) {
    return fault;
  }
}

}  // namespace ringfocus::report
