// The input line's editing keys, its limit of 255 characters, and how a long line wraps,
// scrolls and ends.
#include "console/line_editor.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/testing/session.hpp"

namespace {

using console::char_key;
using console::Key;
using console::KeyCode;
using console::LineEditor;
using console::named_key;
using console::Screen;

using console::testing::row_text;

// An editor on its own screen, with the bells it rang.
struct Editing {
  // Declared before editor, because members are initialised in this order and the editor must be
  // handed a screen whose cursor already stands where the line starts.
  Screen screen;
  LineEditor editor;
  int bells = 0;

  explicit Editing(int row = 1, int col = 1) : screen(at(row, col)), editor(screen) {}

  static Screen at(int row, int col) {
    Screen s;
    s.locate(row, col);
    return s;
  }

  LineEditor::Step press(Key key) {
    const LineEditor::Step step = editor.feed(key);
    if (step.bell) ++bells;
    return step;
  }
  void press(KeyCode code) { press(named_key(code)); }
  void type(std::string_view text) {
    for (char ch : text) press(char_key(static_cast<std::uint8_t>(ch)));
  }
};

// Each case types a text into a fresh editor, presses the keys, types again and compares both the
// text held and the row shown. The second typing makes the cursor position visible: after "abc"
// and two Lefts an X lands on the b, giving "aXc".
TEST(LineEditor, EditingKeys) {
  struct Case {
    const char* name;
    const char* typed;
    std::vector<KeyCode> keys;
    const char* after;  // typed again behind the keys
    const char* text;
  };
  using K = KeyCode;
  const Case cases[] = {
      {"overwrite at the start", "abc", {K::home}, "X", "Xbc"},
      {"overwrite in the middle", "abc", {K::left, K::left}, "X", "aXc"},
      {"overwrite running past the end appends", "abc", {K::left}, "XYZ", "abXYZ"},
      {"Ins toggles insert", "abc", {K::home, K::insert}, "X", "Xabc"},
      {"Ins twice is overwrite again", "abc", {K::home, K::insert, K::insert}, "X", "Xbc"},
      {"Backspace at the end", "abc", {K::backspace}, "", "ab"},
      {"Backspace in the middle", "abc", {K::left, K::backspace}, "", "ac"},
      {"Backspace at the start does nothing", "abc", {K::home, K::backspace}, "", "abc"},
      {"Del under the cursor", "abc", {K::home, K::del}, "", "bc"},
      {"Del at the end does nothing", "abc", {K::del}, "", "abc"},
      {"Left stops at the start", "ab", {K::left, K::left, K::left}, "X", "Xb"},
      {"Right stops at the end", "ab", {K::home, K::right, K::right, K::right}, "X", "abX"},
      {"End", "abc", {K::home, K::end}, "d", "abcd"},
      {"Ctrl-End erases to the end", "abcdef", {K::left, K::left, K::left, K::ctrl_end}, "", "abc"},
      {"Esc erases the line", "abc", {K::escape}, "x", "x"},
      {"Ctrl-Left to the start of the last word",
       "eins zwei drei",
       {K::ctrl_left},
       "X",
       "eins zwei Xrei"},
      {"Ctrl-Left twice", "eins zwei drei", {K::ctrl_left, K::ctrl_left}, "X", "eins Xwei drei"},
      {"Ctrl-Left over blanks", "eins   zwei ", {K::ctrl_left}, "X", "eins   Xwei "},
      {"Ctrl-Right to the start of the next word",
       "eins zwei drei",
       {K::home, K::ctrl_right},
       "X",
       "eins Xwei drei"},
      {"Ctrl-Right from the last word to the end",
       "eins zwei",
       {K::home, K::ctrl_right, K::ctrl_right},
       "X",
       "eins zweiX"},
      {"Tab from column 1 inserts 8 blanks", "", {K::tab}, "x", "        x"},
      {"Tab behind two characters", "ab", {K::tab}, "x", "ab      x"},
      {"Tab at a multiple of 8", "abcdefgh", {K::tab}, "x", "abcdefgh        x"},
      {"Tab inserts even in overwrite mode", "abcd", {K::home, K::tab}, "", "        abcd"},
  };
  for (const Case& c : cases) {
    Editing e;
    e.type(c.typed);
    for (KeyCode k : c.keys) e.press(k);
    e.type(c.after);
    EXPECT_EQ(e.editor.text(), c.text) << c.name;
    std::string shown = c.text;
    // row_text gives a row without its trailing blanks, so the expected text loses them too. For
    // an empty text find_last_not_of gives npos, and npos + 1 wraps to 0, which is still a valid
    // place to erase from.
    shown.erase(shown.find_last_not_of(' ') + 1);
    EXPECT_EQ(row_text(e.screen, 1), shown) << c.name << ": the screen shows the line";
    EXPECT_EQ(e.bells, 0) << c.name;
  }
}

TEST(LineEditor, CtrlUErasesTheLine) {
  Editing e;
  e.type("abc");
  e.press(Key{KeyCode::control, 21});
  EXPECT_EQ(e.editor.text(), "");
  EXPECT_EQ(row_text(e.screen, 1), "");
  EXPECT_EQ(e.screen.col(), 1);
}

// The line starts in column 10, so position n stands in column 10 + n: six characters put the
// cursor in column 16, Home in 10 and one Right in 11.
TEST(LineEditor, CursorFollowsThePosition) {
  Editing e(5, 10);
  e.type("abcdef");
  EXPECT_EQ(e.screen.row(), 5);
  EXPECT_EQ(e.screen.col(), 16);
  e.press(KeyCode::home);
  EXPECT_EQ(e.screen.col(), 10);
  e.press(KeyCode::right);
  EXPECT_EQ(e.screen.col(), 11);
  e.press(KeyCode::end);
  EXPECT_EQ(e.screen.col(), 16);
}

// Some of these keys ring and others stay silent, but both kinds leave the line, the cursor and
// the outcome as they were.
TEST(LineEditor, BellsAndIgnoredKeys) {
  struct Case {
    const char* name;
    Key key;
    bool bell;
  };
  const Case cases[] = {
      {"Up", named_key(KeyCode::up), true},
      {"Down", named_key(KeyCode::down), true},
      {"Ctrl-A", Key{KeyCode::control, 1}, true},
      {"Ctrl-B", Key{KeyCode::control, 2}, true},
      {"Ctrl-Z", Key{KeyCode::control, 26}, true},
      {"Ctrl-J", Key{KeyCode::control, 10}, false},
      {"a function key", named_key(KeyCode::function), false},
  };
  for (const Case& c : cases) {
    Editing e;
    e.type("ab");
    // The cursor goes between the two letters, so that a wrong move in either direction or a stray
    // edit would show.
    e.press(KeyCode::left);
    const LineEditor::Step step = e.press(c.key);
    EXPECT_EQ(step.bell, c.bell) << c.name;
    EXPECT_EQ(step.outcome, LineEditor::Outcome::editing) << c.name;
    EXPECT_EQ(e.editor.text(), "ab") << c.name << ": the line is unchanged";
    EXPECT_EQ(e.editor.position(), 1) << c.name << ": the cursor did not move";
    EXPECT_EQ(row_text(e.screen, 1), "ab") << c.name;
  }
}

TEST(LineEditor, EnterAndBreakEndTheLine) {
  Editing e;
  e.type("12");
  EXPECT_EQ(e.press(named_key(KeyCode::enter)).outcome, LineEditor::Outcome::done);
  Editing b;
  b.type("12");
  EXPECT_EQ(b.press(named_key(KeyCode::interrupt)).outcome, LineEditor::Outcome::interrupted);
}

TEST(LineEditor, TheTwoHundredFiftySixthCharacterIsRefused) {
  Editing e;
  e.type(std::string(255, 'a'));
  EXPECT_EQ(e.bells, 0);
  e.type("b");
  EXPECT_EQ(e.bells, 1);
  EXPECT_EQ(e.editor.text(), std::string(255, 'a'));
  // Overwriting inside a full line is allowed, inserting is not.
  e.press(KeyCode::home);
  // The c replaces the first a, so the length stays 255 and no bell rings; the count of 2 below
  // comes from the b and the d alone.
  e.type("c");
  EXPECT_EQ(e.editor.text(), "c" + std::string(254, 'a'));
  e.press(KeyCode::insert);
  e.type("d");
  EXPECT_EQ(e.bells, 2);
  EXPECT_EQ(e.editor.text(), "c" + std::string(254, 'a'));
  // A Tab never makes the line longer than 255 characters.
  e.press(KeyCode::tab);
  EXPECT_LE(e.editor.text().size(), 255u);
}

// 250 characters from column 1 fill three rows and ten columns, which puts the cursor in column
// 11. The next tab stop, column 17, is six blanks away, but only five fit under the limit, so the
// Tab is cut short rather than refused.
TEST(LineEditor, TabNearTheLimitStaysWithinIt) {
  Editing e;
  e.type(std::string(250, 'a'));
  e.press(KeyCode::tab);
  EXPECT_EQ(e.editor.text().size(), 255u);
  EXPECT_EQ(e.editor.text().substr(250), "     ");
}

TEST(LineEditor, RefusedTabOnAFullLineEndingInColumnEightyDoesNotScroll) {
  // Columns 66 to 80 take 15 characters, and the other 240 fill rows 22, 23 and 24.
  Editing e(21, 66);  // 255 characters end exactly in column 80 of row 24
  e.type(std::string(255, 'a'));
  EXPECT_EQ(e.screen.row(), 24);
  EXPECT_EQ(e.screen.col(), 80);
  // The line is full, so the Tab must not write a blank: one written behind column 80 of row 24
  // would scroll the window and move the fifteen characters out of row 21.
  e.press(KeyCode::tab);
  EXPECT_EQ(e.bells, 1);
  EXPECT_EQ(row_text(e.screen, 21), std::string(65, ' ') + std::string(15, 'a'));
  EXPECT_EQ(row_text(e.screen, 24), std::string(80, 'a'));
  EXPECT_EQ(e.screen.row(), 24);
  EXPECT_EQ(e.screen.col(), 80);
}

TEST(LineEditor, ALongLineWrapsPastColumnEighty) {
  Editing e(3, 1);
  e.type(std::string(80, 'a') + "bcdef");
  EXPECT_EQ(row_text(e.screen, 3), std::string(80, 'a'));
  EXPECT_EQ(row_text(e.screen, 4), "bcdef");
  EXPECT_EQ(e.screen.row(), 4);
  EXPECT_EQ(e.screen.col(), 6);
  // Backspace brings it back to row 3.
  for (int i = 0; i < 5; ++i) e.press(KeyCode::backspace);
  EXPECT_EQ(row_text(e.screen, 4), "");
  // With exactly 80 characters left the cursor waits at the end of row 3 and does not stand in
  // column 1 of row 4.
  EXPECT_EQ(e.screen.row(), 3);
}

// Rows 1 to 24 scroll as the window, and row 25 stays in place. The question and the typed text
// move up together, so the editor has to follow its line.
TEST(LineEditor, ALineWrappingOnRowTwentyFourScrollsTheWindow) {
  Screen s;
  s.locate(1, 1);
  s.put_text("oben");
  s.locate(2, 1);
  s.put_text("zweite");
  s.locate(25, 1);
  s.put_text("Fuss");
  s.locate(24, 1);
  s.put_text("Wert? ");
  // Built after the question is printed, so the line starts in column 7. That leaves 74 columns in
  // row 24, and the b is the character that wraps and scrolls.
  LineEditor editor(s);
  for (char ch : std::string(74, 'a') + "bcd") editor.feed(char_key(static_cast<std::uint8_t>(ch)));
  EXPECT_EQ(row_text(s, 1), "zweite");
  EXPECT_EQ(row_text(s, 23), "Wert? " + std::string(74, 'a'));
  EXPECT_EQ(row_text(s, 24), "bcd");
  EXPECT_EQ(row_text(s, 25), "Fuss");
  EXPECT_EQ(s.row(), 24);
  EXPECT_EQ(s.col(), 4);
  editor.finish();
  EXPECT_EQ(s.row(), 24) << "Enter on row 24 scrolls once more";
  EXPECT_EQ(s.col(), 1);
  EXPECT_EQ(row_text(s, 22), "Wert? " + std::string(74, 'a'));
  EXPECT_EQ(row_text(s, 23), "bcd");
  EXPECT_EQ(row_text(s, 25), "Fuss");
}

// Enter comes with the cursor at the first character: finish() must still leave the typed text
// whole and go to column 1, not back to column 7 where the line began.
TEST(LineEditor, EnterLeavesTheCursorOnTheNextLine) {
  Editing e(4, 7);
  e.type("12");
  e.press(KeyCode::home);
  e.editor.finish();
  EXPECT_EQ(e.screen.row(), 5);
  EXPECT_EQ(e.screen.col(), 1);
  EXPECT_EQ(row_text(e.screen, 4), "      12");
}

// Ten characters from column 71 end exactly in column 80. The cursor has not moved to row 3 yet,
// so finish() makes the one step down; had it moved already, an empty row would lie between the
// answer and the next output.
TEST(LineEditor, ALineEndingInColumnEightyLeavesNoEmptyLine) {
  Editing e(2, 71);
  e.type("1234567890");
  EXPECT_EQ(e.screen.row(), 2);
  EXPECT_EQ(e.screen.col(), 80) << "the cursor waits in column 80";
  e.editor.finish();
  EXPECT_EQ(e.screen.row(), 3);
  EXPECT_EQ(e.screen.col(), 1);
  EXPECT_EQ(row_text(e.screen, 2), std::string(70, ' ') + "1234567890");
  EXPECT_EQ(row_text(e.screen, 3), "");
}

TEST(LineEditor, ALineOnRowTwentyFiveContinuesOnRowTwentyFour) {
  // As with printed text, a character behind column 80 of row 25 scrolls the window and
  // starts row 24 anew.
  Screen s;
  s.locate(1, 1);
  s.put_text("oben");
  s.locate(2, 1);
  s.put_text("zweite");
  s.locate(24, 1);
  s.put_text("vorher");
  s.locate(25, 1);
  s.put_text(std::string(70, 'p'));
  LineEditor editor(s);
  auto type = [&](const std::string& text) {
    for (char ch : text) editor.feed(char_key(static_cast<std::uint8_t>(ch)));
  };
  type("0123456789abc");
  EXPECT_EQ(row_text(s, 25), std::string(70, 'p') + "0123456789");
  EXPECT_EQ(row_text(s, 24), "abc");
  EXPECT_EQ(row_text(s, 23), "vorher");
  EXPECT_EQ(row_text(s, 1), "zweite");
  EXPECT_EQ(s.row(), 24);
  EXPECT_EQ(s.col(), 4);
  // A further row scrolls once more; the first continuation moves up with the window.
  type(std::string(80, 'x'));
  EXPECT_EQ(row_text(s, 25), std::string(70, 'p') + "0123456789");
  EXPECT_EQ(row_text(s, 23), "abc" + std::string(77, 'x'));
  EXPECT_EQ(row_text(s, 24), "xxx");
  EXPECT_EQ(row_text(s, 22), "vorher");
  EXPECT_EQ(s.row(), 24);
  EXPECT_EQ(s.col(), 4);
  // Home goes back to row 25; Esc blanks every part of the line.
  editor.feed(named_key(KeyCode::home));
  EXPECT_EQ(s.row(), 25);
  EXPECT_EQ(s.col(), 71);
  // Erasing does not scroll back: "vorher" stays on row 22, and the freed rows 23 and 24 are left
  // blank. The 70 characters before the line's start are not part of it and remain.
  editor.feed(named_key(KeyCode::escape));
  EXPECT_EQ(row_text(s, 25), std::string(70, 'p'));
  EXPECT_EQ(row_text(s, 23), "");
  EXPECT_EQ(row_text(s, 24), "");
  type("12");
  editor.finish();
  EXPECT_EQ(s.row(), 24) << "Enter on row 25 goes to row 24 and scrolls";
  EXPECT_EQ(s.col(), 1);
  EXPECT_EQ(row_text(s, 25), std::string(70, 'p') + "12");
  EXPECT_EQ(row_text(s, 21), "vorher");
}

TEST(LineEditor, StartsOnTheNextRowWhenTheCursorWaitsBehindColumnEighty) {
  Screen s;
  // A fresh screen starts at row 1, column 1, so 80 characters fill the row without stepping to
  // the next. The editor must begin its line on row 2 and leave the last p alone.
  s.put_text(std::string(80, 'p'));
  LineEditor editor(s);
  editor.feed(char_key('x'));
  EXPECT_EQ(row_text(s, 1), std::string(80, 'p'));
  EXPECT_EQ(row_text(s, 2), "x");
}

TEST(LineEditor, EscClearsAWrappedLineFromTheScreen) {
  Editing e(1, 1);
  e.type(std::string(90, 'a'));
  e.press(KeyCode::escape);
  EXPECT_EQ(row_text(e.screen, 1), "");
  EXPECT_EQ(row_text(e.screen, 2), "");
  EXPECT_EQ(e.screen.row(), 1);
  EXPECT_EQ(e.screen.col(), 1);
}

// Through a question as a program asks it.

TEST(LineInput, EditedAnswerIsWhatTheQuestionReads) {
  // Static, so that the lambda can use it without a capture and the test can read it after the
  // program's statements have run.
  static console::Single value;
  console::testing::Session s("edit", [] {
    console::console_input_begin("Wert", true);
    console::console_input_single(value);
    console::console_input_end();
    console::console_print_single_line(value);
  });
  s.type("123");
  s.press(KeyCode::home);
  s.type("9");  // overwrite: 923
  s.press(KeyCode::insert);
  s.type("4");  // insert: 9423
  s.press(KeyCode::end);
  // The session passes the control character on as a key: here it acts as Backspace and takes the
  // 3 off 9423.
  s.type("\b");          // 942
  s.press(KeyCode::up);  // a bell, nothing else
  EXPECT_EQ(s.row(1), "Wert? 942");
  EXPECT_EQ(s.bells().size(), 1u);
  s.line("");
  EXPECT_EQ(value.value(), 942.0f);
  // A positive number prints with a blank in the place of its sign, hence the blank before 942.
  EXPECT_EQ(s.row(2), " 942") << s.dump();
}

TEST(LineInput, EraseKeysAndIgnoredKeysThroughTheKeyboard) {
  static console::Text answer;
  console::testing::Session s("erase", [] {
    console::console_input_begin("Zahlen", true);  // the answer starts in column 9
    console::console_input_text(answer);
    console::console_input_end();
  });
  s.type("abc\x15");  // Ctrl-U
  EXPECT_EQ(s.row(1), "Zahlen?");
  s.type("de");
  s.press(Key{KeyCode::control, 10});  // Ctrl-J: ignored, no bell
  s.press(KeyCode::function);
  EXPECT_TRUE(s.bells().empty());
  s.type("\x02");  // Ctrl-B rings
  EXPECT_EQ(s.bells().size(), 1u);
  s.type("\x1b");  // Esc
  EXPECT_EQ(s.row(1), "Zahlen?");
  s.type("fg\t");  // blanks up to column 17
  s.line("h");
  EXPECT_EQ(answer, "fg      h");
  EXPECT_EQ(s.row(1), "Zahlen? fg      h") << s.dump();
  EXPECT_TRUE(s.ended());
}

TEST(LineInput, AnswerEndingInColumnEightyLeavesNoEmptyLine) {
  static console::Text answer;
  console::testing::Session s("col80", [] {
    console::console_input_begin("Name", true);  // "Name? " takes columns 1 to 6
    console::console_input_text(answer);
    console::console_input_end();
    console::console_print_text_line("danach");
  });
  // 74 characters behind the six of the question fill row 1 exactly. Enter must step down just
  // once, or "danach" would appear on row 3.
  s.line(std::string(74, 'x'));
  EXPECT_EQ(s.row(1), "Name? " + std::string(74, 'x'));
  EXPECT_EQ(s.row(2), "danach") << s.dump();
  EXPECT_EQ(answer, std::string(74, 'x'));
}

TEST(LineInput, AnswerOnRowTwentyFourWrapsAndScrolls) {
  static console::Text answer;
  console::testing::Session s("row24", [] {
    console::console_locate(1, 1);
    console::console_print_text("oben");
    console::console_locate(25, 1);
    console::console_print_text("Fuss");
    console::console_locate(24, 1);
    console::console_input_begin("Text", true);
    console::console_input_text(answer);
    console::console_input_end();
    console::console_print_text_line("danach");
  });
  s.line(std::string(74, 'a') + "bcd");
  // Three scrolls: the wrap, the Enter and the line end behind "danach".
  EXPECT_EQ(s.row(21), "Text? " + std::string(74, 'a')) << s.dump();
  // "bcd" came to row 24 with the first scroll and so moves by the two later ones only; "danach"
  // moves by the last alone.
  EXPECT_EQ(s.row(22), "bcd");
  EXPECT_EQ(s.row(23), "danach");
  EXPECT_EQ(s.row(24), "");
  EXPECT_EQ(s.cursor_row(), 24);
  EXPECT_EQ(s.cursor_col(), 1);
  EXPECT_EQ(s.row(25), "Fuss");
  // "oben" was lost with the first scroll, and nothing but blank rows has reached row 1 since.
  EXPECT_EQ(s.row(1), "");
  EXPECT_EQ(answer, std::string(74, 'a') + "bcd");
}

}  // namespace
