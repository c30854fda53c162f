/*
 * Runs a console routine on its own thread against an in-memory screen and a scripted host, while
 * the test thread feeds it keys. Control alternates: the test queues keys, then blocks until the
 * program has used them all and asks for another, or has ended. One mutex and condition variable
 * in the host carry that handover, and the results the test reads (screen, printed lines, tones,
 * bells) rely on it, since they have no lock of their own. The free functions turn screen rows
 * into strings and check them for expected end states.
 */
#include "console/testing/session.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>

#include "console/text.hpp"

namespace console::testing {

// Serves as host, clock and tone sink at once, so key waits, virtual time and recorded sounds
// share one object. The first group of methods runs on the program's thread, the second on the
// test's.
class Session::ScriptHost final : public Host, public Clock, public ToneSink {
 public:
  ScriptHost(SessionOptions options, const Screen& screen) : options_(options), screen_(screen) {}

  // Program side.
  bool reads_lines() const override { return options_.reads_lines; }
  // Line input wins over the interactive option: with both set, the program is told it is not
  // interactive.
  bool interactive() const override { return options_.interactive && !options_.reads_lines; }

  // Blocks the program thread until a key is queued. Keys queued before the input was closed are
  // still delivered; InputEnded is thrown once the queue is empty.
  Key next_key() override {
    std::unique_lock lock(mutex_);
    while (keys_.empty()) {
      if (closed_) throw InputEnded{};
      // Announces idleness before sleeping, which is what wait_idle on the test side is waiting
      // for. The wait releases the mutex, so push can get in; the loop rechecks the queue because
      // a wakeup alone does not prove that a key came.
      waiting_ = true;
      changed_.notify_all();
      changed_.wait(lock);
    }
    waiting_ = false;
    Key k = keys_.front();
    keys_.pop_front();
    return k;
  }

  // Builds a line out of single keys. Enter on an empty line gives an empty text, whereas nullopt
  // means the input ended with nothing typed.
  std::optional<Text> next_line() override {
    Text line;
    for (;;) {
      Key k;
      try {
        k = next_key();
      } catch (const InputEnded&) {
        // An unfinished last line still counts: after "ab" and a close this returns "ab", and the
        // next call returns nullopt.
        if (line.empty()) return std::nullopt;
        return line;
      }
      if (k.code == KeyCode::enter) return line;
      // As on a real terminal whose lines are read whole: Ctrl-C breaks off.
      if (k.code == KeyCode::interrupt) throw Interrupted{};
      // Keys without a character, such as Tab or Backspace, are dropped here, so no editing takes
      // place.
      if (k.code == KeyCode::character) line.push_back(static_cast<char>(k.ch));
    }
  }

  void discard_typeahead() override {
    std::lock_guard lock(mutex_);
    keys_.clear();
  }
  void present() override {}
  void present_now_and_then() override {}
  void ring_bell() override {
    bells_.push_back(now_);
    // Stored as a copy, because the program goes on changing the live screen. Entry i belongs to
    // the time in bells_ at the same index.
    bell_screens_.push_back(screen_);  // what the user sees while the bell rings
  }
  Clock& clock() override { return *this; }
  ToneSink& tone_sink() override { return *this; }
  // Records the command and reports success; nothing is executed.
  bool run_command(const std::string&, const std::string& command) override {
    commands_.push_back(command);
    return true;
  }
  void finish() override {}

  double now() override { return now_; }
  bool wait_until(double when) override {
    {
      // A Ctrl-C typed while the program waits for a tone breaks the wait.
      std::lock_guard lock(mutex_);
      // Just the front key is looked at: a Ctrl-C queued behind other keys does not break this
      // wait. It is removed so that the next key request does not see it again.
      if (!keys_.empty() && keys_.front().code == KeyCode::interrupt) {
        keys_.pop_front();
        return false;
      }
    }
    // Virtual time jumps forward and never back: at 2.0, waiting until 1.5 leaves it at 2.0.
    if (when > now_) now_ = when;
    return true;
  }
  void play(const ToneRecord& tone) override { tones_.push_back(tone); }

