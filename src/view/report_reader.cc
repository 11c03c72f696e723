/*
 * Reads a fixed-format text report into a Report, by splitting it into complete lines and walking
 * them with one cursor, `next_`. Peeking leaves the cursor alone; a line is consumed once it has
 * been recognised, and where a check comes after the consumption, the cursor is moved back before
 * a fault is raised. Two exceptions separate the ways reading can stop: CutShort, when the lines
 * run out inside a section, is caught in run() and keeps what was read, while ReportFault, for a
 * line that does not fit, leaves run() and replaces the whole report.
 */
#include "view/report_reader.h"

#include <utility>
#include <vector>

#include "view/report_fields.h"

namespace ringfocus::view {
namespace {

// Headings are compared character for character, so their leading and inner blanks count.
constexpr std::string_view kTitle = " Displaced axis double offset Gregorian";
constexpr std::string_view kSupplement = " Supplement to Brindleton by Orvast";
constexpr std::string_view kWarning = " Warning:";
constexpr std::string_view kMachining = " Subreflector dimensions";
constexpr std::string_view kMachiningColumns = "   Diameter   Depth  ";
constexpr std::string_view kAperture = " Aperture distribution calculations";
constexpr std::string_view kFeed = " Feed Beamwidth: ";
constexpr std::string_view kUSpace = " Sin(Theta)*dia/wavel  Amplitude dB";
constexpr std::string_view kPatternDiameter = " Main diameter:       ";
constexpr std::string_view kAbsolute =
    " Without Diffraction Loss from Finite Subreflector";
constexpr std::string_view kPatternColumns = " Pattern Angle  Amplitude dB";
constexpr std::string_view kLevelSweep = " Beamwidth level dB = ";
constexpr std::string_view kBeamwidthSweep = " Beamwidth = ";
constexpr std::string_view kLevelSweepColumns =
    " Beamwidth  Spillover  Taper Loss   Total";
constexpr std::string_view kBeamwidthSweepColumns =
    " Edge Taper Spillover  Taper Loss   Total";

// The 28-character labels of the design header and the dimension block,
// each followed by one F9 field.
constexpr std::string_view kHeaderLabels[] = {
    " Main reflector focal length", " Subreflector diameter:     ",
    " Main diameter:             ", " Feed subtended angle:      "};
// Entry i is read into design.dimensions[i], so this order must agree with both the printed block
// and the Dimension enumerators.
constexpr std::string_view kDimensionLabels[kDimensionCount] = {
    " Axis offset d:             ", " Effective f/D:             ",
    " Main Vertex to feed:       ", " Feed to subreflect.:       ",
    " Main reflector depth:      ", " Vertex to subr. Top:       ",
    " Axis tilt:                 ", " Ellipse 2*C:               ",
    " Eccentricity:              "};

// The widths of a table must add up to its whole line: a machining row is exactly 19 characters, a
// sweep row 41.
constexpr int kMachiningWidths[] = {10, 9};      // F10.3, F9.3
constexpr int kUSpaceWidths[] = {16, 16};        // F16.4, F16.3
constexpr int kAngleWidths[] = {12, 13};         // F12.4, F13.2
constexpr int kSweepWidths[] = {8, 11, 12, 10};  // F8.2, F11.3, F12.3, F10.3

// The report ends inside a section: what was read is kept.
struct CutShort {
  std::string where;
};

// Keeps fault messages short: a line of 60 characters shows its first 48 and then three dots.
std::string quoted(std::string_view line) {
  constexpr std::size_t kShown = 48;
  std::string text(line.substr(0, kShown));
  if (line.size() > kShown) text += "...";
  return "\"" + text + "\"";
}

// A recursive descent over the lines, with at most two lines in view at a time. The lines are
// views, so the text they point into must outlive the parser.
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
      // lineCount counts complete lines only, so this names the last one that could be read.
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
  bool peekIs(std::string_view text, std::size_t ahead = 0) const {
    const std::string_view* line = peek(ahead);
    return line && *line == text;
  }
  bool peekStarts(std::string_view text) const {
    const std::string_view* line = peek();
    return line && line->starts_with(text);
  }
  // An empty line and then `heading`. An empty line that ends the report
  // may start any section: the report was cut short there.
  bool peekSection(std::string_view heading, std::string_view where) const {
    // Returning false consumes nothing, so the caller can test the same empty line against another
    // heading.
    if (!peekIs("")) return false;
    if (!peek(1))
      throw CutShort{"at an empty line that starts a section " +
                     std::string(where)};
    return peekIs(heading, 1);
  }

