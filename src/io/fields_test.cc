/*
 * Checks the field formatters in two ways: tables of hand-written expected texts, then thousands
 * of sampled floats compared with texts rebuilt from snprintf. The tables pin down layout choices
 * such as asterisks, dropped zeros and cut text, while the sampled runs use widths with room to
 * spare and so test rounding, signs and exponents. Small wrappers give the in-place writers a
 * string of the exact width, so both kinds of test compare whole fields, padding included. The
 * samples come from fixed seeds, and the reference builders share no code with the formatters they
 * check.
 */
#include "io/fields.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace ringfocus {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kMax = std::numeric_limits<float>::max();

// Ew.d, Iw and Aw fields are written only in place, inside a layout's line;
// these give one such field on its own.
std::string formatExponent(float value, int width, int digits) {
  // The writer does not check its shape itself. An invalid shape is recorded as a failure here,
  // but the call still goes on, so cases must keep to valid widths and digits.
  EXPECT_TRUE(validField(FieldKind::kExponent, width, digits));
  std::string field(static_cast<std::size_t>(width), ' ');
  putExponent(field.data(), width, digits, false, value);
  return field;
}
std::string formatInteger(std::int32_t value, int width) {
  EXPECT_TRUE(validField(FieldKind::kInteger, width, 0));
  std::string field(static_cast<std::size_t>(width), ' ');
  // The writer fills exactly `width` characters and adds no terminator, so the string must already
  // have its full size.
  putInteger(field.data(), width, value);
  return field;
}
std::string formatText(std::string_view text, int width) {
  EXPECT_TRUE(validField(FieldKind::kString, width, 0));
  std::string field(static_cast<std::size_t>(width), ' ');
  putText(field.data(), width, text);
  return field;
}
// The smallest subnormal, 2^-149. It takes the branch for a zero biased exponent, and in F fields
// the shift of 149 exceeds 64, so it rounds straight to zero.
constexpr float kTiny = std::numeric_limits<float>::denorm_min();

// Expected texts are the renderings the field rules define; where a value is
// not exact in single precision its stored value is noted.
struct RealCase {
  float value;
  int width;
  // Digits after the point; in an Ew.d field these are also the significant digits, while 1PEw.d
  // shows one more.
  int decimals;
  // Must be exactly `width` characters long, since the comparison includes leading and trailing
  // blanks.
  const char* expected;
};

// 0.125 in F5.2 scales to 12.5, a tie, and goes to the even 12; 0.375 scales to 37.5 and goes to
// 38. For -0.5 in F5.3 the full text "-0.500" needs 6 characters, so the lone zero is dropped to
// give "-.500"; at width 4 even that is too long and asterisks appear.
constexpr RealCase kFixedCases[] = {
    // rounding from the stored value, exact halfway to the even digit
    {0.125f, 5, 2, " 0.12"},
    {0.375f, 5, 2, " 0.38"},
    {-0.125f, 6, 2, " -0.12"},
    {2.5f, 4, 0, "  2."},
    {3.5f, 4, 0, "  4."},
    {0.5f, 3, 0, " 0."},
    {1.5f, 3, 0, " 2."},
    {0.15f, 4, 1, " 0.2"},    // stored 0.150000006
    {0.35f, 4, 1, " 0.3"},    // stored 0.349999994
    {2.675f, 5, 2, " 2.67"},  // stored 2.67499995
    {0.1f, 12, 10, "0.1000000015"},
    {0.1f, 20, 17, " 0.10000000149011612"},  // beyond 64-bit scaling
    {1234.5f, 7, 0, "  1234."},
    {1235.5f, 7, 0, "  1236."},
    // carries into a new digit
    {9.996f, 5, 2, "10.00"},
    {9.996f, 4, 2, "****"},
    {99.995f, 6, 2, "100.00"},  // stored 99.9950027
    {-0.96f, 5, 0, "  -1."},
    // never a negative zero
    {-0.0004f, 9, 3, "    0.000"},
    {-0.0006f, 9, 3, "   -0.001"},
    {-0.0005f, 9, 3, "   -0.001"},  // stored -0.000500000024
    {-0.0f, 9, 3, "    0.000"},
    {-0.4f, 3, 0, " 0."},
    {-kTiny, 9, 3, "    0.000"},
    // the lone zero before the point
    {-0.5f, 5, 3, "-.500"},
    {0.5f, 4, 3, ".500"},
    {-0.5f, 9, 3, "   -0.500"},
    {0.5f, 9, 3, "    0.500"},
    {0.5f, 5, 3, "0.500"},
    {-0.5f, 6, 3, "-0.500"},
    {-0.5f, 4, 3, "****"},
    {0.0f, 1, 0, "."},
    {0.0f, 2, 0, "0."},
    {7.0f, 2, 0, "7."},
    {10.0f, 2, 0, "**"},
    // examples of the rules and the reports
    {0.5f, 9, 4, "   0.5000"},
    {0.27168f, 9, 5, "  0.27168"},
    {123456.7f, 8, 2, "********"},
    {12345.678f, 8, 2, "12345.68"},
    {-12345.678f, 8, 2, "********"},
    {-1234.5f, 8, 2, "-1234.50"},
    {30.0f, 9, 2, "    30.00"},
    {1.0e10f, 16, 4, "10000000000.0000"},
    {16777216.0f, 10, 1, "16777216.0"},
    {kMax, 41, 1, "340282346638528859811704183484516925440.0"},
    {-kMax, 42, 1, "-340282346638528859811704183484516925440.0"},
    {kMax, 40, 1, "****************************************"},
    {kTiny, 9, 3, "    0.000"},
    // values that are not numbers
    {kNaN, 9, 3, " NaN     "},
    {-kNaN, 9, 3, " NaN     "},
    {kNaN, 4, 1, " NaN"},
    {kNaN, 3, 1, "NaN"},
    {kNaN, 2, 1, "**"},
    {kInf, 8, 2, " Infinit"},
    {-kInf, 8, 2, " -Infini"},
    {kInf, 10, 2, " Infinity "},
    {-kInf, 10, 2, " -Infinity"},
    {-kInf, 12, 2, " -Infinity  "},
    {kInf, 3, 1, " In"},
    {-kInf, 3, 1, " -I"},
    {kInf, 2, 1, "**"},  // narrower than 3: asterisks, as for NaN
    {-kInf, 1, 0, "*"},
};

