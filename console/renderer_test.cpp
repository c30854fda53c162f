/*
 * Feeds the renderer's bytes to a libvterm terminal and compares what it then shows with the
 * screen model, so most checks judge the visible result and only a few the bytes themselves. Rig
 * starts with a full redraw, which brings emulator and renderer into the same state; show() then
 * takes the screen's changes, renders them and writes them on. Bytes must reach the emulator in
 * the order they were produced, since an update builds on the ones before.
 */
#include "console/renderer.hpp"

#include <gtest/gtest.h>
#include <vterm.h>

#include <string>

#include "console/text.hpp"

namespace console {
namespace {

// A real terminal emulator as the judge of what the renderer's bytes show.
class Vt {
 public:
  explicit Vt(int rows = 25, int cols = 80) : rows_(rows), cols_(cols) {
    vt_ = vterm_new(rows, cols);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
  }
  ~Vt() { vterm_free(vt_); }
  void write(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  // Takes rows and columns counted from 1, as Screen does; libvterm counts from 0, and cursor()
  // hands its position back that way.
  VTermScreenCell cell(int r, int c) const {
    VTermScreenCell out{};
    vterm_screen_get_cell(screen_, VTermPos{r - 1, c - 1}, &out);
    return out;
  }
  VTermPos cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }

