/*
 * Carries out the console statements of a running program on one current ConsoleState, which holds
 * the screen, the host, the sound and the pending input. Output goes to the screen first and is
 * then shown through the host. An input is built up by a begin call, one call per target and an
 * end call that reads the line. Breaks, the end of input and the program's end leave as
 * exceptions, so callers must let them pass.
 */
#include "console/console.hpp"

#include <cmath>
#include <cstdlib>
#include <string>

#include "console/console_state.hpp"
#include "console/line_editor.hpp"

namespace console {

namespace {

// Not owned here: whoever sets it keeps the state alive until it is replaced or set to null.
ConsoleState* g_console = nullptr;

// Writes the break message before it throws, so that it is on the screen when the program unwinds.
[[noreturn]] void break_off() {
  current_console().screen.put_text("*Break*");
  throw BreakStop{};
}

void print(std::string_view item) {
  ConsoleState& c = current_console();
  c.screen.print_item(item);
  c.host.present_now_and_then();
}

// Gets one answer in either of two ways: a host that delivers whole lines has them cut to the
// editor's maximum length and echoed here, otherwise keys go through a LineEditor, which works on
// the screen itself.
Text read_line() {
  ConsoleState& c = current_console();
  if (c.host.reads_lines()) {
    std::optional<Text> line;
    try {
      line = c.host.next_line();
    } catch (const Interrupted&) {
      break_off();
    }
    if (!line) throw InputEnded{};
    if (line->size() > static_cast<std::size_t>(LineEditor::kMaxLength))
      line->resize(static_cast<std::size_t>(LineEditor::kMaxLength));
    c.screen.put_text(*line);
    c.screen.line_end();
    // The answer stands as typed until the program writes over it.
    c.host.present();
    return *line;
  }
  LineEditor editor(c.screen);
  for (;;) {
    const LineEditor::Step step = editor.feed(c.host.next_key());
    if (step.bell) c.host.ring_bell();
    if (step.outcome == LineEditor::Outcome::done) {
      editor.finish();
      return editor.text();
    }
    if (step.outcome == LineEditor::Outcome::interrupted) {
      // The cursor may stand inside the typed text; it is moved to the end first so that the break
      // message follows the text.
      editor.cursor_to_end();
      break_off();
    }
  }
}

}  // namespace

ConsoleState& current_console() {
  if (!g_console) std::abort();  // a console operation outside a running program
  return *g_console;
}

void set_current_console(ConsoleState* state) { g_console = state; }

void console_clear() {
  current_console().screen.clear();
  current_console().host.present_now_and_then();
}

void console_locate(std::optional<int> row, std::optional<int> col, Here loc) {
  Screen& s = current_console().screen;
  const int r = row.value_or(s.row());
  const int k = col.value_or(s.col());
  // Checked after omitted values are filled in from the cursor, and before the cursor moves.
  if (r < 1 || r > Screen::kRows || k < 1 || k > Screen::kCols)
    raise_error(Fault::illegal_function_call, loc);
  s.locate(r, k);
}

void console_color(std::optional<int> fg, std::optional<int> bg, Here loc) {
  Screen& s = current_console().screen;
  const int f = fg.value_or(s.fg());
  const int b = bg.value_or(s.bg());
  // Foreground goes up to 31 but background only to 15; both are checked before either is set.
  if (f < 0 || f > 31 || b < 0 || b > 15) raise_error(Fault::illegal_function_call, loc);
  s.set_colors(f, b);
}

void console_print_text(std::string_view text) { print(text); }

void console_print_text_line(std::string_view text) {
  print(text);
  current_console().screen.line_end();
}

void console_print_single(Single value) { print(number_chars(value.value()).view()); }

void console_print_single_line(Single value) {
  print(number_chars(value.value()).view());
  current_console().screen.line_end();
}

void console_print_single_zone(Single value) {
  ConsoleState& c = current_console();
  c.screen.print_item_then_zone(number_chars(value.value()).view());
  c.host.present_now_and_then();
}

void console_print_integer(long value) { print(integer_text(value)); }

void console_print_integer_line(long value) {
  print(integer_text(value));
  current_console().screen.line_end();
}

void console_next_zone() { current_console().screen.next_zone(); }

void console_tab(int column) { current_console().screen.tab(column); }

void console_line_end() { current_console().screen.line_end(); }

// Starts a new list of targets. The list keeps plain addresses, so each variable added must live
// until console_input_end returns.
void console_input_begin(std::string_view prompt, bool question_mark) {
  ConsoleState& c = current_console();
  c.prompt = Text(prompt);
  c.question_mark = question_mark;
  c.targets.clear();
}

void console_input_single(Single& target) { current_console().targets.emplace_back(&target); }

void console_input_integer(Integer& target) { current_console().targets.emplace_back(&target); }

void console_input_text(Text& target) { current_console().targets.emplace_back(&target); }

// Repeats the whole prompt and reads a whole new line until assign_fields accepts it; the target
// list stays as it is between tries.
void console_input_end() {
  ConsoleState& c = current_console();
  for (;;) {
    // The prompt is not moved to a new line; it wraps at column 80.
    c.screen.put_text(c.prompt);
    if (c.question_mark) c.screen.put_text("? ");
    const std::optional<LineRefusal> refusal = assign_fields(read_line(), c.targets);
    if (!refusal) return;
    c.screen.line_end();
    c.screen.put_text(*refusal == LineRefusal::overflow ? "Überlauf"_cp.view()
                                                        : "Korrigieren Sie die Eingabe"_cp.view());
    c.screen.line_end();
  }
}

void console_sound(Extended frequency, Extended ticks, Here loc) {
  note_statement(loc);
  if (!frequency.ok()) raise_error(frequency.fault(), loc);
  if (!ticks.ok()) raise_error(ticks.fault(), loc);
  // The range is tested on the rounded frequency: 36.4 becomes 36 and is refused, 36.6 becomes 37
  // and passes. 0 is allowed, and the ticks are not rounded.
  const long double f = std::nearbyint(frequency.value());
  if (f < 0 || (f >= 1 && f <= 36) || f > 32767) raise_error(Fault::illegal_function_call, loc);
  if (ticks.value() < 0 || ticks.value() > 65535) raise_error(Fault::illegal_function_call, loc);
  ConsoleState& c = current_console();
  c.host.present();
  if (!c.sound.sound(static_cast<int>(f), static_cast<double>(ticks.value()))) break_off();
}

void console_beep() {
  ConsoleState& c = current_console();
  c.host.present();
  // A tone still playing is waited for first, so the bell does not sound into it.
  if (!c.sound.wait_for_silence()) break_off();
  c.host.ring_bell();
  // The bell holds the program a moment, like a short tone, so that a message shown with a
  // few bells stays readable before the program blanks it.
  if (!c.host.clock().wait_until(c.host.clock().now() + 0.25)) break_off();
}

void program_end() { throw ProgramEnd{}; }

void run_shell_command(std::string_view command, Here loc) {
  ConsoleState& c = current_console();
  const char* comspec = std::getenv("COMSPEC");
  // An empty COMSPEC counts as unset.
  const std::string interpreter = comspec && *comspec ? comspec : "/bin/sh";
  // Only the first 124 bytes of the command are run; the rest is dropped without an error.
  std::string cmd(command.substr(0, 124));
  // Output so far is shown before the command starts.
  c.host.present();
  if (!c.host.run_command(interpreter, cmd)) raise_error(Fault::illegal_function_call, loc);
}

void console_refresh() { current_console().host.present_now_and_then(); }

}  // namespace console
