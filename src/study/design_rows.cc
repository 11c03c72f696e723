/*
 * Turns an evaluated design into rows of text, for the CSV and for the JSON, from a single list of
 * numbers so that both carry the same values in the same columns. Both writers walk kDesignColumns
 * with two counters, one for the column and one for the number, which part at the warning because
 * it is text and not in the list. The CSV writer calls itself once per frequency of a band, on a
 * copy without the band; the JSON writer stays with a single row.
 */
#include "study/design_rows.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "io/console.h"
#include "report/design_lines.h"
#include "study/number_text.h"

namespace ringfocus::study {
namespace {

// NaN, written as an empty cell or null, for a design physical optics did
// not evaluate.
std::array<float, 2> physicalOpticsNumbers(const PhysicalOpticsRow* po) {
  if (po == nullptr) return {std::nanf(""), std::nanf("")};
  return {po->diffractionDb, po->crosspolDb};
}

void appendJsonNumber(std::string& out, float v) {
  if (std::isfinite(v)) {
    appendNumber(out, v);
  } else {
    out += "null";
  }
}

}  // namespace

// The order must follow kDesignColumns with the warning skipped; an entry left out at the end
// would still compile and read as zero.
std::array<float, kDesignNumbers> designNumbers(const DesignResult& r) {
  return {r.point[static_cast<int>(AxisKind::kFocalLength)],
          r.point[static_cast<int>(AxisKind::kSubDiameter)],
          r.effectiveFD,
          r.subtendedAngleDeg,
          r.spilloverDb,
          r.taperDb,
          r.ruzeDb,
          r.totalDb,
          r.efficiencyPercent,
          r.gainDbi,
          r.edgeTaperDb,
          r.dialogSpilloverDb,
          r.dialogTaperDb};
}

std::string warningText(const DesignResult& r) {
  const char* line = designWarningLine(r);
  return line == nullptr ? std::string() : std::string(line);
}

std::string warningText(DesignFault fault) {
  const char* line = report::designWarning(fault);
  if (line == nullptr) return {};
  std::string_view text(line);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return std::string(text);
}

std::string csvHeader(bool band) {
  std::string out = band ? "frequency_ghz" : "";
  for (std::string_view c : kDesignColumns) {
    // With a band, out already holds frequency_ghz, so the first design column gets its comma too.
    if (!out.empty()) out += ',';
    out += c;
  }
  for (std::string_view c : kPhysicalOpticsColumns) out.append(",").append(c);
  out += '\n';
  return out;
}

DesignResult atBandFrequency(const DesignResult& r, const BandResult& b) {
  DesignResult at = r;
  // The empty band is what ends the recursion in appendCsvRow; the geometry and the dialog losses
  // stay as in r.
  at.band.clear();
  at.spilloverDb = b.spilloverDb;
  at.taperDb = b.taperDb;
  at.phaseDb = b.phaseDb;
  at.ruzeDb = b.ruzeDb;
  at.totalDb = b.totalDb;
  at.efficiencyPercent = b.efficiencyPercent;
  at.gainDbi = b.gainDbi;
  at.edgeTaperDb = b.edgeTaperDb;
  return at;
}

void appendCsvRow(std::string& out, const DesignResult& r,
                  const PhysicalOpticsRow* po) {
  if (!r.band.empty()) {
    // One row per frequency, each led by its frequency.
    for (const BandResult& b : r.band) {
      appendNumber(out, b.frequencyGHz);
      out += ',';
      appendCsvRow(out, atBandFrequency(r, b), po);
    }
    return;
  }
  const auto numbers = designNumbers(r);
  for (std::size_t k = 0, n = 0; k < std::size(kDesignColumns); ++k) {
    if (k > 0) out += ',';
    if (k == kWarningColumn) {
      // The warnings hold no quotes to double.
      const std::string w = warningText(r);
      if (!w.empty()) out.append("\"").append(w).append("\"");
      continue;
    }
    // After the warning n is one behind k: column 5, spillover_db, takes numbers[4].
    appendNumber(out, numbers[n++]);
  }
  for (float v : physicalOpticsNumbers(po)) {
    out += ',';
    appendNumber(out, v);
  }
  // The comma comes even without po, so that each row has as many cells as the header.
  out += ',';
  if (po) out += po->smallSubreflector ? "true" : "false";
  out += '\n';
}

void appendJsonRow(std::string& out, const DesignResult& r,
                   const PhysicalOpticsRow* po) {
  const auto numbers = designNumbers(r);
  out += '[';
  for (std::size_t k = 0, n = 0; k < std::size(kDesignColumns); ++k) {
    if (k > 0) out += ',';
    if (k == kWarningColumn) {
      const std::string w = warningText(r);
      out += w.empty() ? std::string("null") : studyJsonString(w);
      continue;
    }
    appendJsonNumber(out, numbers[n++]);
  }
  for (float v : physicalOpticsNumbers(po)) {
    out += ',';
    appendJsonNumber(out, v);
  }
  out += po ? (po->smallSubreflector ? ",true" : ",false") : ",null";
  out += ']';
}

}  // namespace ringfocus::study
