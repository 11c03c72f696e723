#include "io/json_string.h"

#include <gtest/gtest.h>

namespace ringfocus {
namespace {

// The study's files write control characters as \u00XX and keep every
// other byte of valid UTF-8 as it is; a byte that is not UTF-8 becomes its
// Latin-1 character, so the file stays valid UTF-8.
TEST(JsonStringTest, HexControlsAndLatin1ForStrayBytes) {
  const struct {
    std::string_view text;
    std::string_view json;
  } cases[] = {
      {"plain", "\"plain\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"tab\there\nx\r", "\"tab\\u0009here\\u000ax\\u000d\""},
      {std::string_view("\0\x1f", 2), "\"\\u0000\\u001f\""},
      {"\xc3\xa9t\xc3\xa9", "\"\xc3\xa9t\xc3\xa9\""},    // été kept
      {"\xe2\x82\xac", "\"\xe2\x82\xac\""},              // the euro sign
      {"\xff", "\"\xc3\xbf\""},                          // stray byte: ÿ
      {"\xc3", "\"\xc3\x83\""},                          // cut sequence
      {"\xed\xa0\x80", "\"\xc3\xad\xc2\xa0\xc2\x80\""},  // a surrogate
      {"\xc0\xaf", "\"\xc3\x80\xc2\xaf\""},              // overlong '/'
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(jsonString(c.text, JsonControls::kHex), c.json);
  }
  EXPECT_EQ(jsonString("tab\there\nx\r\x01"), "\"tab\\there\\nx\\r\\u0001\"");
}

}  // namespace
}  // namespace ringfocus
