/*
 * Derives a design's length unit and its wavelengths from the angular pattern blocks that
 * forEachBlock picks out.
 */
#include "view/design_units.h"

#include "design/units.h"

namespace ringfocus::view {
namespace {

double metresPer(const std::string& name) {
  const LengthUnit* unit = lengthUnitNamed(name);
  // Zero marks an unknown name; designWavelengths tests for it before dividing.
  return unit ? static_cast<double>(unit->metres) : 0;
}

template <typename F>
void forEachBlock(const Design& design, F f) {
  for (const Feed& feed : design.feeds) {
    for (const PatternTable& p : feed.patterns) {
      if (p.kind == PatternTable::Kind::kAngle) f(p.block);
    }
  }
}

}  // namespace

std::string designUnit(const Design& design) {
  std::string unit;
  bool agree = true;
  forEachBlock(design, [&](const PatternBlock& b) {
    // A block without a unit counts as disagreement, so "mm" and an unnamed block together give an
    // empty result.
    if (b.unitLabel.empty() || (!unit.empty() && unit != b.unitLabel)) {
      agree = false;
    }
    if (unit.empty()) unit = b.unitLabel;
  });
  return agree ? unit : "";
}

std::vector<Wavelength> designWavelengths(const Design& design) {
  std::vector<Wavelength> out;
  forEachBlock(design, [&](const PatternBlock& b) {
    const double metres = metresPer(b.unitLabel);
    if (!b.frequencyGHz.value || *b.frequencyGHz.value <= 0 || metres == 0) {
      return;
    }
    for (const Wavelength& w : out) {
      // Compares the printed text, so 12.0 and 12.00 count as two frequencies.
      if (w.frequencyGHz.text == b.frequencyGHz.text && w.unit == b.unitLabel)
        return;
    }
    // Dividing by the metres per unit gives a length in the block's unit.
    out.push_back({b.frequencyGHz, b.unitLabel,
                   static_cast<double>(kSpeedOfLight) /
                       (*b.frequencyGHz.value * metres)});
  });
  return out;
}

}  // namespace ringfocus::view
