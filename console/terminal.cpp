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

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/key_decoder.hpp"
#include "console/program.hpp"
#include "console/renderer.hpp"

namespace console {

namespace {

// What a signal handler needs to give the terminal back; only async-signal-safe calls use it.
struct termios g_saved_termios;
volatile sig_atomic_t g_raw_active = 0;
volatile sig_atomic_t g_leave_index = -1;  // which of the two buffers holds the sequence
char g_leave_seq[2][96];
std::size_t g_leave_len[2] = {0, 0};
int g_winch_pipe[2] = {-1, -1};
volatile sig_atomic_t g_winch = 0;

constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                 SIGBUS,  SIGFPE, SIGILL, SIGABRT};

void give_back_terminal() {
  if (g_raw_active) {
    tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_termios);
    g_raw_active = 0;
  }
  const int i = g_leave_index;
  if (i >= 0) {
    g_leave_index = -1;
    ssize_t ignored = write(STDOUT_FILENO, g_leave_seq[i], g_leave_len[i]);
    (void)ignored;
  }
}

void on_fatal_signal(int sig) {
  give_back_terminal();
  signal(sig, SIG_DFL);
  raise(sig);
}

void on_winch(int) {
  const int saved = errno;
  g_winch = 1;
  if (g_winch_pipe[1] >= 0) {
    ssize_t ignored = write(g_winch_pipe[1], "w", 1);
    (void)ignored;
  }
  errno = saved;
}

void install_handlers() {
  struct sigaction sa {};
  sa.sa_handler = on_fatal_signal;
  sigemptyset(&sa.sa_mask);
  for (int sig : kFatalSignals) sigaction(sig, &sa, nullptr);
  signal(SIGPIPE, SIG_IGN);
  static bool at_exit_set = false;
  if (!at_exit_set) {
    at_exit_set = true;
    std::atexit(give_back_terminal);
  }
}

void reset_handlers() {
  for (int sig : kFatalSignals) signal(sig, SIG_DFL);
  signal(SIGWINCH, SIG_DFL);
}

constexpr auto kSizeNotice = "Bitte das Terminal auf mindestens 80x25 Zeichen vergrößern"_cp;

class TerminalHost final : public Host, public Clock, ScreenObserver {
 public:
  explicit TerminalHost(Screen& screen)
      : screen_(screen),
        in_tty_(isatty(STDIN_FILENO) == 1),
        out_tty_(isatty(STDOUT_FILENO) == 1),
        raw_(in_tty_ && out_tty_),
        sink_(open_default_sink()) {
    install_handlers();
    if (!out_tty_) {
      screen_.set_observer(this);
      return;
    }
    if (pipe2(g_winch_pipe, O_CLOEXEC | O_NONBLOCK) == 0) {
      struct sigaction sa {};
      sa.sa_handler = on_winch;
      sa.sa_flags = SA_RESTART;
      sigemptyset(&sa.sa_mask);
      sigaction(SIGWINCH, &sa, nullptr);
    }
    if (raw_ && tcgetattr(STDIN_FILENO, &g_saved_termios) == 0) {
      enter_raw_mode();
    } else {
      raw_ = false;
    }
    read_size();
    start_band();
    flush();
  }

  ~TerminalHost() override {
    finish();
    if (g_winch_pipe[0] >= 0) {
      close(g_winch_pipe[0]);
      close(g_winch_pipe[1]);
      g_winch_pipe[0] = g_winch_pipe[1] = -1;
    }
  }

  // Without raw mode (redirected, or the terminal refused it) keys cannot be read one by one.
  bool reads_lines() const override { return !raw_; }
  bool interactive() const override { return in_tty_ && out_tty_; }

  Key next_key() override {
    if (!raw_) throw InputEnded{};
    present();
    for (;;) {
      if (decoder_.has_key()) return decoder_.take_key();
      if (dead_ || input_ended_) throw InputEnded{};
      int timeout = -1;
      if (auto d = decoder_.deadline()) timeout = millis_until(*d);
      read_keys(timeout);
      if (g_winch) present();
    }
  }

  std::optional<Text> next_line() override {
    present();
    for (;;) {
      const auto nl = line_buffer_.find('\n');
      if (nl != std::string::npos) {
        std::string line = line_buffer_.substr(0, nl);
        line_buffer_.erase(0, nl + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return utf8_to_cp437(line);
      }
      if (input_ended_) {
        if (line_buffer_.empty()) return std::nullopt;
        std::string line;
        line.swap(line_buffer_);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return utf8_to_cp437(line);
      }
      char buf[4096];
      const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
      if (n > 0)
        line_buffer_.append(buf, static_cast<std::size_t>(n));
      else if (n == 0 || (errno != EINTR && errno != EAGAIN))
        input_ended_ = true;
      if (g_winch) present();
    }
  }

  void discard_typeahead() override {
    if (raw_) {
      read_keys(0);
      decoder_.clear();
    }
  }

  void present() override {
    last_present_ = now();
    if (out_tty_) {
      if (g_winch) handle_resize();
      const Screen::Changes changes = screen_.take_changes();
      if (!notice_) {
        out_ += renderer_.update(screen_, changes);
        note_leave_sequence();
      }
    }
    flush();
  }

  void present_now_and_then() override {
    if (now() - last_present_ >= kPresentInterval) present();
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
      reset_handlers();
      signal(SIGPIPE, SIG_DFL);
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
    present();
    if (out_tty_ && !notice_) out_ += renderer_.leave(screen_);
    if (out_tty_ && notice_) out_ += "\x1b[0m\x1b[?25h\r\n";
    if (!out_tty_ && line_open_) out_ += '\n';
    flush();
    g_leave_index = -1;
    if (g_raw_active) {
      tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_termios);
      g_raw_active = 0;
    }
    screen_.set_observer(nullptr);
    reset_handlers();
  }

