// Numbers as the study's files write them: the shortest text that reads
// back as the same float, and nothing for a value that is not finite.
#pragma once

#include <charconv>
#include <cmath>
#include <string>

namespace ringfocus::study {

inline void appendNumber(std::string& out, float value) {
  if (!std::isfinite(value)) return;
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

inline std::string numberText(float value) {
  std::string text;
  appendNumber(text, value);
  return text;
}

}  // namespace ringfocus::study
