#include "dialog/feed_dialog.h"

#include <cstdint>

#include "design/aperture/aperture_table.h"
#include "design/aperture/illumination.h"
#include "design/fresh_peak.h"
#include "design/table_range.h"
#include "design/units.h"
#include "dialog/both_sinks.h"
#include "dialog/range_answers.h"
#include "io/layout.h"
#include "io/line_block.h"
#include "io/number_answers.h"
#include "report/feed_lines.h"
#include "workers/table_workers.h"

namespace ringfocus {
namespace {

// A sweep row costs about 6 us (a feed illuminated over the aperture and
// its taper loss): blocks of at least 8 rows, a worker for every 128 rows
// (0.8 ms), and sweeps of fewer than 256 rows on the calling thread.
constexpr std::int64_t kBlockRows = 8;
constexpr std::int64_t kRowsPerWorker = 128;

// A block of sweep rows: their lines, and the feed of its last row.
struct SweepBlock {
  LineBlock lines;
  float exponent = 0;
  ApertureTable amplitude{};
};

SweepMode readSweepMode(Console& console, std::int32_t& mode) {
  for (;;) {
    console.openLine(" Vary: 1 beamwidth, 2 beamwidth level ");
    readNumbers(console, {&mode});
    if (mode == static_cast<std::int32_t>(SweepMode::kBeamwidth) ||
        mode == static_cast<std::int32_t>(SweepMode::kLevel))
      return static_cast<SweepMode>(mode);
    refuseAnswer(console, " Enter 1 or 2");
  }
}

// The feed's beamwidth and level. A beamwidth outside 0 to 360 degrees (or
// not finite) gives no feed pattern and is refused; the prompt's first line
// is not shown again.
void readFeed(Console& console, DialogMemory& memory) {
  for (;;) {
    float beamwidth = memory.feedBeamwidth;
    float level = memory.beamwidthLevel;
    readNumbers(console, {&beamwidth, &level});
    const char* refusal = refuseBeamwidth(beamwidth);
    if (refusal == nullptr) {
      memory.feedBeamwidth = beamwidth;
      memory.beamwidthLevel = level;
      return;
    }
    refuseAnswer(console, refusal);
    console.repeatPrompt();
  }
}

}  // namespace

bool evaluateFeed(Dialog& dialog) {
  static const Layout kPrompt(R"(" Subreflector subtended angle: ", F8.3, /, )"
                              R"(" Enter beamwidth, level (dB) ", $)");

  DialogMemory& memory = dialog.memory;
  dialog.console.openLine(" Aperture distribution with feed? ");
  if (readYesNo(dialog.console) != 1) return false;
  writeLayout(dialog.console, kPrompt,
              {2.0f * dialog.geometry.feedHalfAngle / kDegree});
  readFeed(dialog.console, memory);

  memory.illumination = illuminationOf(
      memory.mapping,
      FeedPattern::cosHalfAngle(memory.feedBeamwidth, memory.beamwidthLevel));
  const report::FeedLines& lines = report::feedLines();
  writeLayout(dialog.report, lines.feed,
              {memory.feedBeamwidth, memory.beamwidthLevel});
  reportThenConsole(dialog, [&](LineSink& sink) {
    writeLayout(sink, lines.spillover, {memory.illumination.spilloverLossDb});
    writeLayout(sink, lines.taper, {memory.illumination.taperLossDb});
  });
  memory.patterns.uPeak = kFreshPeak;
  return true;
}

void sweepIllumination(Dialog& dialog) {
  DialogMemory& memory = dialog.memory;
  Console& console = dialog.console;
  console.openLine(" Illumination losses as function of feed beamwidth? ");
  if (readYesNo(console) != 1) return;
  // What an answer leaves empty keeps the value of the last sweep.
  DialogMemory::Ranges& kept = dialog.memory.ranges;
  const SweepMode mode = readSweepMode(console, kept.sweepMode);
  std::int64_t rows = 0;
  if (mode == SweepMode::kBeamwidth) {
    console.openLine(" Enter beamwdth level dB ");
    readNumbers(console, {&memory.beamwidthLevel});
    rows = readTableRange(console, " Enter feed beamwidth  start, stop, step ",
                          kTableRowOffset, kMaxTableRows, kept.sweepStart,
                          kept.sweepStop, kept.sweepStep);
  } else {
    console.openLine(" Enter beamwidth ");
    readNumbers(console, {&kept.sweepBeamwidth});
    rows =
        readTableRange(console, " Enter beamwidth level dB  start, stop, step ",
                       kTableRowOffset, kMaxTableRows, kept.sweepStart,
                       kept.sweepStop, kept.sweepStep);
  }

  const report::SweepLines& lines = report::sweepLines();
  const bool overBeamwidth = mode == SweepMode::kBeamwidth;
  const Layout& heading =
      overBeamwidth ? lines.levelHeading : lines.beamwidthHeading;
  const Layout& columns =
      overBeamwidth ? lines.levelColumns : lines.beamwidthColumns;
  const float fixed = mode == SweepMode::kBeamwidth ? memory.beamwidthLevel
                                                    : kept.sweepBeamwidth;
  reportThenConsole(dialog, [&](LineSink& sink) {
    sink.line("");
    writeLayout(sink, heading, {fixed});
    writeLayout(sink, columns);
  });

  // Each row has its own feed, and the workers only read the mapping; after
  // the sweep the illumination holds the last row's feed and amplitude (its
  // losses stay the evaluated feed's), as when the rows set it one after
  // another.
  ApertureIllumination& lit = memory.illumination;
  float lastExponent = lit.feedExponent;
  ApertureTable lastAmplitude = lit.apertureAmplitude;
  tableInBlocks<SweepBlock>(
      workersFor(dialog.tableWorkers, rows, kRowsPerWorker), rows, kBlockRows,
      [&](std::int64_t first, std::int64_t last, SweepBlock& block) {
        block.lines.clear();
        for (std::int64_t k = first; k <= last; ++k) {
          const float value = rowAbscissa(k, kept.sweepStart, kept.sweepStep);
          const SweepRow row =
              sweepRow(memory.mapping, value, sweepFeed(mode, fixed, value),
                       block.amplitude);
          block.exponent = row.exponent;
          writeLayout(block.lines, lines.row,
                      {row.value, row.spillover, row.taper, row.total});
        }
      },
      [&](std::int64_t, std::int64_t last, SweepBlock& block) {
        for (std::size_t i = 0; i < block.lines.size(); ++i) {
          reportThenConsole(dialog,
                            [&](LineSink& sink) { sink.line(block.lines[i]); });
        }
        if (last == rows) {
          lastExponent = block.exponent;
          lastAmplitude = block.amplitude;
        }
      });
  lit.feedExponent = lastExponent;
  lit.apertureAmplitude = lastAmplitude;
}

}  // namespace ringfocus
