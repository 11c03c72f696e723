/*
 * Pins down the exact text of the JSON, CSV and XML writers. Each test passes literal values
 * straight to the functions and compares whole strings, so no report has to be parsed first. A
 * change in quoting, digits or byte handling therefore fails here.
 */
#include <gtest/gtest.h>

#include "svg/svg_canvas.h"
#include "view/data_tables.h"
#include "view/json_encoding.h"

namespace ringfocus::view {
namespace {

TEST(DataWritersTest, JsonNumbersAreThePrintedDigits) {
  struct Case {
    Number number;
    const char* json;
  };
  // Trailing zeros stay, and a zero is put before a leading point because JSON requires one.
  // Without a value the result is null, whatever was printed.
  const Case cases[] = {
      {{"8.0000", 8.0}, "8.0000"}, {{"-0.035", -0.035}, "-0.035"},
      {{"-.500", -0.5}, "-0.500"}, {{".500", 0.5}, "0.500"},
      {{"*********", {}}, "null"}, {{"NaN", {}}, "null"},
      {{"-Infinit", {}}, "null"},
  };
  for (const Case& c : cases) EXPECT_EQ(jsonNumber(c.number), c.json);
}

TEST(DataWritersTest, JsonStringsAreValidUtf8WhateverTheBytes) {
  struct Case {
    std::string text;
    const char* json;
  };
  // A Latin-1 byte is its own code point, so 0xFF becomes U+00FF, which UTF-8 writes as C3 BF.
  const Case cases[] = {
      {"plain", "\"plain\""},
      {"q\"b\\\x01\x1f\n", "\"q\\\"b\\\\\\u0001\\u001f\\n\""},
      {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80",
       "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\""},
      // Bytes outside UTF-8 become their Latin-1 characters: a lone
      // continuation byte, 0xFF, an overlong slash, a surrogate, a sequence
      // cut off at the end.
      {"\x80", "\"\xc2\x80\""},
      {"a\xff"
       "b",
       "\"a\xc3\xbf"
       "b\""},
      {"\xc0\xaf", "\"\xc3\x80\xc2\xaf\""},
      {"\xed\xa0\x80", "\"\xc3\xad\xc2\xa0\xc2\x80\""},
      {"\xf4\x90\x80\x80", "\"\xc3\xb4\xc2\x90\xc2\x80\xc2\x80\""},
      {"\xe2\x82", "\"\xc3\xa2\xc2\x82\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(jsonString(c.text), c.json);
  }
}

TEST(DataWritersTest, CsvQuotesOnlyWhatNeedsIt) {
  DataTable t{
      "x", {"quantity", "value"}, {{"a, b", "1.5"}, {"say \"hi\"", ""}}};
  // The last row ends in a comma because its second cell is empty.
  EXPECT_EQ(csvText(t), "quantity,value\n\"a, b\",1.5\n\"say \"\"hi\"\"\",\n");
  EXPECT_EQ(printedOrEmpty(Number{"****", {}}), "");
  EXPECT_EQ(escapeXml("a<b & \"c\">"), "a&lt;b &amp; &quot;c&quot;&gt;");
}

}  // namespace
}  // namespace ringfocus::view