  // Clock
  double now() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

  bool wait_until(double when) override {
    present();
    for (;;) {
      if (raw_ && decoder_.take_interrupt()) return false;
      const double left = when - now();
      if (left <= 0) return true;
      int timeout = millis_until(when);
      if (!raw_ || dead_ || input_ended_) {
        poll(nullptr, 0, timeout);
        continue;
      }
      if (auto d = decoder_.deadline()) timeout = std::min(timeout, millis_until(*d));
      read_keys(timeout);
      if (g_winch) present();
    }
  }

  // ScreenObserver: the transcript when output is redirected.
  void on_char(std::uint8_t ch) override {
    open_pending_blank();
    append_utf8(out_, ch);
    line_open_ = true;
    last_line_blank_ = false;
    printed_ = true;
    transcript_row_ = screen_.row();
    if (out_.size() >= 4096) flush();
  }
  void on_line_end() override {
    blank_pending_ = false;  // an empty line right after a clear separates well enough
    out_ += '\n';
    last_line_blank_ = !line_open_;
    line_open_ = false;
    printed_ = true;
  }
  void on_locate(int row, int) override {
    if (line_open_ && row != transcript_row_) {
      out_ += '\n';
      line_open_ = false;
      last_line_blank_ = false;
    }
  }
  // A cleared screen shows in the transcript as one empty line between what came before and
  // what follows.
  void on_clear() override {
    if (line_open_) {
      out_ += '\n';
      line_open_ = false;
      last_line_blank_ = false;
    }
    // Written only when more output follows, so the transcript does not end in a blank.
    if (printed_ && !last_line_blank_) blank_pending_ = true;
  }
  void open_pending_blank() {
    if (!blank_pending_) return;
    blank_pending_ = false;
    out_ += '\n';
    last_line_blank_ = true;
  }

 private:
  static constexpr double kPresentInterval = 0.05;
  static constexpr double kCursorQueryTimeout = 0.3;

  int millis_until(double when) {
    const double left = when - now();
    if (left <= 0) return 0;
    return static_cast<int>(std::ceil(left * 1000));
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
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) g_raw_active = 0;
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
      out_ += "\x1b[" + std::to_string(rows_) + "H";
      out_.append(static_cast<std::size_t>(lift), '\n');
      top = rows_ - Screen::kRows + 1;
    }
    notice_ = false;
    out_ += renderer_.redraw(screen_, top);
    screen_.take_changes();
    note_leave_sequence();
  }

  std::optional<KeyDecoder::CursorReport> query_cursor() {
    out_ += "\x1b[6n";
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
    out_ += "\x1b[0m\x1b[H\x1b[2J\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
    out_ += cp437_to_utf8(kSizeNotice);
    g_leave_index = -1;
  }

  void handle_resize() {
    g_winch = 0;
    char drain[64];
    while (g_winch_pipe[0] >= 0 && read(g_winch_pipe[0], drain, sizeof drain) > 0) {
    }
    read_size();
    if (too_small()) {
      show_notice();
      return;
    }
    notice_ = false;
    out_ += renderer_.redraw(screen_, 1);
    note_leave_sequence();
  }

  // Kept ready for a signal handler: what to write when the program is ended by a signal.
  void note_leave_sequence() {
    Renderer probe = renderer_;
    probe.forget_cursor();
    const std::string seq = "\x1b[r" + probe.leave(screen_);
    const int next = g_leave_index == 0 ? 1 : 0;
    if (seq.size() > sizeof g_leave_seq[0]) return;
    std::memcpy(g_leave_seq[next], seq.data(), seq.size());
    g_leave_len[next] = seq.size();
    g_leave_index = next;
  }

  void read_keys(int timeout_ms) {
    struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_winch_pipe[0], POLLIN, 0}};
    const int nfds = g_winch_pipe[0] >= 0 ? 2 : 1;
    const int ready = poll(fds, static_cast<nfds_t>(nfds), timeout_ms);
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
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
        // The terminal or the reader is gone: stop writing; the next read ends the program.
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
      tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_termios);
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
  std::unique_ptr<ToneSink> sink_;
  Renderer renderer_;
  KeyDecoder decoder_;
  std::string out_;
  std::string line_buffer_;
  bool dead_ = false;
  bool input_ended_ = false;
  bool finished_ = false;
  bool notice_ = false;
  int rows_ = Screen::kRows;
  int cols_ = Screen::kCols;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  double last_present_ = 0;
  // Transcript state.
  bool line_open_ = false;
  bool last_line_blank_ = false;
  bool printed_ = false;
  bool blank_pending_ = false;
  int transcript_row_ = 1;
};

}  // namespace

std::unique_ptr<Host> open_terminal_host(Screen& screen) {
  return std::make_unique<TerminalHost>(screen);
}

int run_program(std::string_view name, const Routine& routine) {
  Screen screen;
  auto host = open_terminal_host(screen);
  return run_with_host(name, screen, *host, routine);
}

}  // namespace console
