// Runs a program binary on a pseudo-terminal and keeps what the terminal would show, for
// end-to-end tests; or runs it with plain pipes for stdin and stdout.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace console::testing {

struct PtyOptions {
  int rows = 25;
  int cols = 80;
  // "NAME=value" sets (or replaces) a variable for the program; a bare "NAME" removes it.
  std::vector<std::string> env_extra;
};

class PtyProgram {
 public:
  explicit PtyProgram(const std::string& binary, PtyOptions options = {});
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  // Bytes as typed on the keyboard ("\r" is Enter, "\x03" Ctrl-C).
  void send(std::string_view bytes);
  // Waits until the text (UTF-8, trailing blanks count) shows in a row of the terminal.
  bool wait_for(std::string_view utf8, double seconds = 10);
  // Waits until the program has ended (and its output is read).
  bool wait_exit(double seconds = 10);
  // The exit code, 128 + signal for a signal, -1 while running.
  int exit_status() const;

  std::string row(int r) const;       // 1-based, UTF-8, trailing blanks trimmed
  std::string full_row(int r) const;  // the same with all its columns
  std::string screen_text() const;    // all rows, one per line, for failure messages
  // ANSI palette index 0..15 as the terminal shows it, -1 for the default colour.
  int fg(int r, int c) const;
  int bg(int r, int c) const;
  bool blink(int r, int c) const;
  int cursor_row() const;  // 1-based
  int cursor_col() const;  // 1-based
  bool cursor_visible() const;
  std::size_t bytes_received() const;

  // `stty -g` of the terminal before the program started and after it ended.
  std::string stty_before() const;
  std::string stty_after() const;

  void resize(int rows, int cols);
  // Sends a signal to the program.
  void signal(int sig);
  pid_t pid() const;
  // Reads whatever the program has written so far, without waiting.
  void pump(double seconds = 0);

  struct State;

 private:
  std::unique_ptr<State> state_;
};

struct PipeResult {
  std::string output;
  int status = -1;
};

// Runs the program with stdin and stdout as pipes (stderr goes to the test's stderr).
PipeResult run_with_pipes(const std::string& binary, std::string_view input, double timeout = 10);

}  // namespace console::testing
