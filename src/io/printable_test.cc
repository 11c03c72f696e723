#include "io/printable.h"

#include <gtest/gtest.h>

namespace ringfocus {
namespace {

TEST(PrintableTest, ControlCharactersAreShownEscaped) {
  struct Case {
    std::string text, shown;
  };
  const Case cases[] = {
      {"plain name.txt", "plain name.txt"},
      {"\x1b]0;owned\x07\x1b[2J", "\\x1b]0;owned\\x07\\x1b[2J"},
      {"tab\there\r\n", "tab\\x09here\\x0d\\x0a"},
      {"del\x7f", "del\\x7f"},
      {"back\\slash", "back\\\\slash"},
      // A C1 control in UTF-8 (U+009B, CSI) is escaped; other UTF-8 stays.
      {"\xc2\x9b"
       "2J \xc3\xa9",
       "\\xc2\\x9b"
       "2J \xc3\xa9"},
      {std::string("nul\0x", 5), "nul\\x00x"},
  };
  for (const Case& c : cases) EXPECT_EQ(printable(c.text), c.shown);
}

}  // namespace
}  // namespace ringfocus
