/*
 * Plays the user of an interactive program: whenever the reader has used up its input, an answer
 * is made up for the prompt then on display. underflow serves the current answer in chunks and
 * calls nextAnswer only when nothing of it is left. nextAnswer chooses between ending the input, a
 * megabyte-long line, garbage and a fitting answer from answerFor, queues it as pieces and logs it
 * through record. Every choice in a stream draws on its one generator, random_, so adding,
 * dropping or reordering a draw changes the rest of a seed's session.
 */
#include "answer_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string_view>

namespace ringfocus::testing {
namespace {

constexpr std::size_t kChunk = 64 * 1024;
constexpr std::size_t kKeptTyped = 64 * 1024;
constexpr std::size_t kMegabyte = 1024 * 1024;

// Holds a reference, so the Dice that nextAnswer and answerFor each build continue one sequence;
// with a copied generator both would repeat the same draws.
class Dice {
 public:
  explicit Dice(std::mt19937_64& random) : random_(random) {}
  bool chance(double p) { return std::bernoulli_distribution(p)(random_); }
  int integer(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random_);
  }
  double real(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
  }
  template <typename T>
  T pick(std::initializer_list<T> items) {
    return items.begin()[integer(0, static_cast<int>(items.size()) - 1)];
  }

 private:
  std::mt19937_64& random_;
};

// A value as a user might type it: plain, with exponent (E or D), sign,
// without leading or trailing digits around the point.
std::string spell(Dice& dice, double value) {
  char text[64];
  switch (dice.integer(0, 7)) {
    case 0:
      std::snprintf(text, sizeof text, "%.3f", value);
      break;
    case 1:
      std::snprintf(text, sizeof text, "%.4e", value);
      break;
    case 2: {
      std::snprintf(text, sizeof text, "%.5E", value);
      if (char* e = std::strchr(text, 'E')) *e = dice.pick({'D', 'd', 'e'});
      break;
    }
    case 3:
      std::snprintf(text, sizeof text, "%+g", value);
      break;
    default:
      std::snprintf(text, sizeof text, "%g", value);
      break;
  }
  std::string spelled = text;
  // Turns 0.6 into .6 and 0.000 into .000; a text such as +0.6 or -0.5 starts with its sign and
  // stays as it is.
  if (spelled.rfind("0.", 0) == 0 && dice.chance(0.3)) spelled.erase(0, 1);
  if (spelled.find_first_of(".eEdD") == std::string::npos && dice.chance(0.2))
    spelled += '.';
  return spelled;
}

std::string separator(Dice& dice) {
  return dice.pick<const char*>(
      {" ", " ", ",", ", ", " ,  ", "\t", "\n", "\n\n", "  \t "});
}

// A list answer: the values in order, sometimes with empty values, a
// slash, repeat counts or values beyond the last destination.
std::string list(Dice& dice, const std::vector<std::string>& values) {
  std::string text = dice.chance(0.05) ? "\n  \n" : "";
  // Compares spellings, not numbers: 0, 0.5, 0.5 may become "0 2*0.5", while 0.5 beside 5.0000e-01
  // is written out in full. The early return also skips the empty, slash and surplus values below.
  if (values.size() == 3 && values[1] == values[2] && dice.chance(0.5))
    return text + values[0] + " 2*" + values[1];
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += separator(dice);
    if (dice.chance(0.02)) {
      text += i == 0 ? "," : ",,";  // an empty value keeps the old one
      continue;
    }
    if (i > 0 && dice.chance(0.01)) return text + "/";
    text += values[i];
  }
  if (dice.chance(0.05)) text += " 7 8";  // never read
  return text;
}

std::string yesNo(Dice& dice, bool yes) {
  if (yes)
    return dice.pick<const char*>({"y", "y", "Y", "yes", " Yes please", "ja",
                                   "si", "da", "sure", "maybe", "\tD"});
  return dice.pick<const char*>({"n", "n", "N", "no", "nope", "Nein", "ok", "",
                                 "1", "oui", "                         yes"});
}

// Chance of yes for each question; the feed and pattern loops fade out so
// that sessions come back up and end.
double yesChance(std::string_view prompt, int answered, int budget) {
  // A switch, not a slope: with a budget of 60 the factor is 1 up to the 59th answer and 0 from
  // the 60th on. Questions that match none of the texts keep their even chance throughout.
  const double fade = answered < budget ? 1.0 : 0.0;
  if (prompt.find("machining") != std::string_view::npos) return 0.3 * fade;
  if (prompt.find("Ticra") != std::string_view::npos) return 0.2 * fade;
  if (prompt.find("CHAMP") != std::string_view::npos) return 0.2 * fade;
  if (prompt.find("with feed") != std::string_view::npos) return 0.7 * fade;
  if (prompt.find("U-space") != std::string_view::npos) return 0.4 * fade;
  if (prompt.find("Find pattern") != std::string_view::npos) return 0.5 * fade;
  if (prompt.find("Illumination") != std::string_view::npos) return 0.5 * fade;
  return 0.5;
}

