// Dialogue tests of the third-order high-pass filter, driven as a user would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/testing/pty_checks.hpp"
#include "console/testing/pty_terminal.hpp"
#include "console/testing/session.hpp"

namespace programs {
void lowcut_main();
}

namespace {

using console::testing::colors_from;
using console::testing::ended_cleared;
using console::testing::error_stop_ends;
using console::testing::error_stop_row;
using console::testing::exits_cleared;
using console::testing::find_row;
using console::testing::PtyProgram;
using console::testing::run_with_pipes;
using console::testing::Session;

const std::string kTitle = " BERECHNUNG EINES AKTIVEN HOCHPASSES 3. ORDNUNG MIT OPAMP, V=1";
const std::string kTitleRule = " " + std::string(63, '-');
const std::string kStarRule = " " + std::string(68, '*');
const std::string kAskFo = "        Wie hoch ist die untere Grenzfrequenz fo?";
const std::string kAskC = "             Wie groß ist C (C=C1=C2=C3  C4=C/2)?";
const std::string kAgain = "    Möchten Sie nochmal (j), beenden (n), nur c ändern (c)?";

std::string label(const std::string& name) { return "     " + name + std::string(32, '.') + ":"; }

struct LowcutTest : ::testing::Test {
  Session s{"lowcut", programs::lowcut_main};

