#include "study/toml_text_check.h"

#include <gtest/gtest.h>

#include <string>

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
  // A failing row does not end the loop, since EXPECT_EQ records the failure and goes on; the
  // trace tells which row it was.
  for (const ScreenCase& c : kScreenCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(strayNonAsciiLine(c.text), c.line);
  }
}

// Each reproducer the parser fails on is refused first, at its line; TOML
// that holds quotes where values may be quoted passes.
TEST(TomlTextCheckTest, RefusesWhatTheParserCannotBeGiven) {
  // The 200,000 parts take 399,999 bytes on one line, so the expected refusal is about the line's
  // length, not its number of parts.
  std::string longKey = "a";
  for (int i = 1; i < 200000; ++i) longKey += ".a";
  // 2,046 parts take 1 + 2 * 2045 = 4091 bytes, and " = 1" makes 4095, just within the limit of
  // 4096.
  std::string parts2046 = "a";
  for (int i = 1; i < 2046; ++i) parts2046 += ".a";
  // Two rows pin the limit from both sides: 5 + 4091 + 1 = 4097 bytes are refused, 5 + 4090 + 1 =
  // 4096 pass. Both end in CR LF, so the line ending must not count.
  const struct {
    const char* name;
    std::string text;
    long line;
    const char* what;
  } cases[] = {
      {"an integer then a string", "x = 1\"\xce\xb8\"\n", 1, "directly after"},
      {"a literal string", "a = 1\nx = 1'\xce\xb8'\n", 2, "directly after"},
      {"in an array", "x = [1\"\xce\xb8\"]\n", 1, "directly after"},
      {"a float", "x = 1.5\"\xce\xb8\"\n", 1, "directly after"},
      {"a date", "x = 1979-05-27\"\xce\xb8\"\n", 1, "directly after"},
      {"a time", "x = 07:32:00'\xce\xb8'\n", 1, "directly after"},
      {"a boolean", "x = true\"a\"\n", 1, "directly after"},
      {"a dotted key of 200,000 parts", longKey + " = 1\n", 1,
       "line longer than 4096 bytes"},
      {"a table header of as many", "a = 1\n[" + longKey + "]\n", 2,
       "line longer than 4096 bytes"},
      {"a line of 4097 bytes", "x = \"" + std::string(4091, 'b') + "\"\r\n", 1,
       "line longer than 4096 bytes"},
      {"a line of 4096 bytes and CR LF",
       "x = \"" + std::string(4090, 'b') + "\"\r\n", 0, ""},
      {"2,046 parts", parts2046 + " = 1\n", 0, ""},
      {"quoted keys and values",
       "\"a\".'b' = \"x\"\n[\"t\".u]\nv = [\"1\",'2']\n"
       "w = { \"k\" = \"\" }\n",
       0, ""},
      {"a stray character", "x = 1 \xce\xb8\n", 1, "beyond ASCII"},
      {"a quote in a comment", "x = 1 # 1\"a\"\n", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TomlTextFault fault = tomlTextFault(c.text);
    EXPECT_EQ(fault.line, c.line);
    EXPECT_NE(fault.what.find(c.what), std::string::npos) << fault.what;
  }
}

}  // namespace
}  // namespace ringfocus::study
