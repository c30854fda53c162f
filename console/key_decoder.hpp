// Turns the bytes a terminal sends into key presses. Pure: it is fed bytes and the passing of
// time, so a lone Esc is told from the start of an escape sequence by a timeout that tests
// control exactly.
//
// The bytes fall into these families, each decoded by a table in key_decoder.cpp:
//   CSI            ESC [ params final. The final byte picks the key: a letter (arrows, Home,
//                  End; Ctrl from the modifier, xterm's second number "1;5" or the old form's
//                  first "5"), "~" with the key's number (Home, Insert, Delete, End; vt and rxvt
//                  numbers), "^" for rxvt's Ctrl forms, "R" for a cursor position report when
//                  one is expected. Unknown finals are function keys.
//   Linux console  ESC [ [ letter: the console's F1..F5, function keys.
//   SS3            ESC O letter: arrows, Home, End, rxvt's Ctrl-arrows, keypad Enter; the rest
//                  (F1..F4) function keys.
//   Alt            ESC and a printable character before the Esc's wait is over: a key
//                  combination, ignored like a function key.
//   Esc            ESC alone once its wait is over, or before a control byte (a second Esc).
//   Control        one byte below 0x20 or DEL: Enter, Tab, Backspace, Ctrl-C; Ctrl-Space is
//                  ignored; the others are control keys with their code.
//   Character      ASCII, or UTF-8 taken to code page 437 ("?" where it has no form there).
// A sequence the terminal broke off (a control byte in the middle, an overlong parameter run,
// its wait over) becomes one ignored function key; the bytes behind it are decoded afresh.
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
  // so a short wait tells a typed Esc from one that starts a sequence or an Alt combination.
  static constexpr double kEscapeTimeout = 0.05;

  struct CursorReport {
    int row = 0;
    int col = 0;
  };

  // Bytes that arrived at time `now` (seconds on any steady clock). Bytes still waiting from
  // longer ago than the timeout are resolved first, so they never join the new ones.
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
  // How many bytes at the front make one key; 0 while more bytes may still complete it.
  using Length = std::size_t;
  void parse_all(bool force);
  Length parse_one(bool force);
  Length parse_escape(std::string_view p, bool force);
  Length parse_csi(std::string_view p, bool force);
  Length parse_ss3(std::string_view p, bool force);
  Length parse_character(std::string_view p, std::size_t at, bool force, bool alt);
  void csi(std::string_view params, char final_byte);
  void emit(Key key) { keys_.push_back(key); }

  std::string pending_;
  double pending_since_ = 0;
  std::deque<Key> keys_;
  bool expect_report_ = false;
  std::optional<CursorReport> report_;
};

}  // namespace console
