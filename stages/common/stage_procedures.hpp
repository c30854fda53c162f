// The procedures the three amplifier-stage programs share: range-limited number entry,
// rounding to E6/E12 standard values and to two places, centred lines, blanked rows, the field
// marker, the double frame and the closing picture. Some exist in one form per program; the
// form is named by an argument.
#pragma once

#include <string_view>

#include "console/console.hpp"

namespace stages {

using console::Integer;
using console::Single;
using console::Text;

// Which program's form of a procedure: the forms differ in colours and in what follows the
// closing picture. Only `ccstage` colours the range entry; only `cestage` places the frame above
// its row and leaves the closing picture as it stands; any other form behaves like the
// remaining one.
enum class Form { cestage, ccstage, degstage };

// Asks on `row` until a number between min and max (both allowed) is typed; the range hint
// goes on the row below. Returns with the cursor in column 1 of the hint row. `Form::ccstage`
// prints the hint in 3 on 0 and refusals in 4 on 0.
void read_number_in_range(const Single& max, const Single& min, Single& result, const Single& row,
                          const Text& prompt, Form form);

// Result := the E6 / E12 standard value of the value's band times its decade; value 0 leaves
// result as it was.
void round_to_e6(const Single& value, Single& result);
void round_to_e12(const Single& value, Single& result);
// Result := value rounded to two decimal places, halves upward.
void round_two_places(const Single& value, Single& result);

void print_centered(const Integer& row, const Text& text);

// Row `row` from column 1 overwritten with 80 blanks; the cursor ends in column 1 of the next row.
void blank_row(int row);

// A blinking marker where the value being asked will be printed: `marker` (a "?" with the
// blanks that clear an older value behind it) in colour `color` on black at row and column;
// the line ends and the colours go back to 7 on 0.
void field_marker(int row, int column, std::string_view marker = "?", int color = 23);
// cestage: rows row-3 .. row+1; degstage: rows row .. row+4.
void draw_double_frame(const Single& row, Form form);
// The closing picture, first line at row and column. cestage: nothing follows, the cursor in
// column 1 under the picture; ccstage: 7 on 0 and an empty line. Either caller then ends the
// program itself.
void draw_farewell_box(const Integer& row, const Integer& column, Form form);

}  // namespace stages
