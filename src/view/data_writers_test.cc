#include <gtest/gtest.h>

#include "view/data_tables.h"
#include "view/json_writer.h"
#include "view/svg/svg_canvas.h"

namespace ringfocus::view {
namespace {

TEST(DataWritersTest, JsonNumbersAreThePrintedDigits) {
  struct Case {
    Number number;
    const char* json;
  };
  const Case cases[] = {
      {{"8.0000", 8.0}, "8.0000"}, {{"-0.035", -0.035}, "-0.035"},
      {{"-.500", -0.5}, "-0.500"}, {{".500", 0.5}, "0.500"},
      {{"*********", {}}, "null"}, {{"NaN", {}}, "null"},
      {{"-Infinit", {}}, "null"},
  };
  for (const Case& c : cases) EXPECT_EQ(jsonNumber(c.number), c.json);
}

TEST(DataWritersTest, CsvQuotesOnlyWhatNeedsIt) {
  DataTable t{
      "x", {"quantity", "value"}, {{"a, b", "1.5"}, {"say \"hi\"", ""}}};
  EXPECT_EQ(csvText(t), "quantity,value\n\"a, b\",1.5\n\"say \"\"hi\"\"\",\n");
  EXPECT_EQ(printedOrEmpty(Number{"****", {}}), "");
  EXPECT_EQ(escapeXml("a<b & \"c\">"), "a&lt;b &amp; &quot;c&quot;&gt;");
}

}  // namespace
}  // namespace ringfocus::view
