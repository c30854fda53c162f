// Where the model's 25 rows stand on the terminal: a band placed at the cursor (lifted so all of
// it fits) or at the top, drawn through the renderer; on a terminal smaller than the screen a
// notice instead, until it is large enough. Pure: it returns the bytes to write.
#pragma once

#include <optional>
#include <string>

#include "console/key_decoder.hpp"
#include "console/renderer.hpp"
#include "console/screen.hpp"

namespace console {

class TerminalBand {
 public:
  explicit TerminalBand(Screen& screen) : screen_(screen) {}

  void set_size(int rows, int cols);
  bool too_small() const { return rows_ < Screen::kRows || cols_ < Screen::kCols; }
  bool notice_shown() const { return notice_; }

  // Places the band at the cursor's line (the next one if the line is taken), lifted so that
  // all 25 rows fit; at the top where the cursor is not known. Or the notice, if too small.
  void start(std::string& out, std::optional<KeyDecoder::CursorReport> cursor);
  // The terminal shows something else (a resize, a stop): the whole screen again from the top,
  // or the notice.
  void redraw_whole(std::string& out);
  // What changed on the screen since the last call (nothing while the notice shows).
  void update(std::string& out);

  // The terminal in its normal state below the program's output, at the end of the run (after
  // the notice: on the next line).
  void leave_at_end(std::string& out);
  // The same before a command runs (after the notice: nothing).
  void leave_for_command(std::string& out);
  // What a signal handler writes when the program is ended or stopped while the band shows:
  // no scroll region, and the leave bytes from a cursor not known.
  std::string handler_leave_sequence() const;

 private:
  // The whole screen with the band's first row on terminal row `top`.
  void draw_from(std::string& out, int top);
  void show_notice(std::string& out);

  Screen& screen_;
  Renderer renderer_;
  int rows_ = Screen::kRows;
  int cols_ = Screen::kCols;
  bool notice_ = false;
};

}  // namespace console
