// The console operations the programs call: clearing, placing the cursor, colours, printing,
// reading an answer line, tones and the bell, running a command and ending the program.
// Ranges are checked here; a value out of range stops the program (ErrorStop) at the calling
// statement.
#pragma once

#include <optional>
#include <source_location>
#include <string_view>

#include "console/error_stop.hpp"
#include "console/number.hpp"
#include "console/text.hpp"

namespace console {

using Here = std::source_location;

void console_clear();
// Row 1..25 and column 1..80; a missing one keeps the cursor's.
void console_locate(std::optional<int> row, std::optional<int> col = std::nullopt,
                    Here loc = Here::current());
// Foreground 0..31 (16..31 blink), background 0..15; a missing one keeps the current one.
void console_color(std::optional<int> fg, std::optional<int> bg = std::nullopt,
                   Here loc = Here::current());

void console_print_text(std::string_view text);            // cursor stays behind it
void console_print_text_line(std::string_view text = {});  // and the line ends
void console_print_single(Single value);                   // number format, cursor behind
void console_print_single_line(Single value);
void console_print_single_zone(Single value);  // then on to the next zone
void console_print_integer(long value);
void console_print_integer_line(long value);
void console_next_zone();
void console_tab(int column);
void console_line_end();

// One question: the prompt (with "? " behind it when asked for), then the targets in the order
// of the fields, then `console_input_end`, which reads the line and assigns every field only
// once the whole line fits.
void console_input_begin(std::string_view prompt, bool question_mark = true);
void console_input_single(Single& target);
void console_input_integer(Integer& target);
void console_input_text(Text& target);
void console_input_end();

// Frequency 37..32767 Hz (0 is a rest), duration in ticks of 1/18.2 s, not negative.
void console_sound(Extended frequency, Extended ticks, Here loc = Here::current());
void console_beep();

[[noreturn]] void program_end();

// Runs the command through the command interpreter (COMSPEC if set, else /bin/sh) and waits.
void run_shell_command(std::string_view command, Here loc = Here::current());

// Shows the screen on the terminal now and then, for a progress line in a long computation.
void console_refresh();

}  // namespace console
