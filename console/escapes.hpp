// Every control sequence the suite writes to a terminal (ECMA-48 and the xterm additions that
// every common terminal knows), in one place. The renderer and the terminal host build their
// output only from these. The append functions write into the caller's buffer, because they
// sit on the print path.
#pragma once

#include <charconv>
#include <initializer_list>
#include <string>
#include <string_view>

namespace console::escapes {

// Fixed sequences.
inline constexpr std::string_view kCsi = "\x1b[";                 // control sequence introducer
inline constexpr std::string_view kResetAttributes = "\x1b[0m";   // SGR 0: normal colours, no blink
inline constexpr std::string_view kShowCursor = "\x1b[?25h";      // DECTCEM: cursor visible
inline constexpr std::string_view kCursorHome = "\x1b[H";         // CUP: row 1, column 1
inline constexpr std::string_view kEraseBelow = "\x1b[J";         // ED 0: cursor to the end
inline constexpr std::string_view kEraseScreen = "\x1b[2J";       // ED 2: the whole screen
inline constexpr std::string_view kResetScrollRegion = "\x1b[r";  // DECSTBM: all rows; homes
inline constexpr std::string_view kQueryCursor = "\x1b[6n";  // DSR 6: answered by CSI row;col R

// The terminal as a program expects to find it: normal colours and a visible cursor.
inline constexpr std::string_view kNormalState = "\x1b[0m\x1b[?25h";
static_assert(kNormalState.substr(0, kResetAttributes.size()) == kResetAttributes);
static_assert(kNormalState.substr(kResetAttributes.size()) == kShowCursor);

// SGR (select graphic rendition) parameters.
inline constexpr int kSgrNormal = 0;
inline constexpr int kSgrBlink = 5;
inline constexpr int kSgrNoBlink = 25;
inline constexpr int kSgrForeground = 30;  // + ANSI colour 0..7
inline constexpr int kSgrDefaultForeground = 39;
inline constexpr int kSgrBackground = 40;  // + ANSI colour 0..7
inline constexpr int kSgrDefaultBackground = 49;
inline constexpr int kSgrBrightForeground = 90;  // + ANSI colour 0..7

// The SGR parameter for a PC colour index: foreground 0..15, background 0..7. The normal pair,
// light grey on black, is the terminal's own default colours.
// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) to ANSI order.
inline constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int sgr_foreground(int pc_index) {
  pc_index &= 15;
  if (pc_index == 7) return kSgrDefaultForeground;
  return pc_index < 8 ? kSgrForeground + kAnsiOfPc[pc_index]
                      : kSgrBrightForeground + kAnsiOfPc[pc_index - 8];
}

constexpr int sgr_background(int pc_index) {
  pc_index &= 7;
  if (pc_index == 0) return kSgrDefaultBackground;
  return kSgrBackground + kAnsiOfPc[pc_index];
}

static_assert(sgr_foreground(1) == 34 && sgr_foreground(7) == 39 && sgr_foreground(14) == 93);
static_assert(sgr_background(0) == 49 && sgr_background(3) == 46 && sgr_background(4) == 41);

inline void append_decimal(std::string& out, int n) {
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, static_cast<std::size_t>(end - digits));
}

// CUP: the cursor to a row and column (1-based).
inline void append_cursor_position(std::string& out, int row, int col) {
  out += kCsi;
  append_decimal(out, row);
  out += ';';
  append_decimal(out, col);
  out += 'H';
}

// CUP with the column left out: column 1 of the row.
inline void append_cursor_row(std::string& out, int row) {
  out += kCsi;
  append_decimal(out, row);
  out += 'H';
}

// CUF: the cursor `count` columns to the right; a count of 1 is left out, as the default.
inline void append_cursor_forward(std::string& out, int count) {
  out += kCsi;
  if (count > 1) append_decimal(out, count);
  out += 'C';
}

// DECSTBM: rows top..bottom scroll, the rest stay; the cursor goes home.
inline void append_scroll_region(std::string& out, int top, int bottom) {
  out += kCsi;
  append_decimal(out, top);
  out += ';';
  append_decimal(out, bottom);
  out += 'r';
}

// SGR with the parameters in order, as one sequence.
inline void append_sgr(std::string& out, const int* params, int count) {
  out += kCsi;
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += ';';
    append_decimal(out, params[i]);
  }
  out += 'm';
}

inline void append_sgr(std::string& out, std::initializer_list<int> params) {
  append_sgr(out, params.begin(), static_cast<int>(params.size()));
}

}  // namespace console::escapes
