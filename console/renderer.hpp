// Brings a terminal up to date with the screen model. Pure: it keeps its own picture of what
// the terminal shows and returns the bytes (the sequences of console/escapes.hpp and UTF-8 text)
// that change it into the model, sending only what differs.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/screen.hpp"

namespace console {

class Renderer {
 public:
  Renderer();

  // The terminal's size and the terminal row where the model's row 1 stands. The caller
  // keeps the band on the terminal (top + 24 <= rows).
  void set_size(int rows, int cols);
  void set_top(int top) { top_ = top; }
  int top() const { return top_; }

  // The band is blank in the terminal's normal colours and the cursor is at its row 1,
  // column 1 with the attributes reset (after the caller erased it that way).
  void assume_blank();
  // The bytes that make the terminal show the model. `changes` is what the screen reported
  // since the last call (Screen::take_changes()).
  std::string update(const Screen& screen, const Screen::Changes& changes);
  // The terminal shows something else entirely (a resize, a command ran): erase it, put the
  // band at `top` and draw the model whole.
  std::string redraw(const Screen& screen, int top);

  // Where the cursor should rest when the program gives the terminal back: the line below
  // the program's last output, as a terminal row (may be one beyond the terminal).
  int row_after_output(const Screen& screen) const;
  // The bytes that leave the terminal in its normal state below the program's output.
  std::string leave(const Screen& screen);
  // The terminal's cursor may have moved behind the renderer's back: the next move is
  // absolute.
  void forget_cursor() { cur_row_ = cur_col_ = 0; }

 private:
  struct Attr {
    int fg = -1;  // -1: unknown
    int bg = -1;
    bool blink = false;
    bool operator==(const Attr&) const = default;
  };

  void move_to(std::string& out, int row, int col);  // terminal coordinates
  void set_attr(std::string& out, int fg, int bg, bool blink);
  void write_cell(std::string& out, const Cell& cell);
  void clear_band(std::string& out, const Cell& window_cell);
  void scroll(std::string& out, int count, const Screen& screen);
  static bool looks_same(const Cell& shown, const Cell& model);

  std::array<Cell, Screen::kRows * Screen::kCols> shown_{};
  int rows_ = 25;
  int cols_ = 80;
  int top_ = 1;
  // The terminal's cursor; 0 means unknown (after a character in the last column, the
  // terminal's own wrapping rules differ, so the next move is always explicit).
  int cur_row_ = 0;
  int cur_col_ = 0;
  Attr attr_{};
};

}  // namespace console
