// The real terminal as the program's host, put together from its parts: the guard that takes
// the terminal and keeps the signals in order (terminal_signals), the band that places the
// screen on the terminal (terminal_band), the piped-line reader (line_reader) and the command
// runner (command_runner). This file keeps what joins them: waiting for input, time and
// signals, writing, and the choice between drawing and a plain-text transcript.
#include "console/terminal.hpp"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>

#include "console/command_runner.hpp"
#include "console/escapes.hpp"
#include "console/key_decoder.hpp"
#include "console/line_reader.hpp"
#include "console/terminal_band.hpp"
#include "console/terminal_signals.hpp"
#include "console/transcript.hpp"

namespace console {

namespace {

class TerminalHost final : public Host, public Clock {
 public:
  explicit TerminalHost(Screen& screen)
      : screen_(screen),
        in_tty_(isatty(STDIN_FILENO) == 1),
        out_tty_(isatty(STDOUT_FILENO) == 1),
        raw_(in_tty_ && out_tty_ && guard_.save_mode()),
        transcript_(screen),
        // Nobody hears a transcript: a redirected run plays no tones and does not wait.
        sink_(out_tty_ ? open_default_sink() : std::make_unique<SilentSink>()),
        band_(screen) {
    guard_.install(!raw_, out_tty_);
    if (!out_tty_) {
      screen_.set_observer(&transcript_);
      return;
    }
    if (raw_) raw_ = guard_.enter_raw_mode();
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
      if (keys_ended_) throw InputEnded{};
      int timeout = -1;
      if (auto d = decoder_.deadline()) timeout = millis_until(*d);
      read_keys(timeout);
      look_at_signals();
    }
  }

