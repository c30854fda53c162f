#include "console/screen.hpp"

#include <algorithm>

namespace console {

Screen::Screen() { cells_.fill(Cell{}); }

Cell Screen::blank() const {
  return Cell{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_ & 7)};
}

void Screen::set_colors(int fg, int bg) {
  fg_ = fg;
  bg_ = bg;
}

void Screen::clear() {
  const Cell window = blank();
  const Cell bottom{' ', static_cast<std::uint8_t>(fg_), 0};
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c) cells_[index(r, c)] = r == kRows ? bottom : window;
  row_ = 1;
  col_ = 1;
  wrap_pending_ = false;
  changes_.cleared = true;
  changes_.scrolled = 0;
  changes_.clear_cell = window;
  if (observer_) observer_->on_clear();
}

void Screen::locate(int row, int col) {
  row_ = row;
  col_ = col;
  wrap_pending_ = false;
  if (observer_) observer_->on_locate(row, col);
}

void Screen::put_char(std::uint8_t ch) {
  if (wrap_pending_) {
    line_end();
  }
  Cell& cell = cells_[index(row_, col_)];
  cell.ch = ch;
  cell.fg = static_cast<std::uint8_t>(fg_);
  cell.bg = static_cast<std::uint8_t>(bg_ & 7);
  if (observer_) observer_->on_char(ch);
  if (col_ == kCols)
    wrap_pending_ = true;
  else
    ++col_;
}

void Screen::put_text(std::string_view text) {
  for (char ch : text) put_char(static_cast<std::uint8_t>(ch));
}

void Screen::print_item(std::string_view text) {
  const int room = wrap_pending_ ? 0 : kCols - col_ + 1;
  if (static_cast<int>(text.size()) > room && (col_ != 1 || wrap_pending_)) line_end();
  put_text(text);
}

void Screen::line_end() {
  wrap_pending_ = false;
  col_ = 1;
  if (observer_) observer_->on_line_end();
  if (row_ >= kWindowRows) {
    row_ = kWindowRows;
    scroll_window();
  } else {
    ++row_;
  }
}

void Screen::scroll_window() {
  std::copy(cells_.begin() + kCols, cells_.begin() + kWindowRows * kCols, cells_.begin());
  std::fill(cells_.begin() + (kWindowRows - 1) * kCols, cells_.begin() + kWindowRows * kCols,
            blank());
  ++changes_.scrolled;
}

void Screen::next_zone() {
  if (wrap_pending_) {
    line_end();
    return;
  }
  // Zones start in columns 1, 15, 29, 43 and 57; one starting at 71 would not be whole.
  const int next = ((col_ - 1) / kZoneWidth + 1) * kZoneWidth + 1;
  if (next + kZoneWidth - 1 > kCols) {
    line_end();
    return;
  }
  while (col_ < next) put_char(' ');
}

void Screen::tab(int column) {
  if (column < 1) column = 1;
  const int target = (column - 1) % kCols + 1;
  if (wrap_pending_ || col_ > target) line_end();
  while (col_ < target) put_char(' ');
}

void Screen::set_cell(int row, int col, std::uint8_t ch) {
  Cell& cell = cells_[index(row, col)];
  cell.ch = ch;
  cell.fg = static_cast<std::uint8_t>(fg_);
  cell.bg = static_cast<std::uint8_t>(bg_ & 7);
}

void Screen::set_cursor(int row, int col) {
  row_ = row;
  col_ = col;
  wrap_pending_ = false;
}

Screen::Changes Screen::take_changes() {
  Changes out = changes_;
  changes_ = Changes{};
  return out;
}

}  // namespace console