TEST(FormatFixed, Cases) {
  for (const RealCase& c : kFixedCases) {
    // Names the value and shape in a failure message, as the loop would otherwise not show which
    // row failed.
    SCOPED_TRACE(testing::Message()
                 << c.value << " in F" << c.width << "." << c.decimals);
    EXPECT_EQ(formatFixed(c.value, c.width, c.decimals), c.expected);
  }
}

// 0.96 in E8.1 rounds to 1e+00 in scientific form; moving the point before the digit raises the
// exponent by one, giving 0.1E+01. For -1 in E7.1 the full form needs 8 characters, so the
// optional zero goes; at width 6 nothing more can be dropped.
constexpr RealCase kExponentCases[] = {
    {1.0f, 18, 10, "  0.1000000000E+01"},
    {-1.0f, 18, 10, " -0.1000000000E+01"},
    {0.0f, 18, 10, "  0.0000000000E+00"},
    {-0.0f, 18, 10, "  0.0000000000E+00"},
    {0.1f, 18, 10, "  0.1000000015E+00"},  // stored 0.100000001490116
    {1234.5f, 12, 5, " 0.12345E+04"},
    {1234.5f, 12, 4, "  0.1234E+04"},  // halfway, to even
    {1235.5f, 12, 4, "  0.1236E+04"},  // halfway, to even
    {0.25f, 8, 1, " 0.2E+00"},
    {0.75f, 8, 1, " 0.8E+00"},
    {0.95f, 8, 1, " 0.9E+00"},  // stored 0.949999988
    {0.96f, 8, 1, " 0.1E+01"},  // carries into the exponent
    {9.9999f, 10, 3, " 0.100E+02"},
    {0.99999994f, 18, 10, "  0.9999999404E+00"},  // largest below 1
    {0.99999994f, 13, 6, " 0.100000E+01"},
    {1.0f, 7, 1, "0.1E+01"},
    {-1.0f, 7, 1, "-.1E+01"},
    {-1.0f, 6, 1, "******"},
    {1.0f, 6, 1, ".1E+01"},
    {1.0f, 5, 1, "*****"},
    {kMax, 18, 10, "  0.3402823466E+39"},
    {-kMax, 18, 10, " -0.3402823466E+39"},
    {kTiny, 18, 10, "  0.1401298464E-44"},
    {1.0e-5f, 12, 4, "  0.1000E-04"},
    {kNaN, 18, 10, " NaN              "},
    {kInf, 18, 10, " Infinity         "},
    {-kInf, 18, 10, " -Infinity        "},
    {kInf, 5, 1, " Infi"},
    {kNaN, 2, 1, "**"},
};

TEST(FormatExponent, Cases) {
  for (const RealCase& c : kExponentCases) {
    SCOPED_TRACE(testing::Message()
                 << c.value << " in E" << c.width << "." << c.decimals);
    EXPECT_EQ(formatExponent(c.value, c.width, c.decimals), c.expected);
  }
}

