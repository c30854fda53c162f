#include "console/testing/pty_terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace console::testing {

namespace {

using SteadyClock = std::chrono::steady_clock;

double seconds_since(SteadyClock::time_point start) {
  return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

void append_utf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The termios settings in the form `stty -g` prints, so a difference reads the same way.
std::string stty_text(int fd) {
  struct termios t {};
  if (tcgetattr(fd, &t) != 0) return "tcgetattr failed";
  char buf[64];
  std::string out;
  std::snprintf(buf, sizeof buf, "%x:%x:%x:%x", static_cast<unsigned>(t.c_iflag),
                static_cast<unsigned>(t.c_oflag), static_cast<unsigned>(t.c_cflag),
                static_cast<unsigned>(t.c_lflag));
  out = buf;
  for (std::size_t i = 0; i < NCCS; ++i) {
    std::snprintf(buf, sizeof buf, ":%x", static_cast<unsigned>(t.c_cc[i]));
    out += buf;
  }
  return out;
}

int decode_status(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

struct PtyProgram::State {
  int master = -1;
  int slave = -1;
  pid_t pid = -1;
  bool exited = false;
  int status = -1;
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  int rows = 25;
  int cols = 80;
  bool cursor_visible = true;
  std::size_t received = 0;
  std::string before;
  std::string after;

  static void output(const char* s, size_t len, void* user) {
    // The terminal's answers (the cursor position report) go back to the program.
    auto* self = static_cast<State*>(user);
    std::size_t done = 0;
    while (done < len) {
      const ssize_t n = write(self->master, s + done, len - done);
      if (n <= 0 && errno != EINTR) return;
      if (n > 0) done += static_cast<std::size_t>(n);
    }
  }

  static int settermprop(VTermProp prop, VTermValue* val, void* user) {
    if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<State*>(user)->cursor_visible = val->boolean;
    return 1;
  }

  VTermScreenCallbacks callbacks{};

  // Reads what the program wrote, waiting up to `seconds` for the first bytes.
  bool read_some(double seconds) {
    struct pollfd pfd = {master, POLLIN, 0};
    const int ready = poll(&pfd, 1, static_cast<int>(seconds * 1000));
    if (ready <= 0 || !(pfd.revents & POLLIN)) return false;
    char buf[8192];
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) return false;
    received += static_cast<std::size_t>(n);
    vterm_input_write(vt, buf, static_cast<size_t>(n));
    return true;
  }

  void drain() {
    while (read_some(0)) {
    }
  }

  bool check_exit() {
    if (exited) return true;
    int st = 0;
    const pid_t r = waitpid(pid, &st, WNOHANG);
    if (r == pid) {
      drain();
      exited = true;
      status = decode_status(st);
      after = stty_text(slave);
    }
    return exited;
  }

  VTermScreenCell cell(int r, int c) const {
    VTermScreenCell out{};
    VTermPos pos{r - 1, c - 1};
    vterm_screen_get_cell(screen, pos, &out);
    return out;
  }
};

PtyProgram::PtyProgram(const std::string& binary, PtyOptions options)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.rows = options.rows;
  s.cols = options.cols;
  struct winsize ws {};
  ws.ws_row = static_cast<unsigned short>(options.rows);
  ws.ws_col = static_cast<unsigned short>(options.cols);
  if (openpty(&s.master, &s.slave, nullptr, nullptr, &ws) != 0)
    throw std::runtime_error("openpty failed");
  fcntl(s.master, F_SETFD, FD_CLOEXEC);
  fcntl(s.slave, F_SETFD, FD_CLOEXEC);
  s.before = stty_text(s.slave);

  s.vt = vterm_new(options.rows, options.cols);
  vterm_set_utf8(s.vt, 1);
  vterm_output_set_callback(s.vt, &State::output, &s);
  s.screen = vterm_obtain_screen(s.vt);
  s.callbacks.settermprop = &State::settermprop;
  vterm_screen_set_callbacks(s.screen, &s.callbacks, &s);
  vterm_screen_reset(s.screen, 1);

  // The inherited environment, with TERM and every variable the test names replaced.
  std::vector<std::string> overrides = options.env_extra;
  overrides.insert(overrides.begin(), "TERM=xterm-256color");
  auto overridden = [&](const char* entry) {
    for (const auto& o : overrides) {
      const std::size_t eq = o.find('=');
      const std::size_t len = eq == std::string::npos ? o.size() : eq + 1;
      if (std::strncmp(entry, o.c_str(), len) == 0) return true;
    }
    return false;
  };
  std::vector<std::string> env_strings;
  for (char** e = environ; *e; ++e)
    if (!overridden(*e)) env_strings.emplace_back(*e);
  for (const auto& o : overrides)
    if (o.find('=') != std::string::npos) env_strings.push_back(o);
  std::vector<char*> envp;
  for (auto& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);

  s.pid = fork();
  if (s.pid < 0) throw std::runtime_error("fork failed");
  if (s.pid == 0) {
    setsid();
    ioctl(s.slave, TIOCSCTTY, 0);
    dup2(s.slave, 0);
    dup2(s.slave, 1);
    dup2(s.slave, 2);
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGWINCH}) ::signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    char* argv[] = {const_cast<char*>(binary.c_str()), nullptr};
    execve(binary.c_str(), argv, envp.data());
    _exit(127);
  }
}

PtyProgram::~PtyProgram() {
  State& s = *state_;
  if (!s.exited && s.pid > 0) {
    kill(s.pid, SIGKILL);
    int st = 0;
    waitpid(s.pid, &st, 0);
  }
  if (s.vt) vterm_free(s.vt);
  if (s.master >= 0) close(s.master);
  if (s.slave >= 0) close(s.slave);
}

