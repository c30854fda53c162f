// Dialogue tests of the missing-angle program, driven as a user would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/testing/pty_terminal.hpp"
#include "console/testing/session.hpp"

namespace programs {
void rtangle_main();
}

namespace {

using console::testing::error_stop_ends;
using console::testing::PtyProgram;
using console::testing::Session;

// The eleven rows of the menu, joined by line feeds as rows() returns them, so it can be compared
// with rows 1 to 11 in one step.
const std::string kMenu =
    "Berechnung des fehlenden Winkels in einem rechtwinkligen Dreieck\n"
    "\n"
    "Möchten Sie den bekannten Winkel in\n"
    "\n"
    "     1    dezimaler Schreibweise\n"
    "\n"
    "          oder\n"
    "\n"
    "     2    segagesimaler Schreibweise (Degree, DEG)\n"
    "\n"
    "eingeben? Geben Sie die entsprechende Ziffer ein?";
const std::string kAskDecimal = "Wie groß ist der bekannte, spitze Winkel (dezimal)?";
const std::string kAskDms1 = "Geben Sie den Winkel in Grad, Minuten und Sekunden ein.";
// The program's text already ends in a full stop, and the input prompt adds its question mark
// after it.
const std::string kAskDms2 = "(Dabei Grad, Minuten, Sekunden durch Komma trennen).?";
const std::string kAgain = "Möchten sie weitermachen (1) oder aussteigen (2)?";

struct RtangleTest : ::testing::Test {
  Session s{"rtangle", programs::rtangle_main};
};

TEST_F(RtangleTest, DecimalSectionScreen) {
  EXPECT_EQ(s.rows(1, 11), kMenu) << s.dump();
  s.line("1");
  // run() clears the screen after every menu answer, so the row numbers of a section count from
  // its own first question.
  EXPECT_EQ(s.row(1), kAskDecimal) << "the menu answer clears the screen";
  EXPECT_EQ(s.row(2), "");
  s.line("30.25");
  EXPECT_EQ(s.rows(1, 7), kAskDecimal +
                              " 30.25\n"
                              "Das sind umgerechnet 30 Grad 15 Minuten 0 Sekunden.\n"
                              "\n"
                              "Der gesuchte Winkel hat 59.75 Grad\n"
                              "oder 59 Grad 45 Minuten 0 Sekunden.\n"
                              "\n" +
                              kAgain)
      << s.dump();
}

// known starts directly with its digit or minus, while missing and split carry the leading blank
// or minus of the printed number.
struct DecimalCase {
  const char* angle;
  const char* known;    // the split of the typed angle
  const char* missing;  // the missing angle
  const char* split;    // its split
};

TEST(RtangleDecimal, SplitsOfTheKnownAndTheMissingAngle) {
  // Singles near 90 lie 2^-17 apart, so 89.99999 is held as 90 - 7.629395E-06, which is the
  // missing angle printed. With -30.5 the cut goes towards zero: -30 degrees, then -.5 * 60 = -30
  // minutes, so both parts carry the minus.
  const std::vector<DecimalCase> cases = {
      {"30.25", "30 Grad 15 Minuten 0 Sekunden.", " 59.75", " 59 Grad 45 Minuten 0 Sekunden."},
      // Seconds of 59.64 round to 60 and are not carried into the minutes.
      {"30.9999", "30 Grad 59 Minuten 60 Sekunden.", " 59.0001", " 59 Grad 0 Minuten 0 Sekunden."},
      {"89.99999", "89 Grad 59 Minuten 60 Sekunden.", " 7.629395E-06",
       " 0 Grad 0 Minuten 0 Sekunden."},
      {"0", "0 Grad 0 Minuten 0 Sekunden.", " 90", " 90 Grad 0 Minuten 0 Sekunden."},
      {"-30.5", "-30 Grad-30 Minuten 0 Sekunden.", " 120.5", " 120 Grad 30 Minuten 0 Sekunden."},
  };
  for (const DecimalCase& c : cases) {
    Session s("rtangle", programs::rtangle_main);
    s.line("1");
    s.line(c.angle);
    // A minus takes the place of the blank that stands before a positive number.
    const std::string sign = c.known[0] == '-' ? "" : " ";
    EXPECT_EQ(s.row(2), "Das sind umgerechnet" + sign + c.known) << c.angle << "\n" << s.dump();
    EXPECT_EQ(s.row(4), std::string("Der gesuchte Winkel hat") + c.missing + " Grad") << c.angle;
    EXPECT_EQ(s.row(5), std::string("oder") + c.split) << c.angle;
  }
}

// The limit itself is refused, as only angles below 90 pass. Each refusal adds one row and the
// question returns below it, so the third answer stands on row 5 and its result on row 6.
TEST_F(RtangleTest, DecimalNinetyAndAboveAreRefused) {
  s.line("1");
  s.line("90");
  EXPECT_EQ(s.rows(1, 3),
            kAskDecimal + " 90\nDer Winkel muß kleiner als 90 Grad sein\n" + kAskDecimal)
      << s.dump();
  s.line("1000");
  EXPECT_EQ(s.row(4), "Der Winkel muß kleiner als 90 Grad sein");
  s.line("45");
  EXPECT_EQ(s.row(6), "Das sind umgerechnet 45 Grad 0 Minuten 0 Sekunden.");
  EXPECT_TRUE(s.bells().empty());
}

struct DmsCase {
  const char* line;
  const char* check;
  const char* decimal;
  const char* missing;
  const char* split;
};

TEST(RtangleDms, DegreesMinutesSeconds) {
  // For 10,30,36 the sum is 30 / 60 + 10 + 36 / 3600 = 10.51. The missing 79.49 splits into 79,
  // then .49 * 60 = 29.4 minutes, then .4 * 60 = 24 seconds. In the second case 89.5 passes the
  // test although the total is 90.25, so the missing angle is -.25: 0 degrees and -15 minutes.
  const std::vector<DmsCase> cases = {
      {"10,30,36", " 10 Grad 30 Minuten 36 Sekunden eingegeben.", " 10.51", " 79.49",
       " 79 Grad 29 Minuten 24 Sekunden."},
      // Only the degrees are compared with 90.
      {"89.5,45,0", " 89.5 Grad 45 Minuten 0 Sekunden eingegeben.", " 90.25", "-.25",
       " 0 Grad-15 Minuten 0 Sekunden."},
  };
  for (const DmsCase& c : cases) {
    Session s("rtangle", programs::rtangle_main);
    s.line("2");
    EXPECT_EQ(s.rows(1, 2), kAskDms1 + "\n" + kAskDms2);
    s.line(c.line);
    EXPECT_EQ(s.rows(2, 10), kAskDms2 + " " + c.line + "\n\nZur Kontrolle: Sie haben" + c.check +
                                 "\n               Das sind dezimal ausgedrückt" + c.decimal +
                                 " Grad.\n\nDer gesuchte Winkel hat" + c.missing + " Grad\noder" +
                                 c.split + "\n\n" + kAgain)
        << c.line << "\n"
        << s.dump();
  }
}

// Each refused round takes four rows: two of prompt, a blank and the message. The messages
// therefore stand on rows 4, 8 and 12.
TEST_F(RtangleTest, DmsRefusalsNameTheFirstFailingValue) {
  s.line("2");
  s.line("45,60,0");
  EXPECT_EQ(s.rows(3, 6),
            "\nDie Minutenangabe muß kleiner als 60 sein!\n" + kAskDms1 + "\n" + kAskDms2)
      << s.dump();
  // All three values are too large, but the degrees are tested first and only they are named.
  s.line("95,70,70");
  EXPECT_EQ(s.row(8), "Der Winkel muß kleiner als 90 Grad sein!");
  s.line("10,20,60");
  EXPECT_EQ(s.row(12), "Die Sekundenangabe muß kleiner als 60 sein!");
  s.line("10,20");  // too few numbers: the console's own refusal
  EXPECT_EQ(s.row(16), "Korrigieren Sie die Eingabe") << s.dump();
  // The console's refusal happens inside the input, so only the prompt line comes back, not the
  // line above it that ask_dms_angle prints for each round.
  EXPECT_EQ(s.row(17), kAskDms2);
  s.line("-10,-20,0");  // only the upper limits are tested; the window scrolls by one line
  EXPECT_EQ(s.row(18), "Zur Kontrolle: Sie haben-10 Grad-20 Minuten 0 Sekunden eingegeben.")
      << s.dump();
  EXPECT_TRUE(s.bells().empty());
}

TEST_F(RtangleTest, DmsTotalBeyondTheSingleRangeStops) {
  s.line("2");
  // Each number alone still fits a single, and being negative they pass the upper limits, so the
  // failure comes only when D is added up. The control line is printed before that and stays on
  // row 4.
  s.line("-3.4E+38,-3.4E+38,0");  // -5.7E+36 - 3.4E+38 lies beyond the range
  EXPECT_EQ(s.rows(3, 5),
            "\nZur Kontrolle: Sie haben-3.4E+38 Grad-3.4E+38 Minuten 0 Sekunden eingegeben.\n")
      << "no decimal line" << s.dump();
  EXPECT_TRUE(error_stop_ends(s, "Überlauf", "RTANGLE")) << s.dump();
}

// The menu does not list 3, yet it ends the program. The screen is empty because the clearing
// after the menu answer comes before the choice is examined.
TEST_F(RtangleTest, MenuThreeEndsOnAClearedScreenOtherNumbersAskAgain) {
  // The choice is compared without rounding, so 1.5 counts as neither 1 nor 2 and the menu is
  // drawn anew.
  for (const char* choice : {"0", "4", "1.5"}) {
    s.line(choice);
    ASSERT_FALSE(s.ended()) << choice;
    EXPECT_EQ(s.rows(1, 11), kMenu) << choice;
    EXPECT_EQ(s.row(12), "");
  }
  s.line("3");
  EXPECT_TRUE(s.ended());
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.row(r), "") << "row " << r;
}

