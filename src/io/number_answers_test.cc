#include "io/number_answers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "scripted_console.h"

namespace ringfocus {
namespace {

using namespace std::string_view_literals;

constexpr char kEndOfInput[] = "end-of-file during read";
constexpr char kSyntaxError[] = "list-directed I/O syntax error";
constexpr char kConversionError[] = "input conversion error";
constexpr float kInf = std::numeric_limits<float>::infinity();

struct YesNoCase {
  std::string_view input;
  std::int32_t expected;
};

const YesNoCase kYesNoCases[] = {
    {"yes", 1},
    {" y", 1},
    {"Yes please", 1},
    {"ja", 1},
    {"sure", 1},
    {"si", 1},
    {"da", 1},
    {"maybe", 1},  // its y is the first letter
    {"Ja", 1},
    {"Si", 1},
    {"Da", 1},
    {"no", -1},
    {"  N", -1},
    {"Nein", -1},
    {"nope", -1},
    {"never", -1},
    {"ok", 0},
    {"1", 0},
    {"oui", 0},
    {"", 0},
    {"\t \t", 0},
    {"1234567890123456789y", 1},   // the 20th character still counts
    {"12345678901234567890y", 0},  // the 21st does not
    {"xxxxxxxxxxxxxxxxxxxN y", -1},
};

TEST(YesNoTest, FirstYesOrNoLetterInTwentyCharactersDecides) {
  for (const YesNoCase& c : kYesNoCases) {
    SCOPED_TRACE(std::string(c.input));
    ScriptedConsole script(std::string(c.input) + "\nnext\n");
    EXPECT_EQ(readYesNo(script.console()), c.expected);
    EXPECT_EQ(script.unread(), "next\n");
    EXPECT_EQ(script.shown(), "");
  }
}

TEST(YesNoTest, EndOfInputIsFatal) {
  ScriptedConsole script("");
  EXPECT_EQ(faultOf([&] { readYesNo(script.console()); }), kEndOfInput);
}

// A " start,stop,step " answer read over the previous answer 9, 8, 7.
struct RangeCase {
  std::string_view input;
  float start, stop, step;
  std::string_view unread;  // what the next question reads
};

const RangeCase kRangeCases[] = {
    {"0 3 0.5\nnext\n", 0, 3, 0.5f, "next\n"},
    {"0 3\n0.5\nnext\n", 0, 3, 0.5f, "next\n"},
    {"0,3,0.5\n", 0, 3, 0.5f, ""},
    {"0, 3, 0.5\n", 0, 3, 0.5f, ""},
    {"  0 ,\t3  ,0.5  \n", 0, 3, 0.5f, ""},
    {"\t0\t3\t0.5\n", 0, 3, 0.5f, ""},
    {"0,\n3,\n0.5\n", 0, 3, 0.5f, ""},  // comma and line end: one separator
    {"0\n,3\n,0.5\n", 0, 3, 0.5f, ""},
    {"\n   \n\t\n0 3 0.5\n", 0, 3, 0.5f, ""},  // blank lines passed over
    {"0\n\n\n3 0.5\n", 0, 3, 0.5f, ""},
    {"0 3 0.5 7 8\nnext\n", 0, 3, 0.5f, "next\n"},
    {"0 3 0.5 abc\nnext\n", 0, 3, 0.5f, "next\n"},
    {"0 3 0.5", 0, 3, 0.5f, ""},  // last line without its line end
    // Empty values keep what the slot held.
    {"1,,0.5\n", 1, 8, 0.5f, ""},
    {"1, ,0.5\n", 1, 8, 0.5f, ""},
    {",3,0.5\n", 9, 3, 0.5f, ""},
    {"  ,3,0.5\n", 9, 3, 0.5f, ""},
    {",,,\nnext\n", 9, 8, 7, "next\n"},
    {"1,\n,0.5\n", 1, 8, 0.5f, ""},  // line end between the commas
    // A slash ends the answer, whatever is still open.
    {"1/\nnext\n", 1, 8, 7, "next\n"},
    {"1 /2 3\nnext\n", 1, 8, 7, "next\n"},
    {"1,/\n", 1, 8, 7, ""},
    {"/\nnext\n", 9, 8, 7, "next\n"},
    {"1\n/\n", 1, 8, 7, ""},
    // Repeat counts.
    {"3*2\n", 2, 2, 2, ""},
    {"5*1 junk\nnext\n", 1, 1, 1, "next\n"},
    {"2*,5\n", 9, 8, 5, ""},
    {"2* 5\n", 9, 8, 5, ""},
    {"1 2*\nnext\n", 1, 8, 7, "next\n"},
    {"2*4\n6\n", 4, 4, 6, ""},
    {"1 2*3/\n", 1, 3, 3, ""},
    {"1 2*/\n", 1, 8, 7, ""},
    {"01*1 2 3\n", 1, 2, 3, ""},
    {"99999999999999999999*1\n", 1, 1, 1, ""},
    // Spellings of a real.
    {"1D2 -2.5d-1 +3E0\n", 100, -0.25f, 3, ""},
    {".5 5. -.5e1\n", 0.5f, 5, -5, ""},
    {"1e+1 1E-1 007\n", 10, 0.1f, 7, ""},
};

TEST(ReadNumbersTest, RangeAnswers) {
  for (const RangeCase& c : kRangeCases) {
    SCOPED_TRACE(std::string(c.input));
    ScriptedConsole script(c.input);
    float start = 9, stop = 8, step = 7;
    readNumbers(script.console(), {&start, &stop, &step});
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(stop, c.stop);
    EXPECT_EQ(step, c.step);
    EXPECT_EQ(script.unread(), c.unread);
  }
}

// Reals round once, to the nearest float (ties to even), and run off to
// infinity or zero out of range instead of failing.
struct RealCase {
  std::string_view input;
  float expected;
};

const RealCase kRealCases[] = {
    {"0.1", 0.1f},
    {"16777217", 16777216.0f},  // halfway: to even
    {"16777219", 16777220.0f},
    {"1.000000059604644775390625", 1.0f},             // exactly halfway
    {"1.0000000596046447753906250001", 1.00000012f},  // just above it
    {"3.4028235e38", std::numeric_limits<float>::max()},
    {"3.5e38", kInf},
    {"-1D39", -kInf},
    {"1e999999999999999999999", kInf},
    {"1e-50", 0.0f},
    {"1.4e-45", std::numeric_limits<float>::denorm_min()},
};

TEST(ReadNumbersTest, RealsRoundCorrectly) {
  for (const RealCase& c : kRealCases) {
    SCOPED_TRACE(std::string(c.input));
    ScriptedConsole script(c.input);
    float value = 9;
    readNumbers(script.console(), {&value});
    EXPECT_EQ(value, c.expected);
  }
}

// A " start,stop,# " answer: two reals and a 32-bit point count, read over
// the previous answer 9, 8, 7.
struct CountCase {
  std::string_view input;
  float start, stop;
  std::int32_t count;
};

const CountCase kCountCases[] = {
    {"0 10 5", 0, 10, 5},
    {"0 10 2147483647", 0, 10, 2147483647},
    {"0 10 -2147483648", 0, 10, -2147483647 - 1},
    {"0 10 +7", 0, 10, 7},
    {"0 10 -0", 0, 10, 0},
    {"0 10 000000000000000000000012", 0, 10, 12},
    {"0 10/", 0, 10, 7},
    {"0 10,", 0, 10, 3},  // a comma ending the line is no value: read on
    {"0,,", 0, 8, 3},
    {"3*4", 4, 4, 4},
};

TEST(ReadNumbersTest, IntegerSlotTakesIntegers) {
  for (const CountCase& c : kCountCases) {
    SCOPED_TRACE(std::string(c.input));
    ScriptedConsole script(std::string(c.input) + "\n3\n");
    float start = 9, stop = 8;
    std::int32_t count = 7;
    readNumbers(script.console(), {&start, &stop, &count});
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(stop, c.stop);
    EXPECT_EQ(count, c.count);
  }
}

TEST(ReadNumbersTest, LengthUnitFourButNotFourPointZero) {
  ScriptedConsole metres("4\n");
  std::int32_t unit = 0;
  readNumbers(metres.console(), {&unit});
  EXPECT_EQ(unit, 4);

  ScriptedConsole real("4.0\n", From::kFile);
  EXPECT_EQ(faultOf([&] { readNumbers(real.console(), {&unit}); }),
            kConversionError);
}

struct FaultCase {
  std::string_view input;
  const char* fault;
};

// Read into a real, a real and an integer.
const FaultCase kFaultCases[] = {
    {"abc", kSyntaxError},
    {"1.2.3", kSyntaxError},
    {"+", kSyntaxError},
    {"- 1", kSyntaxError},
    {".", kSyntaxError},
    {"+.e1", kSyntaxError},
    {"1e", kSyntaxError},
    {"1e+", kSyntaxError},
    {"1.0+5", kSyntaxError},  // an exponent needs its letter
    {"1Q5", kSyntaxError},
    {"1a", kSyntaxError},
    {"0x10", kSyntaxError},
    {"T", kSyntaxError},
    {".TRUE.", kSyntaxError},
    {"(1,2)", kSyntaxError},
    {"'1'", kSyntaxError},
    {"\"1\"", kSyntaxError},
    {"NaN", kSyntaxError},
    {"Inf", kSyntaxError},
    {"infinity", kSyntaxError},
    {"1;2", kSyntaxError},
    {"1\0 2 3"sv, kSyntaxError},
    {"1 2 3x", kSyntaxError},  // the value that fills the last slot counts
    {"*5", kSyntaxError},
    {"0*5", kSyntaxError},
    {"+2*5", kSyntaxError},
    {"2.*5", kSyntaxError},
    {"2**5", kSyntaxError},
    {"2*3*4", kSyntaxError},
    {"2*abc", kSyntaxError},
    {"1 2 2147483648", kConversionError},
    {"1 2 -2147483649", kConversionError},
    {"1 2 99999999999999999999", kConversionError},
    {"1 2 5.0", kConversionError},
    {"1 2 5.", kConversionError},
    {"1 2 5e1", kConversionError},
    {"1 2 5D0", kConversionError},
    {"1 2 5.0.0", kSyntaxError},  // malformed before it is misplaced
    {"3*1.5", kConversionError},
    {"", kEndOfInput},
    {"1 2\n", kEndOfInput},
    {"1,\n \n\n", kEndOfInput},
    {"1 2,", kEndOfInput},
};

TEST(ReadNumbersTest, UnreadableAnswersFromAFileAreFatal) {
  for (const FaultCase& c : kFaultCases) {
    SCOPED_TRACE(std::string(c.input));
    ScriptedConsole script(c.input, From::kFile);
    float start = 0, stop = 0;
    std::int32_t count = 0;
    EXPECT_EQ(faultOf([&] {
                readNumbers(script.console(), {&start, &stop, &count});
              }),
              c.fault);
  }
}

struct RetryCase {
  std::string_view input;
  float start, stop;
  std::int32_t count;
  std::string_view shown;
};

// At a terminal, with start 9, stop 8, count 7 before the answer and the
// prompt "P? ": a refused answer changes nothing and is asked again.
constexpr char kAgain[] = "P? Enter a number\nP? ";
constexpr char kAgainWhole[] = "P? Enter a whole number\nP? ";
const RetryCase kRetryCases[] = {
    {"abc\n1 2 3\nnext\n", 1, 2, 3, kAgain},
    {"0 3 abc\n/\nnext\n", 9, 8, 7, kAgainWhole},   // the range kept
    {"0 3\nx\n,,6\nnext\n", 9, 8, 6, kAgainWhole},  // over two lines
    {"1 2 4.0\n,,5\nnext\n", 9, 8, 5, kAgainWhole},
    {"1 2 99999999999\n1/\nnext\n", 1, 8, 7, kAgainWhole},
    {"2*x\n1 2 3\nnext\n", 1, 2, 3, kAgain},
    {"\n \n1 2 3\nnext\n", 1, 2, 3, "P? P? P? "},  // never looks hung
    {"1\n\n2 3\nnext\n", 1, 2, 3, "P? "},          // the answer goes on
    {",\n\n2 3\nnext\n", 9, 2, 3, "P? "},
};

TEST(ReadNumbersTest, RefusedAnswersAtATerminalAreAskedAgain) {
  for (const RetryCase& c : kRetryCases) {
    SCOPED_TRACE(std::string(c.input));
    ScriptedConsole script(c.input);
    script.console().openLine(" P? ");
    float start = 9, stop = 8;
    std::int32_t count = 7;
    readNumbers(script.console(), {&start, &stop, &count});
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(stop, c.stop);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(script.shown(), c.shown);
    EXPECT_EQ(script.unread(), "next\n");
  }
}

TEST(ReadNumbersTest, RefusedAnswersFromAFileChangeNothing) {
  ScriptedConsole script("1 2 x\n", From::kFile);
  float start = 9, stop = 8;
  std::int32_t count = 7;
  EXPECT_EQ(faultOf([&] {
              readNumbers(script.console(), {&start, &stop, &count});
            }),
            kSyntaxError);
  EXPECT_EQ(start, 9);
  EXPECT_EQ(stop, 8);
  EXPECT_EQ(count, 7);
}

TEST(ReadNumbersTest, EndOfInputAtATerminalStaysFatal) {
  ScriptedConsole script("abc\n\n");
  float value = 0;
  EXPECT_EQ(faultOf([&] { readNumbers(script.console(), {&value}); }),
            kEndOfInput);
}

TEST(RefuseAnswerTest, ShownAtATerminalFatalFromAFile) {
  ScriptedConsole terminal("");
  refuseAnswer(terminal.console(), " Diameter must be positive");
  EXPECT_EQ(terminal.shown(), "Diameter must be positive");
  ScriptedConsole file("", From::kFile);
  EXPECT_EQ(faultOf([&] {
              refuseAnswer(file.console(), " Diameter must be positive");
            }),
            "Diameter must be positive");
}

TEST(ReadNumbersTest, LongLinesAreReadWhole) {
  // 70000 blanks and then the answer: nothing of the line is lost.
  ScriptedConsole longBlank(std::string(70000, ' ') + "5\n7\n");
  float value = 0;
  readNumbers(longBlank.console(), {&value});
  EXPECT_EQ(value, 5);
  EXPECT_EQ(longBlank.unread(), "7\n");

  // The three values far apart in one line, the last beyond 64 KiB.
  std::string line = "1";
  line.append(40000, ' ').append("2").append(40000, '\t').append("3\nnext\n");
  ScriptedConsole farApart(line);
  float start = 0, stop = 0, step = 0;
  readNumbers(farApart.console(), {&start, &stop, &step});
  EXPECT_EQ(step, 3);
  EXPECT_EQ(farApart.unread(), "next\n");

  ScriptedConsole longReal("0." + std::string(60000, '0') + "1 " +
                           std::string(60000, '1') + "\n");
  float tiny = 9, huge = 0;
  readNumbers(longReal.console(), {&tiny, &huge});
  EXPECT_EQ(tiny, 0);
  EXPECT_EQ(huge, kInf);

  ScriptedConsole longInteger(std::string(60000, '0') + "42\n");
  std::int32_t count = 0;
  readNumbers(longInteger.console(), {&count});
  EXPECT_EQ(count, 42);
}

}  // namespace
}  // namespace ringfocus
