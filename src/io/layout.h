// Fixed-format line layouts: literal texts and fixed-width fields (Fw.d,
// Ew.d, 1PEw.d, Iw, Aw, nX), "/" for a line end and a trailing "$" for a
// line left open at a prompt, written the way the section code states them:
//
//   Layout(R"(" Axis offset d:             ", F9.5)")
//   Layout(R"-(4X, 1PE13.6, 3X, '"ref(zsub', I3, ')"')-")
//
// Literals stand in double or single quotes (a doubled quote inside stands
// for itself); items are separated by commas, which may be left out around
// "/" and before "$"; a repeat count precedes a field (2E18.10, 3I4) and 1P
// an E field. Blanks outside literals are ignored. Parse once and keep the
// layout (`static const Layout`); rendering allocates nothing per field.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "io/fields.h"
#include "io/line_sink.h"

namespace ringfocus {

// F, E and 1PE fields take a float, I an int32, A a text.
using FieldValue = std::variant<float, std::int32_t, std::string_view>;

class Layout {
 public:
  // Parses the notation; a malformed layout is a programming error and
  // throws std::invalid_argument. Widths, counts and digit counts lie in
  // 1..255 (digits after the point may be 0 for F and 1PE); d < w.
  explicit Layout(std::string_view notation);

  // Renders the values into whole lines appended to `lines`. Processing
  // stops at the first field left without a value, finishing the current
  // line. Returns true when the last line is left open (the layout ends in
  // $ and every field had its value). A value of the wrong kind for its
  // field, or more values than fields, is a programming error (asserted;
  // the field shows asterisks, surplus values are ignored).
  bool render(std::span<const FieldValue> values,
              std::vector<std::string>& lines) const;
  // The same, handing each line to the sink as it is finished (the last
  // one to openLine() when it is left open).
  void render(std::span<const FieldValue> values, LineSink& sink) const;

  // Cuts a line of this one-line layout into its field texts, each exactly
  // as wide as its field, blanks kept: the reading half of render. The line
  // must hold every literal where the layout puts it and be exactly as long
  // as a rendered line, so trailing blanks count (a line whose trailing
  // blanks were stripped does not match) and a short or long line does not
  // match. Field contents are not checked. nullopt when the line does not
  // match. A layout with "/" or "$" is a programming error (asserted; it
  // matches no line).
  std::optional<std::vector<std::string_view>> scan(
      std::string_view line) const;

  // One parsed item; texts and nX in a row are merged into one kText.
  struct Item {
    enum class Kind : std::uint8_t {
      kText,
      kSlash,
      kFixed,
      kExponent,
      kScaledExponent,
      kInteger,
      kString
    };
    Kind kind = Kind::kText;
    int width = 0;     // fields: w
    int decimals = 0;  // F: d; E: digits; 1PE: digits after the point
    std::string text;  // kText only
  };

 private:
  std::vector<Item> items_;
  std::size_t longestLine_ = 0;  // characters of the longest line produced
  bool open_ = false;
};

// Renders the layout once and hands each line to the sink (the last one as
// an open line when the layout ends in $).
void writeLayout(LineSink& sink, const Layout& layout,
                 std::initializer_list<FieldValue> values = {});

}  // namespace ringfocus
