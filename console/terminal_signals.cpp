#include "console/terminal_signals.hpp"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace console {

namespace {

// What a signal handler needs to give the terminal back; only async-signal-safe calls use it.
struct termios g_saved_termios;
volatile sig_atomic_t g_raw_active = 0;
// Which of the two buffers holds the sequence, -1 for none. Stored with release order after its
// buffer is written, so that a handler which loads it sees the whole sequence.
std::atomic<int> g_leave_index{-1};
static_assert(std::atomic<int>::is_always_lock_free);
char g_leave_seq[2][TerminalGuard::kLeaveSequenceBytes];
std::size_t g_leave_len[2] = {0, 0};
// Written by the handlers below, so that a wait for input or time notices the signal at once.
int g_wake_pipe[2] = {-1, -1};
volatile sig_atomic_t g_winch = 0;
volatile sig_atomic_t g_continued = 0;
volatile sig_atomic_t g_interrupt = 0;
volatile sig_atomic_t g_hangup = 0;

constexpr int kFatalSignals[] = {SIGTERM, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Every signal whose handling the program changes, so that it can be given back as found.
constexpr int kHandledSignals[] = {SIGTERM, SIGQUIT, SIGSEGV, SIGBUS,  SIGFPE,   SIGILL, SIGABRT,
                                   SIGINT,  SIGHUP,  SIGTSTP, SIGCONT, SIGWINCH, SIGPIPE};
struct sigaction g_found[std::size(kHandledSignals)];
bool g_found_known = false;

void wake() {
  if (g_wake_pipe[1] >= 0) {
    ssize_t ignored = write(g_wake_pipe[1], "w", 1);
    (void)ignored;
  }
}

void write_leave_sequence() {
  const int i = g_leave_index.load(std::memory_order_acquire);
  if (i >= 0) {
    ssize_t ignored = write(STDOUT_FILENO, g_leave_seq[i], g_leave_len[i]);
    (void)ignored;
  }
}

void give_back_terminal() {
  if (g_raw_active) {
    tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_termios);
    g_raw_active = 0;
  }
  write_leave_sequence();
  g_leave_index = -1;
}

void on_fatal_signal(int sig) {
  give_back_terminal();
  signal(sig, SIG_DFL);
  raise(sig);
}

void on_flag_signal(int sig) {
  const int saved = errno;
  if (sig == SIGWINCH) g_winch = 1;
  if (sig == SIGCONT) g_continued = 1;
  if (sig == SIGINT) g_interrupt = 1;
  if (sig == SIGHUP) g_hangup = 1;
  wake();
  errno = saved;
}

// A stop from outside: the terminal gets its own settings back while the program is stopped;
// the continuation takes raw mode again and redraws (see on_flag_signal and present()).
void on_stop(int) {
  const int saved = errno;
  if (g_raw_active) tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_termios);
  write_leave_sequence();
  struct sigaction dfl {
  }, ours{};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(SIGTSTP, &dfl, &ours);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
  g_continued = 1;
  wake();
  errno = saved;
}

// Installs the handler unless the signal was ignored when the program started (nohup, a
// background job): what the parent set to be ignored stays ignored.
void handle(int sig, void (*handler)(int), int flags) {
  for (std::size_t i = 0; i < std::size(kHandledSignals); ++i)
    if (kHandledSignals[i] == sig && g_found[i].sa_handler == SIG_IGN) return;
  struct sigaction sa {};
  sa.sa_handler = handler;
  sa.sa_flags = flags;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}

// `break_by_signal`: Ctrl-C arrives as SIGINT (the terminal is not in raw mode) and breaks
// like the Ctrl-C key; in raw mode a SIGINT can only come from outside and ends the program.
void install_handlers(bool break_by_signal, bool watch_size) {
  if (!g_found_known) {
    for (std::size_t i = 0; i < std::size(kHandledSignals); ++i)
      sigaction(kHandledSignals[i], nullptr, &g_found[i]);
    g_found_known = true;
  }
  for (int sig : kFatalSignals) handle(sig, on_fatal_signal, 0);
  // No SA_RESTART: a wait in poll() returns at once and looks at the flags.
  handle(SIGINT, break_by_signal ? on_flag_signal : on_fatal_signal, 0);
  handle(SIGHUP, on_flag_signal, 0);
  handle(SIGCONT, on_flag_signal, 0);
  handle(SIGTSTP, on_stop, 0);
  if (watch_size) handle(SIGWINCH, on_flag_signal, SA_RESTART);
  // A write to a pipe nobody reads fails with EPIPE, and the run ends in order.
  signal(SIGPIPE, SIG_IGN);
  static bool at_exit_set = false;
  if (!at_exit_set) {
    at_exit_set = true;
    std::atexit(give_back_terminal);
  }
}

