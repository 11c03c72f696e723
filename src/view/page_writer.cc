/*
 * Assembles the complete HTML page from a head, contents entries, the end of the header, one
 * section per design and a tail. The pieces open and close each other's elements, so they must be
 * joined in the order writePage uses. Within a section, the entries of designSections supply the
 * text and the design view supplies the figures, matched by index. Apart from figure numbers,
 * which a counter carries through one design, nothing is shared between calls.
 */
#include "view/page_writer.h"

#include "svg/svg_canvas.h"
#include "view/design_sections.h"

namespace ringfocus::view {
namespace {

// The class names are a contract with the code that writes the HTML: "differs", "missing" and
// "verdict" come from the table builders, "note" and "warning" from the functions below. In print,
// a design heading starts a new page, except in the first section.
constexpr std::string_view kStyle = R"(
:root { color-scheme: light; }
body { font: 15px/1.45 "Helvetica Neue", Helvetica, Arial, sans-serif;
  color: #1d2b3a; margin: 0 auto; max-width: 1180px; padding: 24px 32px;
  background: #fff; }
h1 { font-size: 26px; margin: 0 0 4px; }
h2 { font-size: 21px; margin: 40px 0 8px; padding-bottom: 4px;
  border-bottom: 2px solid #1d2b3a; }
h3 { font-size: 17px; margin: 26px 0 6px; }
p.meta { color: #555; margin: 0 0 16px; }
nav ol { margin: 6px 0 0; padding-left: 22px; }
.note { background: #eef4fa; border-left: 5px solid #0072B2;
  padding: 8px 12px; margin: 12px 0; }
.warning { background: #fff3e0; border: 2px solid #D55E00;
  border-left-width: 8px; padding: 10px 14px; margin: 12px 0;
  font-weight: bold; color: #7a2e00; }
.row { display: flex; flex-wrap: wrap; gap: 24px; align-items: flex-start; }
.row > * { flex: 1 1 420px; }
table { border-collapse: collapse; font-size: 14px; margin: 8px 0; }
th, td { padding: 3px 10px; border-bottom: 1px solid #e2e6ea;
  text-align: left; vertical-align: top; }
thead th { border-bottom: 2px solid #1d2b3a; }
td.num { text-align: right; font-variant-numeric: tabular-nums;
  white-space: nowrap; }
tr.group th { background: #f3f5f7; font-size: 13px; text-transform: uppercase;
  letter-spacing: .04em; color: #444; }
td.missing { color: #a33; font-style: italic; }
table.dims td:last-child { white-space: nowrap; color: #444; }
td.differs { background: #fde6d8; }
caption { text-align: left; font-weight: bold; font-size: 15px;
  padding-bottom: 4px; }
table.check { width: 100%; }
tr.verdict td { font-weight: bold; padding: 8px 10px; }
tr.verdict.ok td { background: #e3f4ec; color: #05583d; }
tr.verdict.bad td { background: #fde6d8; color: #8a2a00; }
figure { margin: 16px 0; break-inside: avoid; }
figure svg { width: 100%; height: auto; max-width: 900px; display: block;
  border: 1px solid #dde2e7; }
figcaption { font-size: 13.5px; color: #333; max-width: 900px;
  margin-top: 4px; }
figcaption b { color: #1d2b3a; }
code { font-size: 13px; }
p.fine { font-size: 12.5px; color: #555; margin: 4px 0; }
@media print {
  body { max-width: none; padding: 0; font-size: 11pt; }
  h2 { break-before: page; }
  section:first-of-type h2 { break-before: auto; }
  figure svg { max-width: 17cm; border: none; }
  nav { display: none; }
}
)";

// Holds the design's number and that of the last figure given out, so the first drawn figure
// becomes 1.
struct FigureCounter {
  int design = 0, next = 0;
};

// Only drawn figures take a number, which leaves no gaps: in design 2, a figure, an undrawn one
// and another figure give 2.1, a note and 2.2. The note keeps the figure's id, so links to it
// still find a target.
std::string figureHtml(const Figure& f, FigureCounter& counter) {
  if (!f.drawn()) {
    return "<p class=\"note\" id=\"" + f.name + "\">" + escapeXml(f.caption) +
           "</p>\n";
  }
  ++counter.next;
  return "<figure id=\"" + f.name + "\">\n" + f.svg + "<figcaption><b>Figure " +
         std::to_string(counter.design) + "." + std::to_string(counter.next) +
         ".</b> " + escapeXml(f.caption) + "</figcaption>\n</figure>\n";
}

// Returns HTML, with a subscript in it, so the heading and the contents entry insert it as it is.
// Numbers appear with their printed digits.
std::string designTitle(const DesignView& v) {
  const Design& d = *v.design;
  const std::string unit = v.unit.empty() ? "" : " " + v.unit;
  return "Design " + std::to_string(v.number) + ": F " + d.focalLength.text +
         unit + ", D " + d.mainDiameter.text + unit + ", D<sub>s</sub> " +
         escapeXml(d.subDiameter.text) + unit + ", f/D " +
         escapeXml(d.dimensions[kEffectiveFD].text);
}

// What a report the run did not finish lacks, as a sentence.
std::string unfinishedNote(const CutShort& cut) {
  return "The run that wrote this report did not finish: the report stops "
         "after line " +
         std::to_string(cut.line) + "; missing: " + cut.missing + ".";
}

// Takes plain text and escapes it here; markup passed in would show up as characters.
std::string warningBox(const std::string& text) {
  return "<div class=\"warning\" role=\"alert\">" + escapeXml(text) +
         "</div>\n";
}

}  // namespace

// The section id built here is the target of the link in pageContentsEntry, so the two must change
// together.
std::string designSection(const DesignView& v, const Report& summary) {
  FigureCounter counter{v.number, 0};
  std::string html = "<section id=\"design" + std::to_string(v.number) +
                     "\">\n<h2>" + designTitle(v) + "</h2>\n";
  if (v.design->unfinished && summary.cutShort) {
    html += warningBox("This design is where the report stops. " +
                       unfinishedNote(*summary.cutShort));
  }
  const std::span<const DesignSection> sections = designSections();
  // Stands in for sections beyond the end of sectionFigures. As a named vector it lets the
  // reference below bind without copying either list.
  const std::vector<Figure> undrawn;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const std::vector<Figure>& figures =
        i < v.sectionFigures.size() ? v.sectionFigures[i] : undrawn;
    // A section may have no lead function; its figures are then written alone.
    if (sections[i].lead) html += sections[i].lead(v, figures);
    for (const Figure& f : figures) html += figureHtml(f, counter);
  }
  html += "</section>\n";
  return html;
}

std::string pageHead(const Report& summary, std::string_view reportName) {
  const Report& report = summary;
  const std::string name = escapeXml(reportName);
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, "
      "initial-scale=1\">\n<title>Ring-focus designs: " +
      name + "</title>\n<style>" + std::string(kStyle) +
      "</style>\n</head>\n<body>\n<header>\n<h1>Ring-focus antenna "
      "designs</h1>\n<p class=\"meta\">Report <code>" +
      name + "</code>: " + std::to_string(report.designCount) +
      (report.designCount == 1 ? " design, " : " designs, ") +
      std::to_string(report.lineCount) + " lines.</p>\n";
  if (report.cutShort) html += warningBox(unfinishedNote(*report.cutShort));
  // The list is opened only for several designs, and pageHeaderEnd closes it on the same test of
  // designCount. The header element itself stays open in both cases.
  if (report.designCount > 1) html += "<nav><b>Designs</b><ol>\n";
  return html;
}

// Belongs between pageHead and pageHeaderEnd, and only when there is more than one design, since
// otherwise no list is open.
std::string pageContentsEntry(const DesignView& v) {
  return "<li><a href=\"#design" + std::to_string(v.number) + "\">" +
         designTitle(v) + "</a></li>\n";
}

std::string pageHeaderEnd(const Report& summary) {
  return summary.designCount > 1 ? "</ol></nav>\n</header>\n" : "</header>\n";
}

std::string pageTail() { return "</body>\n</html>\n"; }

std::string writePage(const Report& report,
                      const std::vector<DesignView>& views,
                      std::string_view reportName) {
  std::string html = pageHead(report, reportName);
  // The views are walked twice because the whole contents list has to stand before the first
  // section.
  if (report.designCount > 1) {
    for (const DesignView& v : views) html += pageContentsEntry(v);
  }
  html += pageHeaderEnd(report);
  for (const DesignView& v : views) html += designSection(v, report);
  return html + pageTail();
}

}  // namespace ringfocus::view
