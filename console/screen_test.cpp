// The screen model: wrapping, the scrolling window and row 25, clearing, print items that do
// not fit, print zones and tabs.
#include "console/screen.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/testing/session.hpp"

namespace {

using console::Cell;
using console::Screen;

using console::testing::row_text;

// Exactly 80 characters leave the cursor waiting in column 80 with the wrap still pending, so
// filling row 24 does not scroll the window. Tests that go on writing call locate() or clear()
// first.
void fill_row(Screen& s, int row, char ch) {
  s.locate(row, 1);
  s.put_text(std::string(Screen::kCols, ch));
}

struct Cursor {
  int row;
  int col;
};

// Both checks are EXPECT, so a wrong row does not hide a wrong column. Failures are reported at
// these lines rather than at the caller, which is why each call passes a text naming its case.
void expect_cursor(const Screen& s, Cursor want, const char* what) {
  EXPECT_EQ(s.row(), want.row) << what;
  EXPECT_EQ(s.col(), want.col) << what;
}

TEST(Screen, ALineOfExactlyEightyLeavesNoEmptyLine) {
  Screen s;
  s.put_text(std::string(80, 'a'));
  EXPECT_TRUE(s.wrap_pending());
  expect_cursor(s, {1, 80}, "the cursor waits in column 80");
  // The line end uses up the pending wrap instead of adding to it: the cursor goes from row 1 to
  // row 2, not to row 3.
  s.line_end();
  expect_cursor(s, {2, 1}, "the line end starts the next row only");
  s.put_text("b");
  EXPECT_EQ(row_text(s, 1), std::string(80, 'a'));
  EXPECT_EQ(row_text(s, 2), "b");
  EXPECT_EQ(row_text(s, 3), "");
}

TEST(Screen, TheEightyFirstCharacterStartsTheNextRow) {
  Screen s;
  s.locate(3, 1);
  s.put_text(std::string(80, 'a') + "bc");
  EXPECT_EQ(row_text(s, 3), std::string(80, 'a'));
  EXPECT_EQ(row_text(s, 4), "bc");
  expect_cursor(s, {4, 3}, "behind the wrapped text");
}

TEST(Screen, WindowScrollsWhileRowTwentyFiveKeepsItsText) {
  Screen s;
  s.locate(1, 1);
  s.put_text("erste");
  s.locate(2, 1);
  s.put_text("zweite");
  s.locate(25, 1);
  s.put_text("unten");
  s.locate(24, 1);
  s.put_text("letzte");
  // Row 24 is the last row of the window, so rows 1 to 24 move up by one and "erste" is lost,
  // while row 25 takes no part.
  s.line_end();
  expect_cursor(s, {24, 1}, "a line end below row 24 stays on row 24");
  EXPECT_EQ(row_text(s, 1), "zweite");
  EXPECT_EQ(row_text(s, 23), "letzte");
  EXPECT_EQ(row_text(s, 24), "");
  EXPECT_EQ(row_text(s, 25), "unten");
}

TEST(Screen, WrappingOnRowTwentyFourScrolls) {
  Screen s;
  s.locate(1, 1);
  s.put_text("erste");
  s.locate(24, 75);
  // Columns 75 to 80 take the six characters "abcdef". Only "g" forces the wrap, which scrolls
  // them to row 23, and "ghij" then leaves the cursor in column 5.
  s.put_text("abcdefghij");
  EXPECT_EQ(row_text(s, 23), std::string(74, ' ') + "abcdef");
  EXPECT_EQ(row_text(s, 24), "ghij");
  EXPECT_EQ(row_text(s, 1), "");
  expect_cursor(s, {24, 5}, "behind the text");
}

TEST(Screen, LineEndOnRowTwentyFiveGoesToRowTwentyFourAndScrolls) {
  Screen s;
  // A filled row 1 makes the scroll visible: it can only turn empty if the blank row 2 moves up
  // into it.
  fill_row(s, 1, '1');
  fill_row(s, 24, 'x');
  s.locate(25, 1);
  s.put_text("Statuszeile");
  s.line_end();
  expect_cursor(s, {24, 1}, "row 24, column 1");
  EXPECT_EQ(row_text(s, 1), "") << "rows 1 to 24 scrolled up by one";
  EXPECT_EQ(row_text(s, 23), std::string(80, 'x'));
  EXPECT_EQ(row_text(s, 24), "");
  EXPECT_EQ(row_text(s, 25), "Statuszeile");
}

TEST(Screen, RowOnlyMovesKeepTheColumnOfTheCaller) {
  Screen s;
  s.locate(5, 30);
  s.put_text("x");
  // After the "x" in column 30 the cursor stands in column 31, and passing that column back
  // changes the row alone.
  s.locate(7, s.col());
  s.put_text("y");
  EXPECT_EQ(s.at(5, 30).ch, 'x');
  EXPECT_EQ(s.at(7, 31).ch, 'y');
}

TEST(Screen, ClearUsesTheCurrentColoursAndBlanksRowTwentyFiveOnBlack) {
  Screen s;
  fill_row(s, 25, 'z');
  fill_row(s, 10, 'q');
  s.set_colors(14, 1);
  s.clear();
  expect_cursor(s, {1, 1}, "home after clear");
  EXPECT_FALSE(s.wrap_pending());
  for (int r : {1, 10, 24}) {
    for (int c : {1, 40, 80}) {
      EXPECT_EQ(s.at(r, c), (Cell{' ', 14, 1})) << r << "," << c;
    }
  }
  // Row 25 takes the current foreground but background 0, whereas the window rows above get
  // background 1.
  for (int c : {1, 40, 80}) EXPECT_EQ(s.at(25, c), (Cell{' ', 14, 0})) << "row 25 column " << c;
}

TEST(Screen, BackgroundShowsItsLowerThreeBitsAndBlinkingStays) {
  Screen s;
  // Background 9 is stored as 9 & 7 = 1. Foreground 20 is 4 plus 16 for blinking and is kept
  // whole. In the same way 8 becomes 0 and 11 becomes 3 below.
  s.set_colors(20, 9);
  s.put_text("a");
  EXPECT_EQ(s.at(1, 1), (Cell{'a', 20, 1}));
  s.set_colors(7, 8);
  s.clear();
  EXPECT_EQ(s.at(1, 1).bg, 0);
  s.set_colors(7, 11);
  s.put_text("b");
  EXPECT_EQ(s.at(1, 1).bg, 3);
}

TEST(Screen, PrintItemsThatDoNotFitStartANewLine) {
  struct Case {
    const char* name;
    int start_col;
    int length;
    Cursor first;  // where the item's first character lands
  };
  // An item fits if start_col + length - 1 is at most 80: 73 + 8 - 1 = 80 stays, 74 + 8 - 1 = 81
  // moves. In column 1 a new line would gain nothing, so 90 characters start there and wrap.
  const Case cases[] = {
      {"fits exactly", 73, 8, {1, 73}},
      {"one too long", 74, 8, {2, 1}},
      {"in column 1 an over-long item is not moved", 1, 90, {1, 1}},
      {"a single character in column 80", 80, 1, {1, 80}},
      {"two characters in column 80", 80, 2, {2, 1}},
  };
  for (const Case& c : cases) {
    Screen s;
    s.locate(1, c.start_col);
    s.print_item(std::string(static_cast<std::size_t>(c.length), 'w'));
    EXPECT_EQ(s.at(c.first.row, c.first.col).ch, 'w') << c.name;
    if (c.first.row == 2) {
      // An item that moves must do so whole, with no part of it left on the old row.
      EXPECT_EQ(s.at(1, c.start_col).ch, ' ') << c.name;
    }
  }
}

TEST(Screen, PrintItemBehindAFullLineStartsOnlyOneNewLine) {
  Screen s;
  s.print_item(std::string(80, 'a'));
  // The first item fills the row and leaves a wrap pending. The wrap and the new line for an item
  // that does not fit must count as one, or row 2 would stay empty.
  s.print_item("bc");
  EXPECT_EQ(row_text(s, 2), "bc");
  expect_cursor(s, {2, 3}, "behind the item");
}

TEST(Screen, ZonesWriteBlanksToTheNextZoneStart) {
  struct Case {
    int printed;   // characters printed from column 1 before the move
    Cursor after;  // where the move leaves the cursor
  };
  // Zones start in columns 1, 15, 29, 43 and 57. After 56 characters the cursor is in column 57,
  // and the next start would be 71, with only the ten columns 71 to 80 behind it, so the move goes
  // to a new line.
  const Case cases[] = {
      {2, {1, 15}},
      {13, {1, 15}},
      {14, {1, 29}},  // already at a zone start: a whole zone of 14
                      // blanks
      {15, {1, 29}},
      {28, {1, 43}},
      {30, {1, 43}},
      {42, {1, 57}},
      {44, {1, 57}},
      {55, {1, 57}},
      {56, {2, 1}},  // at 57 no whole zone is left behind it
      {60, {2, 1}},
      {79, {2, 1}},
      {80, {2, 1}},  // waiting behind column 80
  };
  for (const Case& c : cases) {
    Screen s;
    // The "#" filling tells a written blank from a cell that was never touched.
    fill_row(s, 1, '#');
    s.locate(1, 1);
    s.put_text(std::string(static_cast<std::size_t>(c.printed), 'a'));
    s.next_zone();
    EXPECT_EQ(s.row(), c.after.row) << c.printed;
    EXPECT_EQ(s.col(), c.after.col) << c.printed;
    if (c.after.row == 1) {
      // The blanks erase what stood there; the rest of the row is untouched.
      for (int col = c.printed + 1; col < c.after.col; ++col)
        EXPECT_EQ(s.at(1, col).ch, ' ') << c.printed << " col " << col;
      EXPECT_EQ(s.at(1, c.after.col).ch, '#') << c.printed;
    } else if (c.printed < 80) {
      // The case of 80 is left out because there is no column 81: its index would be that of row
      // 2, column 1.
      EXPECT_EQ(s.at(1, c.printed + 1).ch, '#') << "a new line writes no blanks " << c.printed;
    }
  }
}

// What an observer is told, one entry per character or line end, with where it stood.
class EventLog final : public console::ScreenObserver {
 public:
  // The log reads the screen from inside the callbacks, so each test declares the screen before
  // its log.
  explicit EventLog(const Screen& screen) : screen_(screen) {}
  struct Run {
    int row, col;
    std::string text;
    bool operator==(const Run&) const = default;
  };
  void on_text(int row, int col, std::string_view text) override {
    runs.push_back({row, col, std::string(text)});
    for (std::size_t i = 0; i < text.size(); ++i) {
      // One entry per character makes this string independent of how the text was split into runs:
      // "nn" from row 1, column 1 gives "1,1:n 1,2:n " whether told once or twice.
      chars += std::to_string(row) + "," + std::to_string(col + static_cast<int>(i)) + ":" +
               text[i] + " ";
      // Told once the characters stand there, with the cursor still on the first.
      if (screen_.at(row, col + static_cast<int>(i)).ch != static_cast<std::uint8_t>(text[i]))
        cells_late = true;
    }
    if (screen_.row() != row || screen_.col() != col) cursor_moved = true;
  }
  // Line ends go into the same string as the characters, so comparing two logs also compares their
  // order.
  void on_line_end() override { chars += "| "; }
  void on_locate(int, int) override {}
  void on_clear() override {}