// A row count: mostly a few rows, sometimes a full table, rarely more than
// any table holds, none, or a zero step.
int rowCount(Dice& dice) {
  // The bands meet at the limit that the known fault "At most 2001 rows" names: one reaches up to
  // 2001, the next starts at 2002. A result of -1 is a marker that range tests for, not a count.
  const double roll = dice.real(0, 1);
  if (roll < 0.75) return dice.integer(1, 12);
  if (roll < 0.9) return dice.integer(13, 200);
  if (roll < 0.95) return dice.integer(201, 2001);
  if (roll < 0.96) return dice.integer(2002, 3000);
  if (roll < 0.97) return 50000000;
  if (roll < 0.98) return 0;
  if (roll < 0.99) return -3;
  return -1;  // a zero step
}

std::string range(Dice& dice, double start, double step) {
  const int rows = rowCount(dice);
  if (rows == -1)
    return list(dice, {spell(dice, start), spell(dice, start), "0"});
  // Five rows from 0 by 0.5 stop at 0 + 4 * 0.5 = 2. A count of 0 puts the stop one step before
  // the start and -3 puts it four steps before, so the step then leads away from the stop.
  const double stop = start + (rows - 1) * step;
  return list(dice, {spell(dice, start), spell(dice, stop), spell(dice, step)});
}

double length(Dice& dice, double typical, double low, double high) {
  const double roll = dice.real(0, 1);
  if (roll < 0.5) return typical;
  if (roll < 0.93) return dice.real(low, high);
  return dice.pick({0.0, -1.0, 1e-30, 1e30, 3.4e38, -7.5});
}

std::string exportRange(Dice& dice) {
  const double start = dice.chance(0.7) ? 0.0 : dice.real(-1, 4);
  const double stop = dice.chance(0.7) ? 3.0 : dice.real(-1, 40);
  int count = dice.integer(2, 40);
  const double roll = dice.real(0, 1);
  if (roll < 0.04)
    count = dice.pick({999, 1000, 1001, 1200});
  else if (roll < 0.06)
    count = dice.pick({1, 0, -5});
  else if (roll < 0.07)
    count = 2000000;
  std::string last = std::to_string(count);
  // The last value is a count, so these spell it in ways an integer may not allow: with a point,
  // with an exponent, or one above the largest 32-bit int.
  if (dice.chance(0.01))
    last = dice.pick<const char*>({"4.0", "2147483648", "1e3"});
  return list(dice, {spell(dice, start), spell(dice, stop), last});
}

// The report's name, or an export's: mostly a plain new file, sometimes
// one the prepared files make fail, a blank one or one that is too long.
std::string fileName(Dice& dice, bool report) {
  // The few fixed names recur within a session, so an export may ask for a file already written or
  // for the report's usual r.txt. The names old.txt, ro.txt, small.txt and nodir/x.txt must match
  // those in preparedFiles.
  if (dice.chance(0.85))
    return report ? "r.txt" : dice.chance(0.5) ? "e1.txt" : "e2.txt";
  return dice.pick<const char*>(
      {"r.txt", "r.txt", "e1.txt", "e2.txt", "  spaced name.txt  ", "old.txt",
       "ro.txt", "small.txt", "nodir/x.txt", "", "   ",
       "a-name-that-runs-on-well-past-seventy-characters-so-only-its-first-"
       "seventy-count.txt"});
}

// Words no question expects: letters, spellings of numbers the reader
// refuses (NaN, Infinity, hex, Q exponents, parentheses, quotes), numbers
// too large for their destination or for a float, stray syntax.
// clang-format off
constexpr const char* kGarbageWords[] = {
    "abc", "x", "NaN", "nan", "Inf", "-Infinity", "infinity", "1.#INF",
    "0x1p3", "1q5", "1.0+5", "T", "F", "(1,2)", "'text'", "\"q\"", "1..2",
    "--1", "+", "-", ".", "e5", "1e", "1e+", "1d", "3*", "*", "0*5", "2**3",
    "1/2", "/", ",", ",,,", "1,,", "4.0", "2147483648", "-2147483649",
    "99999999999999999999999", "1e39", "-1e39", "1e-46", "1e400", "1D-400",
    "\r", "8\r", "\f", "\x1a", "\xc3\xa9"};
// clang-format on

