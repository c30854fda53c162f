#include "console/line_editor.hpp"

#include <algorithm>

namespace console {

namespace {
bool blank(char c) { return c == ' '; }
}  // namespace

LineEditor::LineEditor(Screen& screen) : screen_(screen) {
  if (screen_.wrap_pending()) screen_.line_end();
  start_row_ = screen_.row();
  start_col_ = screen_.col();
}

// Row and column of the character at `index`, scrolling the window when the line runs below
// row 24. A line begun on row 25 goes on as printed text does there: each further row scrolls
// the window and continues on row 24, so its continuation rows move up with the window.
void LineEditor::place(int index, int& row, int& col) {
  const int linear = (start_col_ - 1) + index;
  const int segment = linear / Screen::kCols;
  col = linear % Screen::kCols + 1;
  if (start_row_ == Screen::kRows) {
    if (segment == 0) {
      row = Screen::kRows;
      return;
    }
    while (continuation_rows_ < segment) {
      screen_.scroll_window();
      ++continuation_rows_;
    }
    row = Screen::kWindowRows - (continuation_rows_ - segment);
    return;
  }
  row = start_row_ + segment;
  while (row > Screen::kWindowRows && start_row_ > 1) {
    screen_.scroll_window();
    --start_row_;
    --row;
  }
}

void LineEditor::redraw() {
  const int len = static_cast<int>(text_.size());
  const int extent = std::max(len, drawn_);
  for (int i = 0; i < extent; ++i) {
    int row = 0, col = 0;
    place(i, row, col);
    if (row > Screen::kRows) break;
    screen_.set_cell(row, col,
                     i < len ? static_cast<std::uint8_t>(text_[static_cast<std::size_t>(i)]) : ' ');
  }
  drawn_ = len;
  int row = 0, col = 0;
  // Behind a text that ends in column 80 the cursor waits in that column, as after a print.
  if (pos_ == len && len > 0 && (start_col_ - 1 + len) % Screen::kCols == 0) {
    place(len - 1, row, col);
  } else {
    place(pos_, row, col);
  }
  if (row > Screen::kRows) {
    row = Screen::kRows;
    col = Screen::kCols;
  }
  screen_.set_cursor(row, col);
}

void LineEditor::insert_chars(int at, std::uint8_t ch, int count) {
  text_.insert(static_cast<std::size_t>(at), static_cast<std::size_t>(count),
               static_cast<char>(ch));
}

void LineEditor::erase(int from, int count) {
  text_.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(count));
}

LineEditor::Step LineEditor::feed(Key key) {
  Step step;
  const int len = static_cast<int>(text_.size());
  switch (key.code) {
    case KeyCode::character:
      if (insert_ || pos_ == len) {
        if (len >= kMaxLength) {
          step.bell = true;
          return step;
        }
        insert_chars(pos_, key.ch, 1);
      } else {
        text_[static_cast<std::size_t>(pos_)] = static_cast<char>(key.ch);
      }
      ++pos_;
      break;
    case KeyCode::tab: {
      // Only the column counts here; placing the cursor could scroll before anything changed.
      const int col = (start_col_ - 1 + pos_) % Screen::kCols + 1;
      int count = 8 - (col - 1) % 8;
      count = std::min(count, kMaxLength - len);
      if (count <= 0) {
        step.bell = true;
        return step;
      }
      insert_chars(pos_, ' ', count);
      pos_ += count;
      break;
    }
    case KeyCode::backspace:
      if (pos_ > 0) {
        erase(pos_ - 1, 1);
        --pos_;
      }
      break;
    case KeyCode::del:
      if (pos_ < len) erase(pos_, 1);
      break;
    case KeyCode::insert: insert_ = !insert_; break;
    case KeyCode::left:
      if (pos_ > 0) --pos_;
      break;
    case KeyCode::right:
      if (pos_ < len) ++pos_;
      break;
    case KeyCode::home: pos_ = 0; break;
    case KeyCode::end: pos_ = len; break;
    case KeyCode::ctrl_left:
      while (pos_ > 0 && blank(text_[static_cast<std::size_t>(pos_ - 1)])) --pos_;
      while (pos_ > 0 && !blank(text_[static_cast<std::size_t>(pos_ - 1)])) --pos_;
      break;
    case KeyCode::ctrl_right:
      while (pos_ < len && !blank(text_[static_cast<std::size_t>(pos_)])) ++pos_;
      while (pos_ < len && blank(text_[static_cast<std::size_t>(pos_)])) ++pos_;
      break;
    case KeyCode::ctrl_end: erase(pos_, len - pos_); break;
    case KeyCode::escape:
      text_.clear();
      pos_ = 0;
      break;
    case KeyCode::control:
      if (key.ch == 21) {  // Ctrl-U erases the line like Esc
        text_.clear();
        pos_ = 0;
        break;
      }
      if (key.ch != 10) step.bell = true;  // Ctrl-J is ignored, other control keys ring
      return step;
    case KeyCode::up:
    case KeyCode::down: step.bell = true; return step;
    case KeyCode::function: return step;
    case KeyCode::enter: step.outcome = Outcome::done; return step;
    case KeyCode::interrupt: step.outcome = Outcome::interrupted; return step;
  }
  redraw();
  return step;
}

void LineEditor::cursor_to_end() {
  pos_ = static_cast<int>(text_.size());
  redraw();
}

void LineEditor::finish() {
  cursor_to_end();
  screen_.line_end();
}

}  // namespace console
