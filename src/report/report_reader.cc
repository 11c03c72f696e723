/*
 * Parses a printed report back into designs, matching each line against the layouts of the
 * report's line tables. A line source feeds a small look-ahead window, and Parser works down from
 * design to section to table row, handing each design to a callback once the next design begins or
 * the input ends. Two exceptions steer it: Stop means the text ended too early, so what was read
 * is kept and the gap is described, while ReportFault means a line does not belong and ends the
 * reading with an error.
 */
#include "report/report_reader.h"

#include <deque>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "design/units.h"
#include "io/fatal.h"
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

// The report ends inside a section: what was read is kept, and this says
// what is missing after the last whole line.
struct Stop {
  std::string missing;
};

std::string quoted(std::string_view line) {
  // A line of 60 characters is shown as its first 48 followed by three dots, which keeps fault
  // messages short.
  constexpr std::size_t kShown = 48;
  std::string text(line.substr(0, kShown));
  if (line.size() > kShown) text += "...";
  return "\"" + text + "\"";
}

class Parser {
 public:
  Parser(ReportLines& lines, const std::function<void(Design&)>& onDesign)
      : lines_(lines), onDesign_(onDesign) {}

  Report run() {
    Report report;
    try {
      checkStart();
      while (!atEnd()) parseDesign();
      // Every design of a whole run has its aperture heading: the dialog
      // writes it right after the design's own sections.
      if (!design_.apertureMapped) {
        // Reached when the text ends cleanly between sections, for example right after the
        // dimension block, where no other check notices that something is missing.
        throw Stop{"the aperture distribution of " + designName() +
                   " and all after it"};
      }
    } catch (const Stop& stop) {
      report.cutShort = CutShort{linesRead(), stop.missing};
    }
    if (lines_.partialLast()) {
      const std::string left = "the end of line " +
                               std::to_string(linesRead() + 1) +
                               ", which is cut off and left out";
      if (report.cutShort) {
        report.cutShort->missing += "; " + left;
      } else {
        report.cutShort = CutShort{linesRead(), left};
      }
    }
    // The last design has no successor to trigger its handover in parseDesign(), so it is passed
    // on here. The flag must be set first, because the callback may move the design away.
    design_.unfinished = report.cutShort.has_value();
    onDesign_(design_);
    report.designCount = count_;
    report.lineCount = linesRead();
    return report;
  }

 private:
  std::string designName() const { return "design " + std::to_string(count_); }

  // Fills the window so that `ahead` lines lie ahead, as far as there are.
  void fill(std::size_t ahead) {
    // Index `ahead` needs ahead + 1 lines in the window, hence <=. Once the source has reported
    // its end it is not asked again.
    while (window_.size() <= ahead && !ended_) {
      std::string line;
      if (lines_.next(line)) {
        window_.push_back(std::move(line));
      } else {
        ended_ = true;
      }
    }
  }
  bool atEnd() {
    fill(0);
    return window_.empty();
  }
  // Number of the line at the front of the window. With 10 lines consumed and 2 in the window this
  // is 11, while linesRead() gives 12.
  int lineNumber() const { return consumed_ + 1; }
  // Whole lines read, those read ahead included.
  int linesRead() const { return consumed_ + static_cast<int>(window_.size()); }
  void advance(std::size_t count = 1) {
    for (std::size_t i = 0; i < count; ++i) {
      window_.pop_front();
      ++consumed_;
    }
  }

  // The line `ahead` lines on, or nullptr past the end.
  const std::string* peek(std::size_t ahead = 0) {
    // Filling only appends to the deque, which leaves references to lines already in the window
    // valid; advance() ends the life of those it pops.
    fill(ahead);
    return ahead < window_.size() ? &window_[ahead] : nullptr;
  }
  bool peekEmpty(std::size_t ahead = 0) {
    const std::string* line = peek(ahead);
    return line && line->empty();
  }
  bool peekIs(const Layout& layout, std::size_t ahead = 0) {
    const std::string* line = peek(ahead);
    return line && matches(layout, *line);
  }
  // Whether the line starts as `layout` writes it, up to its first field.
  bool peekStarts(const Layout& layout, std::size_t ahead = 0) {
    const std::string* line = peek(ahead);
    return line && line->starts_with(leadingText(layout));
  }
  // An empty line and then `heading`. An empty line that ends the report
  // starts a section or design that is missing: the dialog writes every
  // empty line together with the heading after it.
  bool peekSection(const Layout& heading, std::string_view what) {
    if (!peekEmpty()) return false;
    // Only the empty line is left here. When another heading follows instead, nothing is consumed,
    // so the caller can try the next section; on a match the caller advances past both lines.
    if (!peek(1)) throw Stop{std::string(what)};
    return peekIs(heading, 1);
  }

