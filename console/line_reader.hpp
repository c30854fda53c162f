// Piped input as lines: the bytes read from a descriptor put together into lines of bounded
// size. A line end is LF, with a CR before it dropped; a line longer than kLineBytes keeps its
// first kLineBytes bytes and drops the rest up to its end; at the end of input an unended rest
// is a line of its own.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "console/text.hpp"

namespace console {

class LineReader {
 public:
  // Enough bytes for the longest line the input keeps (255 characters of up to four bytes).
  static constexpr std::size_t kLineBytes = 4 * 256;

  // The next line (UTF-8 converted to CP437) from the bytes read so far; nothing if more must
  // be read first, or, once ended(), if nothing is left.
  std::optional<Text> take_line();
  // One read from the descriptor into the buffer (call it when take_line() gave nothing).
  // Its end or a failing read ends the input; an interrupted read is simply made again later.
  void read_from(int fd);
  // No more input will come (the descriptor is closed).
  void end() { ended_ = true; }
  bool ended() const { return ended_; }

 private:
  std::optional<Text> finish_line();

  char buf_[4096];
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  std::string line_;
  bool cut_ = false;
  bool ended_ = false;
};

}  // namespace console
