/*
 * Parses a layout notation once into a flat list of items, then walks that list either to write
 * lines of fixed columns or to cut such a line back into fields. The constructor runs Parser over
 * the notation and then adds up the items to find the longest line. render() sizes its one line
 * buffer by that figure and writes without further bounds checks, so the constructor, render() and
 * scan() must agree on how many characters an item takes.
 */
#include "io/layout.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "io/fields.h"

namespace ringfocus {

namespace {

using Kind = Layout::Item::Kind;

// The field kind behind a field item; the layout keeps texts and line ends
// among the same items.
FieldKind fieldKind(Kind kind) {
  switch (kind) {
    case Kind::kFixed:
      return FieldKind::kFixed;
    case Kind::kExponent:
      return FieldKind::kExponent;
    case Kind::kScaledExponent:
      return FieldKind::kScaledExponent;
    case Kind::kInteger:
      return FieldKind::kInteger;
    // A fields land here. Texts and slashes would too, but Parser::field(), the one caller, passes
    // field kinds alone.
    default:
      return FieldKind::kString;
  }
}

// Fills the item's width at `out`. A value that suits the kind returns from inside the switch; a
// mismatch breaks out to the shared ending below.
void putField(char* out, const Layout::Item& item, const FieldValue& value) {
  int w = item.width;
  // Null unless the value holds a float: an int32 given to an F or E field is not converted but
  // counts as a mismatch.
  const float* real = std::get_if<float>(&value);
  switch (item.kind) {
    case Kind::kFixed:
      if (real) return putFixed(out, w, item.decimals, *real);
      break;
    case Kind::kExponent:
    case Kind::kScaledExponent:
      if (real) {
        return putExponent(out, w, item.decimals,
                           item.kind == Kind::kScaledExponent, *real);
      }
      break;
    case Kind::kInteger:
      if (auto* i = std::get_if<std::int32_t>(&value)) {
        return putInteger(out, w, *i);
      }
      break;
    case Kind::kString:
      if (auto* s = std::get_if<std::string_view>(&value)) {
        return putText(out, w, *s);
      }
      break;
    default:
      break;
  }
  // The negated text is always false, so this fires whenever it is reached. With NDEBUG it
  // vanishes, and the asterisks fill the width so that later columns keep their place.
  assert(!"value of the wrong kind for its field");
  std::memset(out, '*', static_cast<std::size_t>(w));
}

// Texts and slashes keep width 0; a text's length is text.size(), so check the kind before using
// the width.
Layout::Item makeItem(Kind kind, int width = 0, int decimals = 0) {
  Layout::Item item;
  item.kind = kind;
  item.width = width;
  item.decimals = decimals;
  return item;
}

// Reads the notation item by item; blanks, tabs and line ends outside
// literals are ignored.
class Parser {
 public:
  explicit Parser(std::string_view notation) : s_(notation) {}

  // Fills `items` and returns true when the layout ends in $.
  bool parse(std::vector<Layout::Item>& items) {
    items_ = &items;
    // What stood before decides the comma rules: two items need a comma between them, a slash
    // needs none on either side, and a comma must follow an item or a slash. Thus F9.3,,I3 fails
    // at the second comma.
    enum { kStart, kItem, kSlash, kComma } previous = kStart;
    for (char c; (c = peek()) != '\0';) {
      if (c == ',') {
        if (previous == kStart || previous == kComma) fail("misplaced comma");
        previous = kComma;
        ++i_;
      } else if (c == '$') {
        ++i_;
        // The $ is already consumed, so peek() sees what follows it; blanks there are accepted.
        if (previous == kStart || peek() != '\0') fail("$ must stand last");
        return true;
      } else if (c == '/') {
        items.push_back(makeItem(Kind::kSlash));
        previous = kSlash;
        ++i_;
      } else {
        if (previous == kItem) fail("missing comma");
        item();
        previous = kItem;
      }
    }
    if (previous == kComma) fail("comma at the end");
    return false;
  }

