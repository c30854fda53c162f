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
  // The screen (standard output) goes to a pipe that the test reads, as in `program | cat`;
  // the keyboard and standard error stay on the terminal.
  bool screen_to_pipe = false;
  // Signals the program inherits as ignored, as under nohup.
  std::vector<int> ignored_signals;
  // The program runs as a job of a shell-like parent in the same session, so that a stop
  // signal stops it (a session leader's own group would ignore it).
  bool job_control = false;
  // With job_control: the program starts as a background job and is brought to the
  // foreground once it stops to take the terminal, as after `program &` and `fg`.
  bool start_in_background = false;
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

  // With `screen_to_pipe`: what arrived on the pipe so far, and a wait for a text there.
  std::string piped_output();
  bool wait_for_piped(std::string_view utf8, double seconds = 10);
  // The terminal goes away (its master side is closed), as when a terminal window is closed.
  void hang_up();
  // Waits until the program is stopped (by a stop signal).
  bool wait_stopped(double seconds = 10);
  // What a shell does while a job is stopped: it writes to the terminal and sets the
  // terminal's settings back to those from before the program started.
  void shell_takes_terminal(std::string_view output);

  struct State;

 private:
  std::unique_ptr<State> state_;
};

struct PipeResult {
  std::string output;
  int status = -1;
  long max_rss_kib = 0;  // the program's peak memory
};

// Runs the program with stdin and stdout as pipes (stderr goes to the test's stderr).
PipeResult run_with_pipes(const std::string& binary, std::string_view input, double timeout = 10);

// A program on plain pipes, driven step by step: input written while output is read, the
// reader that goes away, signals.
class PipedProgram {
 public:
  explicit PipedProgram(const std::string& binary, std::vector<int> ignored_signals = {});
  ~PipedProgram();
  PipedProgram(const PipedProgram&) = delete;
  PipedProgram& operator=(const PipedProgram&) = delete;

  // Writes as much of the bytes as the pipe takes within `seconds`, reading output meanwhile;
  // returns how many were written.
  std::size_t send(std::string_view bytes, double seconds = 10);
  void close_input();
  // Reads the output for up to `seconds` or until the text has arrived.
  bool wait_for(std::string_view utf8, double seconds = 10);
  const std::string& output() const { return output_; }
  // Stops reading the output and closes the pipe's reading end.
  void close_output();
  void signal(int sig);
  bool wait_exit(double seconds = 10);
  int exit_status() const { return status_; }
  long max_rss_kib() const { return max_rss_kib_; }
  // The program's peak memory so far, while it runs.
  long peak_rss_kib() const;
  // What the program wrote to standard error.
  std::string error_output();
  pid_t pid() const { return pid_; }

 private:
  void read_available(int timeout_ms);

  pid_t pid_ = -1;
  int to_child_ = -1;
  int from_child_ = -1;
  int errors_ = -1;
  std::string output_;
  std::string error_output_;
  bool exited_ = false;
  int status_ = -1;
  long max_rss_kib_ = 0;
};

}  // namespace console::testing