// Text that no question expects.
std::string garbage(Dice& dice) {
  switch (dice.integer(0, 4)) {
    case 0:
      return kGarbageWords[dice.integer(
          0, static_cast<int>(std::size(kGarbageWords)) - 1)];
    case 1: {
      std::string bytes(static_cast<std::size_t>(dice.integer(1, 40)), ' ');
      for (char& c : bytes) c = static_cast<char>(dice.integer(0, 255));
      return bytes;
    }
    case 2:
      return std::string(static_cast<std::size_t>(dice.integer(0, 3)), ' ');
    case 3:
      return std::string(static_cast<std::size_t>(dice.integer(30, 400)),
                         dice.pick({'9', '0', ' ', ',', 'y'}));
    default:
      return dice.pick<const char*>({"", "\t", "  \t  "});
  }
}

}  // namespace

SessionStyle drawStyle(std::mt19937_64& random, double garbageScale) {
  Dice dice(random);
  SessionStyle style;
  // garbageScale must lie between 0 and about 3.3, because its product with the largest level,
  // 0.3, is used as a probability. At level 0 a session gets neither garbage nor megabyte-long
  // lines, whatever the scale.
  style.garbage = garbageScale * dice.pick({0.0, 0.01, 0.03, 0.1, 0.3});
  style.endEarly = dice.pick({0.0, 0.0, 0.003, 0.02});
  style.answers = dice.integer(5, 120);
  style.echoInput = dice.chance(0.8);
  return style;
}

AnswerStream::AnswerStream(std::uint64_t seed, const SessionStyle& style,
                           const TailBuffer& display)
    : random_(seed), style_(style), display_(display) {
  chunk_.reserve(kChunk);
}

AnswerStream::int_type AnswerStream::underflow() {
  while (!ended_) {
    if (piece_ < pieces_.size()) {
      chunk_.clear();
      // Pieces go in whole, so a chunk may pass kChunk: a long line with the head "1" first yields
      // 1 + 64 * 1024 = 65537 bytes. Growing may move the buffer of chunk_, which is why setg
      // comes after this loop.
      while (piece_ < pieces_.size() && chunk_.size() < kChunk) {
        const Piece& piece = pieces_[piece_];
        chunk_ += piece.text;
        if (++served_ >= piece.repeat) {
          ++piece_;
          served_ = 0;
        }
      }
      // The chunk stays empty when the input is cut before the answer's first character; the loop
      // then goes on to the end of input.
      if (!chunk_.empty()) {
        setg(chunk_.data(), chunk_.data(), chunk_.data() + chunk_.size());
        return traits_type::to_int_type(chunk_[0]);
      }
    }
    // Reached only once all pieces are served, so a cut answer is still delivered. ended_ makes
    // later reads return eof without a new answer.
    if (endAfterAnswer_) {
      ended_ = true;
      break;
    }
    nextAnswer();
  }
  return traits_type::eof();
}

// Stores 1024 filler bytes once and has them served 1024 times. With the heads and ends that
// nextAnswer passes, 1048576 to 1048578 characters precede the line feed, at and just past the
// length named by the fault "answer longer than 1048576 characters".
void AnswerStream::addLong(const std::string& head, char filler,
                           const std::string& end) {
  pieces_.push_back({head});
  pieces_.push_back({std::string(1024, filler), kMegabyte / 1024});
  pieces_.push_back({end});
}

void AnswerStream::record(const std::string& prompt, const std::string& answer,
                          std::size_t length, const char* note) {
  std::string entry = "[" + prompt + "] ";
  for (char c : answer.substr(0, 120)) {
    if (c == '\n')
      entry += "\\n";
    else if (static_cast<unsigned char>(c) < 32 || c == 127)
      entry += '?';
    else
      entry += c;
  }
  if (length > 120) entry += "... (" + std::to_string(length) + " bytes)";
  entry += note;
  transcript_.push_back(std::move(entry));
  // Keeping stops for good at the first answer that would take typed_ past 64 KB or that is known
  // only by its length. typed_ is then emptied, since input with a gap would not reproduce the
  // session.
  keepTyped_ = keepTyped_ && typed_.size() + length <= kKeptTyped &&
               length == answer.size();
  if (keepTyped_)
    typed_ += answer;
  else
    typed_.clear();
}

