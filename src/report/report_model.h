// What a report says, as plain data: one Design per subreflector diameter,
// each with the sections the session added. Numbers keep the text the
// report printed beside the value read from it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace ringfocus::report {

// One printed field: its text without the blanks that padded it, and its
// value, missing when the field holds asterisks, NaN or an infinity.
struct Number {
  std::string text;
  std::optional<double> value;
};

// Rows of two numbers (abscissa, level or depth) or four (a sweep).
template <std::size_t N>
struct Table {
  int line = 0;  // report line of the table's heading (1-based)
  std::vector<std::array<Number, N>> rows;
};

struct MachiningTable : Table<2> {};  // diameter, depth

// The lines before an angular table: the main diameter with its unit, the
// frequency and the directivity.
struct PatternBlock {
  Number mainDiameter;
  std::string unitLabel;  // "in", "ft", "mm" or "m"; empty when not a unit
  Number frequencyGHz;
  Number directivityDb;
  bool normalized = true;  // false: absolute level, directivity included
};

// A U-space table (level against U) or an angular one (level against the
// angle in degrees, with its block).
struct PatternTable : Table<2> {
  enum class Kind { kUSpace, kAngle } kind = Kind::kUSpace;
  PatternBlock block;  // angular tables only
};

// One evaluated feed and the pattern tables computed for it.
struct Feed {
  int line = 0;
  Number beamwidthDeg, levelDb, spilloverDb, taperDb;
  std::vector<PatternTable> patterns;
};

// A loss sweep over beamwidth (the level fixed) or over level (the
// beamwidth fixed); rows hold the varied value, spillover, taper, total.
struct Sweep : Table<4> {
  enum class Mode { kBeamwidth, kLevel } mode = Mode::kBeamwidth;
  Number fixed;  // the level (dB) or the beamwidth (degrees) held fixed
};

// The nine values of the dimension block, in the order printed.
enum Dimension : int {
  kAxisOffset,
  kEffectiveFD,
  kMainVertexToFeed,
  kFeedToSubVertex,
  kMainDepth,
  kSubTopHeight,
  kAxisTilt,
  kEllipse2c,
  kEccentricity,
  kDimensionCount
};

struct Design {
  int line = 0;  // report line where the design header starts
  Number focalLength, subDiameter, mainDiameter;
  Number feedHalfAngleDeg;  // printed as "Feed subtended angle"
  std::array<Number, kDimensionCount> dimensions;
  std::optional<std::string> warning;  // the " Warning:" line, trimmed
  std::optional<MachiningTable> machining;
  bool apertureMapped = false;
  std::vector<Feed> feeds;
  std::optional<Sweep> sweep;
  bool unfinished = false;  // the report stops inside this design
};

// Where a report stops that the run writing it did not finish: its last
// whole line and what is missing after it ("the losses of feed 2 of
// design 1"). Only what the report proves is missing: a design without its
// aperture heading, a feed without both loss lines, a table heading without
// its columns, an angular block without its directivity, a last line
// without its line end, and the like.
struct CutShort {
  int line = 0;
  std::string missing;
};

struct Report {
  std::vector<Design> designs;  // empty when read design by design
  int designCount = 0;
  int lineCount = 0;                 // whole lines read
  std::optional<CutShort> cutShort;  // unset when the report may be whole
};

}  // namespace ringfocus::report