  // Needs a current line, since it quotes it: callers check for the end first, or step back onto
  // the offending line.
  [[noreturn]] void fail(std::string_view expected) const {
    throw ReportFault{lineNumber(), "expected " + std::string(expected) +
                                        ", found " + quoted(*peek())};
  }

  std::string_view take(std::string_view where) {
    if (atEnd()) throw CutShort{std::string(where)};
    return lines_[next_++];
  }
  void expect(std::string_view text, std::string_view where) {
    if (atEnd()) throw CutShort{std::string(where)};
    if (*peek() != text) fail(quoted(text));
    ++next_;
  }

  // A line of a label, one field of `width` and a trailing literal.
  Number labelled(std::string_view label, int width, std::string_view where,
                  std::string_view tail = "") {
    if (atEnd()) throw CutShort{std::string(where)};
    const std::string_view line = *peek();
    const std::size_t w = static_cast<std::size_t>(width);
    std::optional<Number> n;
    // The length must match exactly, so a shifted or overlong line is refused. A header line is 28
    // characters of label and 9 of field, 37 in all. A field of asterisks still passes, as a
    // Number without a value.
    if (line.size() == label.size() + w + tail.size() &&
        line.starts_with(label) && line.ends_with(tail)) {
      n = readField(line.substr(label.size(), w));
    }
    if (!n) fail("the line " + quoted(label) + " and a number");
    ++next_;
    return *n;
  }

  template <std::size_t N>
  void readRows(const int (&widths)[N], Table<N>& table) {
    std::array<Number, N> row;
    // The first line that is not a full row ends the table without a fault; whoever reads next
    // decides whether that line belongs there. A table may therefore have no rows.
    while (!atEnd() &&
           readFields(*peek(), widths, static_cast<int>(N), row.data())) {
      table.rows.push_back(row);
      ++next_;
    }
  }

  void parseDesign(Report& report) {
    if (!peekIs("")) fail("an empty line starting a design");
    if (!peek(1)) throw CutShort{"at an empty line that starts a design"};
    if (!peekIs(kTitle, 1)) {
      // Moves onto the line after the empty one, so that the fault numbers and quotes the line
      // where the title was expected.
      ++next_;
      fail(quoted(kTitle));
    }
    next_ += 2;
    // Stored in the report before it is filled, so a report that stops inside this design keeps
    // the fields already read. The reference stays valid because no other design is added until
    // this one is done.
    Design& design = report.designs.emplace_back();
    design.line = lineNumber() - 2;
    const std::string where =
        "in the header of design " + std::to_string(report.designs.size());
    expect("", where);
    expect(kSupplement, where);
    Number* header[] = {&design.focalLength, &design.subDiameter,
                        &design.mainDiameter, &design.feedHalfAngleDeg};
    for (int i = 0; i < 4; ++i)
      *header[i] = labelled(kHeaderLabels[i], 9, where);
    const std::string block = "in the dimension block of design " +
                              std::to_string(report.designs.size());
    for (int i = 0; i < kDimensionCount; ++i) {
      design.dimensions[i] = labelled(kDimensionLabels[i], 9, block);
    }
    // peekStarts has just found a line, so take cannot run out and its text is not used.
    if (peekStarts(kWarning)) design.warning = std::string(take(""));
    const std::string after =
        "after design " + std::to_string(report.designs.size());
    // Sections are optional but their order is fixed: machining table, aperture section with its
    // feeds, then the sweep.
    if (peekSection(kMachining, after)) parseMachining(design);
    if (peekSection(kAperture, after)) {
      next_ += 2;
      design.apertureMapped = true;
      while (peekStarts(kFeed)) parseFeed(design);
      // An empty line not followed by a sweep is left in place, since it may open the next design.
      if (peekIs("") && peek(1) &&
          (peek(1)->starts_with(kLevelSweep) ||
           peek(1)->starts_with(kBeamwidthSweep))) {
        parseSweep(design);
      }
    }
    // Anything but an empty line here would otherwise be taken for the start of a design.
    if (!atEnd() && !peekIs("")) fail("the next section or design");
  }

  void parseMachining(Design& design) {
    MachiningTable table;
    // The cursor is on the empty line, so the heading is one further on.
    table.line = lineNumber() + 1;
    next_ += 2;
    expect(kMachiningColumns, "in the machining table's heading");
    readRows(kMachiningWidths, table);
    design.machining = std::move(table);
  }

