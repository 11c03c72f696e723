// A measured feed as a Ticra polar cut file: for each cut a line of text,
// then V_INI V_INC V_NUM C ICOMP ICUT NCOMP (the first theta, its step and
// count in degrees, the cut's phi, the components' kind, 1 for a polar cut,
// their count), then V_NUM rows of the real and imaginary parts of each
// component. A feed needs the cuts at phi = 0 (its E-plane) and 90 degrees
// (its H-plane), and takes the one at 45 degrees where there is one; other
// cuts are read and passed over. ICOMP 3 gives the co- and cross-polar
// components (Ludwig's third definition) and ICOMP 1 E_theta and E_phi,
// turned into them for a feed polarised along phi = 0; a third component is
// passed over. Theta runs from 0 or from -180 degrees to 180, the same in
// every cut taken; of a cut from -180, the half from 0 is taken. Numbers are
// separated as in the pattern files, and blank lines are passed over.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "design/feed/feed_cuts.h"

namespace ringfocus {

// The most bytes a cut file may have; each cut has at most kMaxPatternRows
// angles.
inline constexpr std::size_t kMaxCutFileBytes = 64u << 20;

// Why a cut file is refused, and the line (from 1) that shows it.
struct CutFileFault {
  long line = 0;
  std::string what;
};

// Reads a cut file one line at a time, as a line reader gives them, holding
// the rows of the cuts it takes, never the text; the first fault is kept
// and the lines after it passed over.
class CutFileParser {
 public:
  CutFileParser() = default;
  CutFileParser(const CutFileParser&) = delete;
  CutFileParser& operator=(const CutFileParser&) = delete;

  void line(std::string_view text);
  bool refused() const { return fault_.has_value(); }
  std::variant<FeedCuts, CutFileFault> result() const;

 private:
  std::optional<CutFileFault> parameters(std::string_view text);
  std::optional<CutFileFault> row(std::string_view text);

  enum class Expect { title, parameters, rows } expect_ = Expect::title;
  long lines_ = 0;
  // The cut being read: its grid, kind, the row of theta = 0, and the
  // plane its rows go to (none for a cut passed over).
  double start_ = 0, step_ = 0, phi_ = 0;
  long count_ = 0, given_ = 0, zeroRow_ = 0;
  int icomp_ = 3, ncomp_ = 2;
  std::optional<PlaneField>* into_ = nullptr;
  // The grid of the first cut taken.
  bool gridSet_ = false;
  double gridStart_ = 0, gridStep_ = 0;
  long gridCount_ = 0;
  std::vector<double> numbers_;
  std::optional<PlaneField> e_, h_, diagonal_;
  std::optional<CutFileFault> fault_;
};

std::variant<FeedCuts, CutFileFault> readCutFile(std::string_view text);

}  // namespace ringfocus
