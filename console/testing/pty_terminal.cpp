#include "console/testing/pty_terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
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
  struct termios before_termios {};
  int screen_pipe = -1;  // the reading end when the screen goes to a pipe
  std::string piped;
  pid_t program = -1;  // the program itself (pid is its shell-like parent with job control)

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
    struct pollfd fds[2] = {{master, POLLIN, 0}, {screen_pipe, POLLIN, 0}};
    const int ready = poll(fds, 2, static_cast<int>(seconds * 1000));
    if (ready <= 0) return false;
    bool got = false;
    char buf[8192];
    if (fds[1].revents & (POLLIN | POLLHUP)) {
      const ssize_t n = read(screen_pipe, buf, sizeof buf);
      if (n > 0) {
        piped.append(buf, static_cast<std::size_t>(n));
        got = true;
      } else {
        close(screen_pipe);
        screen_pipe = -1;
      }
    }
    if (fds[0].revents & POLLIN) {
      const ssize_t n = read(master, buf, sizeof buf);
      if (n > 0) {
        received += static_cast<std::size_t>(n);
        vterm_input_write(vt, buf, static_cast<size_t>(n));
        got = true;
      }
    }
    return got;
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
      if (slave >= 0) after = stty_text(slave);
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
  tcgetattr(s.slave, &s.before_termios);
  int screen_pipe[2] = {-1, -1};
  if (options.screen_to_pipe && pipe2(screen_pipe, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  s.screen_pipe = screen_pipe[0];
  int report[2] = {-1, -1};
  if (options.job_control && pipe2(report, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");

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
    dup2(screen_pipe[1] >= 0 ? screen_pipe[1] : s.slave, 1);
    dup2(s.slave, 2);
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGWINCH, SIGTSTP, SIGCONT, SIGTTOU})
      ::signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (options.job_control) {
      // The shell's part: the program becomes the terminal's foreground job; this process
      // waits for it and passes its end on.
      const pid_t job = fork();
      if (job == 0) {
        setpgid(0, 0);
        if (!options.start_in_background) {
          ::signal(SIGTTOU, SIG_IGN);
          tcsetpgrp(0, getpid());
          ::signal(SIGTTOU, SIG_DFL);
        }
      } else {
        if (job > 0) setpgid(job, job);
        ssize_t ignored = write(report[1], &job, sizeof job);
        (void)ignored;
        int st = 0;
        bool ended = false;
        if (options.start_in_background) {
          while (waitpid(job, &st, WUNTRACED) < 0 && errno == EINTR) {
          }
          ended = !WIFSTOPPED(st);
          if (!ended) {
            ::signal(SIGTTOU, SIG_IGN);
            tcsetpgrp(0, job);
            kill(-job, SIGCONT);
          }
        }
        if (!ended)
          while (waitpid(job, &st, 0) < 0 && errno == EINTR) {
          }
        _exit(WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st));
      }
    }
    for (int sig : options.ignored_signals) ::signal(sig, SIG_IGN);
    char* argv[] = {const_cast<char*>(binary.c_str()), nullptr};
    execve(binary.c_str(), argv, envp.data());
    _exit(127);
  }
  if (screen_pipe[1] >= 0) close(screen_pipe[1]);
  s.program = s.pid;
  if (options.job_control) {
    close(report[1]);
    pid_t job = -1;
    if (read(report[0], &job, sizeof job) == sizeof job && job > 0) s.program = job;
    close(report[0]);
  }
}

PtyProgram::~PtyProgram() {
  State& s = *state_;
  if (!s.exited && s.pid > 0) {
    if (s.program != s.pid && s.program > 0) kill(s.program, SIGKILL);
    kill(s.pid, SIGKILL);
    int st = 0;
    waitpid(s.pid, &st, 0);
  }
  if (s.program != s.pid && s.program > 0) kill(s.program, SIGKILL);
  if (s.vt) vterm_free(s.vt);
  if (s.master >= 0) close(s.master);
  if (s.slave >= 0) close(s.slave);
  if (s.screen_pipe >= 0) close(s.screen_pipe);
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
  return state_->exited || state_->slave < 0 ? state_->after : stty_text(state_->slave);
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
  if (!state_->exited) kill(state_->program, sig);
}

pid_t PtyProgram::pid() const { return state_->program; }

std::string PtyProgram::piped_output() {
  state_->drain();
  return state_->piped;
}

bool PtyProgram::wait_for_piped(std::string_view utf8, double seconds) {
  const auto start = SteadyClock::now();
  for (;;) {
    state_->drain();
    if (state_->piped.find(utf8) != std::string::npos) return true;
    if (seconds_since(start) >= seconds || state_->check_exit()) {
      state_->drain();
      return state_->piped.find(utf8) != std::string::npos;
    }
    state_->read_some(0.02);
  }
}

void PtyProgram::hang_up() {
  State& s = *state_;
  s.drain();
  if (s.slave >= 0) {
    s.after = stty_text(s.slave);
    close(s.slave);
    s.slave = -1;
  }
  if (s.master >= 0) {
    close(s.master);
    s.master = -1;
  }
}

