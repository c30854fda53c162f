// Turns the bytes a terminal sends into key presses. Pure: it is fed bytes and the passing of
// time, so a lone Esc is told from the start of an escape sequence by a timeout that tests
// control exactly.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/keys.hpp"

namespace console {

class KeyDecoder {
 public:
  // How long an Esc waits for the rest of a sequence. Terminals send a sequence in one write,
  // so a short wait tells a typed Esc from one that starts a sequence.
  static constexpr double kEscapeTimeout = 0.05;

  struct CursorReport {
    int row = 0;
    int col = 0;
  };

  // Bytes that arrived at time `now` (seconds on any steady clock).
  void feed(std::string_view bytes, double now);
  // Time has passed: an unfinished sequence older than the timeout is taken as it stands.
  void advance(double now);
  // When advance() should be called at the latest, or nothing when no bytes wait.
  std::optional<double> deadline() const;

  bool has_key() const { return !keys_.empty(); }
  Key take_key();
  // Takes the first Ctrl-C out of the keys waiting, leaving the others; false if none.
  bool take_interrupt();
  void clear();

  // Between these, a cursor position report (ESC [ row ; col R) is taken as the answer to a
  // position query instead of a key.
  void expect_cursor_report(bool on) { expect_report_ = on; }
  std::optional<CursorReport> take_cursor_report();

 private:
  enum class Parse { complete, incomplete };
  Parse parse_one(bool force);
  void parse_all(bool force);
  void emit(Key key) { keys_.push_back(key); }
  void csi(std::string_view params, char final_byte);

  std::string pending_;
  double pending_since_ = 0;
  std::deque<Key> keys_;
  bool expect_report_ = false;
  std::optional<CursorReport> report_;
};

}  // namespace console
