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
#include <utility>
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

void close_fd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Both ends of a pipe, closed on exec so that a child keeps only what it is given, and closed
// here unless taken.
struct Pipe {
  explicit Pipe(bool open = true) {
    if (!open) return;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    read = fds[0];
    write = fds[1];
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  ~Pipe() {
    close_fd(read);
    close_fd(write);
  }
  int take_read() { return std::exchange(read, -1); }
  int take_write() { return std::exchange(write, -1); }

  int read = -1;
  int write = -1;
};

// How the launcher starts a program: its standard streams, environment, session and signals.
struct LaunchOptions {
  int stdin_fd = -1;  // -1 keeps the test's own stream
  int stdout_fd = -1;
  int stderr_fd = -1;
  char* const* envp = nullptr;  // nullptr: the test's environment
  bool new_session = false;     // a session of its own, without a controlling terminal...
  bool stdin_controls = false;  // ...unless the terminal on stdin becomes its controlling one
  // The program runs as a job (its own process group) of a shell-like parent that waits for
  // it; in the background it is brought to the foreground once it stops to take the terminal.
  bool job_control = false;
  bool start_in_background = false;
  const std::vector<int>* ignored_signals = nullptr;
};

struct Launched {
  pid_t pid = -1;      // the child the test waits for
  pid_t program = -1;  // the program itself: pid, or with job control the job under it
};

// What the child writes on the report pipe: the job's pid from the shell-like parent, or why
// the program could not be started.
struct Report {
  pid_t job = 0;
  int step = 0;  // a LaunchStep; 0 with a job's pid
  int error = 0;
};

enum LaunchStep { kNoStep, kStreams, kJob, kExec };

const char* step_name(int step) {
  switch (step) {
    case kStreams: return "setting up the standard streams";
    case kJob: return "starting the job";
    case kExec: return "exec";
  }
  return "starting";
}

// One write of less than PIPE_BUF: it cannot interleave with another child's.
void send_report(int fd, Report report) {
  ssize_t ignored = write(fd, &report, sizeof report);
  (void)ignored;
}

[[noreturn]] void fail(int report_fd, LaunchStep step) {
  send_report(report_fd, {0, step, errno});
  _exit(127);
}

// dup2 onto the same number keeps close-on-exec set, so that case clears it instead.
bool give_stream(int fd, int target) {
  if (fd < 0) return true;
  if (fd == target) return fcntl(fd, F_SETFD, 0) == 0;
  return dup2(fd, target) == target;
}

// The signals a program may find changed by the test runner go back to their defaults, and
// nothing stays blocked.
void reset_signals() {
  for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGWINCH, SIGTSTP, SIGCONT, SIGTTOU})
    ::signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

