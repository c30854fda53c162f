// Dialogue tests of the constant-current source, driven as a user would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/testing/pty_checks.hpp"
#include "console/testing/pty_terminal.hpp"
#include "console/testing/session.hpp"

namespace programs {
void cursrc_main();
}

namespace {

using console::testing::colors_from;
using console::testing::error_stop_ends;
using console::testing::error_stop_row;
using console::testing::exits_in_order;
using console::testing::full_width;
using console::testing::PtyProgram;
using console::testing::run_with_pipes;
using console::testing::Session;

const std::string kTitle = "            Konstantstromquelle mit Festspannungsregler-IC";
const std::string kRule = " ----  " + std::string(51, '-');
const std::string kAskUE = "   Wie hoch ist die Eingangsspannung der gesam. Schaltung (V)?";
const std::string kAskUA = " Wie hoch wäre die stabilisierte Ausgangsspannung des ICs (V)?";
const std::string kAskIMAX = "          Wie hoch ist der maximale Ausgangstrom des ICs (mA)?";
const std::string kAskIK = "   Wie hoch soll der Konstant-Strom der Stromquelle sein (mA)?";
const std::string kStars = " " + std::string(68, '*');
const std::string kAgain = "                   Möchten Sie nochmal (j/n)?";

const std::string kRS = " Serienwiderstand Rs in kOhm" + std::string(34, '.') + ":";
const std::string kPRS = " Verlustleistung des Rs in mW" + std::string(33, '.') + ":";
const std::string kUMIN = " minimale Eingangsspannung des ICs in Volt" + std::string(20, '.') + ":";
const std::string kPIC = " Verlustleistung des ICs in mW" + std::string(32, '.') + ":";
const std::string kRLMAX =
    " maximale Groesse des Lastwiderstands in kOhm" + std::string(17, '.') + ":";

void answer(Session& s, const std::vector<const char*>& lines) {
  for (const char* l : lines) s.line(l);
}

struct CursrcTest : ::testing::Test {
  Session s{"cursrc", programs::cursrc_main};
};

TEST_F(CursrcTest, WorkedExampleSheet) {
  answer(s, {"15", "5", "1000", "100"});
  const std::vector<std::string> expected = {
      "",
      kTitle,
      kRule,
      "",
      kAskUE + " 15",
      kAskUA + " 5",
      kAskIMAX + " 1000",
      kAskIK + " 100",
      "",
      kStars,
      "",
      kRS + " .05",
      kPRS + " 500",
      kUMIN + " 7",
      kPIC + " 200",
      kRLMAX + " .08",
      "",
      kAgain,
      "",
  };
  for (int r = 1; r <= 19; ++r)
    EXPECT_EQ(s.row(r), expected[r - 1]) << "row " << r << "\n" << s.dump();
  EXPECT_EQ(s.cursor_row(), 18);
  EXPECT_EQ(s.cursor_col(), 47);
  EXPECT_FALSE(s.ended());
}

TEST_F(CursrcTest, AnswersAndNumbersLineUp) {
  answer(s, {"15", "5", "1000", "100"});
  // The questions end in one column, so every answer starts in column 64; the results' colons
  // stand in column 63, their sign places in 64.
  for (int r = 5; r <= 8; ++r) {
    EXPECT_EQ(s.cell(r, 62).ch, '?') << "row " << r;
    EXPECT_EQ(s.cell(r, 64).ch, r == 6 ? '5' : '1') << "row " << r;
  }
  for (int r = 12; r <= 16; ++r) {
    EXPECT_EQ(s.cell(r, 63).ch, ':') << "row " << r;
    EXPECT_EQ(s.cell(r, 64).ch, ' ') << "row " << r;
  }
  EXPECT_EQ(s.full_row(12), full_width(kRS + " .05"));
}

TEST_F(CursrcTest, ColoursOfTheSheet) {
  answer(s, {"15", "5", "1000", "100"});
  // Background 9 shows as blue (1) on rows 1 to 24; row 25 stays black.
  for (int r = 1; r <= 24; ++r)
    EXPECT_EQ(s.background_row(r), colors_from({{1, 1}})) << "row " << r;
  EXPECT_EQ(s.background_row(25), colors_from({{1, 0}}));
  // The screen was cleared in 14 on 9: cells that are never written stay yellow.
  EXPECT_EQ(s.foreground_row(1), colors_from({{1, 14}}));
  EXPECT_EQ(s.foreground_row(2), colors_from({{1, 12}, {60, 14}}));
  EXPECT_EQ(s.foreground_row(3), colors_from({{1, 12}, {60, 14}}));
  for (int r = 5; r <= 8; ++r) EXPECT_EQ(s.foreground_row(r), colors_from({{1, 14}})) << r;
  EXPECT_EQ(s.foreground_row(10), colors_from({{1, 12}, {70, 14}}));
  // Each result in white, its number with the blank behind it: " .05 " fills columns 64 to 68.
  EXPECT_EQ(s.foreground_row(12), colors_from({{1, 15}, {69, 14}}));
  EXPECT_EQ(s.foreground_row(13), colors_from({{1, 15}, {69, 14}}));
  EXPECT_EQ(s.foreground_row(14), colors_from({{1, 15}, {67, 14}}));
  // The closing question and the typed answer in light red.
  s.type("ja");
  EXPECT_EQ(s.foreground_row(18), colors_from({{1, 12}, {49, 14}}));
}

// One pass meets many values: the five results, each with its sign place.
TEST(CursrcResults, FiveLinesFromTheFormulas) {
  struct Case {
    std::vector<const char*> inputs;   // UE, UA, IMAX, IK
    std::vector<std::string> results;  // Rs, its power, the IC's smallest input, its power, RLmax
  };
  const std::vector<Case> cases = {
      {{"15", "5", "1000", "100"}, {" .05", " 500", " 7", " 200", " .08"}},
      // IMAX goes into no formula.
      {{"15", "5", "0", "100"}, {" .05", " 500", " 7", " 200", " .08"}},
      {{"15", "5", "-20", "100"}, {" .05", " 500", " 7", " 200", " .08"}},
      {{"12", "5", "100", "10"}, {" .5", " 50", " 7", " 20", " .5"}},
      {{"24", "12", "1500", "3"}, {" 4", " 36", " 14", " 6", " 3.333333"}},
      // The load gets nothing at UE = UA + 2 V, and less than nothing below.
      {{"7", "5", "100", "20"}, {" .25", " 100", " 7", " 40", " 0"}},
      {{"6", "5", "100", "10"}, {" .5", " 50", " 7", " 20", "-.1"}},
      // 3.3 V over 1.5 mA.
      {{"9", "3.3", "100", "1.5"}, {" 2.2", " 4.95", " 5.3", " 3", " 2.466667"}},
      // A negative current turns the signs of the quotients.
      {{"15", "5", "100", "-100"}, {"-.05", "-500", " 7", "-200", "-.08"}},
  };
  const std::vector<std::string> labels = {kRS, kPRS, kUMIN, kPIC, kRLMAX};
  for (const Case& c : cases) {
    Session s("cursrc", programs::cursrc_main);
    answer(s, c.inputs);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(s.row(12 + i), labels[i] + c.results[i])
          << c.inputs[0] << "/" << c.inputs[1] << "/" << c.inputs[2] << "/" << c.inputs[3];
  }
}

TEST_F(CursrcTest, OnlyLowerCaseNEnds) {
  for (const char* again : {"j", "N", "", "nein"}) {
    answer(s, {"15", "5", "1000", "100", again});
    ASSERT_FALSE(s.ended()) << again;
    EXPECT_EQ(s.row(2), kTitle) << "a new pass starts on a cleared screen";
    EXPECT_EQ(s.row(5), kAskUE);
    EXPECT_EQ(s.row(12), "");
    EXPECT_EQ(s.background_row(12), colors_from({{1, 1}}));
  }
}

TEST_F(CursrcTest, EachPassShowsItsOwnValues) {
  answer(s, {"15", "5", "1000", "100", "j"});
  answer(s, {"24", "12", "1500", "3"});
  EXPECT_EQ(s.row(12), kRS + " 4");
  EXPECT_EQ(s.row(16), kRLMAX + " 3.333333");
}

TEST_F(CursrcTest, NEndsAndLeavesTheSheet) {
  answer(s, {"15", "5", "1000", "100", "n"});
  ASSERT_TRUE(s.ended());
  EXPECT_EQ(s.row(2), kTitle) << "the screen is not cleared";
  EXPECT_EQ(s.row(12), kRS + " .05");
  EXPECT_EQ(s.row(18), kAgain + " n");
  EXPECT_EQ(s.background_row(24), colors_from({{1, 1}}));
  EXPECT_EQ(s.cursor_row(), 19);
  EXPECT_EQ(s.cursor_col(), 1);
}

TEST(CursrcErrorStop, NoCurrentStopsAtTheFirstDivision) {
  struct Case {
    const char* ua;
    const char* message;
  };
  for (const Case& c : std::vector<Case>{{"5", "Division durch Null"}, {"0", "Überlauf"}}) {
    Session s("cursrc", programs::cursrc_main);
    answer(s, {"15", c.ua, "1000", "0"});
    EXPECT_EQ(error_stop_row(s, c.message, "CURSRC"), 10) << s.dump();
    EXPECT_EQ(s.row(9), "");
    EXPECT_EQ(s.row(10 + 1), "");
    EXPECT_TRUE(error_stop_ends(s, c.message, "CURSRC"));
    EXPECT_EQ(s.row(8), kAskIK + " 0") << "the screen stays";
  }
}

TEST(CursrcBinary, OnePassAndTheEndOnATerminal) {
  PtyProgram p(PROGRAM_BINARY);
  ASSERT_TRUE(p.wait_for("Schaltung (V)?")) << p.screen_text();
  EXPECT_EQ(p.row(2), kTitle);
  EXPECT_EQ(p.bg(1, 1), 4);   // background 9 shows as blue
  EXPECT_EQ(p.fg(2, 13), 9);  // the title in light red
  EXPECT_EQ(p.fg(5, 4), 11);  // the question in yellow
  p.send("15\r");
  ASSERT_TRUE(p.wait_for("Ausgangsspannung des ICs (V)?")) << p.screen_text();
  p.send("5\r");
  ASSERT_TRUE(p.wait_for("Ausgangstrom des ICs (mA)?")) << p.screen_text();
  p.send("1000\r");
  ASSERT_TRUE(p.wait_for("Stromquelle sein (mA)?")) << p.screen_text();
  p.send("100\r");
  ASSERT_TRUE(p.wait_for(kAgain)) << p.screen_text();
  EXPECT_EQ(p.row(12), kRS + " .05");
  EXPECT_EQ(p.row(16), kRLMAX + " .08");
  EXPECT_EQ(p.fg(12, 2), 15);  // results in white
  p.send("n\r");
  EXPECT_TRUE(exits_in_order(p));
  // The last sheet stays on its blue background.
  EXPECT_EQ(p.row(14), kUMIN + " 7") << p.screen_text();
  EXPECT_EQ(p.bg(14, 70), 4);
}

TEST(CursrcBinary, PipedRunAsksAgainAndEnds) {
  const auto result = run_with_pipes(PROGRAM_BINARY, "15\n5\n1000\n100\nN\n6\n5\n0\n10\nn\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.output.find(kRS + " .05 \n"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find(kAgain + " N\n"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find(kRLMAX + "-.1 \n\n" + kAgain + " n\n"), std::string::npos)
      << result.output;
}

}  // namespace
