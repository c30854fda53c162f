/*
 * Collects bytes in line_ across reads: take_line() uses up buf_ first, and only then may
 * read_from() refill it, because a refill resets pos_ and overwrites unread bytes.
 */
#include "console/line_reader.hpp"

#include <unistd.h>

#include <cerrno>

namespace console {

std::optional<Text> LineReader::take_line() {
  while (pos_ < len_) {
    const char ch = buf_[pos_++];
    if (ch == '\n') return finish_line();
    if (line_.size() < kLineBytes)
      line_.push_back(ch);
    else
      cut_ = true;
  }
  // finish_line() empties line_ and clears cut_, so the unended rest is given once and later calls
  // return nothing.
  if (ended_ && (!line_.empty() || cut_)) return finish_line();
  return std::nullopt;
}

void LineReader::read_from(int fd) {
  const ssize_t n = read(fd, buf_, sizeof buf_);
  if (n > 0) {
    pos_ = 0;
    len_ = static_cast<std::size_t>(n);
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    ended_ = true;
  }
}

std::optional<Text> LineReader::finish_line() {
  // The last byte kept of a cut line is not the one before its end.
  if (!cut_ && !line_.empty() && line_.back() == '\r') line_.pop_back();
  Text line = utf8_to_cp437(line_);
  line_.clear();
  cut_ = false;
  return line;
}

}  // namespace console