// The digit before the point is significant here and cannot be dropped. So -1 in 1PE12.6, which
// needs 1 + 2 + 6 + 4 = 13 characters, becomes asterisks.
constexpr RealCase kScaledCases[] = {
    {1.5f, 13, 6, " 1.500000E+00"},
    {-1234.5f, 13, 6, "-1.234500E+03"},
    {0.000123f, 13, 6, " 1.230000E-04"},
    {0.0f, 13, 6, " 0.000000E+00"},
    {-0.0f, 13, 6, " 0.000000E+00"},
    {0.5f, 13, 6, " 5.000000E-01"},
    {1.0f, 13, 6, " 1.000000E+00"},
    {kMax, 13, 6, " 3.402823E+38"},
    {-kMax, 13, 6, "-3.402823E+38"},
    {kTiny, 13, 6, " 1.401298E-45"},
    {-kTiny, 13, 6, "-1.401298E-45"},
    {1.25f, 8, 1, " 1.2E+00"},             // halfway, to even
    {1.35f, 8, 1, " 1.4E+00"},             // stored 1.35000002
    {9.99999905f, 12, 5, " 1.00000E+01"},  // carries into the exponent
    {9.99999905f, 13, 6, " 9.999999E+00"},
    {2.5f, 6, 0, "2.E+00"},
    {-1.0f, 12, 6, "************"},
    {kNaN, 13, 6, " NaN         "},
    {kInf, 13, 6, " Infinity    "},
    {-kInf, 13, 6, " -Infinity   "},
};

TEST(FormatScaledExponent, Cases) {
  for (const RealCase& c : kScaledCases) {
    SCOPED_TRACE(testing::Message()
                 << c.value << " in 1PE" << c.width << "." << c.decimals);
    EXPECT_EQ(formatScaledExponent(c.value, c.width, c.decimals), c.expected);
  }
}

TEST(FormatInteger, Cases) {
  struct Case {
    std::int32_t value;
    int width;
    const char* expected;
  };
  // The sign counts towards the width: -12 fits in 3 characters, -123 needs 4 and does not. The
  // smallest 32-bit value needs 11.
  constexpr Case kCases[] = {
      {0, 3, "  0"},
      {123, 3, "123"},
      {-12, 3, "-12"},
      {-123, 3, "***"},
      {1234, 3, "***"},
      {5, 1, "5"},
      {std::numeric_limits<std::int32_t>::min(), 11, "-2147483648"},
      {std::numeric_limits<std::int32_t>::min(), 10, "**********"},
      {std::numeric_limits<std::int32_t>::max(), 12, "  2147483647"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.value << " in I" << c.width);
    EXPECT_EQ(formatInteger(c.value, c.width), c.expected);
  }
}

TEST(FormatText, Cases) {
  struct Case {
    const char* text;
    int width;
    const char* expected;
  };
  // Text that is too long keeps its first characters instead of turning into asterisks, so "abcd"
  // in A3 gives "abc". Empty text leaves a blank field.
  constexpr Case kCases[] = {
      {" m ", 3, " m "}, {" in", 3, " in"},  {"ab", 3, " ab"},
      {"", 2, "  "},     {"abcd", 3, "abc"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" in A" << c.width);
    EXPECT_EQ(formatText(c.text, c.width), c.expected);
  }
}

TEST(FormatDeathTest, ArgumentsOutOfRange) {
  // With assertions on, the call must abort with a message matching this text; with NDEBUG the
  // macro just runs the statement.
  EXPECT_DEBUG_DEATH(formatFixed(1.0f, 3, 3), "out of range");
  EXPECT_DEBUG_DEATH(formatScaledExponent(1.0f, 8, 8), "out of range");
#ifdef NDEBUG
  // Compiled only without assertions, because otherwise this call would abort the test program.
  EXPECT_EQ(formatFixed(1.0f, 3, 3), "***");
#endif
  // E needs at least one digit, as it has no significant digit before the point; F and 1PE accept
  // zero.
  EXPECT_FALSE(validField(FieldKind::kExponent, 8, 0));
  EXPECT_FALSE(validField(FieldKind::kInteger, 0, 0));
}

// --- Properties against the C library's exact conversions. ---

