/*
 * Computes two far-field tables from the aperture amplitude in the dialog's memory, each only
 * after a yes. The U-space table holds all its integrals until the running peak is known, because
 * its levels are relative to that peak. The angular table first derives wavelength and
 * directivity, then streams its rows, since each needs only the shared pattern and its own angle.
 * Both split the computing over workers, while the peak and the output stay on the calling thread.
 */
#include "dialog/pattern_dialog.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "design/aperture/aperture_table.h"
#include "design/pattern/pattern_rows.h"
#include "design/table_range.h"
#include "design/units.h"
#include "dialog/both_sinks.h"
#include "dialog/range_answers.h"
#include "io/layout.h"
#include "io/line_block.h"
#include "io/number_answers.h"
#include "report/pattern_lines.h"
#include "workers/table_workers.h"

namespace ringfocus {

namespace {

// The U-space workers write straight into shared vectors, so a block has no result of its own to
// hand over.
struct NoResult {};

}  // namespace

bool runUSpacePattern(Dialog& dialog) {
  const report::PatternLines& lines = report::patternLines();
  DialogMemory& memory = dialog.memory;
  dialog.console.openLine(" U-space pattern? ");
  if (readYesNo(dialog.console) != 1) return false;
  // What an answer leaves empty keeps the value of the last table.
  DialogMemory::Ranges& kept = dialog.memory.ranges;
  // With no rows the vectors stay empty and uPeak is unchanged, but the column heading is still
  // written.
  const std::int64_t rows = readTableRange(
      dialog.console, " Enter U (sin(theta)*dia/wavel)  start,stop,step ",
      kTableRowOffset, kMaxUSpaceRows, kept.uStart, kept.uStop, kept.uStep);

  // Every row before the heading: the table is relative to the peak, which
  // may lie in any row (or in an earlier table since the feed evaluation).
  // The rows are computed on the workers; the peak is taken on the calling
  // thread in row order, as one scan from the running peak (a NaN row never
  // becomes the peak).
  const NormalisedAperture grid =
      normaliseAperture(memory.mapping.apertureRadius);
  const ApertureTable& amplitude = memory.illumination.apertureAmplitude;
  std::vector<float> abscissa(static_cast<std::size_t>(rows));
  std::vector<float> integral(static_cast<std::size_t>(rows));
  tableInBlocks<NoResult>(
      workersFor(dialog.tableWorkers, rows, kPatternRowsPerWorker), rows,
      kPatternBlockRows,
      [&](std::int64_t first, std::int64_t last, NoResult&) {
        // Rows count from 1 and last is included: a block of rows 1 to 3 fills elements 0 to 2.
        // Blocks cover separate elements, so the workers need no lock.
        for (std::int64_t row = first; row <= last; ++row) {
          const auto i = static_cast<std::size_t>(row - 1);
          abscissa[i] = rowAbscissa(row, kept.uStart, kept.uStep);
          integral[i] = uSpaceIntegral(grid, amplitude, abscissa[i]);
        }
      },
      [&](std::int64_t first, std::int64_t last, NoResult&) {
        for (std::int64_t row = first; row <= last; ++row) {
          const float magnitude =
              std::fabs(integral[static_cast<std::size_t>(row - 1)]);
          // uPeak outlives the table and can only rise here. If an earlier table left 2.0 and the
          // largest magnitude now is 1.0, every row is still measured against 2.0 and stays below
          // 0 dB.
          if (magnitude > memory.patterns.uPeak)
            memory.patterns.uPeak = magnitude;
        }
      });

  // At most 2001 rows: laid out here, in less time than threads would take
  // to start.
  consoleThenReport(
      dialog, [&](LineSink& sink) { writeLayout(sink, lines.uSpaceColumns); });
  for (std::size_t i = 0; i < abscissa.size(); ++i) {
    const float level = uSpaceLevelDb(integral[i], memory.patterns.uPeak);
    reportThenConsole(dialog, [&](LineSink& sink) {
      writeLayout(sink, lines.uSpaceRow, {abscissa[i], level});
    });
  }
  return true;
}

bool runAnglePattern(Dialog& dialog) {
  const report::PatternLines& lines = report::patternLines();
  DialogMemory& memory = dialog.memory;
  DialogMemory::Patterns& patterns = memory.patterns;
  const float mainDiameter = dialog.geometry.mainDiameter;
  Console& console = dialog.console;
  console.openLine(" Find pattern? ");
  if (readYesNo(console) != 1) return false;
  // The stored frequency changes only once an answer is accepted; after a refusal it is still the
  // default for the next try.
  patterns.frequencyGHz =
      readAcceptedNumber(console, " Enter frequency (GHz) ",
                         patterns.frequencyGHz, refuseFrequency);
  const LengthUnit& unit = readLengthUnit(console, memory.lengthUnitCode);
  // The unit that labels the main diameter also scales the wavelength, so that both lengths are in
  // the same unit.
  patterns.wavelength = wavelengthOf(patterns.frequencyGHz, unit.metres);
  // Both losses are read from memory, so the feed evaluation must have set them before this point.
  patterns.directivityDb = directivityDb(mainDiameter, patterns.wavelength,
                                         memory.illumination.spilloverLossDb,
                                         memory.illumination.taperLossDb);
  consoleThenReport(dialog, [&](LineSink& sink) {
    writeLayout(sink, lines.mainDiameter,
                {mainDiameter, std::string_view(unit.label)});
    writeLayout(sink, lines.frequency, {patterns.frequencyGHz});
    writeLayout(sink, lines.directivity, {patterns.directivityDb});
  });

  DialogMemory::Ranges& kept = dialog.memory.ranges;
  const std::int64_t rows = readTableRange(
      console, " Enter angle  start,stop,step ", kTableRowOffset, kMaxTableRows,
      kept.angleStart, kept.angleStop, kept.angleStep);
  console.openLine(" Normalized pattern? ");
  kept.normalizedPattern = readYesNo(console);
  const ApertureTable& amplitude = memory.illumination.apertureAmplitude;
  // Built once before the workers start; they share it and only read it.
  const AngularPattern pattern = angularPattern(
      memory.mapping.apertureRadius, amplitude, mainDiameter,
      patterns.wavelength, patterns.directivityDb, kept.normalizedPattern == 1);

  consoleThenReport(dialog, [&](LineSink& sink) {
    if (!pattern.normalized) {
      sink.line("");
      writeLayout(sink, lines.absolute);
    }
    sink.line("");
    writeLayout(sink, lines.angleColumns);
  });
  // Rendered on the workers, written here block after block as they come.
  tableInBlocks<LineBlock>(
      workersFor(dialog.tableWorkers, rows, kPatternRowsPerWorker), rows,
      kPatternBlockRows,
      [&](std::int64_t first, std::int64_t last, LineBlock& block) {
        // Starting empty keeps lines from any earlier use of the block out of this one.
        block.clear();
        for (std::int64_t row = first; row <= last; ++row) {
          const float theta = rowAbscissa(row, kept.angleStart, kept.angleStep);
          writeLayout(block, lines.angleRow,
                      {theta, angularLevelDb(pattern, amplitude, theta)});
        }
      },
      [&](std::int64_t, std::int64_t, LineBlock& block) {
        // Sent line by line, so that console and report advance together, not a block at a time.
        for (std::size_t i = 0; i < block.size(); ++i) {
          consoleThenReport(dialog,
                            [&](LineSink& sink) { sink.line(block[i]); });
        }
      });
  return true;
}

}  // namespace ringfocus
