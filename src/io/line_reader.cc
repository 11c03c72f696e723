/*
 * Splits the bytes that a derived class delivers through fetch() into lines. buffer_ holds one
 * chunk, with begin_ and end_ around its unread part, and next() appends piece after piece to the
 * caller's string, refilling until it meets a line end or the file ends.
 */
#include "io/line_reader.h"

#include <algorithm>
#include <utility>

#include "io/fatal.h"

namespace ringfocus {

LineReader::LineReader(std::string name, ReadLimits limits)
    : name_(std::move(name)), limits_(limits) {}

bool LineReader::next(std::string& line) {
  line.clear();
  unended_ = false;
  bool any = false;
  bool ended = false;
  for (;;) {
    if (begin_ == end_ && !refill()) break;
    // Tells an empty line, which returns true, from the end of the file.
    any = true;
    const char* const start = buffer_.data() + begin_;
    const char* const stop = buffer_.data() + end_;
    const char* const lineEnd = std::find(start, stop, '\n');
    // One byte beyond the bound is allowed for the CR of a CR LF.
    const std::size_t taken = static_cast<std::size_t>(lineEnd - start);
    if (line.size() + taken > limits_.maxLineBytes + 1) lineTooLong();
    line.append(start, taken);
    if (lineEnd != stop) {
      begin_ += taken + 1;
      ended = true;
      break;
    }
    begin_ = end_;
  }
  if (!any) return false;
  unended_ = !ended;
  // Done after the loop, because a CR can end one chunk while its LF starts the next.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > limits_.maxLineBytes) lineTooLong();
  return true;
}

bool LineReader::refill() {
  if (atEnd_) return false;
  const std::size_t got = fetch(buffer_.data(), buffer_.size());
  if (got == 0) {
    atEnd_ = true;
    return false;
  }
  fetched_ += got;
  if (fetched_ > limits_.maxFileBytes) tooLarge();
  begin_ = 0;
  end_ = got;
  return true;
}

void LineReader::tooLarge() const { throw FatalFault("file too large", name_); }

void LineReader::lineTooLong() const {
  throw LineTooLong("file too large", name_);
}

}  // namespace ringfocus