// Fw.d by its rules from glibc's correctly rounded "%.*f" of the double.
std::string referenceFixed(float value, int width, int decimals) {
  char buffer[512];
  // Widening a float to double is exact, so the only rounding is the one snprintf does.
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals,
                static_cast<double>(value));
  std::string text = buffer;
  // Text made up only of these characters has no nonzero digit left: "-0.000" loses its sign,
  // while "-0.001" keeps it.
  if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) {
    text.erase(0, 1);  // no negative zero
  }
  // "%.0f" prints no point, but an Fw.0 field ends in one: 2.5 gives "2" and then "2.".
  if (decimals == 0) text += '.';
  // A leading zero is not dropped here, so this agrees with putFixed only at widths that hold the
  // full text.
  if (static_cast<int>(text.size()) > width) return std::string(width, '*');
  return std::string(width - text.size(), ' ') + text;
}

// Ew.d or 1PEw.d from glibc's "%.*e", wide enough for the leading zero.
std::string referenceExponent(float value, int width, int decimals,
                              bool scaled) {
  int significant = scaled ? decimals + 1 : decimals;
  char buffer[512];
  // The sign is left out here and added later from value < 0, which gives negative zero none.
  std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1,
                static_cast<double>(std::fabs(value)));
  std::string text = buffer;
  std::size_t e = text.find('e');
  // Ew.d puts the point before the first digit, so its exponent is one higher: 1234.5 prints as
  // 1.2345e+03 and becomes 0.12345E+04. Zero keeps exponent 0 in both forms.
  int exponent = value == 0 ? 0 : std::stoi(text.substr(e + 1)) + !scaled;
  std::string digits = text.substr(0, e);
  // One significant digit prints without a point, as in "2e-01", and there is nothing to erase.
  if (digits.size() > 1) digits.erase(1, 1);  // the point
  std::string mantissa =
      scaled ? digits.substr(0, 1) + "." + digits.substr(1) : "0." + digits;
  char tail[16];
  std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+',
                std::abs(exponent));
  std::string result = (value < 0 ? "-" : "") + mantissa + tail;
  // The subtraction is unsigned, so `width` must not be less than the result's length.
  return std::string(width - result.size(), ' ') + result;
}

// Finite floats of every magnitude, values near the usual ranges, and
// multiples of small powers of two, which give many exact halfway cases.
std::vector<float> sampleFloats() {
  std::mt19937 random(20240501);
  std::vector<float> values;
  std::uniform_int_distribution<std::uint32_t> bits;
  std::uniform_real_distribution<float> moderate(-2000.0f, 2000.0f);
  std::uniform_int_distribution<int> numerator(-100000, 100000);
  std::uniform_int_distribution<int> shift(0, 16);
  // Each round adds two or three values, so the result can slightly exceed 20000.
  while (values.size() < 20000) {
    float v = std::bit_cast<float>(bits(random));
    // Random bits can also form NaN or infinity, which printf spells differently from these
    // fields.
    if (std::isfinite(v)) values.push_back(v);
    values.push_back(moderate(random));
    // The numerators lie below 2^24 and the scaling is by a power of two, so these values are
    // exact; 5 shifted by 1 is 2.5, a tie at zero decimals.
    values.push_back(
        std::ldexp(static_cast<float>(numerator(random)), -shift(random)));
  }
  return values;
}

TEST(FormatFixed, AgreesWithCorrectlyRoundedPrintf) {
  std::mt19937 random(7);
  // Up to 12 decimals the 64-bit scaling is tried first; above that to_chars does the work, so
  // both routes are compared.
  std::uniform_int_distribution<int> digits(0, 16);  // both sides of 12
  for (float v : sampleFloats()) {
    int d = digits(random);
    // A sign, 39 integer digits, the point and d decimals take at most 41 + d characters.
    int width = 40 + d + 2;  // every float fits with its leading zero
    ASSERT_EQ(formatFixed(v, width, d), referenceFixed(v, width, d))
        << std::hexfloat << v << " F" << width << "." << d;
  }
}

TEST(FormatExponent, AgreesWithCorrectlyRoundedPrintf) {
  std::mt19937 random(11);
  // Starts at 1 because E refuses zero digits; the 1PE call below then starts at zero decimals.
  std::uniform_int_distribution<int> digits(1, 12);
  for (float v : sampleFloats()) {
    int d = digits(random);
    // The longest text is a sign, "0.", d digits and a four-character exponent, d + 7 in all, so
    // the leading zero stays.
    ASSERT_EQ(formatExponent(v, d + 8, d),
              referenceExponent(v, d + 8, d, false))
        << std::hexfloat << v << " E" << d + 8 << "." << d;
    // One decimal fewer gives the same d significant digits as the E field, since 1PE shows one
    // before the point.
    ASSERT_EQ(formatScaledExponent(v, d + 8, d - 1),
              referenceExponent(v, d + 8, d - 1, true))
        << std::hexfloat << v << " 1PE" << d + 8 << "." << d - 1;
  }
}

}  // namespace
}  // namespace ringfocus