// The shell's part while its job runs: waits for it and ends with the job's status.
[[noreturn]] void wait_as_job_parent(pid_t job, bool in_background) {
  int st = 0;
  bool ended = false;
  if (in_background) {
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
  _exit(decode_status(st));
}

// Splits the child into a shell-like parent, which never returns, and the job, which does:
// the job gets its own process group and, unless it starts in the background, the terminal.
void become_job(const LaunchOptions& options, int report_fd) {
  const pid_t job = fork();
  if (job < 0) fail(report_fd, kJob);
  if (job > 0) {
    setpgid(job, job);
    send_report(report_fd, {job, kNoStep, 0});
    close(report_fd);
    wait_as_job_parent(job, options.start_in_background);
  }
  setpgid(0, 0);
  if (!options.start_in_background) {
    ::signal(SIGTTOU, SIG_IGN);
    tcsetpgrp(0, getpid());
    ::signal(SIGTTOU, SIG_DFL);
  }
}

// Runs in the child between fork and exec: async-signal-safe calls only.
[[noreturn]] void start_child(const std::string& binary, const LaunchOptions& options,
                              int report_fd) {
  if (options.new_session) setsid();
  if (options.stdin_controls) ioctl(options.stdin_fd, TIOCSCTTY, 0);
  if (!give_stream(options.stdin_fd, 0) || !give_stream(options.stdout_fd, 1) ||
      !give_stream(options.stderr_fd, 2))
    fail(report_fd, kStreams);
  reset_signals();
  if (options.job_control) become_job(options, report_fd);
  if (options.ignored_signals)
    for (int sig : *options.ignored_signals) ::signal(sig, SIG_IGN);
  char* argv[] = {const_cast<char*>(binary.c_str()), nullptr};
  if (options.envp)
    execve(binary.c_str(), argv, options.envp);
  else
    execv(binary.c_str(), argv);
  fail(report_fd, kExec);
}

// Reads the reports until every writing end is closed (the last one by the exec): takes the
// job's pid, and returns what failed, empty when nothing did.
std::string read_reports(int fd, Launched& launched) {
  std::string failure;
  Report r;
  ssize_t n;
  while ((n = read(fd, &r, sizeof r)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n != static_cast<ssize_t>(sizeof r)) break;
    if (r.step == kNoStep)
      launched.program = r.job;
    else
      failure = std::string(step_name(r.step)) + ": " + std::strerror(r.error);
  }
  return failure;
}

// Starts the binary as a child process; throws when it cannot be started, after reaping it.
Launched launch(const std::string& binary, const LaunchOptions& options) {
  Pipe report;
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) start_child(binary, options, report.write);
  close_fd(report.write);
  Launched launched{pid, pid};
  const std::string failure = read_reports(report.read, launched);
  if (failure.empty()) return launched;
  int st = 0;
  waitpid(pid, &st, 0);
  throw std::runtime_error("cannot start " + binary + " (" + failure + ")");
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

  void open_terminal(int r, int c) {
    rows = r;
    cols = c;
    struct winsize ws {};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0)
      throw std::runtime_error("openpty failed");
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFD, FD_CLOEXEC);
    before = stty_text(slave);
    tcgetattr(slave, &before_termios);
  }

  // The emulator that judges the output: UTF-8, its answers sent back to the program.
  void start_emulator() {
    vt = vterm_new(rows, cols);
    vterm_set_utf8(vt, 1);
    vterm_output_set_callback(vt, &State::output, this);
    screen = vterm_obtain_screen(vt);
    callbacks.settermprop = &State::settermprop;
    vterm_screen_set_callbacks(screen, &callbacks, this);
    vterm_screen_reset(screen, 1);
  }

  ~State() {
    if (!exited && pid > 0) {
      if (program != pid && program > 0) kill(program, SIGKILL);
      kill(pid, SIGKILL);
      int st = 0;
      waitpid(pid, &st, 0);
    }
    if (program != pid && program > 0) kill(program, SIGKILL);
    if (vt) vterm_free(vt);
    close_fd(master);
    close_fd(slave);
    close_fd(screen_pipe);
  }
};

namespace {

// The inherited environment, with every variable that an override names replaced or removed.
std::vector<std::string> environment_with(const std::vector<std::string>& overrides) {
  auto overridden = [&](const char* entry) {
    for (const auto& o : overrides) {
      const std::size_t eq = o.find('=');
      const std::size_t len = eq == std::string::npos ? o.size() : eq + 1;
      if (std::strncmp(entry, o.c_str(), len) == 0) return true;
    }
    return false;
  };
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (!overridden(*e)) env.emplace_back(*e);
  for (const auto& o : overrides)
    if (o.find('=') != std::string::npos) env.push_back(o);
  return env;
}

std::vector<char*> pointers_to(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

PtyProgram::PtyProgram(const std::string& binary, PtyOptions options)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.open_terminal(options.rows, options.cols);
  Pipe screen_pipe(options.screen_to_pipe);
  s.start_emulator();
  std::vector<std::string> overrides = options.env_extra;
  overrides.insert(overrides.begin(), "TERM=xterm-256color");
  std::vector<std::string> env = environment_with(overrides);
  const std::vector<char*> envp = pointers_to(env);
  const Launched launched =
      launch(binary, {.stdin_fd = s.slave,
                      .stdout_fd = options.screen_to_pipe ? screen_pipe.write : s.slave,
                      .stderr_fd = s.slave,
                      .envp = envp.data(),
                      .new_session = true,
                      .stdin_controls = true,
                      .job_control = options.job_control,
                      .start_in_background = options.start_in_background,
                      .ignored_signals = &options.ignored_signals});
  s.pid = launched.pid;
  s.program = launched.program;
  s.screen_pipe = screen_pipe.take_read();
}

PtyProgram::~PtyProgram() = default;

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

namespace {

// SIGPIPE ignored for as long as it lives: the test must not die if the program stops reading
// early.
class SigpipeIgnored {
 public:
  SigpipeIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &old_);
  }
  ~SigpipeIgnored() { sigaction(SIGPIPE, &old_, nullptr); }
  SigpipeIgnored(const SigpipeIgnored&) = delete;
  SigpipeIgnored& operator=(const SigpipeIgnored&) = delete;

