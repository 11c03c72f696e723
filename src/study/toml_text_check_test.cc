#include "study/toml_text_check.h"

#include <gtest/gtest.h>

namespace ringfocus::study {
namespace {

struct ScreenCase {
  const char* name;
  const char* text;
  long line;  // of the stray character, 0 for none
};

// "θ" (CE B8) is one of the characters the parser cannot class.
constexpr ScreenCase kScreenCases[] = {
    {"plain ASCII", "a = 1\n[feed]\nb = \"x\"\n", 0},
    {"a byte-order mark first",
     "\xEF\xBB\xBF"
     "a = 1\n",
     0},
    {"a byte-order mark later", "a = 1\n\xEF\xBB\xBF", 2},
    {"in a comment", "# cos^n(θ/2)\na = 1 # 60° wide\n", 0},
    {"in each string form",
     "a = \"θ\\\"θ\"\nb = 'θ'\nc = \"\"\"\nθ\"\"\"\nd = '''θ\n'''\n", 0},
    {"a quote in a comment", "# it's \"θ\nx = 1\n", 0},
    {"a comment mark in a string", "a = \"#\" θ\n", 1},
    {"after a value", "a = 1\nb = 2 θ\n", 2},
    {"in a bare key", "θ = 1\n", 1},
    {"in a table header", "a = 1\n\n[fθ]\n", 3},
    {"after an empty string", "a = \"\"θ\n", 1},
    {"after a multi-line string with closing quotes",
     "a = \"\"\"x\"\"\"\"\"θ\n", 1},
    {"after a line's unclosed string", "a = \"x\nθ\n", 2},
    {"lines counted inside multi-line strings", "a = '''\n\n'''\nθ\n", 4},
};

TEST(TomlTextCheckTest, FindsCharactersBeyondAsciiOutsideStringsAndComments) {
  for (const ScreenCase& c : kScreenCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(strayNonAsciiLine(c.text), c.line);
  }
}

}  // namespace
}  // namespace ringfocus::study
