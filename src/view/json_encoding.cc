#include "view/json_encoding.h"

namespace ringfocus::view {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string jsonNumber(const Number& n) {
  if (!n.value) return "null";
  std::string_view t = n.text;
  std::string out;
  if (t.starts_with('-')) {
    out += '-';
    t.remove_prefix(1);
  }
  std::size_t point = t.find('.');
  std::string_view whole = t.substr(0, point);
  while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
  out += whole.empty() ? "0" : whole;
  if (point != std::string_view::npos) {
    const std::string_view fraction = t.substr(point + 1);
    out += '.';
    out += fraction.empty() ? "0" : fraction;
  }
  // The reader gives a value only to -?digits.digits; anything else would
  // not be a JSON number.
  for (char c : out) {
    if (!isDigit(c) && c != '-' && c != '.') return "null";
  }
  return out;
}

}  // namespace ringfocus::view
