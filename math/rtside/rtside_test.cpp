// Dialogue tests of the right-triangle program, driven as a user would.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "console/testing/pty_terminal.hpp"
#include "console/testing/session.hpp"

namespace programs {
// Declared here by hand instead of through a header, so the namespace and signature must stay in
// step with the definition in rtside.cpp or the test no longer links.
void rtside_main();
}

namespace {

using console::testing::PtyProgram;
using console::testing::Session;

// Rows 1 to 10 joined by line ends, with none after the last. The question mark closing row 10 is
// not part of the program's kAskMenu text.
const std::string kMenuScreen =
    "PYTHAGORAS-PROGRAMM\n"
    "Dieses Programm berechnet die fehlende Seite eines rechtwinkligen Dreiecks\n"
    "\n"
    "Was möchten Sie berechnen?\n"
    "\n"
    "    (1)    Die Hypothenuse\n"
    "    (2)    Ein Kathete\n"
    "    (3)    Programm beenden\n"
    "\n"
    "Geben Sie die entsprechende Nummer ein?";

const std::string kRefusal = "Die Hypothenuse wäre kürzer als die Kathete. Das kann nicht sein.";

// GoogleTest builds a new fixture per test, so each TEST_F starts with its own session at the
// first menu.
struct RtsideTest : ::testing::Test {
  Session s{"rtside", programs::rtside_main};

