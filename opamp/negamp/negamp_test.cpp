// Dialogue tests of the inverting-amplifier program, driven as a user would.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "console/testing/pty_checks.hpp"
#include "console/testing/pty_terminal.hpp"
#include "console/testing/session.hpp"

namespace programs {
// The program's entry point is declared here by hand, so namespace and signature have to stay the
// same as in its definition; otherwise the test no longer links.
void negamp_main();
}

namespace {

using console::KeyCode;
using console::testing::ended_cleared;
using console::testing::error_stop_ends;
using console::testing::error_stop_row;
using console::testing::PtyProgram;
using console::testing::Session;
using console::testing::SessionOptions;

const std::string kTitle = "  Berechnung eines invertierenden Verstärkers mit OP-AMP";
// Two blanks and 54 dashes make 56 columns, the same width as the title above it, which is why the
// colour test expects one colour change at column 57 for both rows.
const std::string kRule = "  " + std::string(54, '-');

// GoogleTest builds a new fixture for each TEST_F, so no test sees a screen or an answer left over
// from another.
struct NegampTest : ::testing::Test {
  Session s{"negamp", programs::negamp_main};
};

// With 10 kΩ and a gain of 10 the feedback resistor is 10 * 10 - 10 = 90 kΩ, and a supply of 15 V
// allows 15 / 10 = 1.5 V at the input.
TEST_F(NegampTest, OnePassShowsTheWalkThroughScreen) {
  s.line("10");
  s.line("10");
  s.line("15");
  EXPECT_EQ(s.rows(1, 16), "\n" + kTitle + "\n" + kRule +
                               "\n"
                               "\n"
                               "  Wie hoch soll der Eingangswiderstand in kΩ sein? 10\n"
                               "  Wie hoch soll die Spannungsverstärkung sein? 10\n"
                               "\n"
                               "  Der Widerstand am Eingang hat 10 kΩ\n"
                               "  Der Gegenkopplungswiderstand hat 90 kΩ\n"
                               "\n"
                               "  Wie hoch ist die Versorgungspannung in Volt von Masse aus? 15\n"
                               "\n"
                               "  Die maximale Eingangsspannung beträgt 1.5 Vs ( Volt Spitze)\n"
                               "  Die maximale Ausgangsspannung beträgt 15 Vs (Volt Spitze)\n"
                               "\n"
                               "  Möchten Sie nochmal (j/n)?")
      << s.dump();
  EXPECT_EQ(s.row(17), "");
  EXPECT_EQ(s.cursor_row(), 16);
  // Columns count from 1: the question fills 27 columns and "? " two more, so the cursor waits in
  // column 30.
  EXPECT_EQ(s.cursor_col(), 30);  // behind "? "
  EXPECT_FALSE(s.ended());
}

TEST_F(NegampTest, ColoursOfThePass) {
  s.line("10");
  s.line("10");
  s.line("15");
  // Background 11 shows as cyan (its lower three bits, 3) on rows 1 to 24; row 25 stays black.
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(s.background_row(r), std::string(80, '3')) << r;
  EXPECT_EQ(s.background_row(25), std::string(80, '0'));
  // The clear leaves white; the title and its rule are yellow over their 56 columns, and so is
  // the supply question with its "? " and the typed answer.
  const std::string white(80, 'f');
  // Rows 2, 3 and 11 are left out because they change colour within the row; they are checked
  // separately below.
  for (int r : {1, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17}) {
    EXPECT_EQ(s.foreground_row(r), white) << "row " << r;
  }
  EXPECT_EQ(s.foreground_row(2), console::testing::colors_from({{1, 14}, {57, 15}}));
  EXPECT_EQ(s.foreground_row(3), console::testing::colors_from({{1, 14}, {57, 15}}));
  // The question takes 59 columns, "? " two and the answer 15 two more, so white begins again in
  // column 64.
  EXPECT_EQ(s.foreground_row(11), console::testing::colors_from({{1, 14}, {64, 15}}));
}

// 4.7 * 3.3 - 4.7 gives 10.81, and 12 / 3.3 is shown with seven significant digits as 3.636364.
TEST_F(NegampTest, FractionalValuesRoundAsSingles) {
  s.line("4.7");
  s.line("3.3");
  EXPECT_EQ(s.row(9), "  Der Gegenkopplungswiderstand hat 10.81 kΩ");
  s.line("12");
  EXPECT_EQ(s.row(13), "  Die maximale Eingangsspannung beträgt 3.636364 Vs ( Volt Spitze)");
}

// A gain of 1 gives 10 * 1 - 10 = 0, and .5 gives 5 - 10 = -5. The minus sign takes the place of
// the blank that stands before a positive number, hence "hat-5".
TEST_F(NegampTest, GainOfOneAndBelow) {
  s.line("10");
  s.line("1");
  EXPECT_EQ(s.row(9), "  Der Gegenkopplungswiderstand hat 0 kΩ");
  s.line("15");
  EXPECT_EQ(s.row(13), "  Die maximale Eingangsspannung beträgt 15 Vs ( Volt Spitze)");
  s.line("j");
  s.line("10");
  s.line(".5");
  EXPECT_EQ(s.row(9), "  Der Gegenkopplungswiderstand hat-5 kΩ");
}

TEST_F(NegampTest, OnlyLowerCaseNEnds) {
  // The list covers the capital letter, an empty line, the plain yes and a word that merely begins
  // with n; after each of them a new pass has to start.
  for (const char* again : {"N", "", "j", "nein"}) {
    s.line("10");
    s.line("10");
    s.line("15");
    s.line(again);
    ASSERT_FALSE(s.ended()) << again;
    EXPECT_EQ(s.row(2), kTitle) << "a new pass starts on a cleared screen";
    // Row 6 held the gain question of the pass before. It is blank because the new pass is still
    // waiting for the resistance in row 5.
    EXPECT_EQ(s.row(6), "");
  }
  s.line("10");
  s.line("10");
  s.line("15");
  s.line("n");
  EXPECT_TRUE(ended_cleared(s));
}

// Each refusal moves the question three rows down, past a blank row and the message: it stands in
// rows 5, 8, 11 and 14. The accepted 2 therefore puts the gain question in row 15.
TEST_F(NegampTest, RefusedLinesAskAgainOnTheNextLine) {
  s.line("abc");
  EXPECT_EQ(s.row(5), "  Wie hoch soll der Eingangswiderstand in kΩ sein? abc");
  EXPECT_EQ(s.row(6), "");
  EXPECT_EQ(s.row(7), "Korrigieren Sie die Eingabe");
  EXPECT_EQ(s.row(8), "  Wie hoch soll der Eingangswiderstand in kΩ sein?");
  s.line("1,5");  // a decimal comma makes two fields
  EXPECT_EQ(s.row(10), "Korrigieren Sie die Eingabe");
  s.line("1E39");  // too large for a single
  EXPECT_EQ(s.row(12), "");
  EXPECT_EQ(s.row(13), "Überlauf");
  s.line("2");
  EXPECT_EQ(s.row(15), "  Wie hoch soll die Spannungsverstärkung sein?");
  s.line("3");
  EXPECT_EQ(s.row(17), "  Der Widerstand am Eingang hat 2 kΩ");
  EXPECT_EQ(s.row(18), "  Der Gegenkopplungswiderstand hat 4 kΩ");
}

// The first line comes out as 10 and the second as 205, so the feedback resistor is 10 * 205 - 10
// = 2040 kΩ. A wrong result for any editing key would show in that number.
TEST_F(NegampTest, EditingKeysShapeTheAnswer) {
  s.type("1x\b0\r");  // Backspace takes the x back
  s.type("55");
  s.press(KeyCode::home);
  s.type("2");  // overwrite mode: 25
  s.press(KeyCode::end);
  s.press(KeyCode::insert);
  // After End the cursor is behind 25; one step left puts it on the 5, so the inserted 0 lands
  // between the two digits.
  s.press(KeyCode::left);
  s.type("0\r");  // insert mode: 205
  EXPECT_EQ(s.row(6), "  Wie hoch soll die Spannungsverstärkung sein? 205");
  EXPECT_EQ(s.row(9), "  Der Gegenkopplungswiderstand hat 2040 kΩ");
}

// The resistor formula has no division, so a gain of 0 still yields -10 kΩ. The stop comes after
// the supply voltage is entered, at 15 / 0.
TEST_F(NegampTest, ZeroGainStopsAtTheVoltageDivision) {
  s.line("10");
  s.line("0");
  EXPECT_EQ(s.row(9), "  Der Gegenkopplungswiderstand hat-10 kΩ");
  s.line("15");
  EXPECT_EQ(s.row(12), "");
  EXPECT_EQ(error_stop_row(s, "Division durch Null", "NEGAMP"), 13) << s.dump();
  EXPECT_TRUE(error_stop_ends(s, "Division durch Null", "NEGAMP"));
  EXPECT_EQ(s.row(9), "  Der Gegenkopplungswiderstand hat-10 kΩ") << "the screen is not cleared";
  EXPECT_EQ(s.row(16), "") << "the key is not echoed";
}

// The same division with a supply of 0 is 0 / 0, which is expected to be reported as an overflow
// and not as a division by zero.
TEST_F(NegampTest, ZeroOverZeroIsAnOverflow) {
  s.line("10");
  s.line("0");
  s.line("0");
  EXPECT_EQ(error_stop_row(s, "Überlauf", "NEGAMP"), 13) << s.dump();
}

TEST_F(NegampTest, CtrlCBreaksBehindTheTypedText) {
  s.type("12\x03");
  EXPECT_EQ(s.row(5), "  Wie hoch soll der Eingangswiderstand in kΩ sein? 12*Break*");
  EXPECT_EQ(s.row(7), "Beliebige Taste zum Fortsetzen drücken");
  // The break message waits for a key, so the session is over after this blank and not right after
  // Ctrl+C.
  s.type(" ");
  EXPECT_TRUE(s.ended());
}

// The input closes while the gain question is still open, so the program has to end from within a
// prompt.
TEST_F(NegampTest, EndOfInputEndsInOrder) {
  s.line("10");
  s.close_input();
  EXPECT_TRUE(s.ended());
}

// A gain of 0 leads to the division stop again, this time with redirected input, where waiting for
// a key would hang the run.
TEST(NegampPiped, LinesAreEchoedAndTheStopDoesNotWait) {
  SessionOptions piped;
  piped.reads_lines = true;
  piped.interactive = false;
  Session s("negamp", programs::negamp_main, piped);
  s.line("10");
  s.line("0");
  s.line("15");
  EXPECT_EQ(s.row(11), "  Wie hoch ist die Versorgungspannung in Volt von Masse aus? 15");
  EXPECT_TRUE(s.ended()) << "no key is asked for when input is redirected";
  EXPECT_EQ(s.row(15), "");
}

// Alt and a key reach the program as Esc and the character in one write: ignored like a
// function key. Esc alone erases the line once the decoder's short wait is over.
TEST(NegampBinary, AltKeysAreIgnoredAndALoneEscErasesTheLine) {
  PtyProgram p(PROGRAM_BINARY);
  ASSERT_TRUE(p.wait_for("Eingangswiderstand in kΩ sein? ")) << p.screen_text();
  // The literal is split because a hex escape takes in all hex digits that follow: written in one
  // piece, a and 3 would become part of \x1b. The program drops Esc with the a, and the 3 joins 12
  // to make 123.
  p.send(
      "12\x1b"
      "a3\r");
  ASSERT_TRUE(p.wait_for("Spannungsverstärkung sein? ")) << p.screen_text();
  EXPECT_EQ(p.row(5), "  Wie hoch soll der Eingangswiderstand in kΩ sein? 123");

  p.send("77");
  // Waiting for the echo of 77 makes sure the digits have been handled before Esc is sent in a
  // write of its own.
  ASSERT_TRUE(p.wait_for("sein? 77")) << p.screen_text();
  p.send("\x1b");
  const std::string erased = "  Wie hoch soll die Spannungsverstärkung sein?";
  // The erasure comes after a short delay with no new text to wait for, so the row is polled, for
  // five seconds at most.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (p.row(6) != erased && std::chrono::steady_clock::now() < until) p.pump(0.01);
  EXPECT_EQ(p.row(6), erased) << p.screen_text();
  // A gain of 2 makes both resistors equal, 123 * 2 - 123 = 123, which also proves that the erased
  // 77 is gone.
  p.send("2\r");
  ASSERT_TRUE(p.wait_for("Masse aus? ")) << p.screen_text();
  EXPECT_EQ(p.row(8), "  Der Widerstand am Eingang hat 123 kΩ");
  EXPECT_EQ(p.row(9), "  Der Gegenkopplungswiderstand hat 123 kΩ");

  p.send("15\r");
  ASSERT_TRUE(p.wait_for("nochmal (j/n)? ")) << p.screen_text();
  p.send("n\r");
  EXPECT_TRUE(console::testing::exits_cleared(p));
}

}  // namespace
