#include "console/testing/session.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "console/text.hpp"

namespace console::testing {

class Session::ScriptHost final : public Host, public Clock, public ToneSink {
 public:
  ScriptHost(SessionOptions options, const Screen& screen) : options_(options), screen_(screen) {}

  // Program side.
  bool reads_lines() const override { return options_.reads_lines; }
  bool interactive() const override { return options_.interactive && !options_.reads_lines; }

  Key next_key() override {
    std::unique_lock lock(mutex_);
    while (keys_.empty()) {
      if (closed_) throw InputEnded{};
      waiting_ = true;
      changed_.notify_all();
      changed_.wait(lock);
    }
    waiting_ = false;
    Key k = keys_.front();
    keys_.pop_front();
    return k;
  }

  std::optional<Text> next_line() override {
    Text line;
    for (;;) {
      Key k;
      try {
        k = next_key();
      } catch (const InputEnded&) {
        if (line.empty()) return std::nullopt;
        return line;
      }
      if (k.code == KeyCode::enter) return line;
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
    bell_screens_.push_back(screen_);  // what the user sees while the bell rings
  }
  Clock& clock() override { return *this; }
  ToneSink& tone_sink() override { return *this; }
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
      if (!keys_.empty() && keys_.front().code == KeyCode::interrupt) {
        keys_.pop_front();
        return false;
      }
    }
    if (when > now_) now_ = when;
    return true;
  }
  void play(const ToneRecord& tone) override { tones_.push_back(tone); }

  // Test side.
  void push(const std::vector<Key>& keys) {
    std::lock_guard lock(mutex_);
    for (const Key& k : keys) keys_.push_back(k);
    waiting_ = false;
    changed_.notify_all();
  }
  void close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    waiting_ = false;
    changed_.notify_all();
  }
  void mark_ended() {
    std::lock_guard lock(mutex_);
    ended_ = true;
    changed_.notify_all();
  }
  bool wait_idle(double timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(timeout),
                             [&] { return ended_ || (waiting_ && keys_.empty()); });
  }
  bool ended() const {
    std::lock_guard lock(mutex_);
    return ended_;
  }

  SessionOptions options_;
  const Screen& screen_;
  std::vector<Screen> bell_screens_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Key> keys_;
  bool waiting_ = false;
  bool closed_ = false;
  bool ended_ = false;
  double now_ = 0;
  std::vector<ToneRecord> tones_;
  std::vector<double> bells_;
  std::vector<std::string> commands_;
};

Session::Session(std::string program_name, Routine routine, SessionOptions options)
    : screen_(std::make_unique<Screen>()), host_(std::make_unique<ScriptHost>(options, *screen_)) {
  thread_ = std::thread([this, name = std::move(program_name), routine = std::move(routine)] {
    run_with_host(name, *screen_, *host_, routine);
    host_->mark_ended();
  });
  wait_for_program();
}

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
    const int cp = cp437::from_unicode(cp437::decode_utf8(typed, i));
    keys.push_back(char_key(static_cast<std::uint8_t>(cp < 0 ? '?' : cp)));
  }
  return keys;
}

}  // namespace

void Session::type(std::string_view keys) {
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

std::string Session::full_row(int r) const {
  std::string out;
  for (int c = 1; c <= Screen::kCols; ++c) append_utf8(out, screen_->at(r, c).ch);
  return out;
}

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

namespace {
constexpr char kColorDigits[] = "0123456789abcdefghijklmnopqrstuv";
}

std::string Session::foreground_row(int r) const {
  std::string out;
  for (int c = 1; c <= Screen::kCols; ++c) out.push_back(kColorDigits[screen_->at(r, c).fg & 31]);
  return out;
}

std::string Session::background_row(int r) const {
  std::string out;
  for (int c = 1; c <= Screen::kCols; ++c) out.push_back(kColorDigits[screen_->at(r, c).bg & 7]);
  return out;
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

const std::vector<ToneRecord>& Session::tones() const { return host_->tones_; }
const std::vector<double>& Session::bells() const { return host_->bells_; }
const std::vector<std::string>& Session::commands() const { return host_->commands_; }
const Screen& Session::screen_at_bell(std::size_t i) const { return host_->bell_screens_.at(i); }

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

}  // namespace console::testing
