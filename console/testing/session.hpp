// A scripted session for tests: the program runs as it would for a user, keys go in, and the
// screen with its colours, the tones, the bells and the end come out. Time is virtual: tones
// and pauses never wait in real time.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console/host.hpp"
#include "console/keys.hpp"
#include "console/program.hpp"
#include "console/screen.hpp"
#include "console/sound.hpp"

namespace console::testing {

struct SessionOptions {
  // Input as whole lines, as from a pipe (no editing, the line is echoed); the error stop does
  // not wait for a key then.
  bool reads_lines = false;
  // Neither keyboard nor screen redirected: the error stop asks for a key.
  bool interactive = true;
  // How long a step may take in real time before the test is failed as hung.
  double step_timeout_seconds = 20;
};

class Session {
 public:
  Session(std::string program_name, Routine routine, SessionOptions options = {});
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Types the characters (UTF-8); "\r" or "\n" is Enter, "\b" Backspace, "\t" Tab, "\x1b" Esc,
  // "\x03" Ctrl-C, other control characters their control keys. Returns when the program waits
  // for the next key again or has ended.
  void type(std::string_view keys);
  // Types the line and Enter.
  void line(std::string_view text);
  void press(Key key);
  void press(KeyCode code) { press(named_key(code)); }
  // No more input: the program ends in order at its next question.
  void close_input();

  bool ended() const;
  // The text of a row (1..25) in UTF-8, trailing blanks removed.
  std::string row(int r) const;
  // The text of a row with all 80 columns.
  std::string full_row(int r) const;
  // Rows first..last joined with line ends, each trimmed.
  std::string rows(int first, int last) const;
  const Cell& cell(int r, int c) const;
  // A row's colours, one character per cell for all 80 columns: foreground 0..31 (16..31 blink)
  // as "0".."9", "a".."v"; background 0..7 as "0".."7". Compare them as whole strings.
  std::string foreground_row(int r) const;
  std::string background_row(int r) const;
  int cursor_row() const;
  int cursor_col() const;
  // All 25 rows, trimmed, one per line, for a failure message.
  std::string dump() const;

  const std::vector<ToneRecord>& tones() const;
  const std::vector<double>& bells() const;          // the virtual time of each bell
  const std::vector<std::string>& commands() const;  // run through the command interpreter
  // The screen as it stood when bell i rang: messages shown with bells and blanked before the
  // next question can be checked here.
  const Screen& screen_at_bell(std::size_t i) const;
  double now() const;  // virtual seconds since the start

 private:
  class ScriptHost;
  void wait_for_program();

  std::unique_ptr<Screen> screen_;
  std::unique_ptr<ScriptHost> host_;
  std::thread thread_;
};

// The text of a row of a screen (UTF-8, trailing blanks removed).
std::string row_text(const Screen& screen, int r);

// Finds the first row (from `from`) whose text contains `needle`; 0 if none.
int find_row(const Session& session, std::string_view needle, int from = 1);

}  // namespace console::testing
