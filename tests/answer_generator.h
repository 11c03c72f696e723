// Seeded answer streams that follow the dialog as it goes: each time the
// program reads, the generator looks at the prompt on display and types an
// answer for it, mostly a valid one (steering towards feeds, patterns,
// sweeps and exports), sometimes garbage (letters, binary bytes, huge
// numbers, NaN and Infinity spellings, megabyte-long lines, empty lines),
// and ends the input anywhere, even inside a line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <random>
#include <streambuf>
#include <string>
#include <vector>

#include "checked_session.h"

namespace ringfocus::testing {

// How one session behaves; drawn per session from its seed.
struct SessionStyle {
  double garbage = 0.02;    // chance that an answer is garbage
  double endEarly = 0.002;  // chance per answer that the input ends there
  int answers = 60;         // then the generator steers towards the end
  bool echoInput = true;
};

SessionStyle drawStyle(std::mt19937_64& random, double garbageScale);

// The input stream buffer of one session. Long lines are produced a chunk
// at a time, never held whole.
class AnswerStream : public std::streambuf {
 public:
  AnswerStream(std::uint64_t seed, const SessionStyle& style,
               const TailBuffer& display);

  // The answers typed so far, one entry per answer with its prompt; long
  // answers abbreviated. For failure messages.
  const std::vector<std::string>& transcript() const { return transcript_; }
  // Everything typed, when it stayed short enough to keep (else empty).
  const std::string& typed() const { return typed_; }
  // Prompt texts answered, for the coverage of the dialog.
  const std::map<std::string, int>& prompts() const { return prompts_; }

 protected:
  int_type underflow() override;

 private:
  struct Piece {
    std::string text;
    std::size_t repeat = 1;
  };

  void nextAnswer();
  std::string answerFor(const std::string& prompt);
  void addLong(const std::string& head, char filler, const std::string& end);
  // `length` is how much was typed; when it differs from answer.size() the
  // answer stands for a line too long to keep.
  void record(const std::string& prompt, const std::string& answer,
              std::size_t length, const char* note);

  std::mt19937_64 random_;
  SessionStyle style_;
  const TailBuffer& display_;
  std::vector<Piece> pieces_;  // what is left to serve of the answer
  std::size_t piece_ = 0;
  std::size_t served_ = 0;  // repeats of pieces_[piece_] already served
  std::string chunk_;
  bool ended_ = false;
  bool endAfterAnswer_ = false;
  int answered_ = 0;
  std::vector<std::string> transcript_;
  std::string typed_;
  bool keepTyped_ = true;
  std::map<std::string, int> prompts_;
};

}  // namespace ringfocus::testing
