/*
 * Builds the short strings that figures share; file names and page ids go through one helper and
 * so differ only in their prefix.
 */
#include "view/figure.h"

namespace ringfocus::view {

namespace {

std::string numbered(std::string_view prefix, int design, std::string_view what,
                     int k) {
  std::string out(prefix);
  out += std::to_string(design);
  out += '-';
  out += what;
  if (k > 0) out += std::to_string(k);
  return out;
}

}  // namespace

std::string figureName(int design, std::string_view what, int k) {
  return numbered("design", design, what, k);
}

std::string figureId(int design, std::string_view what, int k) {
  return numbered("d", design, what, k);
}

std::string unitSuffix(const std::string& unit) {
  return unit.empty() ? "" : " (" + unit + ")";
}

std::string withMinusSign(std::string_view text) {
  std::string out(text);
  // Only a leading hyphen is replaced: "-1.5" gets a minus sign, while the exponent in "1e-05"
  // keeps its hyphen.
  if (out.starts_with('-')) out.replace(0, 1, "\u2212");
  return out;
}

}  // namespace ringfocus::view