 private:
  // The position is one-based and is where reading stopped, not where the faulty item began: 0I3
  // reports position 2, as the zero has been read.
  [[noreturn]] void fail(const char* what) const {
    throw std::invalid_argument("layout: " + std::string(what) +
                                " at position " + std::to_string(i_ + 1) +
                                " of: " + std::string(s_));
  }

  // Moves i_ past blanks, so afterwards s_[i_] is the character returned and callers may consume
  // it with ++i_. '\0' means the end.
  char peek() {
    while (i_ < s_.size() && isBlank(s_[i_])) ++i_;
    return i_ < s_.size() ? s_[i_] : '\0';
  }

  static bool isDigit(char c) { return c >= '0' && c <= '9'; }
  static bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
  }

  int number() {
    if (!isDigit(peek())) fail("number expected");
    int n = 0;
    while (isDigit(peek())) {
      n = n * 10 + (s_[i_++] - '0');
      // Tested after each digit, so n is small before the next multiplication and a long run of
      // digits cannot overflow.
      if (n > kMaxFieldNumber) fail("number too large");
    }
    return n;
  }

  // Extends the text item at the end of the list, if there is one: 2X, 'a', 3X becomes a single
  // item of six characters.
  void appendText(std::string_view text) {
    if (items_->empty() || items_->back().kind != Kind::kText) {
      items_->push_back(makeItem(Kind::kText));
    }
    items_->back().text += text;
  }

  // A leading number is a count of blanks before X, the scale before P and a repeat count before a
  // field. Literals are tried first and take no count, so 2'a' ends in field() as an unknown item.
  void item() {
    char c = peek();
    if (c == '"' || c == '\'') return literal(c);
    int count = 1;
    if (isDigit(c)) {
      count = number();
      if (count == 0) fail("count of zero");
      c = peek();
      if (c == 'X') {
        ++i_;
        return appendText(std::string(static_cast<std::size_t>(count), ' '));
      }
      if (c == 'P') {
        if (count != 1) fail("only 1P is supported");
        ++i_;
        // The number after 1P is the repeat count: 1P2E13.6 gives two scaled fields.
        count = isDigit(peek()) ? number() : 1;
        if (count == 0) fail("count of zero");
        if (peek() != 'E') fail("1P must precede an E field");
        return field(count, true);
      }
    }
    field(count, false);
  }

  // A quoted literal; a doubled quote stands for one.
  void literal(char quote) {
    std::string text;
    // The first ++i_ steps over the opening quote. Characters are read from s_ directly, not
    // through peek(), which would drop the blanks.
    for (++i_;; ++i_) {
      if (i_ == s_.size()) fail("unterminated literal");
      if (s_[i_] == quote) {
        if (i_ + 1 == s_.size() || s_[i_ + 1] != quote) break;
        // Skips the first quote of a pair so that the second is appended: 'it''s' gives it's.
        ++i_;
      }
      text += s_[i_];
    }
    ++i_;
    appendText(text);
  }

  void field(int count, bool scaled) {
    Kind kind;
    switch (peek()) {
      case 'F':
        kind = Kind::kFixed;
        break;
      case 'E':
        kind = scaled ? Kind::kScaledExponent : Kind::kExponent;
        break;
      case 'I':
        kind = Kind::kInteger;
        break;
      case 'A':
        kind = Kind::kString;
        break;
      default:
        fail("unknown item");
    }
    ++i_;
    int width = number();
    int decimals = 0;
    bool real = kind != Kind::kInteger && kind != Kind::kString;
    if (peek() == '.') {
      if (!real) fail("no digits allowed for I or A");
      ++i_;
      decimals = number();
    } else if (real) {
      fail("decimal point expected");
    }
    // number() bounds the upper end alone; this refuses the likes of F0.0 and F9.9.
    if (!validField(fieldKind(kind), width, decimals))
      fail("field width or digits");
    // Repeats are unrolled, so render() and scan() know nothing of counts.
    for (int k = 0; k < count; ++k) {
      items_->push_back(makeItem(kind, width, decimals));
    }
  }

