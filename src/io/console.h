// The console: answer lines in, display lines out. Every output line starts
// with a placement character that is not shown: blank (new line), "0" (one
// empty line first), "1" (form feed first), "+" (over the current line).
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "io/fatal.h"
#include "io/line_sink.h"

namespace ringfocus {

class Console : public LineSink {
 public:
  // The longest answer line, its line end not counted. A longer line is
  // read through and refused whole, never cut.
  static constexpr std::size_t kMaxAnswerLength = 1048576;

  // echoInput: show each answer line after its prompt, for input that is
  // not a terminal, so that a scripted run reads like a typed one.
  Console(std::istream& in, std::ostream& out, bool echoInput);

  void line(std::string_view text) override;
  void openLine(std::string_view text) override;  // a prompt

  // True when the answers are typed at a terminal (input not echoed): a
  // refused answer is then asked again instead of ending the program.
  bool atTerminal() const { return !echoInput_; }
  // Shows the last prompt again, for an answer asked anew.
  void repeatPrompt();

  // Reads one answer line without its line end (and without a CR before
  // it). False at end of input when no character was left. A line longer
  // than kMaxAnswerLength is refused with "answer longer than 1048576
  // characters": shown at a terminal, with the prompt again, and the next
  // line read; otherwise thrown as a FatalFault. Flushes the files of
  // flushFilesBeforeRead() first, then the display, so that while the
  // program waits every line shown is also in its file. From a file or a
  // pipe the line is echoed with its control characters escaped.
  bool readLine(std::string& text);

  // Reads one answer line as readLine does; the end of input is fatal
  // (FatalFault "end-of-file during read").
  void readAnswer(std::string& text);

  // Where a script's answers stand, for the line after a fatal fault:
  // `input line N "text", answering "question"` for the last line read
  // (its first 60 characters, control characters escaped) and the last
  // prompt, or `after input line N, answering "question"` at the end of the
  // input.
  std::string answerPlace() const;
  // Marks a fault met in the answers with answerPlace(), when they come
  // from a file or a pipe.
  void locate(FatalFault& fault) const;

  // The file system whose open files each read flushes first.
  void flushFilesBeforeRead(FileSystem& files) { files_ = &files; }

  // Ends the display: finishes a line still open. Called once at the end.
  void finish();

 private:
  // One line of input into text; false at end of input. A line too long
  // leaves its first kMaxAnswerLength + 1 characters.
  bool takeLine(std::string& text);
  void place(char control);
  void put(std::string_view text);

  std::istream& in_;
  std::ostream& out_;
  bool echoInput_;
  bool atLineStart_ = true;
  std::string prompt_;
  FileSystem* files_ = nullptr;
  std::int64_t linesRead_ = 0;
  std::string lastLine_;  // its first characters, as answerPlace shows them
  bool inputEnded_ = false;
};

// Text as the console shows it safely, so that an answer or a file name
// cannot move the cursor, retitle or clear the terminal, nor turn the rest
// of the line around: each control character but the tab (bytes 0 to 31
// and 127) and each byte that is not part of well-formed UTF-8 as \xHH,
// the C1 controls (U+0080 to U+009F) and the bidirectional controls
// (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069) as \uHHHH,
// all with lower-case hex digits. The result is valid UTF-8. Every fault
// line of the three programs goes through it.
std::string withControlsEscaped(std::string_view text);

// The offset of the first byte of `text` that is not part of well-formed
// UTF-8 (an overlong form, a surrogate, a stray or missing continuation
// byte), or npos when it is all well-formed.
std::size_t firstMalformedUtf8(std::string_view text);

// A fault as the tools beside the dialog report it: "FILE: fault", or the
// fault alone when no file is involved, both shown escaped.
std::string escapedFaultText(const FatalFault& fault);

}  // namespace ringfocus