  std::optional<Text> next_line() override {
    present();
    for (;;) {
      if (guard_.take_interrupt()) throw Interrupted{};
      if (auto line = lines_.take_line()) return line;
      if (lines_.ended()) return std::nullopt;
      const Input input = wait_for_input(-1);
      look_at_signals();
      if (dead_) throw OutputGone{};
      if (input == Input::closed)
        lines_.end();
      else if (input == Input::ready)
        lines_.read_from(STDIN_FILENO);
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
    if (guard_.hung_up() || dead_) throw OutputGone{};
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
    const bool started =
        run_interpreter(interpreter, command, &TerminalGuard::restore_found_handlers);
    take_terminal_back();
    return started;
  }

  void finish() override {
    if (finished_) return;
    finished_ = true;
    if (out_tty_) {
      show();
      band_.leave_at_end(out_);
    } else {
      transcript_.finish();
      out_ += transcript_.take_output();
    }
    flush();
    guard_.release();
    screen_.set_observer(nullptr);
  }

  // Clock. A transcript's time runs on at once over every wait.
  double now() override { return real_now() + skipped_; }

  bool wait_until(double when) override {
    present();
    if (!out_tty_) {
      if (guard_.take_interrupt()) return false;
      if (when > now()) skipped_ += when - now();
      return true;
    }
    for (;;) {
      if (raw_ && decoder_.take_interrupt()) return false;
      if (!raw_ && guard_.take_interrupt()) return false;
      if (guard_.hung_up() || dead_) throw OutputGone{};
      const double left = when - now();
      if (left <= 0) return true;
      int timeout = millis_until(when);
      if (!raw_ || keys_ended_) {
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

  enum class Input { none, ready, closed };

  double real_now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

  int millis_until(double when) {
    const double left = when - now();
    if (left <= 0) return 0;
    return static_cast<int>(std::ceil(left * 1000));
  }

  // Shows the screen (the changes on a terminal, what is ready of the transcript) and writes.
  void show() {
    last_present_ = real_now();
    if (out_tty_) {
      band_.update(out_);
      note_leave_sequence();
    } else {
      out_ += transcript_.take_output();
    }
    flush();
  }

  // What the signal handlers noted: a hang-up ends the run, a continuation after a stop takes
  // the terminal again, a new size redraws.
  void look_at_signals() {
    if (guard_.hung_up()) throw OutputGone{};
    if (guard_.take_continued()) {
      if (raw_) guard_.enter_raw_mode();
      if (out_tty_) {
        read_size();
        redraw_whole();
      }
    }
    if (guard_.take_resized() && out_tty_) {
      read_size();
      redraw_whole();
    }
  }

  // Waits for standard input or a signal. Standard output is watched in the same wait (for no
  // event: only its error or hang-up shows), so an input that never pauses, such as an endless
  // piped line, still notices its reader leaving.
  Input wait_for_input(int timeout_ms) {
    struct pollfd fds[3] = {
        {STDIN_FILENO, POLLIN, 0}, {guard_.wake_fd(), POLLIN, 0}, {STDOUT_FILENO, 0, 0}};
    const int ready = poll(fds, 3, timeout_ms);
    if (ready <= 0) return Input::none;
    if (fds[2].revents & (POLLERR | POLLHUP | POLLNVAL)) {
      dead_ = true;
      guard_.withdraw_leave_sequence();
    }
    if (fds[0].revents & POLLNVAL) return Input::closed;
    return (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) ? Input::ready : Input::none;
  }

  void wait_for_wake(int timeout_ms) {
    struct pollfd fd = {guard_.wake_fd(), POLLIN, 0};
    poll(&fd, guard_.wake_fd() >= 0 ? 1 : 0, timeout_ms);
  }

  void read_size() {
    struct winsize ws {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
      band_.set_size(ws.ws_row, ws.ws_col);
    else
      band_.set_size(Screen::kRows, Screen::kCols);
  }

  // The band at the cursor, when the terminal tells where that is.
  void start_band() {
    std::optional<KeyDecoder::CursorReport> cursor;
    if (raw_ && !band_.too_small()) cursor = query_cursor();
    band_.start(out_, cursor);
    note_leave_sequence();
  }

  std::optional<KeyDecoder::CursorReport> query_cursor() {
    out_ += escapes::kQueryCursor;
    flush();
    decoder_.expect_cursor_report(true);
    const double until = now() + kCursorQueryTimeout;
    std::optional<KeyDecoder::CursorReport> report;
    while (!(report = decoder_.take_cursor_report()) && now() < until && !keys_ended_ && !dead_)
      read_keys(millis_until(until));
    decoder_.expect_cursor_report(false);
    return report;
  }

  // After a resize or a stop the terminal shows something else: the whole screen again, from
  // the top.
  void redraw_whole() {
    band_.redraw_whole(out_);
    note_leave_sequence();
    flush();
  }

  // Kept ready for a signal handler: what to write when the program is ended by a signal (with
  // the notice showing, nothing).
  void note_leave_sequence() {
    if (band_.notice_shown())
      guard_.withdraw_leave_sequence();
    else
      guard_.publish_leave_sequence(band_.handler_leave_sequence());
  }

  void read_keys(int timeout_ms) {
    const Input input = wait_for_input(timeout_ms);
    if (input == Input::closed) {
      keys_ended_ = true;
    } else if (input == Input::ready) {
      char buf[256];
      const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
      if (n > 0)
        decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)), now());
      else if (n == 0 || (errno != EINTR && errno != EAGAIN))
        keys_ended_ = true;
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
        guard_.withdraw_leave_sequence();
      }
    }
    out_.clear();
  }

  void release_terminal() {
    if (out_tty_) band_.leave_for_command(out_);
    flush();
    guard_.withdraw_leave_sequence();
    guard_.leave_raw_mode();
  }

  void take_terminal_back() {
    if (raw_) guard_.enter_raw_mode();
    if (out_tty_) {
      read_size();
      start_band();
    }
    flush();
  }

  Screen& screen_;
  TerminalGuard guard_;
  bool in_tty_;
  bool out_tty_;
  bool raw_;
  Transcript transcript_;
  std::unique_ptr<ToneSink> sink_;
  TerminalBand band_;
  KeyDecoder decoder_;
  LineReader lines_;
  std::string out_;
  bool keys_ended_ = false;
  bool dead_ = false;
  bool finished_ = false;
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
