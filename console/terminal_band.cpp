/*
 * Turns screen changes into terminal bytes appended to the caller's string, and writes nothing
 * itself. The size must be set before start or redraw_whole, which choose between band and notice;
 * update and the leave methods then follow that choice until the next one.
 */
#include "console/terminal_band.hpp"

#include "console/escapes.hpp"
#include "console/text.hpp"

namespace console {

namespace {

constexpr auto kSizeNotice = "Bitte das Terminal auf mindestens 80x25 Zeichen vergrößern"_cp;

}  // namespace

void TerminalBand::set_size(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  renderer_.set_size(rows, cols);
}

void TerminalBand::start(std::string& out, std::optional<KeyDecoder::CursorReport> cursor) {
  if (too_small()) {
    show_notice(out);
    return;
  }
  int top = 1;
  if (cursor) {
    top = cursor->row + (cursor->col > 1 ? 1 : 0);
    if (top + Screen::kRows - 1 > rows_) {
      // With 30 rows and the cursor at row 10, column 1, lift is 4 and top becomes 6. Line feeds
      // scroll only from the bottom row, hence the move there first.
      const int lift = top + Screen::kRows - 1 - rows_;
      escapes::append_cursor_row(out, rows_);
      out.append(static_cast<std::size_t>(lift), '\n');
      top = rows_ - Screen::kRows + 1;
    }
  }
  draw_from(out, top);
}

void TerminalBand::redraw_whole(std::string& out) {
  if (too_small())
    show_notice(out);
  else
    draw_from(out, 1);
}

void TerminalBand::draw_from(std::string& out, int top) {
  notice_ = false;
  out += renderer_.redraw(screen_, top);
  // The full redraw already covers pending changes, so the next update must not repeat them.
  screen_.take_changes();
}

void TerminalBand::update(std::string& out) {
  // Taken even under the notice; draw_from later repaints everything.
  const Screen::Changes changes = screen_.take_changes();
  if (!notice_) out += renderer_.update(screen_, changes);
}

void TerminalBand::leave_at_end(std::string& out) {
  if (notice_) {
    out += escapes::kNormalState;
    out += "\r\n";
  } else {
    out += renderer_.leave(screen_);
  }
}

void TerminalBand::leave_for_command(std::string& out) {
  if (!notice_) out += renderer_.leave(screen_);
}

std::string TerminalBand::handler_leave_sequence() const {
  // Works on a copy, so the live renderer keeps its cursor position.
  Renderer probe = renderer_;
  probe.forget_cursor();
  return std::string(escapes::kResetScrollRegion) + probe.leave(screen_);
}

void TerminalBand::show_notice(std::string& out) {
  notice_ = true;
  const int length = static_cast<int>(kSizeNotice.size);
  const int col = cols_ > length ? (cols_ - length) / 2 + 1 : 1;
  const int row = rows_ > 1 ? (rows_ + 1) / 2 : 1;
  out += escapes::kResetAttributes;
  out += escapes::kCursorHome;
  out += escapes::kEraseScreen;
  escapes::append_cursor_position(out, row, col);
  out += cp437_to_utf8(kSizeNotice);
}

}  // namespace console