  // A view: the notation must outlive the parser, which holds because the Layout constructor uses
  // the parser within one expression.
  std::string_view s_;
  std::size_t i_ = 0;
  std::vector<Layout::Item>* items_ = nullptr;
};

// Collects the lines of one rendering.
class LineCollector : public LineSink {
 public:
  explicit LineCollector(std::vector<std::string>& lines) : lines_(lines) {}
  void line(std::string_view text) override { lines_.emplace_back(text); }
  void openLine(std::string_view text) override {
    lines_.emplace_back(text);
    open = true;
  }
  bool open = false;

 private:
  std::vector<std::string>& lines_;
};

}  // namespace

Layout::Layout(std::string_view notation) {
  open_ = Parser(notation).parse(items_);
  std::size_t length = 0;
  for (const Item& item : items_) {
    // A slash starts the count afresh: " Axis", F9.3, /, F9.3 has lines of 14 and 9 characters, so
    // the longest is 14.
    if (item.kind == Item::Kind::kSlash) {
      length = 0;
    } else {
      length += item.kind == Item::Kind::kText
                    ? item.text.size()
                    : static_cast<std::size_t>(item.width);
      longestLine_ = std::max(longestLine_, length);
    }
  }
}

void Layout::render(std::span<const FieldValue> values, LineSink& sink) const {
  // Lines are built in place: every line's length is known from the layout.
  char local[256];
  // Stays empty for lines that fit `local`; otherwise it frees the buffer even when the sink
  // throws.
  std::unique_ptr<char[]> heap;
  char* line = local;
  if (longestLine_ > sizeof local) {
    heap = std::make_unique<char[]>(longestLine_);
    line = heap.get();
  }
  std::size_t length = 0;
  std::size_t next = 0;
  for (const Item& item : items_) {
    switch (item.kind) {
      case Item::Kind::kText:
        std::memcpy(line + length, item.text.data(), item.text.size());
        length += item.text.size();
        break;
      case Item::Kind::kSlash:
        // The view points into the buffer that the next line overwrites, so a sink must copy what
        // it keeps.
        sink.line({line, length});
        length = 0;
        break;
      default:
        // The texts before this field are already in the line and go out with it; everything after
        // is dropped, including the open ending.
        if (next == values.size()) return sink.line({line, length});
        putField(line + length, item, values[next++]);
        length += static_cast<std::size_t>(item.width);
        break;
    }
  }
  assert(next == values.size() && "more values than fields");
  if (open_) {
    sink.openLine({line, length});
  } else {
    sink.line({line, length});
  }
}

std::optional<std::vector<std::string_view>> Layout::scan(
    std::string_view line) const {
  if (open_) {
    assert(!"scan takes a one-line layout");
    return std::nullopt;
  }
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  for (const Item& item : items_) {
    if (item.kind == Item::Kind::kSlash) {
      assert(!"scan takes a one-line layout");
      return std::nullopt;
    }
    const std::size_t width = item.kind == Item::Kind::kText
                                  ? item.text.size()
                                  : static_cast<std::size_t>(item.width);
    // `at` never passes line.size(), because each step is checked here first, so the subtraction
    // cannot wrap.
    if (line.size() - at < width) return std::nullopt;
    const std::string_view part = line.substr(at, width);
    if (item.kind != Item::Kind::kText) {
      // The parts are views into the caller's line and are valid as long as its characters are.
      fields.push_back(part);
    } else if (part != item.text) {
      return std::nullopt;
    }
    at += width;
  }
  if (at != line.size()) return std::nullopt;
  return fields;
}

bool Layout::render(std::span<const FieldValue> values,
                    std::vector<std::string>& lines) const {
  LineCollector collector(lines);
  render(values, collector);
  return collector.open;
}

void writeLayout(LineSink& sink, const Layout& layout,
                 std::initializer_list<FieldValue> values) {
  // The span looks at the list's own array, which lives until the caller's full expression ends,
  // long enough for render().
  layout.render(std::span(values.begin(), values.size()), sink);
}

}  // namespace ringfocus
