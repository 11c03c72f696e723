// Reading a text file line by line, from disk or from memory alike: each
// line without its line end (LF or CR LF; the last line may lack one), one
// line held at a time, so a file costs the memory of its longest line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ringfocus {

// The bounds a reader holds a file to. A line longer than maxLineBytes
// (line end not counted) or a file longer than maxFileBytes is refused with
// FatalFault "file too large" naming the file, when the reader reaches the
// byte beyond the bound; for the line, the fault is a LineTooLong.
struct ReadLimits {
  std::size_t maxLineBytes = std::size_t{1} << 20;      // 1 MiB
  std::uint64_t maxFileBytes = std::uint64_t{1} << 30;  // 1 GiB
};

class LineReader {
 public:
  virtual ~LineReader() = default;
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line into `line`; false, with `line` empty, at the end of the
  // file. Throws FatalFault "file too large" or "read failure (<the
  // system's reason>)" naming the file.
  bool next(std::string& line);
  // Whether the line next() gave last was the file's last and had no line
  // end (a file cut short, or one whose writer omitted the last LF).
  bool lastLineUnended() const { return unended_; }

 protected:
  LineReader(std::string name, ReadLimits limits);

  const std::string& name() const { return name_; }

 private:
  // Up to `size` more bytes of the file into `buffer`; 0 at its end.
  // Throws FatalFault.
  virtual std::size_t fetch(char* buffer, std::size_t size) = 0;

  bool refill();
  [[noreturn]] void tooLarge() const;
  [[noreturn]] void lineTooLong() const;

  static constexpr std::size_t kChunk = 64 * 1024;

  std::string name_;
  ReadLimits limits_;
  std::string buffer_ = std::string(kChunk, '\0');
  std::size_t begin_ = 0;  // the unread bytes of buffer_
  std::size_t end_ = 0;
  std::uint64_t fetched_ = 0;
  bool atEnd_ = false;
  bool unended_ = false;
};

}  // namespace ringfocus
