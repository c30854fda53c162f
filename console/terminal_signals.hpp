// Taking the terminal and giving it back: raw mode on termios and the signal handlers that keep
// a stop, a continue, a resize, a hang-up, Ctrl-C and a fatal signal in order. The handlers see
// only process-wide state, so there is one guard per process at a time.
#pragma once

#include <cstddef>
#include <string_view>

namespace console {

class TerminalGuard {
 public:
  TerminalGuard() = default;
  TerminalGuard(const TerminalGuard&) = delete;
  TerminalGuard& operator=(const TerminalGuard&) = delete;
  // Gives everything back that is still taken.
  ~TerminalGuard() { release(); }

  // Keeps standard input's terminal settings to give back; false if it has none.
  bool save_mode();
  // Installs the handlers (signals found ignored stay ignored) and the wake-up pipe the
  // handlers write to. `break_by_signal`: SIGINT breaks like Ctrl-C (no raw mode); otherwise it
  // ends the program as from outside. `watch_size`: SIGWINCH is noted.
  void install(bool break_by_signal, bool watch_size);
  // Raw mode from the saved settings; false if the terminal refused it.
  bool enter_raw_mode();
  // The saved settings again (raw mode is then no longer active).
  void leave_raw_mode();
  // Leaves raw mode, forgets the leave sequence and gives the signals back as found; again does
  // nothing.
  void release();

  // What a handler writes to standard output when a signal ends or stops the program (at most
  // kLeaveSequenceBytes; a longer one is not kept, the one before stays). withdraw: nothing.
  static constexpr std::size_t kLeaveSequenceBytes = 96;
  void publish_leave_sequence(std::string_view seq);
  void withdraw_leave_sequence();

  // The signals as the program found them; for a child process before it runs a command.
  static void restore_found_handlers();

  // What the handlers noted. The take_ functions clear the note (and empty the wake-up pipe
  // for the stop and resize notes).
  bool take_interrupt();
  bool hung_up() const;
  bool take_continued();
  bool take_resized();
  // The read end of the wake-up pipe (never 0..2), -1 if there is none.
  int wake_fd() const;
};

}  // namespace console
