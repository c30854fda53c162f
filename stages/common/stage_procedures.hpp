// The procedures the three amplifier-stage programs share: range-limited number entry,
// rounding to E6/E12 standard values and to two places, centred lines, blanked rows, the field
// marker, the double frame and the closing picture. Where the programs' forms differ, the
// caller passes what differs: the entry's colours, the frame's place, the picture's end.
#pragma once

#include <optional>
#include <string_view>

#include "console/console.hpp"

namespace stages {

using console::Here;
using console::Integer;
using console::Single;
using console::Text;

// A foreground and background colour, as `console_color` sets them.
struct Colors {
  int foreground;
  int background;
};

// The colours of the range-limited entry. Without `hint` and `message` everything prints in the
// colours current at the call; with them the range hint and the refusal messages each print in
// their own colours, and `after` is set again behind each.
struct EntryColors {
  std::optional<Colors> hint;
  std::optional<Colors> message;
  Colors after{7, 0};
};

// Which line of the double frame stands on the row it is given.
enum class FrameRow { top_border, last_inner_line };

// What follows the closing picture: nothing, or colours 7 on 0 and an empty line.
enum class FarewellEnd { picture_only, empty_line_in_normal_colours };

// Asks on `row` until a number between min and max (both allowed) is typed; the range hint
// goes on the row below. Returns with the cursor in column 1 of the hint row.
void read_number_in_range(const Single& max, const Single& min, Single& result, const Single& row,
                          const Text& prompt, const EntryColors& colors = {});

// Result := the E6 / E12 standard value of the value's band times its decade; value 0 leaves
// result as it was.
void round_to_e6(const Single& value, Single& result);
void round_to_e12(const Single& value, Single& result);
// Result := value rounded to two decimal places, halves upward.
void round_two_places(const Single& value, Single& result);

void print_centered(const Integer& row, const Text& text);

// Row `row` from column 1 overwritten with 80 blanks; the cursor ends in column 1 of the next row.
// A row out of range stops at the caller's statement, as does a bad marker place or colour.
void blank_row(int row, Here loc = Here::current());

// A blinking marker where the value being asked will be printed: `marker` (a "?" with the
// blanks that clear an older value behind it) in colour `color` on black at row and column;
// the line ends and the colours go back to 7 on 0.
void field_marker(int row, int column, std::string_view marker = "?", int color = 23,
                  Here loc = Here::current());

// The five lines of the double frame from column 1: rows row .. row+4 with `top_border`,
// row-3 .. row+1 with `last_inner_line`. The cursor ends in column 1 under the frame.
void draw_double_frame(const Single& row, FrameRow given);
// The closing picture, first line at row and column; with `picture_only` the cursor ends in
// column 1 under it. The caller then ends the program itself.
void draw_farewell_box(const Integer& row, const Integer& column, FarewellEnd end);

}  // namespace stages