void AnswerStream::nextAnswer() {
  Dice dice(random_);
  pieces_.clear();
  piece_ = served_ = 0;
  const std::string prompt = display_.lastLine();
  ++prompts_[prompt];
  // Counted before the answer is made, so answerFor sees 1 for the first answer and takes a file
  // name asked for then as the report's.
  ++answered_;
  // With 60 answers in the style, the 141st ends the input at the latest, so a dialog that keeps
  // asking still comes to an end.
  if (answered_ > style_.answers + 80 || dice.chance(style_.endEarly)) {
    endAfterAnswer_ = true;
    // The input ends here: at once, or inside the answer's line.
    if (dice.chance(0.5)) {
      std::string partial = answerFor(prompt);
      // "60 10" may be cut to anything from nothing to all five characters, and no closing line
      // ending is added.
      partial.resize(static_cast<std::size_t>(
          dice.integer(0, static_cast<int>(partial.size()))));
      pieces_.push_back({partial});
      record(prompt, partial, partial.size(), "<end of input>");
    } else {
      record(prompt, "", 0, "<end of input>");
    }
    return;
  }
  if (dice.chance(style_.garbage * 0.02)) {
    // A megabyte-long line: of blanks before a value, of digits, of commas,
    // or of letters.
    const char filler = dice.pick({' ', '1', ',', 'y', '\t', '\0'});
    addLong(dice.chance(0.5) ? "" : "1", filler,
            dice.chance(0.5) ? "5\n" : "\n");
    record(prompt, "", kMegabyte, "<a megabyte-long line>");
    return;
  }
  std::string answer =
      dice.chance(style_.garbage) ? garbage(dice) : answerFor(prompt);
  answer += dice.chance(0.02) ? "\r\n" : "\n";
  pieces_.push_back({answer});
  record(prompt, answer, answer.size(), "");
}

std::string AnswerStream::answerFor(const std::string& prompt) {
  Dice dice(random_);
  // Past the budget the subreflector diameter becomes 0 or -2 and the focal length 0, -1 or a
  // slash. Zero for both is how kNoFeedNoSweepThenEnd ends the program.
  const bool winding = answered_ >= style_.answers;
  auto is = [&](std::string_view start) { return prompt.rfind(start, 0) == 0; };
  if (is("Enter output file") || is("UNIT "))
    return fileName(dice, answered_ <= 1);
  if (prompt.size() >= 2 && prompt.substr(prompt.size() - 2) == "? ")
    return yesNo(dice,
                 dice.chance(yesChance(prompt, answered_, style_.answers)));
  if (is("Enter main reflector focal length")) {
    if (winding || dice.chance(0.03))
      return dice.pick<const char*>({"0", "-1", "/"});
    return spell(dice, length(dice, 8, 1, 30));
  }
  if (is("Enter parabola diameter"))
    return spell(dice, length(dice, 20, 4, 60));
  if (is("Enter subreflector diameter")) {
    if (winding || dice.chance(0.1)) return dice.pick<const char*>({"0", "-2"});
    return spell(dice, length(dice, 3, 0.5, 8));
  }
  if (is("Enter effective f/D")) {
    if (dice.chance(0.25)) return spell(dice, dice.real(-150, -10));
    return spell(dice, dice.chance(0.03) ? 0.0 : length(dice, 0.6, 0.2, 2));
  }
  if (is("Enter diameter  start,stop,step"))
    return range(dice, dice.chance(0.7) ? 0 : dice.real(-2, 6),
                 dice.chance(0.5) ? 0.5 : dice.real(-1, 1));
  if (is("Enter diameter  start,stop,#")) return exportRange(dice);
  if (is("Enter length units")) {
    if (dice.chance(0.9)) return std::to_string(dice.integer(1, 4));
    return dice.pick<const char*>({"0", "5", "-1", "4.0", "2147483647"});
  }
  if (is("Enter beamwidth, level"))
    return list(dice,
                {spell(dice, length(dice, 60, 10, 200)),
                 spell(dice, dice.chance(0.7) ? 10 : dice.real(-30, 40))});
  if (is("Vary:"))
    return dice.pick<const char*>({"1", "1", "2", "2", "0", "3"});
  if (is("Enter feed beamwidth"))
    return range(dice, 60, dice.pick({10.0, 5.0, -5.0, 0.7}));
  // Has to stay ahead of the next test, whose "Enter beamwidth " also matches the start of this
  // prompt and would give a single value instead of a range.
  if (is("Enter beamwidth level dB  start"))
    return range(dice, 0, dice.pick({5.0, 1.0, 2.5}));
  if (is("Enter beamwdth level dB") || is("Enter beamwidth "))
    return spell(dice, length(dice, 10, -20, 90));
  if (is("Enter U ("))
    return range(dice, dice.chance(0.5) ? 0 : dice.real(-20, 20),
                 dice.chance(0.5) ? 1 : dice.real(-0.5, 2));
  if (is("Enter frequency")) return spell(dice, length(dice, 10, 0.5, 100));
  if (is("Enter angle"))
    return range(dice, dice.chance(0.5) ? 0 : dice.real(-90, 90),
                 dice.chance(0.5) ? 0.5 : dice.real(-3, 3));
  // A question this generator does not know, or a numeric answer that still
  // wants values: numbers, mostly.
  if (dice.chance(0.7))
    return list(dice, {spell(dice, dice.real(-5, 20)),
                       spell(dice, dice.real(0, 5)), spell(dice, 1)});
  return yesNo(dice, dice.chance(0.5));
}

}  // namespace ringfocus::testing