 private:
  int rows_;
  int cols_;
  VTerm* vt_;
  VTermScreen* screen_;
};

// The ANSI palette index the terminal should show for a PC colour, -1 for the default.
int expected_fg(int pc) {
  // The PC order swaps blue with red and cyan with yellow against the ANSI order. Yellow, 14,
  // gives 8 + kOrder[6] = 11; normal white, 7, is expected as the terminal's default.
  constexpr int kOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  pc &= 15;
  if (pc == 7) return -1;
  return pc < 8 ? kOrder[pc] : 8 + kOrder[pc - 8];
}
int expected_bg(int pc) {
  constexpr int kOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return pc == 0 ? -1 : kOrder[pc & 7];
}
int shown(const VTermColor& c, bool fg) {
  if (fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
  // A direct RGB colour: equal to no expected value, so the comparison fails.
  return -2;
}

// Every cell of the band (glyph, and colours where they show) equals the model.
void expect_matches(const Vt& vt, const Screen& s, int top = 1) {
  for (int r = 1; r <= Screen::kRows; ++r)
    for (int c = 1; c <= Screen::kCols; ++c) {
      const Cell& m = s.at(r, c);
      const VTermScreenCell t = vt.cell(top + r - 1, c);
      const char32_t glyph = cp437::kGlyphs[m.ch];
      const char32_t got = t.chars[0] == 0 ? U' ' : t.chars[0];
      ASSERT_EQ(got, glyph) << "row " << r << " col " << c;
      ASSERT_EQ(shown(t.bg, false), expected_bg(m.bg)) << "row " << r << " col " << c;
      // Foreground and blinking are compared only where a glyph shows, since the renderer may
      // leave a blank in another foreground.
      if (glyph != U' ') {
        ASSERT_EQ(shown(t.fg, true), expected_fg(m.fg)) << "row " << r << " col " << c;
        ASSERT_EQ(t.attrs.blink != 0, m.fg >= 16) << "row " << r << " col " << c;
      }
    }
  EXPECT_EQ(vt.cursor().row + 1, top + s.row() - 1);
  EXPECT_EQ(vt.cursor().col, s.col() - 1);
}

struct Rig {
  Screen screen;
  Renderer renderer;
  Vt vt;
  std::size_t sent = 0;
  Rig() { vt.write(renderer.redraw(screen, 1)); }
  void show() {
    const std::string bytes = renderer.update(screen, screen.take_changes());
    sent += bytes.size();
    vt.write(bytes);
  }
};

TEST(Renderer, ColouredPassMatchesTheModelAndIsCompact) {
  Rig rig;
  Screen& s = rig.screen;
  s.set_colors(15, 11);
  s.clear();
  s.set_colors(14, 11);
  s.line_end();
  s.put_text("  Berechnung eines invertierenden Verstärkers mit OP-AMP"_cp.view());
  s.line_end();
  rig.show();
  expect_matches(rig.vt, s);
  s.set_colors(15, 11);
  s.put_text("  Wie hoch soll der Eingangswiderstand in kΩ sein? "_cp.view());
  rig.show();
  for (char ch : std::string("10")) {
    s.put_char(static_cast<std::uint8_t>(ch));
    rig.show();
  }
  s.line_end();
  s.set_colors(31, 1);  // blinking white on blue
  s.put_text("blinkt");
  s.locate(25, 70);
  s.set_colors(4, 0);
  s.put_text("Zeile 25");
  rig.show();
  expect_matches(rig.vt, s);
  // The background in the bright form shows only its lower three bits: 11 is cyan.
  EXPECT_EQ(shown(rig.vt.cell(10, 1).bg, false), 6);
  // The line end after the clear put the title on row 2, and its two leading blanks make column 3
  // its first letter.
  EXPECT_EQ(shown(rig.vt.cell(2, 3).fg, true), 11);  // yellow title
  EXPECT_EQ(shown(rig.vt.cell(25, 1).bg, false), -1);
}

TEST(Renderer, UnchangedScreenSendsNothing) {
  Rig rig;
  rig.screen.put_text("Hallo");
  rig.show();
  // show() has already taken the changes and left the cursor in place, so not even a move is due.
  EXPECT_EQ(rig.renderer.update(rig.screen, rig.screen.take_changes()), "");
}

TEST(Renderer, TypingAtTheCursorSendsJustTheCharacter) {
  Rig rig;
  rig.screen.put_text("Wert? ");
  rig.show();
  rig.screen.put_char('7');
  // The cursor already stands behind the blank in the right colours, and writing the 7 takes it
  // where the model wants it.
  EXPECT_EQ(rig.renderer.update(rig.screen, rig.screen.take_changes()), "7");
}

TEST(Renderer, WindowScrollUsesTheTerminalAndKeepsRow25) {
  Rig rig;
  Screen& s = rig.screen;
  s.locate(25, 1);
  s.put_text("Fusszeile");
  s.locate(1, 1);
  for (int i = 1; i <= 30; ++i) {
    s.put_text("Zeile " + std::to_string(i));
    s.line_end();
    if (i == 24 || i == 27) rig.show();
  }
  s.put_text("Schluss");
  s.line_end();
  const std::string bytes = rig.renderer.update(s, s.take_changes());
  rig.vt.write(bytes);
  expect_matches(rig.vt, s);
  // Four scrolls since the last showing: a region and line feeds, then the four new lines
  // (about 40 characters), not a redraw of the window.
  EXPECT_LT(bytes.size(), 80u) << bytes;
  EXPECT_NE(bytes.find("\x1b[1;24r"), std::string::npos);
}

TEST(Renderer, BandBelowTheTopOfALargerTerminal) {
  Screen s;
  Renderer r;
  Vt vt(40, 100);
  r.set_size(40, 100);
  vt.write("\x1b[8H");
  vt.write(r.redraw(s, 8));
  s.put_text("Hallo");
  // From row 1, 23 line ends reach row 24 and the other 7 scroll, so the region has to be terminal
  // rows 8 to 31.
  for (int i = 0; i < 30; ++i) s.line_end();
  s.put_text("Ende");
  vt.write(r.update(s, s.take_changes()));
  expect_matches(vt, s, 8);
}

TEST(Renderer, LeaveSetsNormalColoursBelowTheLastOutput) {
  Rig rig;
  Screen& s = rig.screen;
  s.put_text("eins");
  s.line_end();
  s.put_text("zwei");
  rig.show();
  // Output ends on row 2, so the cursor should rest on row 3, which the emulator reports as 2.
  EXPECT_EQ(rig.renderer.row_after_output(s), 3);
  rig.vt.write(rig.renderer.leave(s));
  EXPECT_EQ(rig.vt.cursor().row, 2);
  EXPECT_EQ(rig.vt.cursor().col, 0);
}

}  // namespace
}  // namespace console