namespace {

// The state letter of /proc/PID/stat ('T' when stopped); 0 when it cannot be read.
char process_state(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  FILE* f = std::fopen(path, "r");
  if (!f) return 0;
  char buf[512] = {};
  const std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  const char* paren = std::strrchr(buf, ')');
  if (n == 0 || !paren || paren[1] == 0) return 0;
  return paren[2];
}

}  // namespace

bool PtyProgram::wait_stopped(double seconds) {
  const auto start = SteadyClock::now();
  for (;;) {
    state_->drain();
    if (process_state(state_->program) == 'T') return true;
    if (seconds_since(start) >= seconds || state_->check_exit()) return false;
    state_->read_some(0.01);
  }
}

void PtyProgram::shell_takes_terminal(std::string_view output) {
  State& s = *state_;
  s.drain();
  vterm_input_write(s.vt, output.data(), output.size());
  tcsetattr(s.slave, TCSANOW, &s.before_termios);
}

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
  struct rusage usage {};
  while (seconds_since(start) < timeout && (r = wait4(pid, &st, WNOHANG, &usage)) == 0)
    usleep(5000);
  result.max_rss_kib = usage.ru_maxrss;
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

PipedProgram::PipedProgram(const std::string& binary, std::vector<int> ignored_signals) {
  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (pipe2(in_pipe, O_CLOEXEC) != 0 || pipe2(out_pipe, O_CLOEXEC) != 0 ||
      pipe2(err_pipe, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    setsid();  // no controlling terminal: only the pipes
    dup2(in_pipe[0], 0);
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE}) ::signal(sig, SIG_DFL);
    for (int sig : ignored_signals) ::signal(sig, SIG_IGN);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    char* argv[] = {const_cast<char*>(binary.c_str()), nullptr};
    execv(binary.c_str(), argv);
    _exit(127);
  }
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  to_child_ = in_pipe[1];
  from_child_ = out_pipe[0];
  errors_ = err_pipe[0];
  fcntl(to_child_, F_SETFL, O_NONBLOCK);
  // The test must not die when the program stops reading.
  ::signal(SIGPIPE, SIG_IGN);
}

PipedProgram::~PipedProgram() {
  if (!exited_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    int st = 0;
    waitpid(pid_, &st, 0);
  }
  for (int fd : {to_child_, from_child_, errors_})
    if (fd >= 0) close(fd);
}

void PipedProgram::read_available(int timeout_ms) {
  struct pollfd fds[2] = {{from_child_, POLLIN, 0}, {errors_, POLLIN, 0}};
  if (poll(fds, 2, timeout_ms) <= 0) return;
  char buf[65536];
  if (fds[0].revents & (POLLIN | POLLHUP)) {
    const ssize_t n = read(from_child_, buf, sizeof buf);
    if (n > 0) {
      output_.append(buf, static_cast<std::size_t>(n));
    } else {
      close(from_child_);
      from_child_ = -1;
    }
  }
  if (fds[1].revents & (POLLIN | POLLHUP)) {
    const ssize_t n = read(errors_, buf, sizeof buf);
    if (n > 0) {
      error_output_.append(buf, static_cast<std::size_t>(n));
    } else {
      close(errors_);
      errors_ = -1;
    }
  }
}

std::size_t PipedProgram::send(std::string_view bytes, double seconds) {
  const auto start = SteadyClock::now();
  std::size_t done = 0;
  while (done < bytes.size() && to_child_ >= 0 && seconds_since(start) < seconds) {
    const ssize_t n = write(to_child_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) break;
    struct pollfd fds[3] = {
        {to_child_, POLLOUT, 0}, {from_child_, POLLIN, 0}, {errors_, POLLIN, 0}};
    poll(fds, 3, 10);
    if (fds[1].revents || fds[2].revents) read_available(0);
  }
  return done;
}

void PipedProgram::close_input() {
  if (to_child_ >= 0) close(to_child_);
  to_child_ = -1;
}

bool PipedProgram::wait_for(std::string_view utf8, double seconds) {
  const auto start = SteadyClock::now();
  while (output_.find(utf8) == std::string::npos) {
    if (seconds_since(start) >= seconds || from_child_ < 0) return false;
    read_available(10);
  }
  return true;
}

void PipedProgram::close_output() {
  if (from_child_ >= 0) close(from_child_);
  from_child_ = -1;
}

void PipedProgram::signal(int sig) {
  if (!exited_) kill(pid_, sig);
}

bool PipedProgram::wait_exit(double seconds) {
  const auto start = SteadyClock::now();
  while (!exited_) {
    int st = 0;
    struct rusage usage {};
    if (wait4(pid_, &st, WNOHANG, &usage) == pid_) {
      exited_ = true;
      status_ = decode_status(st);
      max_rss_kib_ = usage.ru_maxrss;
      break;
    }
    if (seconds_since(start) >= seconds) return false;
    if (from_child_ >= 0 || errors_ >= 0)
      read_available(5);
    else
      usleep(5000);
  }
  while (from_child_ >= 0 || errors_ >= 0) read_available(0);
  return true;
}

long PipedProgram::peak_rss_kib() const {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(pid_));
  FILE* f = std::fopen(path, "r");
  if (!f) return -1;
  char line[256];
  long kib = -1;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
  std::fclose(f);
  return kib;
}

std::string PipedProgram::error_output() {
  read_available(0);
  return error_output_;
}

}  // namespace console::testing
