// The colours every figure shares: a palette that stays distinct for
// colour-blind readers and in grey.
#pragma once

#include <string_view>

namespace ringfocus::view::colour {

inline constexpr std::string_view kBlue = "#0072B2";
inline constexpr std::string_view kOrange = "#E69F00";
inline constexpr std::string_view kGreen = "#009E73";
inline constexpr std::string_view kRed = "#D55E00";
inline constexpr std::string_view kPurple = "#CC79A7";
inline constexpr std::string_view kInk = "#1d2b3a";
inline constexpr std::string_view kGrey = "#777";

}  // namespace ringfocus::view::colour