  // Expects the program to be waiting at the menu. It leaves it at the closing question, unless
  // the computation stops the program.
  void hypotenuse(const std::string& a, const std::string& b) {
    s.line("1");
    s.line("j");
    s.line(a);
    s.line(b);
  }
  // Types the known leg before the hypotenuse, as leg_section() asks them. If the pair is refused,
  // the program is left waiting for the leg again, not at the closing question.
  void leg(const std::string& k, const std::string& h) {
    s.line("2");
    s.line("j");
    s.line(k);
    s.line(h);
  }
  // regex_match must cover the whole row, so extra text fails too. The address may be any pair of
  // four-digit upper-case hex numbers; the three blanks after RTSIDE belong to the expected text.
  void expect_stop(const std::string& message, int row) {
    EXPECT_TRUE(std::regex_match(
        s.row(row), std::regex(message + " in Modul RTSIDE   an Adresse [0-9A-F]{4}:[0-9A-F]{4}")))
        << s.dump();
  }
};

TEST_F(RtsideTest, HypotenuseSectionScreen) {
  EXPECT_EQ(s.rows(1, 10), kMenuScreen) << s.dump();
  hypotenuse("3", "4");
  EXPECT_EQ(s.rows(10, 19),
            "Geben Sie die entsprechende Nummer ein? 1\n"
            "\n"
            "Sie kennen demnach die Längen der beiden Katheten (j/n)? j\n"
            "\n"
            "Wie lang ist die Kathete a? 3\n"
            "Wie lang ist die Kathete b? 4\n"
            "\n"
            "Die Hypothenuse beträgt 5\n"
            "\n"
            "Möchten Sie das Programm beenden (j/n)?")
      << s.dump();
  EXPECT_EQ(s.cursor_row(), 19);
  // The question takes 39 columns and one blank follows it, so the answer starts in column 41.
  EXPECT_EQ(s.cursor_col(), 41);
  // The program sets no colours: everything stays 7 on 0.
  EXPECT_EQ(s.foreground_row(17), std::string(80, '7'));
  EXPECT_EQ(s.background_row(17), std::string(80, '0'));
}

// Both inputs are kept as typed text and the result as the complete screen row, so number
// formatting is tested along with the arithmetic.
struct Case {
  const char* first;
  const char* second;
  const char* result;
};

// One session serves all cases: "n" clears the screen, which brings the result back to row 17. For
// 2E+19 the squares add up to 8E+38, yet the root 2.828427E+19 fits a single.
TEST_F(RtsideTest, HypotenuseFromTheLegs) {
  const std::vector<Case> cases = {
      {"3", "4", "Die Hypothenuse beträgt 5"},
      {"1", "1", "Die Hypothenuse beträgt 1.414214"},
      {"0", "0", "Die Hypothenuse beträgt 0"},
      {"-3", "4", "Die Hypothenuse beträgt 5"},
      // The squares lie beyond the single range (too large, too small); only the root is stored.
      {"2E+19", "2E+19", "Die Hypothenuse beträgt 2.828427E+19"},
      {"1E-25", "1E-25", "Die Hypothenuse beträgt 1.414214E-25"},
  };
  for (const Case& c : cases) {
    hypotenuse(c.first, c.second);
    EXPECT_EQ(s.row(17), c.result) << c.first << ", " << c.second << "\n" << s.dump();
    s.line("n");
    ASSERT_FALSE(s.ended());
  }
}

// The pair 5 and 5 passes because the refusal tests h < k strictly, giving 25 - 25 = 0. A leg of
// -3 passes as well, and its square gives 25 - 9 = 16, root 4.
TEST_F(RtsideTest, MissingLegFromLegAndHypotenuse) {
  const std::vector<Case> cases = {
      {"3", "5", "Die unbekannte Kathete beträgt 4"},
      {"4", "5", "Die unbekannte Kathete beträgt 3"},
      {"5", "5", "Die unbekannte Kathete beträgt 0"},
      {"-3", "5", "Die unbekannte Kathete beträgt 4"},
  };
  for (const Case& c : cases) {
    leg(c.first, c.second);
    EXPECT_EQ(s.rows(12, 19),
              "Sie kennen demnach die Länge einer Kathete und der Hypothenuse (j/n)? j\n"
              "\n"
              "Wie lang ist die Kathete? " +
                  std::string(c.first) + "\nWie lang ist die Hypothenuse? " + c.second + "\n\n" +
                  c.result + "\n\nMöchten Sie das Programm beenden (j/n)?")
        << s.dump();
    s.line("n");
    ASSERT_FALSE(s.ended());
  }
}

// A refusal repeats the two length questions but not the (j/n) confirmation, so "3" and "5" can
// follow directly.
TEST_F(RtsideTest, ShorterHypotenuseIsRefusedAndBothAskedAgain) {
  leg("5", "4.999");
  EXPECT_EQ(s.rows(15, 19),
            "Wie lang ist die Hypothenuse? 4.999\n"
            "\n" +
                kRefusal +
                "\n"
                "\n"
                "Wie lang ist die Kathete?")
      << s.dump();
  EXPECT_TRUE(s.bells().empty());
  s.line("3");
  s.line("5");
  // The refused round takes five rows, which moves the result from row 17 to row 22.
  EXPECT_EQ(s.row(22), "Die unbekannte Kathete beträgt 4") << s.dump();
}

TEST_F(RtsideTest, ArithmeticStops) {
  // Passes the refusal (3 is not below -5), but 9 - 25 has no square root.
  leg("-5", "3");
  expect_stop("Unzulässiger Funktionsaufruf", 18);
}

// The root of 9E+76 + 9E+76 is about 4.24E+38, above the largest single of about 3.4E+38, so
// storing c fails although the sum itself could be formed.
TEST_F(RtsideTest, HypotenuseBeyondTheSingleRangeOverflows) {
  hypotenuse("3E+38", "3E+38");
  expect_stop("Überlauf", 18);
}

// The choice is compared unrounded, so 2.5 does not count as 2. Row 10 is left out of the
// comparison because it also holds the typed number.
TEST(RtsideRun, OtherMenuNumbersEndWithTheMenuShown) {
  for (const char* choice : {"3", "0", "4", "2.5"}) {
    Session t("rtside", programs::rtside_main);
    t.line(choice);
    EXPECT_TRUE(t.ended()) << choice;
    EXPECT_EQ(t.rows(1, 9), kMenuScreen.substr(0, kMenuScreen.rfind('\n'))) << choice;
  }
}

// A declined confirmation goes straight back to the menu without the closing question, so one
// session can take all eight combinations. Row 12, where the confirmation stood, must be blank
// again.
TEST_F(RtsideTest, OnlyLowerCaseJConfirms) {
  for (const char* menu : {"1", "2"}) {
    for (const char* answer : {"J", "ja", "n", ""}) {
      s.line(menu);
      s.line(answer);
      ASSERT_FALSE(s.ended());
      EXPECT_EQ(s.rows(1, 10), kMenuScreen) << menu << " " << answer;
      EXPECT_EQ(s.row(11), "") << "a cleared screen";
      EXPECT_EQ(s.row(12), "");
    }
  }
}

// Every answer here ends the program, hence a new session for each. "N" and "nein" show that the
// comparison with "n" is exact.
TEST(RtsideRun, AgainPromptEndsOnAnythingButN) {
  for (const char* answer : {"j", "", "N", "nein"}) {
    Session t("rtside", programs::rtside_main);
    t.line("1");
    t.line("j");
    t.line("3");
    t.line("4");
    t.line(answer);
    EXPECT_TRUE(t.ended()) << answer;
    EXPECT_EQ(t.row(17), "Die Hypothenuse beträgt 5") << "the result stays on the screen";
  }
}

TEST_F(RtsideTest, AgainPromptNStartsAClearedPass) {
  hypotenuse("3", "4");
  s.line("n");
  EXPECT_FALSE(s.ended());
  EXPECT_EQ(s.rows(1, 10), kMenuScreen);
  EXPECT_EQ(s.row(17), "") << "the next pass starts on a cleared screen";
}

// The number prompt repeats by itself after bad input. Each refused line adds three rows, so the
// result would land on row 23; the closing question then scrolls it up to row 22.
TEST_F(RtsideTest, ConsoleRefusesLinesThatAreNotOneNumber) {
  s.line("1");
  s.line("j");
  s.line("3,4");
  EXPECT_EQ(s.row(16), "Korrigieren Sie die Eingabe") << s.dump();
  s.line("1E39");
  EXPECT_EQ(s.row(19), "Überlauf") << s.dump();
  s.line("3");
  s.line("4");
  EXPECT_EQ(s.row(22), "Die Hypothenuse beträgt 5")
      << "the window scrolled by one line" << s.dump();
}

// Runs the built executable on a pseudo-terminal. Waiting for each prompt before sending keeps
// input and output in step.
TEST(RtsideBinary, OnePassAndTheEndOnATerminal) {
  PtyProgram p(PROGRAM_BINARY);
  ASSERT_TRUE(p.wait_for("Nummer ein?")) << p.screen_text();
  EXPECT_EQ(p.row(1), "PYTHAGORAS-PROGRAMM");
  p.send("2\r");
  ASSERT_TRUE(p.wait_for("(j/n)?")) << p.screen_text();
  p.send("j\r");
  ASSERT_TRUE(p.wait_for("Kathete?")) << p.screen_text();
  p.send("4\r");
  ASSERT_TRUE(p.wait_for("Hypothenuse?")) << p.screen_text();
  p.send("5\r");
  // The longer text is needed because "(j/n)?" is already on the screen from the confirmation and
  // would match at once.
  ASSERT_TRUE(p.wait_for("beenden (j/n)?")) << p.screen_text();
  EXPECT_EQ(p.row(17), "Die unbekannte Kathete beträgt 3");
  p.send("j\r");
  ASSERT_TRUE(p.wait_exit()) << p.screen_text();
  EXPECT_EQ(p.exit_status(), 0);
  EXPECT_EQ(p.row(17), "Die unbekannte Kathete beträgt 3") << "the result stays";
  // The terminal settings must be the same after the exit as before the start.
  EXPECT_EQ(p.stty_after(), p.stty_before());
}

}  // namespace
