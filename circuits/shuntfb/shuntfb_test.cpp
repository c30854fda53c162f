/*
 * Plays the shuntfb dialogue with scripted answers and compares the resulting screen with fixed
 * rows, colours and computed values. Most tests call the program through a Session, give the three
 * inputs of a first pass, and then either check what stands on the screen or answer the closing
 * question and check what follows. The expected row numbers depend on the exact count of printed
 * lines, so one line more or less in the dialogue shifts them. The last test runs the program as a
 * separate binary on a terminal, where each prompt is awaited before it is answered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/testing/pty_checks.hpp"
#include "console/testing/pty_terminal.hpp"
#include "console/testing/session.hpp"

namespace programs {
// Declared by hand because no included project header belongs to the program itself; name,
// namespace and signature must match the definition, or the test does not link.
void shuntfb_main();
}

namespace {

using console::testing::colors_from;
using console::testing::ended_cleared;
using console::testing::error_stop_ends;
using console::testing::exits_cleared;
using console::testing::find_row;
using console::testing::PtyProgram;
using console::testing::Session;

// The question as it appears on the screen: the program's own text has no question mark, the
// dialogue adds it.
constexpr const char* kAskGain = " Wie hoch ist der mittlere Stromverstaerkungsfaktor von T1?";
constexpr const char* kAgain = "    Moechten Sie nochmal (j), beenden (n), nur B aendern (b)?";

// Gives the inputs in the order in which the first pass asks for them: start_pass takes Ic and Ub,
// finish_pass takes the gain. After "b" only the gain is asked, so those tests send it as a single
// line instead.
void answer_stage(Session& s, const char* ic, const char* ub, const char* b) {
  s.line(ic);
  s.line(ub);
  s.line(b);
}

TEST(ShuntfbDialogue, FirstPassTakesEighteenRows) {
  Session s("shuntfb", programs::shuntfb_main);
  // Rc = 0.5 * 12 / 1 = 6, IB = 1 / 100 = 0.01, Rg = (12 - 0.7 - 1.01 * 6) / 0.01 = 524 and V = 20
  // * 12 = 240.
  answer_stage(s, "1", "12", "100");
  const std::vector<std::string> expected = {
      "",
      "         Transistorverstaerker mit Spannungsgegenkopplung",
      " ---------------------------------------------------------------",
      " Die Schaltung besteht aus dem Kollektorwiderstand Rc, dem Transistor",
      " T1 und dem Widerstand Rg, welcher zwischen C und E geschaltet wird.",
      " Alle Angaben in kOhm, Volt und mA. Ic darf zwis. 0.5 und 5 mA liegen.",
      "",
      "   Wie hoch waehlen Sie den Kollektorruhestrom Ic (mA)? 1",
      "     Wie hoch waehlen Sie die Speisespannung Ub (Volt)? 12",
      " Wie hoch ist der mittlere Stromverstaerkungsfaktor von T1? 100",
      "",
      " ********************************************************************",
      "",
      "  Rg in kOhm.............................: 524",
      "  Rc in kOhm.............................: 6",
      "  Spannungsverstaerkung V (genaehert)......: 240",
      "",
      kAgain,
  };
  for (int r = 1; r <= 18; ++r)
    EXPECT_EQ(s.row(r), expected[r - 1]) << "row " << r << "\n" << s.dump();
  // The closing question ends the pass on row 18 and waits there, so nothing may stand below it.
  EXPECT_EQ(s.row(19), "");
  // row() is compared without trailing blanks, full_row() keeps all 80 columns; only the latter
  // can show the blanks that the title prints after its text.
  EXPECT_EQ(s.full_row(2).size(), 80u);
  EXPECT_EQ(s.full_row(2).substr(0, 65),
            "         Transistorverstaerker mit Spannungsgegenkopplung        ");
  // Colons in columns 42, 42 and 44, the sign place right behind them.
  EXPECT_EQ(s.full_row(14).substr(41, 3), ": 5");
  EXPECT_EQ(s.full_row(15).substr(41, 3), ": 6");
  EXPECT_EQ(s.full_row(16).substr(43, 3), ": 2");
}

TEST(ShuntfbDialogue, ColoursOnBackgroundEight) {
  Session s("shuntfb", programs::shuntfb_main);
  answer_stage(s, "1", "12", "100");
  // Background 8 shows as black everywhere. The clear leaves yellow (14); the texts in colour 3
  // and the results in 15 reach as far as they were printed, trailing blanks included: the
  // title's eight and the rule's one.
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.background_row(r), std::string(80, '0')) << r;
  struct Expect {
    int row, fg, width;
  };
  // Each width counts the printed columns with their trailing blank. Row 14 is the label's 42
  // columns, the sign place, "524" and one blank, 47 in all; row 18 is the question's 61 columns
  // and the blank behind its question mark.
  for (const Expect e : {Expect{2, 3, 65}, Expect{3, 3, 65}, Expect{4, 3, 69}, Expect{5, 3, 68},
                         Expect{6, 3, 70}, Expect{12, 3, 69}, Expect{14, 15, 47},
                         Expect{15, 15, 45}, Expect{16, 15, 49}, Expect{18, 3, 62}}) {
    // Colour changes back to 14 in the first column after the text, since the clear had filled the
    // whole row with it.
    EXPECT_EQ(s.foreground_row(e.row), colors_from({{1, e.fg}, {e.width + 1, 14}}))
        << "row " << e.row;
  }
  // The questions and their answers are in the clear's own yellow.
  for (int r : {1, 7, 8, 9, 10, 11, 13, 17, 19, 24}) {
    // Each character of a colour row is one cell's colour as a hex digit, so 'e' is 14.
    EXPECT_EQ(s.foreground_row(r), std::string(80, 'e')) << "row " << r;
  }
}

// With "b" only finish_pass runs again, on the kept Ic and Ub. A gain of 250 gives IB = 0.004 and
// Rg = (11.3 - 1.004 * 6) / 0.004 = 1319, while Rc and V do not depend on the gain and stay the
// same.
TEST(ShuntfbDialogue, NewGainAloneIsPrintedBelowTheOldResults) {
  Session s("shuntfb", programs::shuntfb_main);
  answer_stage(s, "1", "12", "100");
  s.line("b");
  // No clearing, no empty line: the question stands right below the answer, in colour 3.
  EXPECT_EQ(s.row(18), std::string(kAgain) + " b");
  EXPECT_EQ(s.row(19), kAskGain);
  // The first pass asked this in yellow; here finish_pass left colour 3 set before the closing
  // question and no start_pass resets it. The question and its blank fill 60 columns.
  EXPECT_EQ(s.foreground_row(19), colors_from({{1, 3}, {61, 14}}));
  s.line("250");

  // Nine more lines after the first eighteen: the window has scrolled by three rows.
  const std::vector<std::string> expected = {
      " Alle Angaben in kOhm, Volt und mA. Ic darf zwis. 0.5 und 5 mA liegen.",
      "",
      "   Wie hoch waehlen Sie den Kollektorruhestrom Ic (mA)? 1",
      "     Wie hoch waehlen Sie die Speisespannung Ub (Volt)? 12",
      " Wie hoch ist der mittlere Stromverstaerkungsfaktor von T1? 100",
      "",
      " ********************************************************************",
      "",
      "  Rg in kOhm.............................: 524",
      "  Rc in kOhm.............................: 6",
      "  Spannungsverstaerkung V (genaehert)......: 240",
      "",
      std::string(kAgain) + " b",
      std::string(kAskGain) + " 250",
      "",
      " ********************************************************************",
      "",
      "  Rg in kOhm.............................: 1319",
      "  Rc in kOhm.............................: 6",
      "  Spannungsverstaerkung V (genaehert)......: 240",
      "",
      kAgain,
  };
  for (int r = 3; r <= 24; ++r)
    EXPECT_EQ(s.row(r), expected[r - 3]) << "row " << r << "\n" << s.dump();
  EXPECT_EQ(s.cell(16, 2).fg, 3);
  EXPECT_EQ(s.cell(17, 1).bg, 0);

  // Once more: the collector current and supply still hold.
  s.line("b");
  s.line("100");
  // The third run scrolls nine lines further; its closing question is again on row 24 and its Rg
  // line four rows above.
  EXPECT_EQ(s.row(20), "  Rg in kOhm.............................: 524") << s.dump();
}

// Rc = 0.5 * 1 / 5 = 0.1 and IB = 0.05, so Rg = (0.3 - 5.05 * 0.1) / 0.05 = -4.1. The program
// prints the negative value without complaint; the minus takes the sign place, and 0.1 is shown
// without its leading zero.
TEST(ShuntfbDialogue, LowSupplyGivesNegativeFeedbackResistor) {
  Session s("shuntfb", programs::shuntfb_main);
  answer_stage(s, "5", "1", "100");
  EXPECT_EQ(s.row(14), "  Rg in kOhm.............................:-4.1");
  EXPECT_EQ(s.row(15), "  Rc in kOhm.............................: .1");
  EXPECT_EQ(s.row(16), "  Spannungsverstaerkung V (genaehert)......: 20");
  EXPECT_EQ(s.row(18), kAgain);
}

// finish_pass computes everything before it draws the star rule, so a failing division leaves no
// stars. Ic = 0 fails in Rc as 6 / 0, but with Ub = 0 as well it is 0 / 0, which is reported as
// overflow; a gain of 0 fails in IB.
TEST(ShuntfbDialogue, StopsBeforeTheStarRule) {
  struct Case {
    const char *ic, *ub, *b, *message;
  };
  for (const Case c :
       {Case{"0", "12", "100", "Division durch Null"}, Case{"0", "0", "100", "Überlauf"},
        Case{"1", "12", "0", "Division durch Null"}}) {
    Session s("shuntfb", programs::shuntfb_main);
    answer_stage(s, c.ic, c.ub, c.b);
    SCOPED_TRACE(std::string(c.ic) + " " + c.ub + " " + c.b);
    EXPECT_EQ(find_row(s, "****"), 0) << s.dump();
    EXPECT_TRUE(error_stop_ends(s, c.message, "SHUNTFB"));
  }
}

// The kept Ic of 1 is divided by the new gain, so the second run can stop although the first
// succeeded.
TEST(ShuntfbDialogue, ZeroGainOnReentryStops) {
  Session s("shuntfb", programs::shuntfb_main);
  answer_stage(s, "1", "12", "100");
  s.line("b");
  s.line("0");
  EXPECT_TRUE(error_stop_ends(s, "Division durch Null", "SHUNTFB"));
}

// Answers are case-sensitive: "B" is not the re-entry and "N" does not end the program. Row 9 held
// the old supply question, so its being empty shows that the screen was cleared and the new pass
// waits for Ic.
TEST(ShuntfbDialogue, UnlistedAnswersStartAClearedPass) {
  for (const char* answer : {"j", "B", "N", ""}) {
    Session s("shuntfb", programs::shuntfb_main);
    answer_stage(s, "1", "12", "100");
    s.line(answer);
    EXPECT_FALSE(s.ended()) << answer;
    EXPECT_EQ(s.row(2), "         Transistorverstaerker mit Spannungsgegenkopplung") << answer;
    EXPECT_EQ(s.row(8), "   Wie hoch waehlen Sie den Kollektorruhestrom Ic (mA)?") << answer;
    EXPECT_EQ(s.row(9), "") << answer;
    EXPECT_EQ(s.cell(8, 4).fg, 14) << answer;
  }
}

TEST(ShuntfbDialogue, EndClearsInNormalColours) {
  Session s("shuntfb", programs::shuntfb_main);
  answer_stage(s, "1", "12", "100");
  s.line("n");
  EXPECT_TRUE(ended_cleared(s));
}

TEST(ShuntfbBinary, PassReentryAndTheEndOnATerminal) {
  PtyProgram p(PROGRAM_BINARY);
  ASSERT_TRUE(p.wait_for("Kollektorruhestrom Ic (mA)?")) << p.screen_text();
  p.send("1\r");
  ASSERT_TRUE(p.wait_for("Speisespannung Ub (Volt)?")) << p.screen_text();
  p.send("12\r");
  ASSERT_TRUE(p.wait_for("von T1?")) << p.screen_text();
  p.send("100\r");
  ASSERT_TRUE(p.wait_for("aendern (b)?")) << p.screen_text();
  EXPECT_EQ(p.row(14), "  Rg in kOhm.............................: 524");
  // Column 10 is the title's first letter, after nine blanks; console colour 3 is number 6 in the
  // terminal's order.
  EXPECT_EQ(p.fg(2, 10), 6);  // cyan
  // The answer to the repeated question may be typed ahead.
  p.send("b\r250\r");
  ASSERT_TRUE(p.wait_for("1319")) << p.screen_text();
  EXPECT_EQ(p.row(20), "  Rg in kOhm.............................: 1319") << p.screen_text();
  // The old result has moved from row 14 to row 11 by the three scrolled rows.
  EXPECT_EQ(p.row(11), "  Rg in kOhm.............................: 524") << p.screen_text();

  p.send("n\r");
  EXPECT_TRUE(exits_cleared(p));
}

}  // namespace