// A standard stream the program was started without stays closed: the wake pipe must not take
// its number, or reading that stream would wait on the pipe for ever.
void keep_off_standard_streams(int (&fds)[2]) {
  for (int& fd : fds) {
    if (fd < 0 || fd > STDERR_FILENO) continue;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    close(fd);
    fd = moved;
  }
  if (fds[0] < 0 || fds[1] < 0) {
    for (int& fd : fds)
      if (fd >= 0) close(fd);
    fds[0] = fds[1] = -1;
  }
}

// Taking the terminal from the background stops the program until `fg`; the continue signal's
// handler then ends the waiting call with EINTR, so it is made again.
int set_terminal_mode(const struct termios& mode) {
  int r;
  do r = tcsetattr(STDIN_FILENO, TCSANOW, &mode);
  while (r != 0 && errno == EINTR);
  return r;
}

}  // namespace

bool TerminalGuard::save_mode() { return tcgetattr(STDIN_FILENO, &g_saved_termios) == 0; }

void TerminalGuard::install(bool break_by_signal, bool watch_size) {
  if (g_wake_pipe[0] < 0) {
    if (pipe2(g_wake_pipe, O_CLOEXEC | O_NONBLOCK) == 0)
      keep_off_standard_streams(g_wake_pipe);
    else
      g_wake_pipe[0] = g_wake_pipe[1] = -1;
  }
  install_handlers(break_by_signal, watch_size);
}

bool TerminalGuard::enter_raw_mode() {
  struct termios raw = g_saved_termios;
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  g_raw_active = 1;
  if (set_terminal_mode(raw) != 0) g_raw_active = 0;
  return g_raw_active != 0;
}

void TerminalGuard::leave_raw_mode() {
  if (g_raw_active) {
    set_terminal_mode(g_saved_termios);
    g_raw_active = 0;
  }
}

void TerminalGuard::release() {
  withdraw_leave_sequence();
  leave_raw_mode();
  restore_found_handlers();
}

void TerminalGuard::publish_leave_sequence(std::string_view seq) {
  const int next = g_leave_index == 0 ? 1 : 0;
  if (seq.size() > sizeof g_leave_seq[0]) return;
  std::memcpy(g_leave_seq[next], seq.data(), seq.size());
  g_leave_len[next] = seq.size();
  g_leave_index.store(next, std::memory_order_release);
}

void TerminalGuard::withdraw_leave_sequence() { g_leave_index = -1; }

void TerminalGuard::restore_found_handlers() {
  if (!g_found_known) return;
  for (std::size_t i = 0; i < std::size(kHandledSignals); ++i)
    sigaction(kHandledSignals[i], &g_found[i], nullptr);
}

bool TerminalGuard::take_interrupt() {
  if (!g_interrupt) return false;
  g_interrupt = 0;
  return true;
}

bool TerminalGuard::hung_up() const { return g_hangup != 0; }

namespace {

void drain_wake_pipe() {
  char drain[64];
  while (g_wake_pipe[0] >= 0 && read(g_wake_pipe[0], drain, sizeof drain) > 0) {
  }
}

}  // namespace

bool TerminalGuard::take_continued() {
  if (!g_continued) return false;
  g_continued = 0;
  drain_wake_pipe();
  return true;
}

bool TerminalGuard::take_resized() {
  if (!g_winch) return false;
  g_winch = 0;
  drain_wake_pipe();
  return true;
}

int TerminalGuard::wake_fd() const { return g_wake_pipe[0]; }

}  // namespace console
