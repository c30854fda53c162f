// The small dialogue steps every program is made of: a question for one value, a line with a
// value in it (a result, or a message that names a number), the StarRule, the passes of the
// again-loop and the program's ends.
#pragma once

#include <string_view>

#include "console/console.hpp"

namespace dialogue {

using console::Extended;
using console::Here;
using console::Integer;
using console::Single;
using console::Text;

// Prints the question (with the console's "? " behind it unless `question_mark` is false) and
// reads one line into the target; a refused line is asked again by the console.
void ask_number(std::string_view question, Single& target, bool question_mark = true);
void ask_integer(std::string_view question, Integer& target, bool question_mark = true);
void ask_text(std::string_view question, Text& target, bool question_mark = true);

// One line with a value: the label, the number in the console format (sign place, digits, one
// blank behind), the unit (or the rest of a message) and the line end. Without a unit the number
// ends the line. The value is stored as a single once the label stands, as in one print statement,
// so a value that fails stops the program behind the label, at the caller's statement.
void value_line(std::string_view label, Extended value, std::string_view unit = {},
                Here loc = Here::current());
// Two quantities on one line: the label, the first number, the text between them (often the
// first number's unit and the second's label), the second number, the unit and the line end.
void value_line(std::string_view label, Extended value, std::string_view between, Extended second,
                std::string_view unit, Here loc = Here::current());

// The end of an again-loop: when the answer is exactly `stop` ("n" unless a program says
// otherwise), the program ends as `end_cleared` does.
void end_if(const Text& answer, std::string_view stop = "n");

// The end of a program with a coloured screen: the colours become 7 on 0, the screen is
// cleared and the program ends.
[[noreturn]] void end_cleared();

// The end of a program whose last screen stays to be read: the colours become 7 on 0 and the
// program ends without clearing.
[[noreturn]] void end_keeping_screen();

// The passes of a program: `pass` until the answer it asks for is exactly "n", then `end`
// (`end_cleared` unless the program ends otherwise).
template <class Pass, class End = void (*)()>
[[noreturn]] void run_passes(Pass pass, const Text& answer, End end = end_cleared) {
  for (;;) {
    pass();
    if (console::string_equal(answer, "n")) end();
  }
}

// The passes of a program with a partial re-entry: a whole pass (`start`, then `finish`) until
// the answer is exactly "n"; after the answer `reentry` the next pass is `finish` alone, on the
// same screen and with every other input kept. `answer` is the text `finish` asks for.
template <class Start, class Finish>
[[noreturn]] void run_passes_with_reentry(Start start, Finish finish, const Text& answer,
                                          std::string_view reentry) {
  bool reentering = false;
  run_passes(
      [&] {
        if (!reentering) start();
        finish();
        reentering = console::string_equal(answer, reentry);
      },
      answer);
}

// The StarRule between the questions and the results: an empty line in the colours still set,
// the rule (one blank and 68 "*") in `color` on `background`, then colours 15 on `background`
// and an empty line before the first result. A colour out of range stops at the caller's
// statement.
void star_rule(int color, int background, Here loc = Here::current());

}  // namespace dialogue
