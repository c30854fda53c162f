// The plain text of a program's output when it goes to a pipe or a file: what the screen shows,
// line by line, without escape sequences. Pure: it watches the screen model and gives out text.
//
// The row being written is held back while the output stays on it, so a row rewritten in place
// (a progress line) appears once, as it stood when the output moved on to another row. It also
// goes out, as far as the cursor, whenever the program shows the screen (commit: before it
// waits for an answer, a tone or a bell), so a prompt is never held back and what stood on the
// screen while the user looked at it is kept. A row written again after others starts a line of
// its own. A cleared screen shows as one empty line between what came before and what follows,
// unless the program's own output already separates them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/screen.hpp"

namespace console {

class Transcript final : public ScreenObserver {
 public:
  explicit Transcript(const Screen& screen) : screen_(screen) {}

  void on_text(int row, int col, std::string_view text) override;
  void on_line_end() override;
  void on_locate(int row, int col) override;  // a move alone changes no text
  void on_clear() override;

  // The program shows the screen: the held row goes out; with the cursor on it, as far as the
  // cursor, and it stays open for what follows there (the typed answer).
  void commit();
  // The run is over: everything goes out and an open line is ended.
  void finish();

  // The UTF-8 text given out so far and not yet taken.
  std::string take_output();
  std::size_t output_size() const { return out_.size(); }

 private:
  struct Line {
    int row = 0;        // screen row; 0 once it has scrolled out of the window
    int first_col = 0;  // leftmost written column
    int last_col = 0;   // rightmost written column; 0 while nothing is written (an empty line)
    int sent_to = 0;    // the columns up to this one are already out
    bool blank_before = false;  // the separator after a clear goes out in front of it
    std::array<std::uint8_t, Screen::kCols> cells{};
  };

  void start_line(int row);
  void send(bool whole);
  void send_held();

  const Screen& screen_;
  Line held_;
  bool holding_ = false;
  std::string out_;
  bool printed_ = false;
  bool last_blank_ = false;
  bool blank_pending_ = false;
};

}  // namespace console
