// The 80x25 text screen as a pure model: cells, colours, the cursor and the rules by which
// printed items, line ends, zones and tabs move it. It does no I/O.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace console {

// Four bytes with the padding: a cell is written with one store.
struct alignas(4) Cell {
  std::uint8_t ch = ' ';  // CP437
  std::uint8_t fg = 7;    // 0..15, plus 16 when blinking
  std::uint8_t bg = 0;    // 0..7 (only the lower three bits of a background index show)
  bool operator==(const Cell&) const = default;
};

// Told what the screen does in print order, for a plain-text transcript of the output.
class ScreenObserver {
 public:
  virtual ~ScreenObserver() = default;
  // Characters written one after another on one row, the first in the given column; told once
  // they stand there, while the cursor still stands on the first of them. By default they are
  // handed on one by one, for an observer that only wants the characters.
  virtual void on_text(int row, int col, std::string_view text);
  virtual void on_char(std::uint8_t) {}
  virtual void on_line_end() = 0;
  virtual void on_locate(int row, int col) = 0;
  virtual void on_clear() = 0;
};

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;
  static constexpr int kWindowRows = 24;  // rows 1..24 scroll; row 25 stands apart
  static constexpr int kZoneWidth = 14;

  Screen();

  const Cell& at(int row, int col) const { return cells_[index(row, col)]; }
  int row() const { return row_; }
  int col() const { return col_; }
  // After a character in column 80 the cursor waits there; the next character or line end
  // starts the new line.
  bool wrap_pending() const { return wrap_pending_; }
  int fg() const { return fg_; }
  int bg() const { return bg_; }

  // Callers check the ranges (fg 0..31, bg 0..15, row 1..25, col 1..80) first.
  void set_colors(int fg, int bg);
  void clear();
  void locate(int row, int col);

  void put_char(std::uint8_t ch);          // at the cursor, then on; wraps after column 80
  void put_text(std::string_view text);    // characters one after another, wrapping
  void print_item(std::string_view text);  // starts a new line first if it does not fit
  void line_end();
  void next_zone();  // blanks up to the next 14-column zone
  // print_item, then next_zone; where both stay on the row, as one run of characters (a long
  // search prints its values so, thousands of times).
  void print_item_then_zone(std::string_view text);
  void tab(int column);  // blanks up to column ((n - 1) mod 80) + 1

  // For the line editor: a cell written without moving the cursor, the cursor set directly,
  // and the window scrolled by one row.
  void set_cell(int row, int col, std::uint8_t ch);
  void set_cursor(int row, int col);
  void scroll_window();

  // What a renderer needs beyond the cells: how often the window scrolled and whether the
  // screen was cleared since it last looked.
  struct Changes {
    int scrolled = 0;
    bool cleared = false;
    Cell clear_cell{};
  };
  Changes take_changes();

  void set_observer(ScreenObserver* observer) { observer_ = observer; }

 private:
  static constexpr int index(int row, int col) { return (row - 1) * kCols + (col - 1); }
  Cell blank() const;

  std::array<Cell, kRows * kCols> cells_{};
  int row_ = 1;
  int col_ = 1;
  bool wrap_pending_ = false;
  int fg_ = 7;
  int bg_ = 0;
  Changes changes_{};
  ScreenObserver* observer_ = nullptr;
};

}  // namespace console