  // Test side.
  void push(const std::vector<Key>& keys) {
    std::lock_guard lock(mutex_);
    for (const Key& k : keys) keys_.push_back(k);
    // Clears the old idle state, so that wait_idle cannot succeed until the program has come back
    // for another key.
    waiting_ = false;
    changed_.notify_all();
  }
  void close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    // Essential here because closing adds no key: with the flag still set and the queue empty,
    // wait_idle would return before the program had reacted to the end of input.
    waiting_ = false;
    changed_.notify_all();
  }
  void mark_ended(int status) {
    std::lock_guard lock(mutex_);
    ended_ = true;
    status_ = status;
    changed_.notify_all();
  }
  // Returns false on timeout. An empty queue is part of the condition, so a whole batch of keys
  // must be consumed before the program counts as idle.
  bool wait_idle(double timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(timeout),
                             [&] { return ended_ || (waiting_ && keys_.empty()); });
  }
  bool ended() const {
    std::lock_guard lock(mutex_);
    return ended_;
  }
  int status() const {
    std::lock_guard lock(mutex_);
    return status_;
  }

  SessionOptions options_;
  const Screen& screen_;
  std::vector<Screen> bell_screens_;
  // Guards the key queue, the flags and the status. Time, tones, bells and commands are written
  // without it; the test should read them while the program is idle or ended, when the handover
  // through this mutex has made those writes visible.
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Key> keys_;
  bool waiting_ = false;
  bool closed_ = false;
  bool ended_ = false;
  int status_ = -1;
  double now_ = 0;
  std::vector<ToneRecord> tones_;
  std::vector<double> bells_;
  std::vector<std::string> commands_;
};

// Rebuilds the printed lines from screen events, independent of what later overwrites or clears
// the screen. A new entry starts lazily, at the next character or line end.
class Session::PrintLog final : public ScreenObserver {
 public:
  explicit PrintLog(const Screen& screen) : screen_(screen) {}

  void on_char(std::uint8_t ch) override {
    if (!open_) lines_.emplace_back();
    append_utf8(lines_.back(), ch);
    open_ = true;
    row_ = screen_.row();
  }
  void on_line_end() override {
    // A line end with no open line adds an empty entry: "A" and two line ends give "A" and "".
    if (!open_) lines_.emplace_back();
    open_ = false;
  }
  void on_locate(int row, int) override {
    // A move within the row keeps the line open, so text printed after it is appended directly,
    // with no blanks for skipped columns.
    if (row != row_) open_ = false;
  }
  void on_clear() override { open_ = false; }

  const Screen& screen_;
  std::vector<std::string> lines_;
  bool open_ = false;
  int row_ = 0;
};

// The log and the host keep references to the screen, so it is created first. The observer is set
// before the thread starts, so that no output is missed. Construction returns once the program
// wants its first key or has ended.
Session::Session(std::string program_name, Routine routine, SessionOptions options)
    : screen_(std::make_unique<Screen>()),
      print_log_(std::make_unique<PrintLog>(*screen_)),
      host_(std::make_unique<ScriptHost>(options, *screen_)) {
  screen_->set_observer(print_log_.get());
  thread_ = std::thread([this, name = std::move(program_name), routine = std::move(routine)] {
    host_->mark_ended(run_with_host(name, *screen_, *host_, routine));
  });
  wait_for_program();
}

// After the close a key request on an empty queue throws instead of waiting, so idle here can mean
// just that the program has ended. The second check accepts an end that came right after the
// timeout. A program that hangs is aborted, since join would then block forever.
Session::~Session() {
  host_->close();
  if (!host_->wait_idle(host_->options_.step_timeout_seconds) && !host_->ended()) {
    std::fprintf(stderr, "scripted program did not end after its input was closed\n");
    std::abort();
  }
  thread_.join();
}

void Session::wait_for_program() {
  if (!host_->wait_idle(host_->options_.step_timeout_seconds)) {
    std::fprintf(stderr, "scripted program neither ended nor waited for a key:\n%s\n",
                 dump().c_str());
    std::abort();
  }
}

namespace {

// Translates typed text to keys. Control bytes are handled one by one, so "\r\n" gives two Enters;
// everything else is decoded as UTF-8, and "ä" becomes a single key with the CP437 code 0x84.
std::vector<Key> keys_of(std::string_view typed) {
  std::vector<Key> keys;
  std::size_t i = 0;
  while (i < typed.size()) {
    const auto b = static_cast<unsigned char>(typed[i]);
    if (b < 0x20 || b == 0x7F) {
      ++i;
      switch (b) {
        case '\r':
        case '\n': keys.push_back(named_key(KeyCode::enter)); break;
        case '\b':
        case 0x7F: keys.push_back(named_key(KeyCode::backspace)); break;
        case '\t': keys.push_back(named_key(KeyCode::tab)); break;
        case 0x1B: keys.push_back(named_key(KeyCode::escape)); break;
        case 0x03: keys.push_back(named_key(KeyCode::interrupt)); break;
        default: keys.push_back(Key{KeyCode::control, b}); break;
      }
      continue;
    }
    // decode_utf8 moves i past the character it reads, which is what advances the loop here.
    // Characters that CP437 lacks are typed as '?'.
    const int cp = cp437::from_unicode(cp437::decode_utf8(typed, i));
    keys.push_back(char_key(static_cast<std::uint8_t>(cp < 0 ? '?' : cp)));
  }
  return keys;
}

}  // namespace

