/*
 * Builds the JSON text of a report by appending to one growing string. The public functions give a
 * head, one piece per design and a tail, which make a complete document only when joined in that
 * order; writeJson does the joining itself. Inside a design, nested Object instances write braces,
 * commas and indentation, and their lifetimes decide where a brace closes. Printed numbers go
 * through jsonNumber and computed doubles through jsonDouble, and both give null where there is no
 * number.
 */
#include "view/json_writer.h"

#include <cmath>
#include <cstdio>
#include <span>

#include "report/design_lines.h"
#include "report/dimension_table.h"
#include "view/design_verdict.h"
#include "view/json_encoding.h"

namespace ringfocus::view {

// The report floor's table of the dimensions.
using report::DimensionRow;
using report::dimensionRows;
namespace {

// Writes one JSON object into a string it shares with the objects around it. Construction opens
// the brace and destruction closes it, so an inner Object must go out of scope before the outer
// one writes its next key. The indent is the column of the closing brace; members stand two
// further in.
class Object {
 public:
  explicit Object(std::string& out, int indent) : out_(out), indent_(indent) {
    out_ += '{';
  }
  ~Object() {
    out_ += '\n';
    out_.append(static_cast<std::size_t>(indent_), ' ');
    out_ += '}';
  }
  // Hands back the shared string so that the caller can append the value, and exactly one value
  // must follow before the next key. The comma goes in front of later members, so none is left
  // after the last.
  std::string& key(std::string_view name) {
    if (!first_) out_ += ',';
    first_ = false;
    out_ += '\n';
    out_.append(static_cast<std::size_t>(indent_ + 2), ' ');
    out_ += jsonString(name);
    out_ += ": ";
    return out_;
  }
  void number(std::string_view name, const Number& n) {
    key(name) += jsonNumber(n);
  }
  void text(std::string_view name, std::string_view t) {
    key(name) += jsonString(t);
  }