  void parseFeed(Design& design) {
    static constexpr std::string_view kLevel = " Level (dB): ";
    Feed& feed = design.feeds.emplace_back();
    feed.line = lineNumber();
    const std::string_view line = take("");
    // Label, field, label, field: the numbers start at 17 and 38, and the line is 46 characters
    // long.
    constexpr std::size_t kLength = 17 + 8 + 13 + 8;
    std::optional<Number> bw, level;
    if (line.size() == kLength && line.substr(25, kLevel.size()) == kLevel) {
      bw = readField(line.substr(17, 8));
      level = readField(line.substr(38, 8));
    }
    if (!bw || !level) {
      // The line was already taken; stepping back makes the fault point at it.
      --next_;
      fail("a feed's beamwidth and level");
    }
    feed.beamwidthDeg = *bw;
    feed.levelDb = *level;
    const std::string where = "in the losses of a feed";
    feed.spilloverDb = labelled(" Spillover Loss dB = ", 8, where);
    feed.taperDb = labelled(" Amplitude Taper   = ", 8, where);
    // Any number of pattern tables of either kind may follow, kept in printed order; the first
    // other line ends the feed.
    for (;;) {
      if (peekIs(kUSpace)) {
        PatternTable table;
        table.line = lineNumber();
        ++next_;
        readRows(kUSpaceWidths, table);
        feed.patterns.push_back(std::move(table));
      } else if (peekStarts(kPatternDiameter)) {
        parseAnglePattern(feed);
      } else {
        return;
      }
    }
  }

  void parseAnglePattern(Feed& feed) {
    // Built locally and added at the end, so a report cut inside this heading keeps the feed but
    // not a table without its columns.
    PatternTable table;
    table.kind = PatternTable::Kind::kAngle;
    const std::string where = "in the heading of an angular pattern";
    const std::string_view line = take(where);
    std::optional<Number> diameter;
    if (line.size() == kPatternDiameter.size() + 9 + 3) {
      diameter = readField(line.substr(kPatternDiameter.size(), 9));
    }
    if (!diameter) {
      --next_;
      fail("the main diameter and its unit");
    }
    table.block.mainDiameter = *diameter;
    const std::string_view unit = line.substr(line.size() - 3);
    // The unit fills the last three characters, metres with a trailing blank: " m " is trimmed to
    // "m". Another ending raises no fault and leaves the label as it was.
    for (std::string_view known : {" in", " ft", " mm", " m "}) {
      if (unit == known) {
        const std::size_t first = unit.find_first_not_of(' ');
        table.block.unitLabel = std::string(
            unit.substr(first, unit.find_last_not_of(' ') - first + 1));
      }
    }
    table.block.frequencyGHz = labelled(" Frequency (GHz):     ", 9, where);
    table.block.directivityDb = labelled(" Directivity:         ", 9, where,
                                         " dB without diffraction loss");
    // This heading marks levels that are not normalised. Without it, the empty line stays for the
    // expect below, which needs one before the columns in both cases.
    if (peekSection(kAbsolute, where)) {
      next_ += 2;
      table.block.normalized = false;
    }
    expect("", where);
    table.line = lineNumber();
    expect(kPatternColumns, where);
    readRows(kAngleWidths, table);
    feed.patterns.push_back(std::move(table));
  }

  void parseSweep(Design& design) {
    Sweep sweep;
    ++next_;
    sweep.line = lineNumber();
    const bool level = peekStarts(kLevelSweep);
    // The mode names the quantity that varies: a heading that fixes the level belongs to a sweep
    // over beamwidth.
    sweep.mode = level ? Sweep::Mode::kBeamwidth : Sweep::Mode::kLevel;
    const std::string where = "in the heading of a loss sweep";
    sweep.fixed = labelled(level ? kLevelSweep : kBeamwidthSweep, 8, where);
    expect(level ? kLevelSweepColumns : kBeamwidthSweepColumns, where);
    readRows(kSweepWidths, sweep);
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
    // A carriage return left in place would break the exact length and text comparisons.
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  // True only when the loop stopped at text without a line end.
  const bool partialLast = start < text.size();
  if (lines.empty()) return ReportFault{0, "holds no design"};
  // A single empty line is let through: the parser then returns a report with no designs, marked
  // as cut short.
  if (lines[0] != "" || (lines.size() > 1 && lines[1] != kTitle)) {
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

}  // namespace ringfocus::view
