// Provisional host: line input and a plain transcript. Replaced by the full terminal backend.
#include "console/terminal.hpp"

#include <unistd.h>

#include <chrono>
#include <iostream>
#include <string>
#include <thread>

#include "console/program.hpp"

namespace console {

namespace {

class PlainHost final : public Host, public Clock, ScreenObserver {
 public:
  explicit PlainHost(Screen& screen) : screen_(screen), sink_(open_default_sink()) {
    screen_.set_observer(this);
  }
  ~PlainHost() override { screen_.set_observer(nullptr); }
  bool reads_lines() const override { return true; }
  Key next_key() override { throw InputEnded{}; }
  std::optional<Text> next_line() override {
    std::cout.flush();
    std::string line;
    if (!std::getline(std::cin, line)) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return utf8_to_cp437(line);
  }
  bool interactive() const override { return false; }
  void discard_typeahead() override {}
  void present() override { std::cout.flush(); }
  void present_now_and_then() override {}
  void ring_bell() override { std::cout << '\a'; }
  Clock& clock() override { return *this; }
  ToneSink& tone_sink() override { return *sink_; }
  bool run_command(const std::string& interpreter, const std::string& command) override {
    std::cout.flush();
    const std::string line = interpreter + " -c '" + command + "'";
    return std::system(line.c_str()) != -1;
  }
  void finish() override { std::cout.flush(); }

  double now() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  bool wait_until(double when) override {
    const double d = when - now();
    if (d > 0) std::this_thread::sleep_for(std::chrono::duration<double>(d));
    return true;
  }

  void on_char(std::uint8_t ch) override {
    std::string s;
    append_utf8(s, ch);
    std::cout << s;
  }
  void on_line_end() override { std::cout << '\n'; }
  void on_locate(int, int) override {}
  void on_clear() override {}

 private:
  Screen& screen_;
  std::unique_ptr<ToneSink> sink_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace

std::unique_ptr<Host> open_terminal_host(Screen& screen) {
  return std::make_unique<PlainHost>(screen);
}

int run_program(std::string_view name, const Routine& routine) {
  Screen screen;
  auto host = open_terminal_host(screen);
  return run_with_host(name, screen, *host, routine);
}

}  // namespace console