 private:
  std::string& out_;
  int indent_;
  bool first_ = true;
};

// Writes the table on one line, such as [[0,1.5],[1,null]]. A field without a number becomes null
// instead of being skipped, which keeps later columns in place; a table without rows gives [].
template <std::size_t N>
void rows(std::string& out, const Table<N>& table) {
  out += '[';
  bool first = true;
  for (const auto& row : table.rows) {
    out += first ? "" : ",";
    first = false;
    out += '[';
    for (std::size_t i = 0; i < N; ++i) {
      if (i > 0) out += ',';
      out += jsonNumber(row[i]);
    }
    out += ']';
  }
  out += ']';
}

std::string jsonDouble(double value) {
  // JSON has no form for NaN or infinity. Nine significant digits give at most about 16
  // characters, as in -1.23456789e-308, so the buffer has room to spare.
  if (!std::isfinite(value)) return "null";
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

// The marks computed from the solved design, beside the report's rows.
void computedMarks(std::string& out, const PatternLobes& p) {
  Object o(out, 10);
  // Without lobes the reason stands in for the marks, and the other keys are absent rather than
  // null.
  if (!p.lobes) {
    o.key("beamwidth") += "null";
    o.text("whyNot", p.whyNot);
    return;
  }
  const Lobes& l = *p.lobes;
  o.key("beamwidth") += jsonDouble(l.beamwidth());
  o.key("halfPower") += jsonDouble(l.halfPower);
  o.key("boresightLevelDb") += jsonDouble(p.boresightDb);
  for (const auto& [name, point] :
       {std::pair{"firstNull", &l.firstNull},
        std::pair{"firstSidelobe", &l.firstSidelobe}}) {
    // This tests the optional, not the pointer to it. A mark the search did not reach is null as a
    // whole, while one at minus infinity keeps its position and has null for relativeDb alone.
    if (!*point) {
      o.key(name) += "null";
      continue;
    }
    o.key(name) += "{\"at\": " + jsonDouble((*point)->at) +
                   ", \"relativeDb\": " + jsonDouble((*point)->levelDb) + "}";
  }
  o.key("tableStep") += p.tableStep ? jsonDouble(*p.tableStep) : "null";
  o.key("undersampled") += p.finerStep ? "true" : "false";
  o.key("finerStep") += p.finerStep ? jsonDouble(*p.finerStep) : "null";
}

// The design check the page states, for a design solved again.
void designCheck(std::string& out, const DesignView& v) {
  if (!v.rebuilt.drawable) {
    out += "null";
    return;
  }
  const DesignVerdict verdict = designVerdict(v);
  const PathCheck& c = v.rebuilt.check;
  Object o(out, 6);
  o.key("sound") += verdict.sound() ? "true" : "false";
  o.key("raysTraced") += std::to_string(c.rays);
  o.key("everyRayArrives") += c.complete ? "true" : "false";
  o.key("pathSpread") += jsonDouble(verdict.spread);
  o.key("pathSpreadWavelengths") += jsonDouble(verdict.spreadWavelengths);
  o.key("largestExitAngleDeg") += jsonDouble(verdict.exitDeg);
  // The reference is the string the object itself writes to, so the array has to be closed before
  // the next key is asked for.
  std::string& radii = o.key("landingRadii");
  radii += '[';
  radii += jsonDouble(c.innermostRadius);
  radii += ", ";
  radii += jsonDouble(c.outermostRadius);
  radii += ']';
  o.key("profileKnotError") += jsonDouble(verdict.profile.knotError);
  o.key("profileSplineError") += jsonDouble(verdict.profile.splineError);
  o.key("profileErrorWavelengths") += jsonDouble(verdict.profileWavelengths);
  if (const auto& fold = verdict.profile.fold) {
    // Written one lower than the stored knot, so 12 appears as 11, the same number the page's
    // check table shows.
    o.key("profileFold") +=
        "{\"knot\": " + std::to_string(fold->knot - 1) +
        ", \"radius\": " + jsonDouble(fold->radius) +
        ", \"feedAngleDeg\": " + jsonDouble(fold->feedAngleDeg) +
        ", \"insideRim\": " + (fold->insideRim ? "true" : "false") + "}";
  } else {
    o.key("profileFold") += "null";
  }
  const char* line = report::designWarning(verdict.fault);
  if (line == nullptr) {
    o.key("programCheck") += "null";
  } else {
    std::string_view text(line);
    while (text.starts_with(' ')) text.remove_prefix(1);
    o.text("programCheck", text);
  }
  o.key("reportWarns") += verdict.warned ? "true" : "false";
}

void pattern(std::string& out, const PatternTable& p, int number,
             const PatternLobes& lobes) {
  Object o(out, 8);
  o.key("number") += std::to_string(number);
  o.key("line") += std::to_string(p.line);
  const bool u = p.kind == PatternTable::Kind::kUSpace;
  o.text("kind", u ? "u-space" : "angle");
  if (!u) {
    o.number("mainDiameter", p.block.mainDiameter);
    if (p.block.unitLabel.empty()) {
      o.key("unit") += "null";
    } else {
      o.text("unit", p.block.unitLabel);
    }
    o.number("frequencyGHz", p.block.frequencyGHz);
    o.number("directivityDb", p.block.directivityDb);
    o.key("normalized") += p.block.normalized ? "true" : "false";
  }
  o.key("columns") += u ? R"(["U", "levelDb"])" : R"(["angleDeg", "levelDb"])";
  rows(o.key("rows"), p);
  computedMarks(o.key("computedMarks"), lobes);
}

void design(std::string& out, const DesignView& v) {
  const Design& d = *v.design;
  Object o(out, 4);
  o.key("number") += std::to_string(v.number);
  o.key("line") += std::to_string(d.line);
  if (v.unit.empty()) {
    o.key("lengthUnit") += "null";
  } else {
    o.text("lengthUnit", v.unit);
  }
  {
    // The inner block ends this Object before the outer one goes on. Without it the closing brace
    // would come at the end of the function, after keys that belong to the design.
    Object in(o.key("inputs"), 6);
    in.number("focalLength", d.focalLength);
    in.number("subreflectorDiameter", d.subDiameter);
    in.number("mainDiameter", d.mainDiameter);
    in.number("feedHalfAngleDeg", d.feedHalfAngleDeg);
  }
  {
    Object dims(o.key("dimensions"), 6);
    const std::span<const DimensionRow> table = dimensionRows();
    // Keys and values are paired by index, so the table and d.dimensions must keep the same order.
    for (std::size_t i = 0; i < table.size(); ++i)
      dims.number(table[i].jsonKey, d.dimensions[i]);
  }
  if (d.warning) {
    o.text("warning", d.warning->substr(d.warning->find_first_not_of(' ')));
  } else {
    o.key("warning") += "null";
  }
  designCheck(o.key("designCheck"), v);
  if (d.machining) {
    Object m(o.key("machining"), 6);
    m.key("line") += std::to_string(d.machining->line);
    m.key("columns") += R"(["diameter", "depth"])";
    rows(m.key("rows"), *d.machining);
  } else {
    o.key("machining") += "null";
  }
  o.key("apertureMapped") += d.apertureMapped ? "true" : "false";
  std::string& feeds = o.key("feeds");
  feeds += '[';
  // Counts patterns through the whole design, not per feed, because patternLobes is one flat list
  // in that order. If the first feed has two patterns, the second feed's first one is number 3 and
  // reads patternLobes[2].
  int patternNumber = 0;
  for (std::size_t i = 0; i < d.feeds.size(); ++i) {
    const Feed& f = d.feeds[i];
    feeds += i ? ", " : "";
    Object fo(feeds, 6);
    fo.key("number") += std::to_string(i + 1);
    fo.key("line") += std::to_string(f.line);
    fo.number("beamwidthDeg", f.beamwidthDeg);
    fo.number("levelDb", f.levelDb);
    fo.number("spilloverDb", f.spilloverDb);
    fo.number("taperDb", f.taperDb);
    std::string& patterns = fo.key("patterns");
    patterns += '[';
    for (std::size_t k = 0; k < f.patterns.size(); ++k) {
      patterns += k ? ", " : "";
      ++patternNumber;
      pattern(patterns, f.patterns[k], patternNumber,
              v.patternLobes[static_cast<std::size_t>(patternNumber - 1)]);
    }
    patterns += ']';
  }
  feeds += ']';
  if (d.sweep) {
    Object s(o.key("sweep"), 6);
    const bool bw = d.sweep->mode == Sweep::Mode::kBeamwidth;
    s.key("line") += std::to_string(d.sweep->line);
    s.text("vary", bw ? "beamwidth" : "level");
    // The fixed quantity is the one not varied, so a beamwidth sweep names it levelDb and a level
    // sweep beamwidthDeg.
    s.number(bw ? "levelDb" : "beamwidthDeg", d.sweep->fixed);
    s.key("columns") +=
        bw ? R"(["beamwidthDeg", "spilloverDb", "taperDb", "totalDb"])"
           : R"(["levelDb", "spilloverDb", "taperDb", "totalDb"])";
    rows(s.key("rows"), *d.sweep);
  } else {
    o.key("sweep") += "null";
  }
}

}  // namespace

std::string jsonHead(const Report& summary, std::string_view reportName) {
  std::string out = "{\n  \"format\": " + std::to_string(kJsonFormat) +
                    ",\n  \"report\": " + jsonString(reportName) +
                    ",\n  \"lines\": " + std::to_string(summary.lineCount) +
                    ",\n  \"cutShort\": ";
  if (summary.cutShort) {
    out += "{\"line\": " + std::to_string(summary.cutShort->line) +
           ", \"missing\": " + jsonString(summary.cutShort->missing) + "}";
  } else {
    out += "null";
  }
  return out + ",\n  \"designs\": [";
}

// The separator depends on the design's number, not on what was written before, so the first piece
// after the head must be design 1; a 2 there would put a comma right after the opening bracket.
std::string jsonDesign(const DesignView& view) {
  std::string out = view.number > 1 ? ", " : "";
  design(out, view);
  return out;
}

std::string jsonTail() { return "]\n}\n"; }

std::string writeJson(const Report& report,
                      const std::vector<DesignView>& views,
                      std::string_view reportName) {
  std::string out = jsonHead(report, reportName);
  for (const DesignView& v : views) out += jsonDesign(v);
  return out + jsonTail();
}

}  // namespace ringfocus::view
