/*
 * Turns the difference between the screen model and a remembered picture of the terminal into
 * bytes. An update first replays a clear, then the scrolls, in both output and picture, and after
 * that compares the band cell by cell and sends what still differs. Picture, cursor and pen
 * (attr_) must change together with the bytes appended, since later shortcuts in moves and colours
 * rest on them. A cursor of 0 or a colour of -1 means unknown and forces an explicit sequence.
 */
#include "console/renderer.hpp"

#include <algorithm>

#include "console/escapes.hpp"
#include "console/text.hpp"

namespace console {

namespace {

namespace esc = escapes;

// A cell the terminal is not known to show: never equal to a model cell.
constexpr Cell kUnknown{0, 0xFF, 0xFF};

constexpr int kNormalFg = 7;
constexpr int kNormalBg = 0;

bool blank_glyph(std::uint8_t ch) { return ch == ' ' || ch == 0; }

}  // namespace

Renderer::Renderer() { shown_.fill(kUnknown); }

void Renderer::set_size(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
}

void Renderer::assume_blank() {
  shown_.fill(Cell{' ', kNormalFg, kNormalBg});
  attr_ = Attr{kNormalFg, kNormalBg, false};
  cur_row_ = top_;
  cur_col_ = 1;
}

// A blank's foreground is ignored because only its background shows; write_cell() relies on this
// when it leaves a blank in the pen's current foreground.
bool Renderer::looks_same(const Cell& shown, const Cell& model) {
  if (shown.bg != model.bg) return false;
  if (blank_glyph(model.ch)) return blank_glyph(shown.ch);
  return shown.ch == model.ch && shown.fg == model.fg;
}

void Renderer::move_to(std::string& out, int row, int col) {
  if (cur_row_ == row && cur_col_ == col) return;
  if (cur_row_ == row && col == 1) {
    out += '\r';
  } else if (cur_row_ != 0 && row == cur_row_ + 1 && col == 1 && cur_row_ < rows_) {
    // Only above the terminal's last row, where a line feed moves down without scrolling.
    out += "\r\n";
  } else if (cur_row_ == row && cur_col_ != 0 && col > cur_col_) {
    esc::append_cursor_forward(out, col - cur_col_);
  } else {
    if (col == 1)
      esc::append_cursor_row(out, row);
    else
      esc::append_cursor_position(out, row, col);
  }
  cur_row_ = row;
  cur_col_ = col;
}

void Renderer::set_attr(std::string& out, int fg, int bg, bool blink) {
  const Attr want{fg, bg, blink};
  if (want == attr_) return;
  // At most blink, foreground and background; an unknown pen sends blink too, as there is nothing
  // to compare it with.
  int params[3];
  int changed = 0;
  if (blink != attr_.blink || attr_.fg < 0)
    params[changed++] = blink ? esc::kSgrBlink : esc::kSgrNoBlink;
  if (fg != attr_.fg) params[changed++] = esc::sgr_foreground(fg);
  if (bg != attr_.bg) params[changed++] = esc::sgr_background(bg);
  // Back to the normal pair in one parameter when that is shorter.
  if (changed >= 2 && fg == kNormalFg && bg == kNormalBg && !blink) {
    params[0] = esc::kSgrNormal;
    changed = 1;
  }
  esc::append_sgr(out, params, changed);
  attr_ = want;
}

// Needs a known cursor inside the band, so move_to() comes first: the picture's index is taken
// from it. With top_ 8, cur_row_ 10 and cur_col_ 5, the band row is 3 and the index 2 * 80 + 4 =
// 164.
void Renderer::write_cell(std::string& out, const Cell& cell) {
  const bool blink = cell.fg >= 16;
  const int fg = cell.fg & 15;
  if (blank_glyph(cell.ch) && attr_.fg >= 0)
    set_attr(out, attr_.fg, cell.bg, attr_.blink);  // a blank shows only its background
  else
    set_attr(out, fg, cell.bg, blink);
  append_utf8(out, cell.ch);
  const int band_row = cur_row_ - top_ + 1;
  Cell& shown = shown_[static_cast<std::size_t>((band_row - 1) * Screen::kCols + cur_col_ - 1)];
  // Records the pen really used, not the cell's own colours, because a blank may have kept an
  // older foreground.
  shown = Cell{cell.ch, static_cast<std::uint8_t>(attr_.fg + (attr_.blink ? 16 : 0)),
               static_cast<std::uint8_t>(attr_.bg)};
  if (cur_col_ >= cols_)
    cur_row_ = cur_col_ = 0;
  else
    ++cur_col_;
}

void Renderer::clear_band(std::string& out, const Cell& window_cell) {
  top_ = 1;
  // Erased cells take the whole pen on most terminals, so the clear uses the model's colours.
  set_attr(out, window_cell.fg & 15, window_cell.bg, window_cell.fg >= 16);
  out += esc::kCursorHome;
  out += esc::kEraseBelow;
  cur_row_ = 1;
  cur_col_ = 1;
  if (window_cell.bg != kNormalBg) {
    // Row 25 is erased on black, and so is anything the terminal has below the band.
    move_to(out, Screen::kRows, 1);
    set_attr(out, attr_.fg, kNormalBg, attr_.blink);
    out += esc::kEraseBelow;
  }
  for (int r = 1; r <= Screen::kRows; ++r)
    for (int c = 1; c <= Screen::kCols; ++c)
      shown_[static_cast<std::size_t>((r - 1) * Screen::kCols + c - 1)] =
          Cell{' ', static_cast<std::uint8_t>(window_cell.fg & 15),
               static_cast<std::uint8_t>(r == Screen::kRows ? kNormalBg : window_cell.bg)};
}

// Shifts terminal and picture by the same number of rows, with row 25 outside the region. With
// count 4, rows 5 to 24 become 1 to 20 and rows 21 to 24 turn blank.
void Renderer::scroll(std::string& out, int count, const Screen& screen) {
  constexpr int kWin = Screen::kWindowRows;
  const auto at = [&](int r) { return shown_.begin() + (r - 1) * Screen::kCols; };
  if (count >= kWin) {
    // Nothing of the old window survives, so no scroll is sent and the comparison in update()
    // redraws rows 1 to 24.
    std::fill(at(1), at(kWin + 1), kUnknown);
    return;
  }
  // New rows come in blank in the current background (terminals erase that way), so take
  // the background the model's new bottom row will most likely need.
  const Cell& hint = screen.at(kWin, Screen::kCols);
  set_attr(out, attr_.fg >= 0 ? attr_.fg : hint.fg & 15, hint.bg, attr_.fg >= 0 && attr_.blink);
  esc::append_scroll_region(out, top_, top_ + kWin - 1);
  cur_row_ = 1;  // setting the region homes the cursor
  cur_col_ = 1;
  move_to(out, top_ + kWin - 1, 1);
  out.append(static_cast<std::size_t>(count), '\n');
  out += esc::kResetScrollRegion;
  cur_row_ = 1;
  cur_col_ = 1;
  std::copy(at(1 + count), at(kWin + 1), at(1));
  std::fill(at(kWin + 1 - count), at(kWin + 1),
            Cell{' ', static_cast<std::uint8_t>(attr_.fg), static_cast<std::uint8_t>(attr_.bg)});
}

std::string Renderer::update(const Screen& screen, const Screen::Changes& changes) {
  std::string out;
  if (changes.cleared) clear_band(out, changes.clear_cell);
  // Scrolls come after the clear: Screen::clear() resets their count, so those left happened on
  // the cleared screen.
  if (changes.scrolled > 0) scroll(out, changes.scrolled, screen);
  for (int r = 1; r <= Screen::kRows; ++r) {
    const int tr = top_ + r - 1;
    for (int c = 1; c <= Screen::kCols; ++c) {
      const Cell& model = screen.at(r, c);
      const auto idx = static_cast<std::size_t>((r - 1) * Screen::kCols + c - 1);
      if (looks_same(shown_[idx], model)) continue;
      // A short gap of cells already right is cheaper rewritten than jumped over.
      if (cur_row_ == tr && cur_col_ != 0 && cur_col_ < c && c - cur_col_ <= 3) {
        // Rewriting pays only when the gap needs no colour change. With the cursor at column 5 and
        // the next difference at column 8, columns 5 to 7 are checked, then written again.
        bool cheap = true;
        for (int k = cur_col_; k < c && cheap; ++k) {
          const Cell& g = screen.at(r, k);
          const bool attr_ok = blank_glyph(g.ch) ? g.bg == attr_.bg
                                                 : (g.fg & 15) == attr_.fg && g.bg == attr_.bg &&
                                                       (g.fg >= 16) == attr_.blink;
          cheap = attr_ok && g.ch < 0x80;
        }
        if (cheap)
          while (cur_col_ < c) write_cell(out, screen.at(r, cur_col_));
      }
      move_to(out, tr, c);
      write_cell(out, model);
    }
  }
  move_to(out, top_ + screen.row() - 1, screen.col());
  return out;
}

std::string Renderer::redraw(const Screen& screen, int top) {
  // Set before assume_blank(), which places the cursor by it. The empty Changes below keep
  // clear_band() from moving the band back to row 1.
  top_ = top;
  std::string out(esc::kResetAttributes);
  esc::append_cursor_row(out, top);
  out += esc::kEraseBelow;
  assume_blank();
  out += update(screen, Screen::Changes{});
  return out;
}

// A row counts as output when it holds a glyph or a background other than black. A cursor past
// column 1, or waiting to wrap, puts the result at least one row below it; a blank black screen
// with the cursor at its start gives top_.
int Renderer::row_after_output(const Screen& screen) const {
  int last = 0;
  for (int r = 1; r <= Screen::kRows; ++r)
    for (int c = 1; c <= Screen::kCols; ++c) {
      const Cell& cell = screen.at(r, c);
      if (!blank_glyph(cell.ch) || cell.bg != kNormalBg) last = r;
    }
  const int cursor_line = screen.row() + (screen.col() > 1 || screen.wrap_pending() ? 1 : 0);
  return top_ + std::max(last + 1, cursor_line) - 1;
}

std::string Renderer::leave(const Screen& screen) {
  std::string out(esc::kNormalState);
  attr_ = Attr{kNormalFg, kNormalBg, false};
  const int row = row_after_output(screen);
  if (row <= rows_) {
    move_to(out, row, 1);
  } else {
    // The wanted row lies below the terminal, so a line feed on the last row scrolls a free line
    // in.
    move_to(out, rows_, 1);
    out += "\r\n";
    cur_row_ = cur_col_ = 0;
  }
  return out;
}

}  // namespace console
