#include "console/screen.hpp"

#include <algorithm>
#include <cstring>

namespace console {

namespace {

constexpr std::string_view kBlankRow =
    "                                                                                ";
static_assert(kBlankRow.size() == Screen::kCols);

// Tab and zone moves write at most a row's worth of blanks.
std::string_view blanks(int n) { return kBlankRow.substr(0, static_cast<std::size_t>(n)); }

// One store a cell, the padding with it (a member-wise copy takes three).
void fill_cells(Cell* from, Cell* to, Cell value) {
  for (Cell* cell = from; cell != to; ++cell) std::memcpy(cell, &value, sizeof value);
}

// The start of the zone behind column col, or 0 when no whole zone is left on the row: zones
// start in columns 1, 15, 29, 43 and 57; one starting at 71 would not be whole.
int next_zone_start(int col) {
  const int next = ((col - 1) / Screen::kZoneWidth + 1) * Screen::kZoneWidth + 1;
  return next + Screen::kZoneWidth - 1 > Screen::kCols ? 0 : next;
}

}  // namespace

void ScreenObserver::on_text(int, int, std::string_view text) {
  for (char ch : text) on_char(static_cast<std::uint8_t>(ch));
}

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
  fill_cells(cells_.data(), cells_.data() + kWindowRows * kCols, window);
  fill_cells(cells_.data() + kWindowRows * kCols, cells_.data() + cells_.size(), bottom);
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
  const char c = static_cast<char>(ch);
  put_text(std::string_view(&c, 1));
}

// Row by row: what fits on the cursor's row goes in at once, and the observer hears it as one.
void Screen::put_text(std::string_view text) {
  Cell written = blank();
  while (!text.empty()) {
    if (wrap_pending_) line_end();
    const auto room = static_cast<std::size_t>(kCols - col_ + 1);
    const std::string_view run = text.substr(0, room);
    Cell* cell = &cells_[index(row_, col_)];
    for (char ch : run) {
      written.ch = static_cast<std::uint8_t>(ch);
      std::memcpy(cell++, &written, sizeof written);  // as in fill_cells
    }
    if (observer_) observer_->on_text(row_, col_, run);
    if (run.size() == room) {
      col_ = kCols;
      wrap_pending_ = true;
    } else {
      col_ += static_cast<int>(run.size());
    }
    text.remove_prefix(run.size());
  }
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
  fill_cells(cells_.data() + (kWindowRows - 1) * kCols, cells_.data() + kWindowRows * kCols,
             blank());
  ++changes_.scrolled;
}

void Screen::next_zone() {
  const int next = wrap_pending_ ? 0 : next_zone_start(col_);
  if (next == 0) {
    line_end();
    return;
  }
  put_text(blanks(next - col_));
}

void Screen::print_item_then_zone(std::string_view text) {
  const int room = wrap_pending_ ? 0 : kCols - col_ + 1;
  const int size = static_cast<int>(text.size());
  // The item fits, ends before column 80, and a whole zone follows it on the row.
  const int next = size < room ? next_zone_start(col_ + size) : 0;
  if (next == 0) {
    print_item(text);
    next_zone();
    return;
  }
  char run[kCols];
  const auto length = static_cast<std::size_t>(next - col_);
  std::memcpy(run, text.data(), text.size());
  std::memset(run + text.size(), ' ', length - text.size());
  put_text(std::string_view(run, length));
}

void Screen::tab(int column) {
  if (column < 1) column = 1;
  const int target = (column - 1) % kCols + 1;
  if (wrap_pending_ || col_ > target) line_end();
  if (col_ < target) put_text(blanks(target - col_));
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
