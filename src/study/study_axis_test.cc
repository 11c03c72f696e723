#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "design/table_range.h"
#include "study/number_text.h"
#include "study/study_definition.h"

namespace ringfocus::study {
namespace {

// The C library's correctly rounded reading of a decimal, independent of
// the axis's own arithmetic.
float decimal(const char* text) { return std::strtof(text, nullptr); }

struct RowCase {
  float from, to, step;
  std::int64_t row;
  const char* value;  // from + row step, worked out by hand
};

TEST(StudyAxisTest, EachRowIsTheFloatOfItsDecimalValue) {
  const RowCase cases[] = {
      {0.3f, 1.2f, 0.1f, 4, "0.7"},   // the float sum gives 0.70000005
      {0.5f, 0.9f, 0.1f, 2, "0.7"},   // the float sum gives 0.69999999
      {1.0f, 5.0f, 0.1f, 13, "2.3"},  // the float sum gives 2.3000002
      {0.15f, 1.2f, 0.025f, 29, "0.875"},
      {1.0f, 2.0f, 0.001f, 999, "1.999"},
      {100000.0f, 200000.0f, 0.5f, 3, "100001.5"},
      {2.5e-5f, 1e-4f, 2.5e-6f, 7, "4.25e-5"},
      // Decimal places too far apart for whole numbers: the double sum.
      {1e30f, 2e30f, 1e-30f, 1, "1e30"},
  };
  for (const RowCase& c : cases) {
    const StudyAxis axis = StudyAxis::range(c.from, c.to, c.step);
    EXPECT_EQ(axis.at(c.row), decimal(c.value))
        << c.from << " + " << c.row << " * " << c.step;
  }
}

TEST(StudyAxisTest, ValuesReadAsWrittenWithTheDialogsRowCount) {
  const StudyAxis axis = StudyAxis::range(0.3f, 1.2f, 0.1f);
  // The dialog's count of a table's rows, whatever the values.
  ASSERT_EQ(axis.rows, tableRows(0.3f, 1.2f, 0.1f, kTableRowOffset));
  ASSERT_EQ(axis.rows, 10);
  const std::vector<std::string> written = {"0.3", "0.4", "0.5", "0.6", "0.7",
                                            "0.8", "0.9", "1",   "1.1", "1.2"};
  for (std::int64_t k = 0; k < axis.rows; ++k) {
    EXPECT_EQ(numberText(axis.at(k)), written[k]) << k;
    EXPECT_EQ(shortestDouble(axis.at(k)),
              std::strtod(written[k].c_str(), nullptr));
    // The refinement's path passes through the same rows.
    EXPECT_EQ(static_cast<float>(axis.between(static_cast<double>(k))),
              axis.at(k));
  }
  // Two studies that reach the same value give it as the same float.
  const StudyAxis other = StudyAxis::range(0.5f, 0.9f, 0.1f);
  EXPECT_EQ(other.rows, 5);
  EXPECT_EQ(other.at(2), axis.at(4));
  EXPECT_EQ(StudyAxis::range(0.65f, 0.95f, 0.05f).at(1), axis.at(4));
}

TEST(StudyAxisTest, NumbersAreWrittenAsTheirShortestDecimals) {
  const struct {
    const char* written;
    const char* text;
  } cases[] = {
      {"0.3", "0.3"},
      {"16777215", "16777215"},  // the largest odd whole float: every digit
      // Whole floats beyond 2^24, whose fixed form would give every digit
      // of the float (182456434688).
      {"182456430000", "1.8245643e+11"},
      {"-33554436", "-3.3554436e+07"},
      {"1e-5", "1e-05"},
  };
  for (const auto& c : cases) {
    const float value = decimal(c.written);
    EXPECT_EQ(numberText(value), c.text) << c.written;
    EXPECT_EQ(shortestDouble(value), std::strtod(c.written, nullptr))
        << c.written;
  }
}

}  // namespace
}  // namespace ringfocus::study
