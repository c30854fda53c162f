// Dialogue tests of the emitter-feedback stage program, driven as a user would, and one run of
// the real binary on a terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/testing/pty_checks.hpp"
#include "console/testing/pty_terminal.hpp"
#include "console/testing/session.hpp"

namespace programs {
void degstage_main();
}

namespace {

using console::testing::colors_from;
using console::testing::error_stop_ends;
using console::testing::error_stop_row;
using console::testing::find_row;
using console::testing::full_width;
using console::testing::last_printed_lines;
using console::testing::pad_to;
using console::testing::PtyProgram;
using console::testing::Session;
using console::testing::SessionOptions;

const std::string kAskSupply = "Wie hoch ist die Speisespannung in Volt?";
const std::string kAskGain = "Wie hoch soll die Spannnungsverstärkung (max. 10) sein?";
const std::string kAskBetaIntro =
    "Wie hoch ist der minimale Stromverstärkungsfaktor des Transistors";
const std::string kAskBeta = "(sollte zwischen 80 und 400 liegen)?";
const std::string kAskCurrent = "Wie hoch soll der Kollektorgleichstrom (0.5-3 mA) in mA sein?";
const std::string kMenuLine = "Möchten Sie nochmal (1) oder das Programm beenden (2)";
const std::string kAskMenu = "oder das Schaltbild sehen (3) o. genaue Verstä. errechnen (4)?";
const std::string kInaccurate = "DIE GESAMTE BERECHNUNG WAR LEIDER UNGENAU";

std::string repeat(const char* piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

const std::string kFrameTop = "╔" + repeat("═", 67) + "╗";
const std::string kFrameSide = "║" + std::string(67, ' ') + "║";
const std::string kFrameBottom = "╚" + repeat("═", 67) + "╝";
// The title stands inside the frame from column 15.
const std::string kTitleRow =
    "║" + std::string(13, ' ') + "Emitterschaltung mit Gegenkopplung" + std::string(20, ' ') + "║";

const std::vector<std::string> kSchematic = {
    "",
    "                                     U+",
    "                     ┌────────┬─────o",
    "                     █ Ro     █ Rc",
    "                     │        ├─────o",
    "                 Ce  │       │C       Aus",
    "               o─┤├──┼──────B│      o",
    "            Ein      │       │E     │",
    "               o     │        │     │  npn-Si-Transistor",
    "               │     █ Ru     █ Re  │",
    "               ┴     ┴        ┴     ┴",
    "",
};

// The result screen of the worked example Ub 12, Av 5, B 100, Ic 1.
const std::vector<std::string> kExampleResults = {
    "Der Kollektorwid. hat 5 kΩ bei einer Bel. von 5 mW",
    "Der Emitterwid. hat 1000 Ω bei einer Bel. von 1.0201 mW",
    "",
    "Der obere Basiswid. hat 93.54546 kΩ bei einer Bel. von .9354546 mW",
    "Der untere Basiswid. hat 17.1 kΩ bei einer Bel. von .171 mW",
    "",
    "Der Eingangs-Koppelkondensator muß min. 394.6281 nF groß sein",
    "bei einer unteren Grenzfrequenz von 50 Hz.",
    "",
    "Der Eingangswiderstand beträgt 12.67016 kΩ",
    "Der Ausgangswiderstand beträgt 5 kΩ",
    "",
    "Die max. Ausgangsspannung beträgt 5 Vs oder 3.5 Veff",
    "Die max. Eingangsspannung beträgt 1 Vs oder .7 Veff",
    "",
    "Die Transistor-Verlustleistung beträgt 6 mW",
};

// The E6 schematic of the worked example, as its ten rows show it.
const std::vector<std::string> kExampleE6 = {
    "   Bauteilewerte nach E6-Reihe             U+ = 12 Volt",
    "                     ┌────────┬─────o      Ro = 100 kΩ",
    "                     █ Ro     █ Rc         Rc = 4.7 kΩ",
    "                     │        ├─────o      Ce = 330 nF",
    "                 Ce  │       │C       Aus",
    "               o─┤├──┼──────B│      o      Ru = 15 kΩ",
    "            Ein      │       │E     │      Re = 1 kΩ",
    "               o     │        │     │          npn-Si-Transistor",
    "               │     █ Ru     █ Re  │    ßmin = 100",
    "               ┴     ┴        ┴     ┴      Ic = 1 mA",
};

const std::string kExactTitle = "GENAUE BERECHNUNG DER SPANNUNGS-VERSTÄRKUNG";
const std::string kAskConductance = "Wie hoch ist der Ausgangsleitwert in µS (ca. 30)?";

void expect_rows(const Session& s, int first, const std::vector<std::string>& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(s.row(first + static_cast<int>(i)), rows[i])
        << "row " << first + static_cast<int>(i) << "\n"
        << s.dump();
}

// The four inputs, one line each.
void design(Session& s, const char* ub, const char* av, const char* beta, const char* ic) {
  s.line(ub);
  s.line(av);
  s.line(beta);
  s.line(ic);
}

struct DegstageTest : ::testing::Test {
  Session s{"degstage", programs::degstage_main};
};

TEST_F(DegstageTest, FramedTitleSchematicAndFirstQuestion) {
  EXPECT_EQ(s.row(1), kFrameTop);
  EXPECT_EQ(s.row(2), kFrameSide);
  EXPECT_EQ(s.row(3), kTitleRow);
  EXPECT_EQ(s.row(4), kFrameSide);
  EXPECT_EQ(s.row(5), kFrameBottom);
  EXPECT_EQ(s.row(6), "");
  expect_rows(s, 7, kSchematic);
  EXPECT_EQ(s.row(19), "");
  EXPECT_EQ(s.row(20), kAskSupply);
  EXPECT_EQ(s.cursor_row(), 20);
  EXPECT_EQ(s.cursor_col(), 42);
  EXPECT_FALSE(s.ended());
}

TEST_F(DegstageTest, SchematicIsRedOnLightGreyAndTheRestNormal) {
  // Every schematic line is 62 columns wide, trailing blanks included, so the grey band has a
  // straight right edge.
  for (int r = 7; r <= 18; ++r) {
    EXPECT_EQ(s.foreground_row(r), colors_from({{1, 4}, {63, 7}})) << r;
    EXPECT_EQ(s.background_row(r), colors_from({{1, 7}, {63, 0}})) << r;
    EXPECT_EQ(s.full_row(r), full_width(kSchematic[static_cast<std::size_t>(r - 7)])) << r;
  }
  for (int r : {1, 2, 3, 4, 5, 6, 19, 20, 21, 24, 25}) {
    EXPECT_EQ(s.foreground_row(r), std::string(80, '7')) << r;
    EXPECT_EQ(s.background_row(r), std::string(80, '0')) << r;
  }
}

TEST_F(DegstageTest, QuestionsInTurn) {
  s.line("12");
  EXPECT_EQ(s.row(20), kAskSupply + " 12");
  EXPECT_EQ(s.row(21), kAskGain);
  s.line("5");
  EXPECT_EQ(s.row(22), kAskBetaIntro);
  EXPECT_EQ(s.row(23), kAskBeta);
  s.line("100");
  EXPECT_EQ(s.row(24), kAskCurrent);
  EXPECT_TRUE(s.bells().empty());
}

TEST_F(DegstageTest, WorkedExampleResultScreen) {
  design(s, "12", "5", "100", "1");
  expect_rows(s, 1, kExampleResults);
  EXPECT_EQ(s.row(17), "");  // no inaccuracy warning
  EXPECT_EQ(s.row(18), kMenuLine);
  EXPECT_EQ(s.row(19), kAskMenu);
  EXPECT_EQ(s.cursor_row(), 19);
  EXPECT_EQ(s.cursor_col(), 64);
  for (int r = 1; r <= 25; ++r) {
    EXPECT_EQ(s.foreground_row(r), std::string(80, '7')) << r;
    EXPECT_EQ(s.background_row(r), std::string(80, '0')) << r;
  }
  EXPECT_TRUE(s.bells().empty());
}

TEST_F(DegstageTest, InaccuracyWarningFollowsThePowerLine) {
  s.line("2");
  s.line("6");
  EXPECT_EQ(s.row(s.cursor_row() - 2), "Nachher genaue Verstärkung ausrechnen!");
  s.line("100");
  s.line("1");
  // Rc = 0.5 / 7 * 2 * 6 = 6/7 kOhm, Re = Rc / 6 = 1/7 kOhm; re / Re = 0.175.
  EXPECT_EQ(s.row(1), "Der Kollektorwid. hat .8571429 kΩ bei einer Bel. von .8571429 mW");
  EXPECT_EQ(s.row(11), "Der Ausgangswiderstand beträgt .8571429 kΩ");
  EXPECT_EQ(s.row(16), "Die Transistor-Verlustleistung beträgt 1 mW");
  EXPECT_EQ(s.row(17), kInaccurate);
  EXPECT_EQ(s.row(18), "");
  EXPECT_EQ(s.row(19), kMenuLine);
  EXPECT_EQ(s.row(20), kAskMenu);
}

TEST_F(DegstageTest, WarningComesOnlyWhenTheGainOutgrowsTheSupply) {
  // Av + 1 = 36 equals 3 Ub: re / Re is 0.15 and not above it.
  design(s, "12", "35", "100", "1");
  EXPECT_EQ(find_row(s, kInaccurate), 0) << s.dump();
  s.line("1");
  design(s, "12", "36", "100", "1");
  EXPECT_GT(find_row(s, kInaccurate), 0) << s.dump();
}

TEST_F(DegstageTest, SupplyRefusedBelowTwoAndWarnedAbove35) {
  s.line("1.9");
  EXPECT_EQ(s.row(21), "DIE SPANNUNG IST LEIDER ZU GERING");
  EXPECT_EQ(s.row(22), kAskSupply);
  s.line("0");
  EXPECT_EQ(s.row(23), "DIE SPANNUNG IST LEIDER ZU GERING");
  EXPECT_EQ(s.row(24), kAskSupply);
  s.line("35.5");
  EXPECT_EQ(s.row(s.cursor_row() - 2), kAskSupply + " 35.5");
  EXPECT_EQ(s.row(s.cursor_row() - 1), "DER TRANSISTOR KÖNNTE ZERSTÖRT WERDEN!");
  EXPECT_EQ(s.row(s.cursor_row()), kAskGain);
  EXPECT_TRUE(s.bells().empty());
  // The warned value is kept: the transistor power is 0.5 * Ic * Ub.
  s.line("5");
  s.line("100");
  s.line("1");
  EXPECT_EQ(s.row(16), "Die Transistor-Verlustleistung beträgt 17.75 mW");
}

TEST_F(DegstageTest, SupplyLimitsDrawNoMessage) {
  s.line("2");
  EXPECT_EQ(s.row(21), kAskGain);
  s.line("1");
  s.line("100");
  s.line("1");
  s.line("1");
  s.line("35");
  EXPECT_EQ(s.row(21), kAskGain);
}

TEST_F(DegstageTest, GainRefusedBelowOneAndWarnedAboveFive) {
  s.line("12");
  s.line("0.5");
  EXPECT_EQ(s.row(22), "SIE WOLLEN ALSO DIE SPANNUNG VERMINDERN. DAS GEHT NICHT.");
  EXPECT_EQ(s.row(23), kAskGain);
  s.line("7");
  const int at = s.cursor_row();
  EXPECT_EQ(s.row(at - 3), kAskGain + " 7");
  EXPECT_EQ(s.row(at - 2), "Nachher genaue Verstärkung ausrechnen!");
  EXPECT_EQ(s.row(at - 1), kAskBetaIntro);
  EXPECT_EQ(s.row(at), kAskBeta);
  EXPECT_TRUE(s.bells().empty());
}

TEST_F(DegstageTest, GainLimitsAndLargeGainsDrawNoRefusal) {
  struct Case {
    const char* gain;
    const char* message;  // the row under the answer; the beta question where none
  };
  const std::vector<Case> cases = {
      {"1", "Wie hoch ist der minimale Stromverstärkungsfaktor des Transistors"},
      {"5", "Wie hoch ist der minimale Stromverstärkungsfaktor des Transistors"},
      {"12", "Nachher genaue Verstärkung ausrechnen!"},
  };
  for (const Case& c : cases) {
    Session t("degstage", programs::degstage_main);
    t.line("12");
    t.line(c.gain);
    EXPECT_EQ(t.row(21), kAskGain + " " + c.gain);
    EXPECT_EQ(t.row(22), c.message) << c.gain;
  }
}

TEST_F(DegstageTest, CurrentWarnedAboveTen) {
  s.line("12");
  s.line("5");
  s.line("100");
  s.line("10.5");
  // The warning stands for a moment only: the result screen follows at once, computed with it.
  EXPECT_EQ(s.row(16), "Die Transistor-Verlustleistung beträgt 63 mW");
}

TEST(DegstageWarnings, CurrentWarningStaysWhenTheProgramStopsBeforeTheResults) {
  // The result screen clears the warning at once; a current too large for the transconductance
  // stops before that, so the warning remains above the stop message.
  SessionOptions options;
  options.interactive = false;
  Session s("degstage", programs::degstage_main, options);
  design(s, "12", "5", "100", "1E38");
  EXPECT_TRUE(s.ended());
  const int warning = find_row(s, "DER WERT SOLLTE KLEINER ALS 10 MA SEIN!");
  ASSERT_GT(warning, 0) << s.dump();
  EXPECT_EQ(s.row(warning - 1), kAskCurrent + " 1E38");
  EXPECT_GT(error_stop_row(s, "Überlauf", "DEGSTAGE"), warning) << s.dump();
}

TEST(DegstageStops, ZeroCurrentGainFailsAfterTheFirstResultLine) {
  // Interactive: the stop waits for a key before the program ends.
  Session s("degstage", programs::degstage_main);
  design(s, "12", "5", "0", "1");
  EXPECT_EQ(s.row(1), kExampleResults[0]) << s.dump();
  EXPECT_EQ(s.row(2), "");
  EXPECT_TRUE(error_stop_ends(s, "Division durch Null", "DEGSTAGE"));
}

TEST_F(DegstageTest, MainMenuEndsOnAnyOtherNumber) {
  for (const char* answer : {"2", "5", "0", "1.5", "-1"}) {
    Session t("degstage", programs::degstage_main);
    design(t, "12", "5", "100", "1");
    t.line(answer);
    EXPECT_TRUE(t.ended()) << answer;
    // The screen is not cleared and the colours are the normal ones.
    EXPECT_EQ(t.row(1), kExampleResults[0]) << answer;
    EXPECT_EQ(t.row(19), kAskMenu + " " + answer);
    EXPECT_EQ(t.foreground_row(19), std::string(80, '7')) << answer;
    EXPECT_EQ(t.background_row(19), std::string(80, '0')) << answer;
  }
}

TEST_F(DegstageTest, OneStartsANewPassAndOnePointZeroCountsAsOne) {
  design(s, "12", "5", "100", "1");
  s.line("1.0");
  EXPECT_EQ(s.row(3), kTitleRow);
  EXPECT_EQ(s.row(20), kAskSupply);
  EXPECT_FALSE(s.ended());
  design(s, "24", "5", "100", "2");
  // Ptr = 0.5 * 2 * 24.
  EXPECT_EQ(s.row(16), "Die Transistor-Verlustleistung beträgt 24 mW");
  s.line("2");
  EXPECT_TRUE(s.ended());
}

TEST_F(DegstageTest, E6SchematicBelowTheMenu) {
  design(s, "12", "5", "100", "1");
  s.line("3");
  // Two empty lines and ten schematic lines after the menu answer scroll the window by ten rows:
  // the answer row 19 is now row 9.
  EXPECT_EQ(s.row(8), kMenuLine);
  EXPECT_EQ(s.row(9), kAskMenu + " 3");
  EXPECT_EQ(s.row(10), "");
  EXPECT_EQ(s.row(11), "");
  expect_rows(s, 12, kExampleE6);
  EXPECT_EQ(s.row(22), "");
  EXPECT_EQ(s.row(23), "");
  EXPECT_EQ(s.row(24), kMenuLine + "?");
  EXPECT_EQ(s.cursor_col(), 56);
  // The unit texts and the two plain lines carry their trailing blanks; at the line end on a new
  // row only what was printed shows them.
  EXPECT_EQ(s.full_row(12).substr(0, 65), kExampleE6[0] + std::string(10, ' '));
  const std::vector<std::string> printed = {
      kExampleE6[0] + std::string(10, ' '),
      kExampleE6[1] + std::string(7, ' '),
      kExampleE6[2] + std::string(8, ' '),
      kExampleE6[3],
      pad_to(kExampleE6[4], 69),
      kExampleE6[5] + std::string(7, ' '),
      kExampleE6[6] + std::string(8, ' '),
      pad_to(kExampleE6[7], 69),
      kExampleE6[8] + " ",
      kExampleE6[9] + std::string(12, ' '),
  };
  EXPECT_EQ(last_printed_lines(s, "Bauteilewerte nach E6-Reihe", 10), printed);
  for (int r = 12; r <= 21; ++r) {
    EXPECT_EQ(s.foreground_row(r), std::string(80, '7')) << r;
    EXPECT_EQ(s.background_row(r), std::string(80, '0')) << r;
  }
}

TEST_F(DegstageTest, AfterTheE6SchematicOneIsANewPassAndOthersEnd) {
  design(s, "12", "5", "100", "1");
  s.line("3");
  s.line("1");
  EXPECT_EQ(s.row(3), kTitleRow);
  EXPECT_FALSE(s.ended());
  for (const char* answer : {"2", "4", "0"}) {
    Session t("degstage", programs::degstage_main);
    design(t, "12", "5", "100", "1");
    t.line("3");
    t.line(answer);
    EXPECT_TRUE(t.ended()) << answer;
    EXPECT_EQ(t.row(23), kMenuLine + "? " + answer);
  }
}

TEST_F(DegstageTest, ExactGainScreen) {
  design(s, "12", "5", "100", "1");
  s.line("4");
  EXPECT_EQ(s.row(1), kExactTitle);
  EXPECT_EQ(s.row(2), std::string(63, '-'));
  EXPECT_EQ(s.row(3), kAskConductance);
  s.line("30");
  // g = .03 mS, rce = 33.33 kOhm, Rl = 4.3478 kOhm, Ib = .01 mA: Vx = 4.3478 / 1.04.
  EXPECT_EQ(s.row(3), kAskConductance + " 30");
  EXPECT_EQ(s.row(4), "");
  EXPECT_EQ(s.row(5), "Die exakte Verstärkung beträgt 4.180602");
  EXPECT_EQ(s.row(6), "");
  EXPECT_EQ(s.row(7), kMenuLine);
  EXPECT_EQ(s.row(8), kAskMenu);
  // Again, with another conductance.
  s.line("4");
  s.line("0.0001");
  EXPECT_EQ(s.row(5), "Die exakte Verstärkung beträgt 4.80769");
}

TEST_F(DegstageTest, ExactGainFromTheSchematicAndTheSchematicAgain) {
  design(s, "12", "5", "100", "1");
  s.line("3");
  s.line("3");  // under the schematic: the exact gain
  EXPECT_EQ(s.row(1), kExactTitle);
  s.line("30");
  // The full Rc and Re were used, not their E6 values.
  EXPECT_EQ(s.row(5), "Die exakte Verstärkung beträgt 4.180602");
  s.line("3");
  // From the menu on row 8 the schematic again, with the same values.
  const int first = find_row(s, "Bauteilewerte nach E6-Reihe");
  ASSERT_GT(first, 0) << s.dump();
  expect_rows(s, first, kExampleE6);
  s.line("5");
  EXPECT_TRUE(s.ended());
}

TEST(DegstageStops, ZeroCurrentFailsBeforeTheResults) {
  SessionOptions options;
  options.interactive = false;
  Session s("degstage", programs::degstage_main, options);
  design(s, "12", "5", "100", "0");
  EXPECT_TRUE(s.ended());
  // The question screen is still there; no result was printed.
  EXPECT_GT(find_row(s, kAskCurrent + " 0"), 0) << s.dump();
  EXPECT_EQ(find_row(s, "Der Kollektorwid."), 0);
  EXPECT_GT(error_stop_row(s, "Division durch Null", "DEGSTAGE"), 0) << s.dump();
}

TEST(DegstageStops, ZeroConductanceFails) {
  SessionOptions options;
  options.interactive = false;
  Session s("degstage", programs::degstage_main, options);
  design(s, "12", "5", "100", "1");
  s.line("4");
  s.line("0");
  EXPECT_TRUE(s.ended());
  EXPECT_EQ(s.row(1), kExactTitle);
  EXPECT_GT(error_stop_row(s, "Division durch Null", "DEGSTAGE"), 0) << s.dump();
}

TEST(DegstageStops, NegativeResistorOverflowsInTheE6Schematic) {
  SessionOptions options;
  options.interactive = false;
  Session s("degstage", programs::degstage_main, options);
  // A negative current gain is computed through and makes Ro negative.
  design(s, "12", "5", "-100", "1");
  EXPECT_FALSE(s.ended());
  EXPECT_EQ(s.row(1), kExampleResults[0]);
  s.line("3");
  EXPECT_TRUE(s.ended());
  EXPECT_GT(error_stop_row(s, "Überlauf", "DEGSTAGE"), 0) << s.dump();
  // The supply line was printed before the first rounding failed.
  EXPECT_GT(find_row(s, "Bauteilewerte nach E6-Reihe             U+ = 12 Volt"), 0);
}

TEST(DegstageBinary, OnePassAndTheEndOnATerminal) {
  PtyProgram p(PROGRAM_BINARY);
  ASSERT_TRUE(p.wait_for("Speisespannung in Volt?")) << p.screen_text();
  EXPECT_EQ(p.row(3), kTitleRow);
  EXPECT_EQ(p.row(13), kSchematic[6]);
  EXPECT_EQ(p.bg(13, 1), 7);
  EXPECT_EQ(p.fg(13, 16), 1);  // red shows as the ANSI red, index 1
  p.send("12\r");
  ASSERT_TRUE(p.wait_for("max. 10) sein?")) << p.screen_text();
  p.send("5\r");
  ASSERT_TRUE(p.wait_for("liegen)?")) << p.screen_text();
  p.send("100\r");
  ASSERT_TRUE(p.wait_for("in mA sein?")) << p.screen_text();
  p.send("1\r");
  ASSERT_TRUE(p.wait_for("errechnen (4)?")) << p.screen_text();
  EXPECT_EQ(p.row(4), kExampleResults[3]);
  EXPECT_EQ(p.row(7), kExampleResults[6]);
  EXPECT_EQ(p.row(16), kExampleResults[15]);
  p.send("2\r");
  ASSERT_TRUE(console::testing::exits_in_order(p));
  EXPECT_EQ(p.row(1), kExampleResults[0]) << p.screen_text();
}

}  // namespace
