// The real terminal: raw mode on termios, keys through the key decoder, the screen through the
// renderer, and the terminal given back as it was found on every way out. When standard input
// or output is not a terminal, lines are read and a plain-text transcript is written instead.
#include "console/terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "console/escapes.hpp"
#include "console/key_decoder.hpp"
#include "console/renderer.hpp"
#include "console/transcript.hpp"

namespace console {

namespace {

// What a signal handler needs to give the terminal back; only async-signal-safe calls use it.
struct termios g_saved_termios;
volatile sig_atomic_t g_raw_active = 0;
// Which of the two buffers holds the sequence, -1 for none. Stored with release order after its
// buffer is written, so that a handler which loads it sees the whole sequence.
std::atomic<int> g_leave_index{-1};
static_assert(std::atomic<int>::is_always_lock_free);
char g_leave_seq[2][96];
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

// The signals as the program found them (for the end, and for a command it runs).
void restore_found_handlers() {
  if (!g_found_known) return;
  for (std::size_t i = 0; i < std::size(kHandledSignals); ++i)
    sigaction(kHandledSignals[i], &g_found[i], nullptr);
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

constexpr auto kSizeNotice = "Bitte das Terminal auf mindestens 80x25 Zeichen vergrößern"_cp;

class TerminalHost final : public Host, public Clock {
 public:
  explicit TerminalHost(Screen& screen)
      : screen_(screen),
        in_tty_(isatty(STDIN_FILENO) == 1),
        out_tty_(isatty(STDOUT_FILENO) == 1),
        raw_(in_tty_ && out_tty_ && tcgetattr(STDIN_FILENO, &g_saved_termios) == 0),
        transcript_(screen),
        // Nobody hears a transcript: a redirected run plays no tones and does not wait.
        sink_(out_tty_ ? open_default_sink() : std::make_unique<SilentSink>()) {
    if (g_wake_pipe[0] < 0) {
      if (pipe2(g_wake_pipe, O_CLOEXEC | O_NONBLOCK) == 0)
        keep_off_standard_streams(g_wake_pipe);
      else
        g_wake_pipe[0] = g_wake_pipe[1] = -1;
    }
    install_handlers(!raw_, out_tty_);
    if (!out_tty_) {
      screen_.set_observer(&transcript_);
      return;
    }
    if (raw_) {
      enter_raw_mode();
      raw_ = g_raw_active != 0;
    }
    read_size();
    start_band();
    flush();
  }

  ~TerminalHost() override { finish(); }

  // Without raw mode (redirected, or the terminal refused it) keys cannot be read one by one.
  bool reads_lines() const override { return !raw_; }
  bool interactive() const override { return in_tty_ && out_tty_; }

  Key next_key() override {
    if (!raw_) throw InputEnded{};
    present();
    for (;;) {
      if (decoder_.has_key()) return decoder_.take_key();
      if (input_ended_) throw InputEnded{};
      int timeout = -1;
      if (auto d = decoder_.deadline()) timeout = millis_until(*d);
      read_keys(timeout);
      look_at_signals();
    }
  }

  std::optional<Text> next_line() override {
    present();
    for (;;) {
      if (g_interrupt) {
        g_interrupt = 0;
        throw Interrupted{};
      }
      while (in_pos_ < in_len_) {
        const char ch = in_buf_[in_pos_++];
        if (ch == '\n') return take_line();
        if (line_.size() < kLineBytes)
          line_.push_back(ch);
        else
          line_cut_ = true;
      }
      if (input_ended_) {
        if (line_.empty() && !line_cut_) return std::nullopt;
        return take_line();
      }
      wait_for_input(-1);
      look_at_signals();
      if (dead_) throw OutputGone{};
      if (!input_ready_) continue;
      input_ready_ = false;
      const ssize_t n = read(STDIN_FILENO, in_buf_, sizeof in_buf_);
      if (n > 0) {
        in_pos_ = 0;
        in_len_ = static_cast<std::size_t>(n);
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        input_ended_ = true;
      }
    }
  }

  void discard_typeahead() override {
    if (raw_) {
      read_keys(0);
      decoder_.clear();
    }
  }

  // In a transcript, too, what the screen shows at these moments (a question, a tone, a bell)
  // is what a user would have seen: the rows held back go out.
  void present() override {
    look_at_signals();
    transcript_.commit();
    show();
    if (dead_) throw OutputGone{};
  }

  void present_now_and_then() override {
    if (g_hangup || dead_) throw OutputGone{};
    if (!out_tty_) {
      // A transcript is written as it grows; what is held back waits for its row to settle.
      if (transcript_.output_size() >= kTranscriptChunk) show();
      // A long computation that writes nothing yet still notices that its reader went away.
      if (++prints_unchecked_ >= kPrintsPerCheck) {
        prints_unchecked_ = 0;
        struct pollfd out = {STDOUT_FILENO, 0, 0};
        if (poll(&out, 1, 0) > 0 && (out.revents & (POLLERR | POLLHUP))) dead_ = true;
      }
      if (dead_) throw OutputGone{};
      return;
    }
    if (real_now() - last_present_ >= kPresentInterval) present();
  }

  // A transcript stays plain text: no bell there.
  void ring_bell() override {
    if (out_tty_) out_ += '\a';
  }

  Clock& clock() override { return *this; }
  ToneSink& tone_sink() override { return *sink_; }

  bool run_command(const std::string& interpreter, const std::string& command) override {
    present();
    release_terminal();
    int status_pipe[2];
    if (pipe2(status_pipe, O_CLOEXEC) != 0) {
      take_terminal_back();
      return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
      close(status_pipe[0]);
      close(status_pipe[1]);
      take_terminal_back();
      return false;
    }
    if (pid == 0) {
      close(status_pipe[0]);
      restore_found_handlers();
      std::vector<char*> argv = {const_cast<char*>(interpreter.c_str()), const_cast<char*>("-c"),
                                 const_cast<char*>(command.c_str()), nullptr};
      execvp(argv[0], argv.data());
      const int err = errno;
      ssize_t ignored = write(status_pipe[1], &err, sizeof err);
      (void)ignored;
      _exit(127);
    }
    close(status_pipe[1]);
    // Like system(): the command gets the keyboard's Ctrl-C and Ctrl-\, not this program.
    struct sigaction ignore {
    }, old_int{}, old_quit{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &old_int);
    sigaction(SIGQUIT, &ignore, &old_quit);
    int err = 0;
    ssize_t n;
    do n = read(status_pipe[0], &err, sizeof err);
    while (n < 0 && errno == EINTR);
    close(status_pipe[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    take_terminal_back();
    return n <= 0;
  }

  void finish() override {
    if (finished_) return;
    finished_ = true;
    if (out_tty_) {
      show();
      if (notice_) {
        out_ += escapes::kNormalState;
        out_ += "\r\n";
      } else {
        out_ += renderer_.leave(screen_);
      }
    } else {
      transcript_.finish();
      out_ += transcript_.take_output();
    }
    flush();
    g_leave_index = -1;
    if (g_raw_active) {
      set_terminal_mode(g_saved_termios);
      g_raw_active = 0;
    }
    screen_.set_observer(nullptr);
    restore_found_handlers();
  }

  // Clock. A transcript's time runs on at once over every wait.
  double now() override { return real_now() + skipped_; }

  bool wait_until(double when) override {
    present();
    if (!out_tty_) {
      if (g_interrupt) {
        g_interrupt = 0;
        return false;
      }
      if (when > now()) skipped_ += when - now();
      return true;
    }
    for (;;) {
      if (raw_ && decoder_.take_interrupt()) return false;
      if (!raw_ && g_interrupt) {
        g_interrupt = 0;
        return false;
      }
      if (g_hangup || dead_) throw OutputGone{};
      const double left = when - now();
      if (left <= 0) return true;
      int timeout = millis_until(when);
      if (!raw_ || input_ended_) {
        wait_for_wake(timeout);
      } else {
        if (auto d = decoder_.deadline()) timeout = std::min(timeout, millis_until(*d));
        read_keys(timeout);
      }
      look_at_signals();
    }
  }

 private:
  static constexpr double kPresentInterval = 0.05;
  static constexpr double kCursorQueryTimeout = 0.3;
  static constexpr std::size_t kTranscriptChunk = 4096;
  // Prints are quick; a look at the output now and then costs a system call.
  static constexpr int kPrintsPerCheck = 256;
  // Enough bytes for the longest line the input keeps (255 characters of up to four bytes);
  // the rest of a longer line is dropped up to its end.
  static constexpr std::size_t kLineBytes = 4 * 256;

  double real_now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

  int millis_until(double when) {
    const double left = when - now();
    if (left <= 0) return 0;
    return static_cast<int>(std::ceil(left * 1000));
  }

  std::optional<Text> take_line() {
    if (!line_cut_ && !line_.empty() && line_.back() == '\r') line_.pop_back();
    Text line = utf8_to_cp437(line_);
    line_.clear();
    line_cut_ = false;
    return line;
  }

  // Shows the screen (the changes on a terminal, what is ready of the transcript) and writes.
  void show() {
    last_present_ = real_now();
    if (out_tty_) {
      const Screen::Changes changes = screen_.take_changes();
      if (!notice_) {
        out_ += renderer_.update(screen_, changes);
        note_leave_sequence();
      }
    } else {
      out_ += transcript_.take_output();
    }
    flush();
  }

  // What the signal handlers noted: a hang-up ends the run, a continuation after a stop takes
  // the terminal again, a new size redraws.
  void look_at_signals() {
    if (g_hangup) throw OutputGone{};
    if (g_continued) {
      g_continued = 0;
      drain_wake_pipe();
      if (raw_) enter_raw_mode();
      if (out_tty_) {
        read_size();
        redraw_whole();
      }
    }
    if (g_winch) {
      g_winch = 0;
      drain_wake_pipe();
      if (out_tty_) {
        read_size();
        redraw_whole();
      }
    }
  }

  void drain_wake_pipe() {
    char drain[64];
    while (g_wake_pipe[0] >= 0 && read(g_wake_pipe[0], drain, sizeof drain) > 0) {
    }
  }

  // Waits for standard input or a signal; sets input_ready_ when input can be read. Standard
  // output is watched in the same wait (for no event: only its error or hang-up shows), so an
  // input that never pauses, such as an endless piped line, still notices its reader leaving.
  void wait_for_input(int timeout_ms) {
    struct pollfd fds[3] = {
        {STDIN_FILENO, POLLIN, 0}, {g_wake_pipe[0], POLLIN, 0}, {STDOUT_FILENO, 0, 0}};
    const int ready = poll(fds, 3, timeout_ms);
    input_ready_ = ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
    if (ready > 0 && (fds[0].revents & POLLNVAL)) input_ended_ = true;
    if (ready > 0 && (fds[2].revents & (POLLERR | POLLHUP | POLLNVAL))) {
      dead_ = true;
      g_leave_index = -1;
    }
  }

  void wait_for_wake(int timeout_ms) {
    struct pollfd fd = {g_wake_pipe[0], POLLIN, 0};
    poll(&fd, g_wake_pipe[0] >= 0 ? 1 : 0, timeout_ms);
  }

  void enter_raw_mode() {
    struct termios raw = g_saved_termios;
    raw.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    g_raw_active = 1;
    if (set_terminal_mode(raw) != 0) g_raw_active = 0;
  }

  void read_size() {
    struct winsize ws {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
      rows_ = ws.ws_row;
      cols_ = ws.ws_col;
    } else {
      rows_ = Screen::kRows;
      cols_ = Screen::kCols;
    }
    renderer_.set_size(rows_, cols_);
  }

  bool too_small() const { return rows_ < Screen::kRows || cols_ < Screen::kCols; }

  // Where the band starts: at the cursor's line (the next one if the line is taken), moved
  // up so that all 25 rows fit; at the top if the terminal does not tell.
  void start_band() {
    if (too_small()) {
      show_notice();
      return;
    }
    int top = 1;
    bool known = false;
    if (raw_) {
      if (auto at = query_cursor()) {
        top = at->row + (at->col > 1 ? 1 : 0);
        known = true;
      }
    }
    if (known && top + Screen::kRows - 1 > rows_) {
      const int lift = top + Screen::kRows - 1 - rows_;
      escapes::append_cursor_row(out_, rows_);
      out_.append(static_cast<std::size_t>(lift), '\n');
      top = rows_ - Screen::kRows + 1;
    }
    notice_ = false;
    out_ += renderer_.redraw(screen_, top);
    screen_.take_changes();
    note_leave_sequence();
  }

  std::optional<KeyDecoder::CursorReport> query_cursor() {
    out_ += escapes::kQueryCursor;
    flush();
    decoder_.expect_cursor_report(true);
    const double until = now() + kCursorQueryTimeout;
    std::optional<KeyDecoder::CursorReport> report;
    while (!(report = decoder_.take_cursor_report()) && now() < until && !input_ended_ && !dead_)
      read_keys(millis_until(until));
    decoder_.expect_cursor_report(false);
    return report;
  }

  void show_notice() {
    notice_ = true;
    const int length = static_cast<int>(kSizeNotice.size);
    const int col = cols_ > length ? (cols_ - length) / 2 + 1 : 1;
    const int row = rows_ > 1 ? (rows_ + 1) / 2 : 1;
    out_ += escapes::kResetAttributes;
    out_ += escapes::kCursorHome;
    out_ += escapes::kEraseScreen;
    escapes::append_cursor_position(out_, row, col);
    out_ += cp437_to_utf8(kSizeNotice);
    g_leave_index = -1;
  }

  // After a resize or a stop the terminal shows something else: the whole screen again, from
  // the top.
  void redraw_whole() {
    if (too_small()) {
      show_notice();
      flush();
      return;
    }
    notice_ = false;
    out_ += renderer_.redraw(screen_, 1);
    screen_.take_changes();
    note_leave_sequence();
    flush();
  }

  // Kept ready for a signal handler: what to write when the program is ended by a signal.
  void note_leave_sequence() {
    Renderer probe = renderer_;
    probe.forget_cursor();
    const std::string seq = std::string(escapes::kResetScrollRegion) + probe.leave(screen_);
    const int next = g_leave_index == 0 ? 1 : 0;
    if (seq.size() > sizeof g_leave_seq[0]) return;
    std::memcpy(g_leave_seq[next], seq.data(), seq.size());
    g_leave_len[next] = seq.size();
    g_leave_index.store(next, std::memory_order_release);
  }

  void read_keys(int timeout_ms) {
    wait_for_input(timeout_ms);
    if (input_ready_) {
      input_ready_ = false;
      char buf[256];
      const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
      if (n > 0)
        decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)), now());
      else if (n == 0 || (errno != EINTR && errno != EAGAIN))
        input_ended_ = true;
    }
    decoder_.advance(now());
  }

  void flush() {
    std::size_t done = 0;
    while (done < out_.size() && !dead_) {
      const ssize_t n = write(STDOUT_FILENO, out_.data() + done, out_.size() - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && errno == EAGAIN) {
        struct pollfd pfd = {STDOUT_FILENO, POLLOUT, 0};
        poll(&pfd, 1, 100);
      } else {
        // The terminal or the reader is gone: nothing more is written, and the next read or
        // print ends the run.
        dead_ = true;
        g_leave_index = -1;
      }
    }
    out_.clear();
  }

  void release_terminal() {
    if (out_tty_ && !notice_) out_ += renderer_.leave(screen_);
    flush();
    g_leave_index = -1;
    if (g_raw_active) {
      set_terminal_mode(g_saved_termios);
      g_raw_active = 0;
    }
  }

  void take_terminal_back() {
    if (raw_) enter_raw_mode();
    if (out_tty_) {
      read_size();
      start_band();
    }
    flush();
  }

  Screen& screen_;
  bool in_tty_;
  bool out_tty_;
  bool raw_;
  Transcript transcript_;
  std::unique_ptr<ToneSink> sink_;
  Renderer renderer_;
  KeyDecoder decoder_;
  std::string out_;
  // Piped input: the bytes read and not yet taken, and the line being put together.
  char in_buf_[4096];
  std::size_t in_pos_ = 0;
  std::size_t in_len_ = 0;
  std::string line_;
  bool line_cut_ = false;
  bool input_ready_ = false;
  bool dead_ = false;
  bool input_ended_ = false;
  bool finished_ = false;
  bool notice_ = false;
  int rows_ = Screen::kRows;
  int cols_ = Screen::kCols;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  double last_present_ = 0;
  double skipped_ = 0;
  int prints_unchecked_ = 0;
};

}  // namespace

std::unique_ptr<Host> open_terminal_host(Screen& screen) {
  return std::make_unique<TerminalHost>(screen);
}

}  // namespace console