void Session::type(std::string_view keys) {
  // All keys are queued in one step, so the program may find later ones as typeahead, and
  // discard_typeahead can drop them.
  host_->push(keys_of(keys));
  wait_for_program();
}

void Session::line(std::string_view text) {
  std::string s(text);
  s.push_back('\r');
  type(s);
}

void Session::press(Key key) {
  host_->push({key});
  wait_for_program();
}

void Session::close_input() {
  host_->close();
  wait_for_program();
}

bool Session::ended() const { return host_->ended(); }
int Session::exit_status() const { return host_->status(); }

std::string Session::full_row(int r) const { return full_row_text(*screen_, r); }

std::string Session::row(int r) const { return row_text(*screen_, r); }

std::string Session::rows(int first, int last) const {
  std::string out;
  for (int r = first; r <= last; ++r) {
    if (r > first) out.push_back('\n');
    out += row(r);
  }
  return out;
}

const Cell& Session::cell(int r, int c) const { return screen_->at(r, c); }

std::string Session::foreground_row(int r) const {
  return console::testing::foreground_row(*screen_, r);
}

std::string Session::background_row(int r) const {
  return console::testing::background_row(*screen_, r);
}

int Session::cursor_row() const { return screen_->row(); }
int Session::cursor_col() const { return screen_->col(); }

std::string Session::dump() const {
  std::string out;
  for (int r = 1; r <= Screen::kRows; ++r) {
    char label[8];
    std::snprintf(label, sizeof label, "%2d|", r);
    out += label;
    out += row(r);
    out.push_back('\n');
  }
  return out;
}

const std::vector<std::string>& Session::printed_lines() const { return print_log_->lines_; }
const std::vector<ToneRecord>& Session::tones() const { return host_->tones_; }
const std::vector<double>& Session::bells() const { return host_->bells_; }
const std::vector<std::string>& Session::commands() const { return host_->commands_; }
// An index without a bell throws std::out_of_range.
const Screen& Session::screen_at_bell(std::size_t i) const { return host_->bell_screens_.at(i); }

namespace {
// One digit for each value 0 to 31, so a colour row has one character per column: 10 is 'a', and
// 23 (colour 7 blinking) is 'n'. The masks at the lookups keep the index inside the table.
constexpr char kColorDigits[] = "0123456789abcdefghijklmnopqrstuv";
}

std::string full_row_text(const Screen& screen, int r) {
  std::string out;
  for (int c = 1; c <= Screen::kCols; ++c) append_utf8(out, screen.at(r, c).ch);
  return out;
}

std::string foreground_row(const Screen& screen, int r) {
  std::string out;
  for (int c = 1; c <= Screen::kCols; ++c) out.push_back(kColorDigits[screen.at(r, c).fg & 31]);
  return out;
}

std::string background_row(const Screen& screen, int r) {
  std::string out;
  for (int c = 1; c <= Screen::kCols; ++c) out.push_back(kColorDigits[screen.at(r, c).bg & 7]);
  return out;
}

// Trims by cell before encoding. Only the space character counts as blank, whatever its colours,
// so a coloured but empty row gives an empty string.
std::string row_text(const Screen& screen, int r) {
  std::string out;
  int last = 0;
  for (int c = 1; c <= Screen::kCols; ++c)
    if (screen.at(r, c).ch != ' ') last = c;
  for (int c = 1; c <= last; ++c) append_utf8(out, screen.at(r, c).ch);
  return out;
}
double Session::now() const { return host_->now_; }

int find_row(const Session& session, std::string_view needle, int from) {
  for (int r = from; r <= Screen::kRows; ++r)
    if (session.row(r).find(needle) != std::string::npos) return r;
  return 0;
}

std::string last_printed_line(const Session& session, std::string_view needle) {
  const auto& lines = session.printed_lines();
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    if (it->find(needle) != std::string::npos) return *it;
  return {};
}

std::vector<std::string> last_printed_lines(const Session& session, std::string_view needle,
                                            int count) {
  const auto& lines = session.printed_lines();
  // Walks backwards with an unsigned index: the test comes before the decrement, so index 0 is
  // still visited and an empty log skips the loop.
  for (std::size_t i = lines.size(); i-- > 0;) {
    if (lines[i].find(needle) == std::string::npos) continue;
    // Cuts the range at the end of the log: with 10 lines, a match at index 8 and a count of 5,
    // two lines come back.
    const std::size_t end = std::min(lines.size(), i + static_cast<std::size_t>(count));
    return {lines.begin() + static_cast<std::ptrdiff_t>(i),
            lines.begin() + static_cast<std::ptrdiff_t>(end)};
  }
  return {};
}

