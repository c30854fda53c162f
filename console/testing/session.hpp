// A scripted session for tests: the program runs as it would for a user, keys go in, and the
// screen with its colours, the tones, the bells and the end come out. Time is virtual: tones
// and pauses never wait in real time.
#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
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
  // The status the run ended with (as run_with_host returns it), -1 while it runs.
  int exit_status() const;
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

  // What the program printed, line by line as a redirected output carries it: every character
  // of every print item in UTF-8, trailing blanks included; a line end or a move to another row
  // starts the next line. Padded texts whose blanks leave no trace on the screen show here.
  const std::vector<std::string>& printed_lines() const;

  const std::vector<ToneRecord>& tones() const;
  const std::vector<double>& bells() const;          // the virtual time of each bell
  const std::vector<std::string>& commands() const;  // run through the command interpreter
  // The screen as it stood when bell i rang: messages shown with bells and blanked before the
  // next question can be checked here.
  const Screen& screen_at_bell(std::size_t i) const;
  double now() const;  // virtual seconds since the start

 private:
  class ScriptHost;
  class PrintLog;
  void wait_for_program();

  std::unique_ptr<Screen> screen_;
  std::unique_ptr<PrintLog> print_log_;
  std::unique_ptr<ScriptHost> host_;
  std::thread thread_;
};

// The text of a row of a screen (UTF-8, trailing blanks removed).
std::string row_text(const Screen& screen, int r);
// The same for any screen (such as Session::screen_at_bell) as Session's full_row,
// foreground_row and background_row give them.
std::string full_row_text(const Screen& screen, int r);
std::string foreground_row(const Screen& screen, int r);
std::string background_row(const Screen& screen, int r);

// Finds the first row (from `from`) whose text contains `needle`; 0 if none.
int find_row(const Session& session, std::string_view needle, int from = 1);

// The last printed line that contains `needle`; empty if none.
std::string last_printed_line(const Session& session, std::string_view needle);
// That line and the `count` - 1 printed after it (fewer if the program printed fewer).
std::vector<std::string> last_printed_lines(const Session& session, std::string_view needle,
                                            int count);

// The characters (screen cells) of a UTF-8 text, not its bytes.
int text_width(std::string_view utf8);
// The text with blanks behind it up to `width` characters (unchanged if it is as wide already).
std::string pad_to(std::string_view utf8, int width);
// The text padded so that whatever follows it starts in `column`.
std::string up_to_column(std::string_view utf8, int column);
// The text padded to all 80 columns, to compare with Session::full_row where a trailing blank
// shows on a coloured background or clears older text.
std::string full_width(std::string_view utf8);

// An expected colour row (as Session::foreground_row / background_row give it): each pair is a
// starting column (ascending, the first one 1) and the colour from there up to the next pair,
// the last one up to column 80.
std::string colors_from(std::initializer_list<std::pair<int, int>> runs);

// The row that reads "<message> in Modul <MODULE padded to 8> an Adresse hhhh:hhhh" as a whole;
// 0 if there is none.
int error_stop_row(const Session& session, std::string_view message, std::string_view module);
// The error stop on an interactive session: its message row, the request for a key two rows
// below and the program still waiting; then one key ends it, unechoed, and the screen stays (the
// closing line end may scroll it by one row).
::testing::AssertionResult error_stop_ends(Session& session, std::string_view message,
                                           std::string_view module);
// The program has ended on a cleared screen in the normal colours: every row blank, every cell
// colour 7 on 0, the cursor at the top left.
::testing::AssertionResult ended_cleared(const Session& session);

}  // namespace console::testing