  const Screen& screen_;
  std::vector<Run> runs;
  std::string chars;
  bool cells_late = false;
  bool cursor_moved = false;
};

TEST(Screen, TextIsToldAsOneRunPerRow) {
  Screen s;
  EventLog log(s);
  s.set_observer(&log);
  s.locate(23, 75);
  s.put_text("abcdef" + std::string(80, 'x') + "yz");
  // Six characters fill row 23 from column 75, and 80 more fill row 24. The "y" then scrolls the
  // window before it is written, so the last run is told for row 24 again.
  const std::vector<EventLog::Run> expected = {
      {23, 75, "abcdef"}, {24, 1, std::string(80, 'x')}, {24, 1, "yz"}};
  EXPECT_EQ(log.runs, expected) << "the third run follows the scroll of the window";
  EXPECT_FALSE(log.cells_late);
  EXPECT_FALSE(log.cursor_moved);
  expect_cursor(s, {24, 3}, "behind the text");
}

TEST(Screen, PrintItemThenZoneIsPrintItemAndNextZone) {
  for (int start = 1; start <= Screen::kCols; ++start) {
    for (bool pending : {false, true}) {
      for (std::size_t length = 0; length <= 16; ++length) {
        // A wrap can only be pending in column 80, so the waiting case is run for that start
        // alone.
        if (pending && start != Screen::kCols) continue;
        const std::string item = std::string(length, 'n');
        Screen a, b;
        EventLog log_a(a), log_b(b);
        for (Screen* s : {&a, &b}) {
          fill_row(*s, 1, '#');
          fill_row(*s, 2, '#');
          s->locate(1, start);
          if (pending) s->put_text("w");
        }
        // The observers are attached after the preparation, so the logs hold nothing but the calls
        // being compared.
        a.set_observer(&log_a);
        b.set_observer(&log_b);
        a.print_item(item);
        a.next_zone();
        b.print_item_then_zone(item);
        const std::string what = "from column " + std::to_string(start) +
                                 (pending ? " waiting" : "") + ", " + std::to_string(length) +
                                 " characters";
        EXPECT_EQ(b.row(), a.row()) << what;
        EXPECT_EQ(b.col(), a.col()) << what;
        EXPECT_EQ(b.wrap_pending(), a.wrap_pending()) << what;
        // The characters are compared and not the runs, since the combined call may tell an item
        // and its blanks as one run where the separate calls tell two.
        EXPECT_EQ(log_b.chars, log_a.chars) << what;
        for (int r = 1; r <= 3; ++r) EXPECT_EQ(row_text(b, r), row_text(a, r)) << what;
      }
    }
  }
}

TEST(Screen, ColoursOfTextAndBlanks) {
  Screen s;
  s.set_colors(14, 9);
  // The item takes columns 1 and 2 and the blanks columns 3 to 14, all written before the colours
  // change, so "c" in column 15 is the first cell in the new ones.
  s.print_item_then_zone("ab");
  s.set_colors(4, 2);
  s.put_text("c");
  EXPECT_EQ(s.at(1, 1), (Cell{'a', 14, 1}));
  EXPECT_EQ(s.at(1, 14), (Cell{' ', 14, 1})) << "the zone's blanks in the colours of the item";
  EXPECT_EQ(s.at(1, 15), (Cell{'c', 4, 2}));
  EXPECT_EQ(s.at(1, 16), Cell{}) << "untouched";
}

TEST(Screen, ZoneFromColumnOneIsAWholeZone) {
  Screen s;
  s.next_zone();
  expect_cursor(s, {1, 15}, "column 1 is a zone start");
}

TEST(Screen, TabWritesBlanksAndErases) {
  Screen s;
  fill_row(s, 1, '#');
  s.locate(1, 3);
  s.tab(10);
  expect_cursor(s, {1, 10}, "tab(10)");
  for (int c = 3; c <= 9; ++c) EXPECT_EQ(s.at(1, c).ch, ' ') << c;
  EXPECT_EQ(s.at(1, 2).ch, '#');
  EXPECT_EQ(s.at(1, 10).ch, '#');
  // A tab to the column where the cursor stands writes nothing, not even a blank over the "#"
  // there.
  s.tab(10);
  expect_cursor(s, {1, 10}, "already there: no move");
  EXPECT_EQ(s.at(1, 10).ch, '#');
}

TEST(Screen, TabLeftOfTheCursorStartsANewLine) {
  Screen s;
  fill_row(s, 2, '#');
  s.locate(1, 20);
  // Column 5 lies left of column 20, so a line end comes first. Blanks then fill columns 1 to 4 of
  // row 2 and stop before the target.
  s.tab(5);
  expect_cursor(s, {2, 5}, "new line, then blanks from column 1");
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(s.at(2, c).ch, ' ') << c;
  EXPECT_EQ(s.at(2, 5).ch, '#');
}

TEST(Screen, TabBeyondEightyCountsModuloEighty) {
  struct Case {
    int n;
    int col;
  };
  // The target is ((n - 1) mod 80) + 1, so 160 gives 80 and not 0. 81 gives column 1, where the
  // cursor already stands, so it stays on row 1.
  const Case cases[] = {{80, 80}, {81, 1}, {85, 5}, {160, 80}, {170, 10}};
  for (const Case& c : cases) {
    Screen s;
    s.locate(1, 1);
    s.tab(c.n);
    EXPECT_EQ(s.row(), 1) << c.n;
    EXPECT_EQ(s.col(), c.col) << c.n;
  }
  Screen s;
  s.locate(1, 30);
  s.tab(85);
  expect_cursor(s, {2, 5}, "tab(85) from column 30 lies left of it");
}

}  // namespace