// Counts the bytes that begin a character; UTF-8 continuation bytes have the form 10xxxxxx. "für"
// has four bytes and width 3.
int text_width(std::string_view utf8) {
  int n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Pads by characters, not bytes, and never shortens: "für" padded to 5 gets two blanks.
std::string pad_to(std::string_view utf8, int width) {
  std::string out(utf8);
  const int have = text_width(utf8);
  if (have < width) out.append(static_cast<std::size_t>(width - have), ' ');
  return out;
}

std::string up_to_column(std::string_view utf8, int column) { return pad_to(utf8, column - 1); }

std::string full_width(std::string_view utf8) { return pad_to(utf8, Screen::kCols); }

// Spreads the runs over the columns: {1, 7}, {11, 14} gives ten '7' followed by seventy 'e'.
std::string colors_from(std::initializer_list<std::pair<int, int>> runs) {
  std::string out;
  const auto* run = runs.begin();
  for (int c = 1; c <= Screen::kCols; ++c) {
    while (run + 1 != runs.end() && (run + 1)->first <= c) ++run;
    out.push_back(run == runs.end() ? '?' : kColorDigits[run->second & 31]);
  }
  return out;
}

namespace {

// Puts a backslash before regex metacharacters, so that a message with brackets or dots is matched
// literally.
std::string regex_escaped(std::string_view text) {
  static const std::string special = R"(\^$.|?*+()[]{})";
  std::string out;
  for (char ch : text) {
    if (special.find(ch) != std::string::npos) out.push_back('\\');
    out.push_back(ch);
  }
  return out;
}

}  // namespace

int error_stop_row(const Session& session, std::string_view message, std::string_view module) {
  // The module is padded before it is escaped, because the blanks stand inside the row: "MAIN" is
  // followed by four of padding and the one before "an". The match covers the whole trimmed row,
  // so extra text on either side rules it out.
  const std::regex pattern(regex_escaped(message) + " in Modul " +
                           regex_escaped(pad_to(module, 8)) +
                           " an Adresse [0-9A-F]{4}:[0-9A-F]{4}");
  for (int r = 1; r <= Screen::kRows; ++r)
    if (std::regex_match(session.row(r), pattern)) return r;
  return 0;
}

::testing::AssertionResult error_stop_ends(Session& session, std::string_view message,
                                           std::string_view module) {
  const int r = error_stop_row(session, message, module);
  if (r == 0)
    return ::testing::AssertionFailure()
           << "no row reads \"" << message << " in Modul " << module << "...\"\n"
           << session.dump();
  const std::string prompt = "Beliebige Taste zum Fortsetzen drücken";
  // The bound is tested first, so no row below the screen is read.
  if (r + 2 > Screen::kRows || session.row(r + 2) != prompt)
    return ::testing::AssertionFailure() << "no \"" << prompt << "\" two rows below the message\n"
                                         << session.dump();
  if (session.ended())
    return ::testing::AssertionFailure() << "ended before a key was pressed\n" << session.dump();
  // This ends the program, so the caller's session takes no further input after a successful
  // check. The checks before it need the program still waiting.
  session.type("x");
  if (!session.ended())
    return ::testing::AssertionFailure() << "a key did not end the program\n" << session.dump();
  // The closing line end may scroll the screen by one row, nothing more.
  const int after = error_stop_row(session, message, module);
  if (after != r && after != r - 1)
    return ::testing::AssertionFailure() << "the screen did not stay\n" << session.dump();
  // The exact comparison is what reveals an echo, since an "x" behind the prompt would make the
  // row differ. With the message on row 10 the prompt is on 12, or on 11 after a scroll by one.
  if (session.row(after + 2) != prompt)
    return ::testing::AssertionFailure() << "the key was echoed\n" << session.dump();
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult ended_cleared(const Session& session) {
  if (!session.ended()) return ::testing::AssertionFailure() << "not ended\n" << session.dump();
  const std::string blank(Screen::kCols, ' ');
  const std::string fg(Screen::kCols, '7');
  const std::string bg(Screen::kCols, '0');
  for (int r = 1; r <= Screen::kRows; ++r) {
    // Uses the untrimmed row, and the colours are checked separately because a blank cell can
    // still carry a coloured background.
    if (session.full_row(r) != blank)
      return ::testing::AssertionFailure() << "row " << r << " is not blank\n" << session.dump();
    if (session.foreground_row(r) != fg || session.background_row(r) != bg)
      return ::testing::AssertionFailure() << "row " << r << " is not colour 7 on 0:\n"
                                           << session.foreground_row(r) << "\n"
                                           << session.background_row(r);
  }
  if (session.cursor_row() != 1 || session.cursor_col() != 1)
    return ::testing::AssertionFailure()
           << "cursor at " << session.cursor_row() << "," << session.cursor_col();
  return ::testing::AssertionSuccess();
}

}  // namespace console::testing