 private:
  struct sigaction old_ {};
};

// Writes the input to the program while reading its output, until the output ends or the time
// is up; closes both pipes.
std::string exchange(int to_child, int from_child, std::string_view input, double timeout,
                     SteadyClock::time_point start) {
  std::string output;
  std::size_t written = 0;
  fcntl(to_child, F_SETFL, O_NONBLOCK);
  if (input.empty()) close_fd(to_child);
  bool out_open = true;
  while (out_open && seconds_since(start) < timeout) {
    struct pollfd fds[2] = {{from_child, POLLIN, 0}, {to_child, POLLOUT, 0}};
    const int nfds = to_child >= 0 ? 2 : 1;
    if (poll(fds, static_cast<nfds_t>(nfds), 20) < 0 && errno != EINTR) break;
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buf[4096];
      const ssize_t n = read(from_child, buf, sizeof buf);
      if (n > 0)
        output.append(buf, static_cast<std::size_t>(n));
      else if (n == 0 || errno != EINTR)
        out_open = false;
    }
    if (to_child >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t n = write(to_child, input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size())
        close_fd(to_child);
    }
  }
  close_fd(to_child);
  close_fd(from_child);
  return output;
}

// Waits for the program's end until the time is up, then kills it: its status (-1 when
// killed) and peak memory.
void reap(pid_t pid, double timeout, SteadyClock::time_point start, PipeResult& result) {
  int st = 0;
  pid_t r = 0;
  struct rusage usage {};
  while (seconds_since(start) < timeout && (r = wait4(pid, &st, WNOHANG, &usage)) == 0)
    usleep(5000);
  result.max_rss_kib = usage.ru_maxrss;
  if (r == pid) {
    result.status = decode_status(st);
    return;
  }
  kill(pid, SIGKILL);
  waitpid(pid, &st, 0);
  result.status = -1;
}

}  // namespace

PipeResult run_with_pipes(const std::string& binary, std::string_view input, double timeout) {
  PipeResult result;
  Pipe in;
  Pipe out;
  const Launched launched = launch(binary, {.stdin_fd = in.read, .stdout_fd = out.write});
  close_fd(in.read);
  close_fd(out.write);
  const SigpipeIgnored sigpipe_ignored;
  const auto start = SteadyClock::now();
  result.output = exchange(in.take_write(), out.take_read(), input, timeout, start);
  reap(launched.pid, timeout, start, result);
  return result;
}

PipedProgram::PipedProgram(const std::string& binary, std::vector<int> ignored_signals) {
  Pipe in;
  Pipe out;
  Pipe err;
  pid_ = launch(binary, {.stdin_fd = in.read,
                         .stdout_fd = out.write,
                         .stderr_fd = err.write,
                         .new_session = true,  // no controlling terminal: only the pipes
                         .ignored_signals = &ignored_signals})
             .pid;
  to_child_ = in.take_write();
  from_child_ = out.take_read();
  errors_ = err.take_read();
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