  // Needs a current line, because the message quotes it; callers make sure that the input has not
  // ended.
  [[noreturn]] void fail(std::string_view expected) {
    throw ReportFault{lineNumber(), "expected " + std::string(expected) +
                                        ", found " + quoted(*peek())};
  }

  // The current line; at the end of the report, what is missing.
  const std::string& current(std::string_view missing) {
    // The reference is to the front of the window and must not be used after advance().
    if (atEnd()) throw Stop{std::string(missing)};
    return window_.front();
  }
  void expectEmpty(std::string_view missing) {
    if (!current(missing).empty()) fail(quoted(""));
    advance();
  }
  void expect(const Layout& layout, std::string_view missing) {
    if (!matches(layout, current(missing))) fail(quoted(leadingText(layout)));
    advance();
  }

  // A line of a label and one number (and any literal after it).
  Number labelled(const Layout& layout, std::string_view missing) {
    Number n;
    if (!readLine(layout, current(missing), {&n, 1})) {
      fail("the line " + quoted(leadingText(layout)) + " and a number");
    }
    advance();
    return n;
  }

  template <std::size_t N>
  void readRows(const Layout& layout, Table<N>& table) {
    std::array<Number, N> row;
    // The first line that does not read as a row ends the table and stays in the window for the
    // caller to judge. readLine() may have filled part of `row` by then, but that row is not
    // stored. A table without rows is accepted.
    while (!atEnd() && readLine(layout, window_.front(), row)) {
      table.rows.push_back(row);
      advance();
    }
  }

  // A report starts with a design; one of blank lines alone holds none.
  void checkStart() {
    const ReportFault noHeader{2, "does not begin with a design header"};
    if (atEnd()) throw ReportFault{0, "holds no design"};
    if (!peekEmpty()) throw ReportFault{1, noHeader.message};
    if (peekIs(kHeader.title, 1)) return;
    if (peek(1) && !peekEmpty(1)) throw noHeader;
    while (peekEmpty()) advance();
    if (atEnd()) throw ReportFault{0, "holds no design"};
    throw noHeader;
  }

  void parseDesign() {
    if (!peekEmpty()) fail("an empty line starting a design");
    if (!peek(1)) {
      // Thrown before count_ and design_ change, so the design read before stays current and run()
      // still hands it over.
      throw Stop{"design " + std::to_string(count_ + 1) + ", which line " +
                 std::to_string(lineNumber()) + " starts"};
    }
    if (!peekIs(kHeader.title, 1)) {
      // Steps past the empty line so that the fault names and quotes the line found in place of
      // the title.
      advance();
      fail(quoted(leadingText(kHeader.title)));
    }
    if (count_ > 0) {
      if (!design_.apertureMapped) {
        fail("the aperture heading of " + designName() +
             " before the next design");
      }
      // The callback may move the design's contents out, so design_ is replaced by a fresh one
      // before it is used again.
      onDesign_(design_);
    }
    design_ = Design{};
    ++count_;
    Design& design = design_;
    design.line = lineNumber();
    advance(2);
    const std::string header = "the rest of the header of " + designName();
    expectEmpty(header);
    expect(kHeader.supplement, header);
    design.focalLength = labelled(kHeader.focalLength, header);
    design.subDiameter = labelled(kHeader.subDiameter, header);
    design.mainDiameter = labelled(kHeader.mainDiameter, header);
    design.feedHalfAngleDeg = labelled(kHeader.feedAngle, header);
    const std::string block =
        "the rest of the dimension block of " + designName();
    const std::span<const DimensionRow> rows = dimensionRows();
    for (int i = 0; i < kDimensionCount; ++i) {
      // Relies on dimensionRows() having the order of the Dimension enum, since the index serves
      // both.
      design.dimensions[i] = labelled(rows[i].line, block);
    }
    if (peek() && peek()->starts_with(kWarningStart)) {
      design.warning = window_.front();
      advance();
    }
    const std::string section =
        "the section that line " + std::to_string(lineNumber()) + " starts";
    if (peekSection(kMachining.title, section)) parseMachining(design);
    // Built again because parseMachining() may have moved on to another line.
    const std::string nextSection =
        "the section that line " + std::to_string(lineNumber()) + " starts";
    // Feeds and a sweep are looked for only after the aperture heading. A feed is recognised by
    // its leading text alone, so that a damaged number gets parseFeed()'s own message.
    if (peekSection(kFeed.apertureHeading, nextSection)) {
      advance(2);
      design.apertureMapped = true;
      while (peekStarts(kFeed.feed)) parseFeed(design);
      if (peekEmpty() && (peekStarts(kSweep.levelHeading, 1) ||
                          peekStarts(kSweep.beamwidthHeading, 1))) {
        parseSweep(design);
      }
    }
    // An empty line is left for the next parseDesign() call. A malformed row that ended a table
    // early is also caught here, unless it reads as the start of another part.
    if (!atEnd() && !peekEmpty()) fail("the next section or design");
  }

