#include "console/program.hpp"

#include <unistd.h>

#include <exception>
#include <new>
#include <string>

#include "console/console_state.hpp"
#include "console/terminal.hpp"

namespace console {

namespace {

Text padded_name(const std::string& name) {
  Text out = string_upper(name);
  if (out.size() < 8) out.append(8 - out.size(), ' ');
  return out;
}

// After a stop at an interactive terminal: the note, a short pause, then one key (not echoed).
void wait_for_any_key(ConsoleState& c) {
  if (!c.host.interactive()) return;
  c.screen.line_end();
  c.screen.put_text("Beliebige Taste zum Fortsetzen drücken"_cp.view());
  c.host.present();
  c.host.clock().wait_until(c.host.clock().now() + 0.5);
  c.host.discard_typeahead();
  try {
    (void)c.host.next_key();
  } catch (const InputEnded&) {
  }
  c.screen.line_end();
}

void print_stop(ConsoleState& c, Fault fault, StatementAddress address) {
  Screen& s = c.screen;
  s.line_end();
  s.put_text(fault_message(fault));
  s.put_text(" in ");
  s.put_text("Modul ");
  s.put_text(padded_name(c.name));
  s.put_text(" an Adresse ");
  s.put_text(address_text(address));
  s.line_end();
  wait_for_any_key(c);
}

// One line on the error stream; written whole by one call, and nothing to fail on but the
// write itself.
void report_internal_error(std::string_view name, const char* what) noexcept {
  try {
    std::string line(name);
    line += ": internal error: ";
    line += what;
    line += '\n';
    ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
    (void)ignored;
  } catch (...) {
    static constexpr char kFallback[] = "internal error\n";
    ssize_t ignored = write(STDERR_FILENO, kFallback, sizeof kFallback - 1);
    (void)ignored;
  }
}

}  // namespace

int run_with_host(std::string_view name, Screen& screen, Host& host, const Routine& routine) {
  ConsoleState state(screen, host, std::string(name));
  set_current_console(&state);
  // What escaped the routine that is none of the orderly ends: a fault in the program.
  std::string internal_error;
  bool failed = false;
  try {
    try {
      routine();
    } catch (const ProgramEnd&) {
    } catch (const ErrorStop& stop) {
      print_stop(state, stop.fault, stop.address);
    } catch (const BreakStop&) {
      screen.line_end();
      wait_for_any_key(state);
    } catch (const OutputGone&) {
      // Nobody reads any more: nothing to show, nothing to wait for.
    } catch (const InputEnded&) {
      // Nothing more to read: end in order instead of asking again and again.
      screen.line_end();
    } catch (const std::bad_alloc&) {
      print_stop(state, Fault::out_of_memory, {});
    } catch (const std::exception& e) {
      failed = true;
      internal_error = e.what();
    } catch (...) {
      failed = true;
      internal_error = "unknown exception";
    }
  } catch (...) {
    // A failure while reporting a failure (the terminal went away): just end.
  }
  // The terminal is given back before the fault is reported, so the line shows in its normal
  // state; a failure on the way still ends the run.
  try {
    host.tone_sink().stop();
    host.finish();
  } catch (...) {
  }
  set_current_console(nullptr);
  if (!failed) return 0;
  report_internal_error(name, internal_error.c_str());
  return kInternalErrorStatus;
}

int run_program(std::string_view name, const Routine& routine) {
  Screen screen;
  auto host = open_terminal_host(screen);
  return run_with_host(name, screen, *host, routine);
}

}  // namespace console
