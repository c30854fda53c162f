// Dialogue tests of the third-order low-pass filter, driven as a user would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/testing/pty_checks.hpp"
#include "console/testing/pty_terminal.hpp"
#include "console/testing/session.hpp"

namespace programs {
void highcut_main();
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

const std::string kTitle = " BERECHNUNG EINES AKTIVEN TIEFPASSES 3. ORDNUNG MIT OPAMP, V=1";
const std::string kTitleRule = " " + std::string(63, '-');
const std::string kStarRule = " " + std::string(68, '*');
const std::string kAskFo = "        Wie hoch ist die obere Grenzfrequenz fo?";
const std::string kAskR = "                        Wie groß ist R=R1=R2=R3?";
const std::string kAgain = "    Möchten Sie nochmal (j), beenden (n), nur R ändern (r)?";

std::string label(const std::string& name) { return "     " + name + std::string(32, '.') + ":"; }

struct HighcutTest : ::testing::Test {
  Session s{"highcut", programs::highcut_main};

  void design(const char* fo, const char* r) {
    s.line(fo);
    s.line(r);
  }
};

TEST_F(HighcutTest, FirstPassFillsTwentyThreeRows) {
  design("1000", "10");
  const std::string expected =
      "\n" + kTitle + "\n" + kTitleRule +
      "\n"
      " ALLE ANGABEN IN kOhm, nF und Hz, Flankensteilheit 18 dB/Oktave.\n"
      " Die Widerstände sollten zwischen 1 und 50 kOhm liegen. fo ist der\n"
      " Wert, bei dem die Ausgangsspann. um -3 dB (*0.707) gefallen ist.\n"
      "\n" +
      kAskFo + " 1000\n" + kAskR + " 10\n\n" + kStarRule + "\n\n" + label("R1") + " 10\n" +
      label("R2") + " 10\n" + label("R3") + " 10\n" + label("R4") + " 20\n" + label("R5") +
      " 30\n\n" + label("C1") + " 38.99296\n" + label("C2") + " 33.58169\n" + label("C3") +
      " 3.023944\n\n" + kAgain;
  EXPECT_EQ(s.rows(1, 23), expected) << s.dump();
  EXPECT_EQ(s.row(24), "");
  EXPECT_EQ(s.cursor_row(), 23);
  EXPECT_EQ(s.cursor_col(), 61);
  EXPECT_EQ(s.full_row(19).substr(39, 11), ": 38.99296 ");
}

TEST_F(HighcutTest, AccentColourSix) {
  design("1000", "10");
  EXPECT_EQ(s.foreground_row(2), colors_from({{1, 6}, {67, 14}})) << "66 title characters";
  EXPECT_EQ(s.foreground_row(4), colors_from({{1, 6}, {65, 14}}));
  EXPECT_EQ(s.foreground_row(9), colors_from({{1, 14}}));
  EXPECT_EQ(s.foreground_row(11), colors_from({{1, 6}, {70, 14}}));
  EXPECT_EQ(s.foreground_row(16), colors_from({{1, 15}, {45, 14}}));
  EXPECT_EQ(s.foreground_row(23), colors_from({{1, 6}, {61, 14}}));
  for (int r : {2, 13, 23, 25}) EXPECT_EQ(s.background_row(r), colors_from({{1, 0}}));
}

TEST_F(HighcutTest, NewResistorAloneKeepsTheCutoff) {
  design("1000", "10");
  s.line("r");
  EXPECT_EQ(s.row(24), kAskR);
  EXPECT_EQ(s.cell(24, 25).fg, 6);
  s.line("20");
  const std::vector<std::string> expected = {
      label("R4") + " 20",
      label("R5") + " 30",
      "",
      label("C1") + " 38.99296",
      label("C2") + " 33.58169",
      label("C3") + " 3.023944",
      "",
      kAgain + " r",
      kAskR + " 20",
      "",
      kStarRule,
      "",
      label("R1") + " 20",
      label("R2") + " 20",
      label("R3") + " 20",
      label("R4") + " 40",
      label("R5") + " 60",
      "",
      label("C1") + " 19.49648",
      label("C2") + " 16.79084",
      label("C3") + " 1.511972",
      "",
      kAgain,
  };
  for (int r = 2; r <= 24; ++r)
    EXPECT_EQ(s.row(r), expected[r - 2]) << "row " << r << "\n" << s.dump();
  EXPECT_EQ(s.cell(12, 2).fg, 6);
  s.line("n");
  EXPECT_TRUE(ended_cleared(s));
}

struct Design {
  const char *fo, *r;
  const char *c1, *c2, *c3, *r4, *r5;
};

// The three quotients over the design base and the multiples of R, in single precision.
TEST(HighcutDesign, ResultsOverTheRange) {
  for (const Design d : {
           // Tells the factors of C1 and C2 from the singles nearest to 2.45E9 and 2.11E9.
           Design{"100", "47", " 82.96375", " 71.4504", " 6.433923", " 94", " 141"},
           Design{"1", "1", " 389929.6", " 335816.9", " 30239.44", " 2", " 3"},
           Design{"10000", "10", " 3.899296", " 3.358169", " .3023944", " 20", " 30"},
           Design{"50", "3.3", " 2363.21", " 2035.254", " 183.2693", " 6.6", " 9.9"},
           Design{"1", ".001", " 3.899296E+08", " 3.358169E+08", " 3.023944E+07", " .002", " .003"},
           Design{"1000", "-10", "-38.99296", "-33.58169", "-3.023944", "-20", "-30"},
       }) {
    Session s("highcut", programs::highcut_main);
    s.line(d.fo);
    s.line(d.r);
    const std::string r = d.r[0] == '-' ? std::string(d.r) : std::string(" ") + d.r;
    for (int row : {13, 14, 15})
      EXPECT_EQ(s.row(row), label("R" + std::to_string(row - 12)) + r) << d.fo << " " << d.r;
    EXPECT_EQ(s.row(16), label("R4") + d.r4) << d.fo << " " << d.r;
    EXPECT_EQ(s.row(17), label("R5") + d.r5) << d.fo << " " << d.r;
    EXPECT_EQ(s.row(19), label("C1") + d.c1) << d.fo << " " << d.r;
    EXPECT_EQ(s.row(20), label("C2") + d.c2) << d.fo << " " << d.r;
    EXPECT_EQ(s.row(21), label("C3") + d.c3) << d.fo << " " << d.r;
  }
}

TEST_F(HighcutTest, OnlyLowerCaseRAndNAreChoices) {
  for (const char* answer : {"j", "", "N", "R", "c", "rr"}) {
    design("1000", "10");
    s.line(answer);
    ASSERT_FALSE(s.ended()) << answer;
    EXPECT_EQ(s.row(2), kTitle) << answer;
    EXPECT_EQ(s.row(8), kAskFo) << answer;
    EXPECT_EQ(s.row(9), "") << answer;
  }
}

TEST(HighcutStops, BeforeTheStarRule) {
  struct Case {
    const char *fo, *r, *message;
  };
  for (const Case k : {
           Case{"0", "10", "Division durch Null"}, Case{"1000", "0", "Division durch Null"},
           Case{"1E-30", "1E-20", "Division durch Null"},  // X too small for a single is 0
           Case{"1E30", "1E10", "Überlauf"},               // X beyond the single range
           Case{"1E-10", "1E-30", "Überlauf"},             // C1 beyond it
       }) {
    Session s("highcut", programs::highcut_main);
    s.line(k.fo);
    s.line(k.r);
    EXPECT_EQ(error_stop_row(s, k.message, "HIGHCUT"), 11) << k.fo << " " << k.r << "\n"
                                                           << s.dump();
    EXPECT_EQ(find_row(s, "****"), 0) << s.dump();
    EXPECT_TRUE(error_stop_ends(s, k.message, "HIGHCUT"));
  }
}

// R4 and R5 are worked out only as they are printed: a doubled R beyond the single range stops
// the program behind the R4 label.
TEST_F(HighcutTest, DoubledResistorOverflowsWhilePrinting) {
  design("1E-20", "3E38");
  EXPECT_EQ(s.row(15), label("R3") + " 3E+38") << s.dump();
  EXPECT_EQ(s.row(16), label("R4"));
  EXPECT_EQ(error_stop_row(s, "Überlauf", "HIGHCUT"), 17) << s.dump();
  EXPECT_TRUE(error_stop_ends(s, "Überlauf", "HIGHCUT"));
}

TEST(HighcutPiped, ReentryAndEndFromAPipe) {
  const auto result = run_with_pipes(PROGRAM_BINARY, "1000\n10\nr\n20\nn\n");
  EXPECT_EQ(result.status, 0);
  for (const std::string& line :
       {label("C1") + " 38.99296 \n", label("C1") + " 19.49648 \n", kAskR + " 20\n"})
    EXPECT_NE(result.output.find(line), std::string::npos) << line << "\n" << result.output;
}

TEST(HighcutBinary, PassReentryAndTheEndOnATerminal) {
  PtyProgram p(PROGRAM_BINARY);
  ASSERT_TRUE(p.wait_for("Grenzfrequenz fo?")) << p.screen_text();
  p.send("1000\r");
  ASSERT_TRUE(p.wait_for("R=R1=R2=R3?")) << p.screen_text();
  p.send("10\r");
  ASSERT_TRUE(p.wait_for("ändern (r)?")) << p.screen_text();
  EXPECT_EQ(p.row(19), label("C1") + " 38.99296") << p.screen_text();
  EXPECT_EQ(p.fg(2, 2), 3);  // colour 6, brown, is the terminal's dark yellow
  p.send("r\r20\r");
  ASSERT_TRUE(p.wait_for(" 19.49648")) << p.screen_text();
  EXPECT_EQ(p.row(20), label("C1") + " 19.49648") << p.screen_text();
  p.send("n\r");
  EXPECT_TRUE(exits_cleared(p));
}

// A session that typed fo and R and stopped on row `row`: the stop's address, checked to be
// the whole stop line of `message`, with `above` (when given) on the two rows above it.
std::string highcut_stop_address(const char* fo, const char* r, const char* message, int row,
                                 const std::string& above = "") {
  console::testing::Session s("highcut", programs::highcut_main);
  s.line(fo);
  s.line(r);
  EXPECT_EQ(console::testing::error_stop_row(s, message, "HIGHCUT"), row) << fo << " " << r << "\n"
                                                                          << s.dump();
  if (!above.empty()) {
    EXPECT_EQ(s.rows(row - 2, row - 1), above) << s.dump();
  }
  const std::string line = s.row(row);
  return line.substr(line.size() - 9);
}

// The results that can fail each stop at the address of their own row, the same in every run:
// C1 before the StarRule, R4 and R5 behind their printed labels.
TEST(HighcutAddresses, EachFailingResultStopsAtItsOwnAddress) {
  const auto label = [](const char* name) {
    return "     " + std::string(name) + std::string(32, '.') + ":";
  };
  struct Case {
    const char* name;
    const char* fo;
    const char* r;
    int row;
    std::string above;
  };
  const std::vector<Case> cases = {
      // X = 2pi * 1 * 1E-34 * 1000 = 6.28E-31: C1 = 2.45E9 / X is 3.9E+39.
      {"C1", "1", "1E-34", 11, ""},
      // X 1.26E+12 fits; R4 = R * 2 is 4E+38.
      {"R4", "1E-30", "2E+38", 17, label("R3") + " 2E+38\n" + label("R4")},
      // R4 = 3E+38 still fits, R5 = R * 3 is 4.5E+38.
      {"R5", "1E-30", "1.5E+38", 18, label("R4") + " 3E+38\n" + label("R5")},
  };
  std::vector<std::string> addresses;
  for (const Case& c : cases) {
    const std::string address = highcut_stop_address(c.fo, c.r, "Überlauf", c.row, c.above);
    EXPECT_EQ(highcut_stop_address(c.fo, c.r, "Überlauf", c.row), address) << c.name;
    addresses.push_back(address);
  }
  for (std::size_t i = 0; i < cases.size(); ++i)
    for (std::size_t j = i + 1; j < cases.size(); ++j)
      EXPECT_NE(addresses[i], addresses[j]) << cases[i].name << " and " << cases[j].name;
  // fo 0 makes X 0: C1 divides by zero, at the same statement as its overflow.
  EXPECT_EQ(highcut_stop_address("0", "10", "Division durch Null", 11), addresses[0]);
}

}  // namespace
