#include "console/transcript.hpp"

#include <algorithm>
#include <cstring>

#include "console/text.hpp"

namespace console {

void Transcript::start_line(int row) {
  send_held();
  held_ = Line{};
  held_.row = row;
  held_.cells.fill(' ');
  held_.first_col = Screen::kCols + 1;
  holding_ = true;
  if (blank_pending_) {
    held_.blank_before = true;
    blank_pending_ = false;
  }
}

void Transcript::on_text(int row, int col, std::string_view text) {
  if (text.empty()) return;
  // Output that stays on the held row rewrites it in place, except where it is already out.
  if (!holding_ || held_.row != row || col <= held_.sent_to) [[unlikely]]
    start_line(row);
  const int last = col + static_cast<int>(text.size()) - 1;
  std::memcpy(held_.cells.data() + (col - 1), text.data(), text.size());
  if (col < held_.first_col) held_.first_col = col;
  if (last > held_.last_col) held_.last_col = last;
}

void Transcript::on_line_end() {
  const int row = screen_.row();
  if (!holding_ || held_.row != row) {
    start_line(row);
    // An empty line right after a clear separates well enough.
    held_.blank_before = false;
  }
  // The window scrolls: the held row moves up with it, and out once it has left the screen.
  if (row >= Screen::kWindowRows && held_.row <= Screen::kWindowRows && --held_.row == 0)
    send_held();
}

void Transcript::on_locate(int, int) {}

void Transcript::on_clear() {
  finish();
  // Written only when more output follows, so the transcript does not end in a blank.
  blank_pending_ = printed_ && !last_blank_;
}

// Sends the held line. With the cursor on its row it goes out as far as the cursor and stays
// held for what follows there (the answer typed behind a prompt); the cells behind the cursor
// (blanks that clear older text) wait for what is written over them.
void Transcript::send(bool whole) {
  if (held_.blank_before) {
    out_ += '\n';
    held_.blank_before = false;
    printed_ = true;
    last_blank_ = true;
  }
  const bool open = !whole && held_.row == screen_.row();
  int upto = held_.last_col;
  if (open && !screen_.wrap_pending()) upto = std::min(upto, screen_.col() - 1);
  if (held_.last_col > 0 && upto > held_.sent_to && upto >= held_.first_col) {
    for (int c = std::max(held_.first_col, held_.sent_to + 1); c <= upto; ++c)
      append_utf8(out_, held_.cells[static_cast<std::size_t>(c - 1)]);
    held_.sent_to = upto;
    printed_ = true;
    last_blank_ = false;
  }
  if (open) return;
  out_ += '\n';
  printed_ = true;
  last_blank_ = held_.sent_to == 0;
  holding_ = false;
}

void Transcript::send_held() {
  if (holding_) send(true);
}

void Transcript::commit() {
  if (holding_) send(false);
}

void Transcript::finish() { send_held(); }

std::string Transcript::take_output() {
  std::string taken;
  taken.swap(out_);
  return taken;
}

}  // namespace console