  void design(const char* fo, const char* c) {
    s.line(fo);
    s.line(c);
  }
};

TEST_F(LowcutTest, FirstPassFillsTwentyThreeRows) {
  design("1000", "10");
  const std::string expected =
      "\n" + kTitle + "\n" + kTitleRule +
      "\n"
      " ALLE ANGABEN IN kOhm, nF und Hz, Flankensteilheit 18 dB/Oktave.\n"
      " Die Widerstände sollten zwischen 1 und 50 kOhm liegen. fo ist der\n"
      " Wert, bei dem die Ausgangsspann. um -3 dB (*0.707) gefallen ist.\n"
      "\n" +
      kAskFo + " 1000\n" + kAskC + " 10\n\n" + kStarRule + "\n\n" + label("R1") + " 6.525353\n" +
      label("R2") + " 7.480283\n" + label("R3") + " 82.44226\n" + label("R4") + " 82.44226\n\n" +
      label("C1") + " 10\n" + label("C2") + " 10\n" + label("C3") + " 10\n" + label("C4") +
      " 5\n\n" + kAgain;
  EXPECT_EQ(s.rows(1, 23), expected) << s.dump();
  EXPECT_EQ(s.row(24), "");
  EXPECT_EQ(s.cursor_row(), 23);
  EXPECT_EQ(s.cursor_col(), 61);
  // The sign place in column 41, the digits from 42, one blank behind the number.
  EXPECT_EQ(s.full_row(13).substr(39, 11), ": 6.525353 ");
  EXPECT_FALSE(s.ended());
}

TEST_F(LowcutTest, ColoursOnBackgroundEight) {
  design("1000", "10");
  // The screen was cleared in 14 on 8; whatever is printed later keeps its own colour.
  EXPECT_EQ(s.foreground_row(1), colors_from({{1, 14}}));
  EXPECT_EQ(s.foreground_row(2), colors_from({{1, 3}, {67, 14}})) << "66 title characters";
  EXPECT_EQ(s.foreground_row(3), colors_from({{1, 3}, {66, 14}}));
  EXPECT_EQ(s.foreground_row(6), colors_from({{1, 3}, {66, 14}}));
  EXPECT_EQ(s.foreground_row(8), colors_from({{1, 14}}));
  EXPECT_EQ(s.foreground_row(11), colors_from({{1, 3}, {70, 14}}));
  EXPECT_EQ(s.foreground_row(13), colors_from({{1, 15}, {51, 14}}));
  EXPECT_EQ(s.foreground_row(21), colors_from({{1, 15}, {44, 14}}));
  EXPECT_EQ(s.foreground_row(23), colors_from({{1, 3}, {61, 14}}));
  // Background 8 shows as black, on every row including row 25.
  for (int r : {1, 2, 11, 13, 23, 24, 25})
    EXPECT_EQ(s.background_row(r), colors_from({{1, 0}})) << "row " << r;
}

TEST_F(LowcutTest, NewCapacitorAloneKeepsTheCutoff) {
  design("1000", "10");
  s.line("c");
  // No clearing and no empty line: the question follows the answer in the accent colour.
  EXPECT_EQ(s.row(23), kAgain + " c");
  EXPECT_EQ(s.row(24), kAskC);
  EXPECT_EQ(s.cell(24, 14).fg, 3);
  s.line("20");
  // Fourteen rows below the question: the window has scrolled by fourteen.
  const std::vector<std::string> expected = {
      label("R3") + " 82.44226",
      label("R4") + " 82.44226",
      "",
      label("C1") + " 10",
      label("C2") + " 10",
      label("C3") + " 10",
      label("C4") + " 5",
      "",
      kAgain + " c",
      kAskC + " 20",
      "",
      kStarRule,
      "",
      label("R1") + " 3.262676",
      label("R2") + " 3.740141",
      label("R3") + " 41.22113",
      label("R4") + " 41.22113",
      "",
      label("C1") + " 20",
      label("C2") + " 20",
      label("C3") + " 20",
      label("C4") + " 10",
      "",
      kAgain,
  };
  for (int r = 1; r <= 24; ++r)
    EXPECT_EQ(s.row(r), expected[r - 1]) << "row " << r << "\n" << s.dump();
  EXPECT_EQ(s.row(25), "");
  EXPECT_EQ(s.cell(10, 14).fg, 3);
  EXPECT_EQ(s.cell(12, 2).fg, 3);
  EXPECT_EQ(s.cell(14, 6).fg, 15);
  EXPECT_EQ(s.cell(24, 5).fg, 3);

  // Back to the first capacitor: the cut-off frequency of the first pass still holds.
  s.line("c");
  s.line("10");
  EXPECT_EQ(s.row(14), label("R1") + " 6.525353") << s.dump();
  s.line("n");
  EXPECT_TRUE(ended_cleared(s));
}

struct Design {
  const char *fo, *c;
  const char *r1, *r2, *r3, *c4;
};

// The design base and the three quotients over it, worked out in single precision.
TEST(LowcutDesign, ResultsOverTheRange) {
  for (const Design d : {
           Design{"100", "47", " 13.88373", " 15.91549", " 175.4091", " 23.5"},
           Design{"10000", "10", " .6525353", " .7480283", " 8.244226", " 5"},
           Design{"50", "3.3", " 395.476", " 453.3505", " 4996.501", " 1.65"},
           Design{"1", ".001", " 6.525352E+07", " 7.480282E+07", " 8.244225E+08", " .0005"},
           Design{"-1000", "10", "-6.525353", "-7.480283", "-82.44226", " 5"},
       }) {
    Session s("lowcut", programs::lowcut_main);
    s.line(d.fo);
    s.line(d.c);
    const std::string c = std::string(" ") + d.c;
    EXPECT_EQ(s.row(13), label("R1") + d.r1) << d.fo << " " << d.c;
    EXPECT_EQ(s.row(14), label("R2") + d.r2) << d.fo << " " << d.c;
    EXPECT_EQ(s.row(15), label("R3") + d.r3) << d.fo << " " << d.c;
    EXPECT_EQ(s.row(16), label("R4") + d.r3) << d.fo << " " << d.c;
    for (int r : {18, 19, 20}) EXPECT_EQ(s.row(r), label("C" + std::to_string(r - 17)) + c);
    EXPECT_EQ(s.row(21), label("C4") + d.c4) << d.fo << " " << d.c;
  }
}

TEST_F(LowcutTest, OnlyLowerCaseCAndNAreChoices) {
  for (const char* answer : {"j", "", "N", "C", "r", "cc"}) {
    design("1000", "10");
    s.line(answer);
    ASSERT_FALSE(s.ended()) << answer;
    EXPECT_EQ(s.row(2), kTitle) << answer;
    EXPECT_EQ(s.row(8), kAskFo) << answer;
    EXPECT_EQ(s.row(9), "") << answer;
    EXPECT_EQ(s.cell(8, 9).fg, 14) << answer;
  }
}

TEST(LowcutStops, BeforeTheStarRule) {
  struct Case {
    const char *fo, *c, *message;
  };
  for (const Case k : {
           Case{"0", "10", "Division durch Null"},
           Case{"1000", "0", "Division durch Null"},
           Case{"1E-30", "1E-10", "Division durch Null"},  // X too small for a single is 0
           Case{"1E30", "1E30", "Überlauf"},
       }) {
    Session s("lowcut", programs::lowcut_main);
    s.line(k.fo);
    s.line(k.c);
    EXPECT_EQ(error_stop_row(s, k.message, "LOWCUT"), 11) << k.fo << " " << k.c << "\n" << s.dump();
    EXPECT_EQ(find_row(s, "****"), 0) << s.dump();
    EXPECT_TRUE(error_stop_ends(s, k.message, "LOWCUT"));
  }
}

TEST_F(LowcutTest, ZeroCapacitorOnReentryStops) {
  design("1000", "10");
  s.line("c");
  s.line("0");
  // The stop's lines scroll the question up; the message stands two rows below it.
  const int question = find_row(s, kAskC + " 0");
  ASSERT_GT(question, 0) << s.dump();
  EXPECT_EQ(error_stop_row(s, "Division durch Null", "LOWCUT"), question + 2) << s.dump();
  EXPECT_TRUE(error_stop_ends(s, "Division durch Null", "LOWCUT"));
}

TEST_F(LowcutTest, ARefusedLineAsksTheSameQuestionAgain) {
  s.line("1000");
  s.line("4,7");
  EXPECT_EQ(s.row(11), "Korrigieren Sie die Eingabe");
  EXPECT_EQ(s.row(12), kAskC);
  s.line("10");
  // The two rows of the refusal push the pass down: the window has scrolled by two.
  EXPECT_EQ(s.row(10), kAskC + " 10") << s.dump();
  EXPECT_EQ(s.row(14), label("R1") + " 6.525353") << s.dump();
  EXPECT_EQ(s.row(24), kAgain);
}

TEST(LowcutPiped, ReentryAndEndFromAPipe) {
  const auto result = run_with_pipes(PROGRAM_BINARY, "1000\n10\nc\n20\nn\n");
  EXPECT_EQ(result.status, 0);
  for (const std::string& line :
       {label("R1") + " 6.525353 \n", label("R1") + " 3.262676 \n", kAskC + " 20\n"})
    EXPECT_NE(result.output.find(line), std::string::npos) << line << "\n" << result.output;
}

TEST(LowcutBinary, PassReentryAndTheEndOnATerminal) {
  PtyProgram p(PROGRAM_BINARY);
  ASSERT_TRUE(p.wait_for("Grenzfrequenz fo?")) << p.screen_text();
  p.send("1000\r");
  ASSERT_TRUE(p.wait_for("C4=C/2)?")) << p.screen_text();
  p.send("10\r");
  ASSERT_TRUE(p.wait_for("ändern (c)?")) << p.screen_text();
  EXPECT_EQ(p.row(14), label("R2") + " 7.480283") << p.screen_text();
  EXPECT_EQ(p.fg(2, 2), 6);  // colour 3 is cyan on the terminal
  EXPECT_EQ(p.fg(13, 6), 15);
  p.send("c\r20\r");
  ASSERT_TRUE(p.wait_for(" 41.22113")) << p.screen_text();
  EXPECT_EQ(p.row(16), label("R3") + " 41.22113") << p.screen_text();
  p.send("n\r");
  EXPECT_TRUE(exits_cleared(p));
}

// The stop on row `row` of a session that typed fo and C: its address, checked to be the whole
// stop line of `message`.
std::string lowcut_stop_address(const char* fo, const char* c, const char* message, int row) {
  console::testing::Session s("lowcut", programs::lowcut_main);
  s.line(fo);
  s.line(c);
  EXPECT_EQ(console::testing::error_stop_row(s, message, "LOWCUT"), row) << fo << " " << c << "\n"
                                                                         << s.dump();
  const std::string line = s.row(row);
  return line.substr(line.size() - 9);
}

// Each resistor has a statement of its own: the first one that fails stops at the address of
// its own row, the same in every run. With fo 1 Hz, X is 6.2831855E-9 times the typed C (a
// subnormal single for these C).
TEST(LowcutAddresses, EachResistorStopsAtItsOwnAddress) {
  struct Case {
    const char* name;
    const char* c;
  };
  const std::vector<Case> cases = {
      {"R1", "1E-34"},  // X 6.28E-43: R1 = .00041 / X is 6.5E+38
      {"R2", "2E-34"},  // X 1.257E-42: R1 3.26E+38 still fits, R2 3.74E+38 does not
      {"R3", "1E-33"},  // X 6.28E-42: R1 and R2 below 1E+38, R3 8.24E+38
  };
  std::vector<std::string> addresses;
  for (const Case& c : cases) {
    const std::string address = lowcut_stop_address("1", c.c, "Überlauf", 11);
    EXPECT_EQ(lowcut_stop_address("1", c.c, "Überlauf", 11), address) << c.name;
    addresses.push_back(address);
  }
  for (std::size_t i = 0; i < cases.size(); ++i)
    for (std::size_t j = i + 1; j < cases.size(); ++j)
      EXPECT_NE(addresses[i], addresses[j]) << cases[i].name << " and " << cases[j].name;
  // fo 0 makes X 0: R1 divides by zero, at the same statement as its overflow.
  EXPECT_EQ(lowcut_stop_address("0", "10", "Division durch Null", 11), addresses[0]);
}

}  // namespace