  void parseMachining(Design& design) {
    MachiningTable table;
    table.line = lineNumber() + 1;
    advance(2);
    expect(kMachining.columns,
           "the column heading of the machining table of " + designName());
    readRows(kMachining.row, table);
    design.machining = std::move(table);
  }

  void parseFeed(Design& design) {
    // Added before its lines are read, so a report that stops at the loss lines keeps the feed
    // with the numbers read so far. The tables, in contrast, are stored only once their headings
    // are complete.
    Feed& feed = design.feeds.emplace_back();
    feed.line = lineNumber();
    Number values[2];
    if (!readLine(kFeed.feed, window_.front(), values)) {
      fail("a feed's beamwidth and level");
    }
    advance();
    feed.beamwidthDeg = std::move(values[0]);
    feed.levelDb = std::move(values[1]);
    const std::string losses = "the loss lines of feed " +
                               std::to_string(design.feeds.size()) + " of " +
                               designName();
    feed.spilloverDb = labelled(kFeed.spillover, losses);
    feed.taperDb = labelled(kFeed.taper, losses);
    // U-space and angular tables may follow in any number and order; the first line that starts
    // neither ends the feed.
    for (;;) {
      if (peekIs(kPattern.uSpaceColumns)) {
        PatternTable table;
        table.line = lineNumber();
        advance();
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
    // The number counts the feed's U-space tables too: after one of those, the first angular table
    // is called pattern 2.
    const std::string block = "the rest of the heading of angular pattern " +
                              std::to_string(feed.patterns.size() + 1) +
                              " of " + designName();
    const std::string& line = window_.front();
    const std::optional<std::vector<std::string_view>> fields =
        kPattern.mainDiameter.scan(line);
    std::optional<Number> diameter;
    if (fields) diameter = readField(fields->at(0));
    if (!diameter) fail("the main diameter and its unit");
    table.block.mainDiameter = *diameter;
    // The unit is a view of the line in the window, so it must be used before advance() removes
    // that line.
    const std::string_view unit = fields->at(1);
    for (const LengthUnit& known : kLengthUnits) {
      if (unit == known.label) {
        // Labels are compared with their padding and stored without it: for " mm", first is 1 and
        // the length is 2 - 1 + 1 = 2. An unknown unit leaves the label empty and is not a fault.
        const std::size_t first = unit.find_first_not_of(' ');
        table.block.unitLabel = std::string(
            unit.substr(first, unit.find_last_not_of(' ') - first + 1));
      }
    }
    advance();
    table.block.frequencyGHz = labelled(kPattern.frequency, block);
    table.block.directivityDb = labelled(kPattern.directivity, block);
    // If the empty line is not followed by this heading, it is still unread and serves as the one
    // expected next. If it is, a second empty line must come before the columns.
    if (peekSection(kPattern.absolute, block)) {
      advance(2);
      table.block.normalized = false;
    }
    expectEmpty(block);
    table.line = lineNumber();
    expect(kPattern.angleColumns, block);
    readRows(kPattern.angleRow, table);
    feed.patterns.push_back(std::move(table));
  }

  void parseSweep(Design& design) {
    Sweep sweep;
    advance();
    sweep.line = lineNumber();
    // The heading names the value held fixed, so a fixed level means that the rows vary the
    // beamwidth.
    const bool level = peekStarts(kSweep.levelHeading);
    sweep.mode = level ? Sweep::Mode::kBeamwidth : Sweep::Mode::kLevel;
    const std::string heading =
        "the column heading of the loss sweep of " + designName();
    sweep.fixed = labelled(
        level ? kSweep.levelHeading : kSweep.beamwidthHeading, heading);
    expect(level ? kSweep.levelColumns : kSweep.beamwidthColumns, heading);
    readRows(kSweep.row, sweep);
    design.sweep = std::move(sweep);
  }

  ReportLines& lines_;
  // Kept by reference, as the line source is, so both must outlive the parser.
  const std::function<void(Design&)>& onDesign_;
  std::deque<std::string> window_;  // lines read ahead, at most two
  bool ended_ = false;
  int consumed_ = 0;
  int count_ = 0;
  Design design_;
};

// Splits off the next line of `text`, CR LF or LF ended; false when no
// whole line is left.
[[noreturn]] void lineTooLong(int read) {
  // `read` counts the lines already taken, so the fault names the one after them.
  throw ReportFault{read + 1, "a line longer than " +
                                  std::to_string(kLongestReportLine) +
                                  " characters"};
}

bool splitLine(std::string_view& text, std::string& line, int& read) {
  const std::size_t end = text.find('\n');
  // The text is left untouched, so an unended remainder is still there afterwards.
  if (end == std::string_view::npos) return false;
  const bool cr = end > 0 && text[end - 1] == '\r';
  // The CR does not count towards the limit: for "abc" with CR LF, end is 4, the length checked is
  // 3 and 5 characters are removed. The end > 0 test above keeps an empty line from being indexed
  // before its start.
  if (end - (cr ? 1 : 0) > kLongestReportLine) lineTooLong(read);
  line.assign(text.substr(0, end));
  if (cr) line.pop_back();
  text.remove_prefix(end + 1);
  ++read;
  return true;
}

}  // namespace

bool TextLines::next(std::string& line) {
  return splitLine(text_, line, read_);
}

ReadLimits ReaderLines::readerLimits() {
  ReadLimits limits;
  limits.maxLineBytes = kLongestReportLine;
  // Only the length of a line is limited, not the size of the file.
  limits.maxFileBytes = std::numeric_limits<std::uint64_t>::max();
  return limits;
}

bool ReaderLines::next(std::string& line) {
  try {
    if (!in_.next(line)) return false;
  } catch (const LineTooLong&) {
    // Reader exceptions become ReportFault, the one type that readReportDesigns() turns into a
    // result.
    lineTooLong(read_);
  } catch (const FatalFault&) {
    throw ReportFault{read_ + 1, "cannot be read"};
  }
  if (in_.lastLineUnended()) {
    // A last line without its line end (a byte or more after the last LF)
    // is not a line of the report.
    partial_ = true;
    // Returning false makes the parser see the end of the input, while the flag lets run() mention
    // the dropped text. read_ stays at the number of whole lines.
    line.clear();
    return false;
  }
  ++read_;
  return true;
}

std::variant<Report, ReportFault> readReportDesigns(
    ReportLines& lines, const std::function<void(Design&)>& onDesign) {
  // On a fault, designs already passed to the callback stay with the caller, but the one being
  // read is not handed over.
  try {
    return Parser(lines, onDesign).run();
  } catch (const ReportFault& fault) {
    return fault;
  }
}

std::variant<Report, ReportFault> readReport(std::string_view text) {
  TextLines lines(text);
  std::vector<Design> designs;
  auto read = readReportDesigns(
      lines, [&](Design& design) { designs.push_back(std::move(design)); });
  // After a fault there is no Report to fill, and the designs collected so far are dropped.
  if (Report* report = std::get_if<Report>(&read))
    report->designs = std::move(designs);
  return read;
}

}  // namespace ringfocus::report