void PtyProgram::send(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(state_->master, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return;
    }
    done += static_cast<std::size_t>(n);
  }
}

void PtyProgram::pump(double seconds) {
  state_->read_some(seconds);
  state_->drain();
}

std::string PtyProgram::screen_text() const {
  std::string out;
  for (int r = 1; r <= state_->rows; ++r) {
    out += row(r);
    out += '\n';
  }
  return out;
}

bool PtyProgram::wait_for(std::string_view utf8, double seconds) {
  const auto start = SteadyClock::now();
  for (;;) {
    state_->drain();
    for (int r = 1; r <= state_->rows; ++r)
      if (full_row(r).find(utf8) != std::string::npos) return true;
    if (seconds_since(start) >= seconds) return false;
    if (state_->exited) {
      state_->drain();
      for (int r = 1; r <= state_->rows; ++r)
        if (full_row(r).find(utf8) != std::string::npos) return true;
      return false;
    }
    state_->read_some(0.02);
    state_->check_exit();
  }
}

bool PtyProgram::wait_exit(double seconds) {
  const auto start = SteadyClock::now();
  while (!state_->check_exit()) {
    if (seconds_since(start) >= seconds) return false;
    state_->read_some(0.01);
  }
  return true;
}

int PtyProgram::exit_status() const { return state_->exited ? state_->status : -1; }

std::string PtyProgram::row(int r) const {
  std::string out = full_row(r);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string PtyProgram::full_row(int r) const {
  std::string out;
  for (int c = 1; c <= state_->cols; ++c) {
    const VTermScreenCell cell = state_->cell(r, c);
    if (cell.width == 0) continue;
    if (cell.chars[0] == 0) {
      out += ' ';
      continue;
    }
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i]; ++i)
      append_utf8(out, cell.chars[i]);
  }
  return out;
}

int PtyProgram::fg(int r, int c) const {
  const VTermScreenCell cell = state_->cell(r, c);
  if (VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&cell.fg)) return cell.fg.indexed.idx;
  return -2;
}

int PtyProgram::bg(int r, int c) const {
  const VTermScreenCell cell = state_->cell(r, c);
  if (VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&cell.bg)) return cell.bg.indexed.idx;
  return -2;
}

bool PtyProgram::blink(int r, int c) const { return state_->cell(r, c).attrs.blink != 0; }

int PtyProgram::cursor_row() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(state_->vt), &pos);
  return pos.row + 1;
}

int PtyProgram::cursor_col() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(state_->vt), &pos);
  return pos.col + 1;
}

bool PtyProgram::cursor_visible() const { return state_->cursor_visible; }

std::size_t PtyProgram::bytes_received() const { return state_->received; }

std::string PtyProgram::stty_before() const { return state_->before; }
std::string PtyProgram::stty_after() const {
  return state_->exited ? state_->after : stty_text(state_->slave);
}

void PtyProgram::resize(int rows, int cols) {
  State& s = *state_;
  s.drain();
  s.rows = rows;
  s.cols = cols;
  vterm_set_size(s.vt, rows, cols);
  struct winsize ws {};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  ioctl(s.master, TIOCSWINSZ, &ws);
}

void PtyProgram::signal(int sig) {
  if (!state_->exited) kill(state_->pid, sig);
}

pid_t PtyProgram::pid() const { return state_->pid; }

PipeResult run_with_pipes(const std::string& binary, std::string_view input, double timeout) {
  PipeResult result;
  int in_pipe[2], out_pipe[2];
  if (pipe2(in_pipe, O_CLOEXEC) != 0) return result;
  if (pipe2(out_pipe, O_CLOEXEC) != 0) {
    close(in_pipe[0]);
    close(in_pipe[1]);
    return result;
  }
  const pid_t pid = fork();
  if (pid < 0) return result;
  if (pid == 0) {
    dup2(in_pipe[0], 0);
    dup2(out_pipe[1], 1);
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE}) ::signal(sig, SIG_DFL);
    char* argv[] = {const_cast<char*>(binary.c_str()), nullptr};
    execv(binary.c_str(), argv);
    _exit(127);
  }
  close(in_pipe[0]);
  close(out_pipe[1]);
  int to_child = in_pipe[1];
  const int from_child = out_pipe[0];
  fcntl(to_child, F_SETFL, O_NONBLOCK);
  // The test must not die if the program stops reading early.
  struct sigaction ignore {
  }, old{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &old);

  std::size_t written = 0;
  if (input.empty()) {
    close(to_child);
    to_child = -1;
  }
  const auto start = SteadyClock::now();
  bool out_open = true;
  while (out_open && seconds_since(start) < timeout) {
    struct pollfd fds[2] = {{from_child, POLLIN, 0}, {to_child, POLLOUT, 0}};
    const int nfds = to_child >= 0 ? 2 : 1;
    if (poll(fds, static_cast<nfds_t>(nfds), 20) < 0 && errno != EINTR) break;
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buf[4096];
      const ssize_t n = read(from_child, buf, sizeof buf);
      if (n > 0)
        result.output.append(buf, static_cast<std::size_t>(n));
      else if (n == 0 || errno != EINTR)
        out_open = false;
    }
    if (to_child >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t n = write(to_child, input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) {
        close(to_child);
        to_child = -1;
      }
    }
  }
  if (to_child >= 0) close(to_child);
  close(from_child);
  int st = 0;
  pid_t r = 0;
  while (seconds_since(start) < timeout && (r = waitpid(pid, &st, WNOHANG)) == 0) usleep(5000);
  if (r != pid) {
    kill(pid, SIGKILL);
    waitpid(pid, &st, 0);
    result.status = -1;
  } else {
    result.status = decode_status(st);
  }
  sigaction(SIGPIPE, &old, nullptr);
  return result;
}

}  // namespace console::testing
