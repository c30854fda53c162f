// One input line edited key by key on the screen model, as the console's line input edits it.
#pragma once

#include "console/keys.hpp"
#include "console/screen.hpp"
#include "console/text.hpp"

namespace console {

class LineEditor {
 public:
  static constexpr int kMaxLength = 255;

  enum class Outcome { editing, done, interrupted };
  struct Step {
    Outcome outcome = Outcome::editing;
    bool bell = false;
  };

  // The line starts at the cursor (on the next row if the cursor waits behind column 80).
  explicit LineEditor(Screen& screen);

  Step feed(Key key);
  const Text& text() const { return text_; }
  bool inserting() const { return insert_; }
  int position() const { return pos_; }

  // After Enter: the cursor behind the text, then the line end.
  void finish();
  // Before "*Break*": the cursor behind the text.
  void cursor_to_end();

 private:
  // What an editing key did: changed the line or the cursor (so it is drawn again), refused
  // (the bell), or nothing.
  enum class Effect { redraw, bell, none };
  Effect edit(Key key);
  Effect type_character(std::uint8_t ch);
  Effect type_tab();
  Effect control_key(std::uint8_t ch);
  void erase_by_key(KeyCode code);
  void move_by_key(KeyCode code);

  void insert_chars(int at, std::uint8_t ch, int count);
  void erase(int from, int count);
  void redraw();
  void place(int index, int& row, int& col);

  Screen& screen_;
  Text text_;
  int pos_ = 0;
  bool insert_ = false;
  int start_row_ = 1;
  int start_col_ = 1;
  int drawn_ = 0;
  int continuation_rows_ = 0;  // rows below a line begun on row 25, each made by a scroll
};

}  // namespace console
