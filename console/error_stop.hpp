// The orderly stop on an error that no program catches, and the other ways a run ends early.
#pragma once

#include <cstdint>
#include <source_location>
#include <string_view>

#include "console/text.hpp"

namespace console {

enum class Fault : std::uint8_t {
  none,
  division_by_zero,
  overflow,
  illegal_function_call,
  type_mismatch,
  out_of_memory,
};

// The German message the stop prints for a fault.
Text fault_message(Fault fault);

// The place of a failing statement: two 16-bit halves printed as "SSSS:OOOO". Derived from the
// source file's name and line, so a statement keeps its address from build to build.
struct StatementAddress {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
};
StatementAddress address_of(const std::source_location& loc);
Text address_text(StatementAddress address);

// Thrown only by the console layer, caught only where the program is run.
struct ErrorStop {
  Fault fault;
  StatementAddress address;
};

// Ctrl-C (Ctrl-Break) while the program waited for a key or a tone; "*Break*" is already shown.
struct BreakStop {};

// The program asked to end (`program_end`), screen and colours as they are.
struct ProgramEnd {};

// The keyboard has nothing more to give (end of a pipe, a closed terminal).
struct InputEnded {};

// The output can no longer be written (its reader went away, the terminal hung up): the run
// ends in order, with nothing more to show.
struct OutputGone {};

// Ctrl-C (Ctrl-Break) reached a host that reads whole lines; the console shows "*Break*".
struct Interrupted {};

[[noreturn]] void raise_error(Fault fault,
                              std::source_location loc = std::source_location::current());

// Remembers the place of the latest checked statement; a fault found where no source place
// reaches (a comparison, a compound assignment) is reported there.
void note_statement(const std::source_location& loc);
[[noreturn]] void raise_error_at_last_statement(Fault fault);

}  // namespace console