TEST(RtangleEnd, OnlyOneContinues) {
  // Any closing answer but exactly 1 ends the program, and without clearing, so the split of the
  // missing angle is still on row 5.
  for (const char* z : {"2", "0", "1.5"}) {
    Session s("rtangle", programs::rtangle_main);
    s.line("1");
    s.line("30.25");
    s.line(z);
    EXPECT_TRUE(s.ended()) << z;
    EXPECT_EQ(s.row(5), "oder 59 Grad 45 Minuten 0 Sekunden.") << "the results stay";
  }
  Session s("rtangle", programs::rtangle_main);
  s.line("1");
  s.line("30.25");
  s.line("1");
  EXPECT_FALSE(s.ended());
  // Continuing leads back to show_menu, which clears the old results first.
  EXPECT_EQ(s.rows(1, 11), kMenu);
}

TEST(RtangleBinary, OnePassAndTheEndOnATerminal) {
  PtyProgram p(PROGRAM_BINARY);
  ASSERT_TRUE(p.wait_for("Ziffer ein?")) << p.screen_text();
  p.send("2\r");
  ASSERT_TRUE(p.wait_for("trennen).?")) << p.screen_text();
  p.send("10,30,36\r");
  ASSERT_TRUE(p.wait_for("aussteigen (2)?")) << p.screen_text();
  EXPECT_EQ(p.row(8), "oder 79 Grad 29 Minuten 24 Sekunden.") << p.screen_text();
  p.send("2\r");
  ASSERT_TRUE(p.wait_exit()) << p.screen_text();
  EXPECT_EQ(p.exit_status(), 0);
  // Checked again after the exit, since the end must leave the results on the terminal.
  EXPECT_EQ(p.row(8), "oder 79 Grad 29 Minuten 24 Sekunden.");
  EXPECT_EQ(p.stty_after(), p.stty_before());
}

}  // namespace
