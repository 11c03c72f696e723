/*
 * Turns far-field cuts into text lines for a sink, in two formats that visit cuts and angles in
 * the same order. The Ticra form gives the angles once per cut as start, step and count, while the
 * CSV form spells them out in each row.
 */
#include "report/cut_file.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace ringfocus {
namespace {

// A field of the cut file: 17 significant digits in E notation, a blank
// before it.
void appendE(std::string& line, double value) {
  // The longest double in this format takes 24 characters, so with the blank and the closing null
  // it fits.
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, " %24.16E", value);
  line += buffer;
}

void appendShortest(std::string& line, double value) {
  char buffer[40];
  // to_chars writes no closing null, so the text is bounded by the returned end.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  line.append(buffer, end);
}

}  // namespace

void writeTicraCut(LineSink& sink, std::string_view title,
                   std::span<const PolarCut> cuts) {
  for (const PolarCut& cut : cuts) {
    std::string head(title);
    head += ", phi = ";
    appendShortest(head, cut.phiDeg);
    head += " deg";
    sink.line(head);
    std::string parameters;
    appendE(parameters, cut.thetaStartDeg);
    appendE(parameters, cut.thetaStepDeg);
    // The count comes from the values themselves, so it agrees with the rows that follow; an empty
    // cut has a count of 0 and no rows.
    parameters += ' ' + std::to_string(cut.values.size());
    appendE(parameters, cut.phiDeg);
    parameters += " 3 1 2";
    sink.line(parameters);
    for (const FarField& f : cut.values) {
      std::string row;
      appendE(row, f.co.real());
      appendE(row, f.co.imag());
      appendE(row, f.cross.real());
      appendE(row, f.cross.imag());
      sink.line(row);
    }
  }
}

void writeCutCsv(LineSink& sink, std::span<const PolarCut> cuts) {
  sink.line("phi_deg,theta_deg,gain_db,co_re,co_im,cross_re,cross_im");
  for (const PolarCut& cut : cuts) {
    for (std::size_t i = 0; i < cut.values.size(); ++i) {
      const FarField& f = cut.values[i];
      std::string row;
      appendShortest(row, cut.phiDeg);
      row += ',';
      // Theta is computed from the index: start -0.5, step 0.25, i = 1 gives -0.25.
      appendShortest(
          row, cut.thetaStartDeg + static_cast<double>(i) * cut.thetaStepDeg);
      for (double value : {gainDb(f), f.co.real(), f.co.imag(), f.cross.real(),
                           f.cross.imag()}) {
        row += ',';
        appendShortest(row, value);
      }
      sink.line(row);
    }
  }
}

}  // namespace ringfocus
