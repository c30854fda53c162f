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
  if (key.code == KeyCode::enter) return {Outcome::done};
  if (key.code == KeyCode::interrupt) return {Outcome::interrupted};
  const Effect effect = edit(key);
  if (effect == Effect::redraw) redraw();
  return {Outcome::editing, effect == Effect::bell};
}

LineEditor::Effect LineEditor::edit(Key key) {
  switch (key.code) {
    case KeyCode::character: return type_character(key.ch);
    case KeyCode::tab: return type_tab();
    case KeyCode::control: return control_key(key.ch);
    case KeyCode::backspace:
    case KeyCode::del:
    case KeyCode::ctrl_end:
    case KeyCode::escape: erase_by_key(key.code); return Effect::redraw;
    case KeyCode::insert: insert_ = !insert_; return Effect::redraw;
    case KeyCode::left:
    case KeyCode::right:
    case KeyCode::home:
    case KeyCode::end:
    case KeyCode::ctrl_left:
    case KeyCode::ctrl_right: move_by_key(key.code); return Effect::redraw;
    case KeyCode::up:
    case KeyCode::down: return Effect::bell;
    case KeyCode::function:
    case KeyCode::enter:
    case KeyCode::interrupt: return Effect::none;
  }
  return Effect::none;
}

// Overwrites at the cursor, or inserts in insert mode and at the end of the line.
LineEditor::Effect LineEditor::type_character(std::uint8_t ch) {
  const int len = static_cast<int>(text_.size());
  if (insert_ || pos_ == len) {
    if (len >= kMaxLength) return Effect::bell;
    insert_chars(pos_, ch, 1);
  } else {
    text_[static_cast<std::size_t>(pos_)] = static_cast<char>(ch);
  }
  ++pos_;
  return Effect::redraw;
}

// Blanks up to the next multiple of 8 on the screen, as far as the line has room.
LineEditor::Effect LineEditor::type_tab() {
  const int len = static_cast<int>(text_.size());
  // Only the column counts here; placing the cursor could scroll before anything changed.
  const int col = (start_col_ - 1 + pos_) % Screen::kCols + 1;
  const int count = std::min(8 - (col - 1) % 8, kMaxLength - len);
  if (count <= 0) return Effect::bell;
  insert_chars(pos_, ' ', count);
  pos_ += count;
  return Effect::redraw;
}

LineEditor::Effect LineEditor::control_key(std::uint8_t ch) {
  if (ch == 21) {  // Ctrl-U erases the line like Esc
    erase_by_key(KeyCode::escape);
    return Effect::redraw;
  }
  return ch == 10 ? Effect::none : Effect::bell;  // Ctrl-J is ignored, other control keys ring
}

void LineEditor::erase_by_key(KeyCode code) {
  const int len = static_cast<int>(text_.size());
  switch (code) {
    case KeyCode::backspace:
      if (pos_ > 0) {
        erase(pos_ - 1, 1);
        --pos_;
      }
      break;
    case KeyCode::del:
      if (pos_ < len) erase(pos_, 1);
      break;
    case KeyCode::ctrl_end: erase(pos_, len - pos_); break;
    default:  // Esc
      text_.clear();
      pos_ = 0;
      break;
  }
}

// Ctrl-Left and Ctrl-Right go by words: runs of characters other than the blank.
void LineEditor::move_by_key(KeyCode code) {
  const int len = static_cast<int>(text_.size());
  auto blank_at = [this](int i) { return blank(text_[static_cast<std::size_t>(i)]); };
  switch (code) {
    case KeyCode::left:
      if (pos_ > 0) --pos_;
      break;
    case KeyCode::right:
      if (pos_ < len) ++pos_;
      break;
    case KeyCode::home: pos_ = 0; break;
    case KeyCode::end: pos_ = len; break;
    case KeyCode::ctrl_left:
      while (pos_ > 0 && blank_at(pos_ - 1)) --pos_;
      while (pos_ > 0 && !blank_at(pos_ - 1)) --pos_;
      break;
    default:  // Ctrl-Right
      while (pos_ < len && !blank_at(pos_)) ++pos_;
      while (pos_ < len && blank_at(pos_)) ++pos_;
      break;
  }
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
