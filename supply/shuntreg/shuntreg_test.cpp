// Dialogue tests of the Zener stabiliser, driven as a user would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/testing/pty_checks.hpp"
#include "console/testing/pty_terminal.hpp"
#include "console/testing/session.hpp"

namespace programs {
void shuntreg_main();
}

namespace {

using console::testing::error_stop_ends;
using console::testing::exits_in_order;
using console::testing::PtyProgram;
using console::testing::row_text;
using console::testing::run_with_pipes;
using console::testing::Session;

const std::string kTitle = "SPANNUNGS-STABILISIERUNG MIT ZENER-DIODE";
const std::string kSubtitle = "(Grundschaltung aus Z-Diode und Vorwiderstand)";
const std::string kAskUZ = "Wie groß ist die Zener-Spannung (Ausgangsspannung) in Volt?";
const std::string kAskIL = "Wie groß ist der maximale Laststrom in mA?";
const std::string kAskIZ = "Wie groß ist der minimale Zener-Strom in mA?";
const std::string kAskUE = "Wie hoch ist die Eingangsspannung in Volt?";
const std::string kAskRZ = "Wie hoch ist der Innenwiderstand der Zener-Diode in Ohm?";
const std::string kIzLow = "Iz sollte mindestens 1 mA betragen";
const std::string kUeLow = "Die Spannung ist zu klein";
const std::string kFactorLow = "DER VORWIDERSTAND IST FÜR EINE GUTE STABILISIERUNG ZU KLEIN";
const std::string kAgain = "Möchten Sie nochmal (1) oder das Programm beenden (2)?";

void answer(Session& s, const std::vector<const char*>& lines) {
  for (const char* l : lines) s.line(l);
}

struct ShuntregTest : ::testing::Test {
  Session s{"shuntreg", programs::shuntreg_main};
};

TEST_F(ShuntregTest, WorkedExampleFillsEighteenRows) {
  answer(s, {"5.1", "20", "5", "12", "10"});
  // 6.9 V across 276 Ohm at 25 mA; the factor (276 - 10) / 10 is no cause for a warning.
  EXPECT_EQ(s.rows(1, 19), kTitle + "\n" + kSubtitle + "\n" + kAskUZ + " 5.1\n" + kAskIL + " 20\n" +
                               kAskIZ + " 5\n" + kAskUE + " 12\n" + kAskRZ +
                               " 10\n"
                               "\n"
                               "Der größtmögliche Vorwiderstand beträgt 276 Ohm\n"
                               "bei einer maximalen Belastung von .1725 Watt.\n"
                               "\n"
                               "Die Zener-Diode ist dann mit .0255 Watt belastet.\n"
                               "Der Siebfaktor beträgt dann 26.6\n"
                               "\n"
                               "Im Leerlauf ist die Zener-Diode mit max. .1275 Watt\n"
                               "bei .025 A belastet.\n"
                               "\n" +
                               kAgain + "\n")
      << s.dump();
  EXPECT_EQ(s.full_row(13), console::testing::full_width("Der Siebfaktor beträgt dann 26.6"));
  EXPECT_EQ(s.cursor_row(), 18);
  EXPECT_EQ(s.cursor_col(), 56);
  EXPECT_TRUE(s.bells().empty());
  EXPECT_FALSE(s.ended());
}

TEST_F(ShuntregTest, SmallFactorWarnsAndThenRings) {
  answer(s, {"5.1", "20", "5", "12", "30"});
  EXPECT_EQ(s.row(13), "Der Siebfaktor beträgt dann 8.2");
  EXPECT_EQ(s.rows(17, 21), "\n" + kFactorLow + "\n\n" + kAgain + "\n") << s.dump();
  ASSERT_EQ(s.bells().size(), 1u);
  // The bell comes after the warning and its empty line, before the closing question.
  const auto& at_bell = s.screen_at_bell(0);
  EXPECT_EQ(row_text(at_bell, 18), kFactorLow);
  EXPECT_EQ(row_text(at_bell, 20), "");
  EXPECT_EQ(at_bell.row(), 20);
  EXPECT_EQ(at_bell.col(), 1);
}

TEST_F(ShuntregTest, SmallZenerCurrentWarnsAndIsKept) {
  answer(s, {"5", "9.5", "0.5"});
  EXPECT_EQ(s.rows(5, 9), kAskIZ + " 0.5\n\n" + kIzLow + "\n\n" + kAskUE) << s.dump();
  ASSERT_EQ(s.bells().size(), 1u);
  // The bell rings between the empty line and the message.
  EXPECT_EQ(row_text(s.screen_at_bell(0), 7), "");
  EXPECT_EQ(s.screen_at_bell(0).row(), 7);
  answer(s, {"15", "10"});
  // 10 V at 0.5 + 9.5 mA: the typed 0.5 mA goes into every result. As singles the two currents
  // add up to just below 10 mA, so the power of the series resistor is stored as the single
  // below 0.1, whose seven digits end in the eighth decimal place.
  EXPECT_EQ(s.rows(11, 21),
            "\n"
            "Der größtmögliche Vorwiderstand beträgt 1000 Ohm\n"
            "bei einer maximalen Belastung von 9.999999E-02 Watt.\n"
            "\n"
            "Die Zener-Diode ist dann mit .0025 Watt belastet.\n"
            "Der Siebfaktor beträgt dann 99\n"
            "\n"
            "Im Leerlauf ist die Zener-Diode mit max. .05 Watt\n"
            "bei .01 A belastet.\n"
            "\n" +
                kAgain)
      << s.dump();
  EXPECT_EQ(s.bells().size(), 1u);
}

TEST(ShuntregZenerCurrent, WarnsBelowOneMilliampereOnly) {
  struct Case {
    const char* iz;
    bool warns;
  };
  for (const Case& c :
       std::vector<Case>{{"1", false}, {".999", true}, {"0", true}, {"-3", true}, {"1.5", false}}) {
    Session s("shuntreg", programs::shuntreg_main);
    answer(s, {"5", "20", c.iz});
    EXPECT_EQ(s.bells().size(), c.warns ? 1u : 0u) << c.iz;
    EXPECT_EQ(s.row(7), c.warns ? kIzLow : "") << c.iz;
    EXPECT_EQ(s.row(c.warns ? 9 : 6), kAskUE) << c.iz << "\n" << s.dump();
  }
}

TEST_F(ShuntregTest, InputVoltageNotAboveZenerVoltageIsAskedAgain) {
  answer(s, {"5.1", "20", "5", "5.1"});
  EXPECT_EQ(s.rows(6, 10), kAskUE + " 5.1\n\n" + kUeLow + "\n\n" + kAskUE) << s.dump();
  ASSERT_EQ(s.bells().size(), 1u);
  EXPECT_EQ(row_text(s.screen_at_bell(0), 8), "") << "the bell rings before the message";
  s.line("3");
  EXPECT_EQ(s.rows(10, 14), kAskUE + " 3\n\n" + kUeLow + "\n\n" + kAskUE) << s.dump();
  EXPECT_EQ(s.bells().size(), 2u);
  answer(s, {"12", "10"});
  // Nine result lines and the closing question run two rows beyond the window: the title and
  // its second line scroll out at the top.
  const std::vector<std::string> expected = {
      kAskUZ + " 5.1",
      kAskIL + " 20",
      kAskIZ + " 5",
      kAskUE + " 5.1",
      "",
      kUeLow,
      "",
      kAskUE + " 3",
      "",
      kUeLow,
      "",
      kAskUE + " 12",
      kAskRZ + " 10",
      "",
      "Der größtmögliche Vorwiderstand beträgt 276 Ohm",
      "bei einer maximalen Belastung von .1725 Watt.",
      "",
      "Die Zener-Diode ist dann mit .0255 Watt belastet.",
      "Der Siebfaktor beträgt dann 26.6",
      "",
      "Im Leerlauf ist die Zener-Diode mit max. .1275 Watt",
      "bei .025 A belastet.",
      "",
      kAgain,
      "",
  };
  for (int r = 1; r <= 25; ++r)
    EXPECT_EQ(s.row(r), expected[r - 1]) << "row " << r << "\n" << s.dump();
  EXPECT_EQ(s.bells().size(), 2u);
}

// One pass meets many values: the series resistor, the factor and whether it draws the warning.
TEST(ShuntregResults, SeriesResistorAndFactor) {
  struct Case {
    std::vector<const char*> inputs;  // UZ, IL, IZ, UE, RZ
    std::string rv, s;                // each with its sign place
    bool warns;
  };
  const std::vector<Case> cases = {
      {{"5.1", "20", "5", "12", "10"}, " 276", " 26.6", false},
      {{"5.1", "20", "5", "12", "30"}, " 276", " 8.2", true},
      // 11 V at 10 mA: 1100 Ohm; RZ 100 gives exactly 10, RZ 110 gives 9.
      {{"5", "0", "10", "16", "100"}, " 1100", " 10", false},
      {{"5", "0", "10", "16", "110"}, " 1100", " 9", true},
      // 12 V at 120 mA.
      {{"12", "100", "20", "24", "5"}, " 100", " 19", false},
      // A negative load current is taken as it is: 10 - 5 mA.
      {{"5.1", "-5", "10", "12", "10"}, " 1380", " 137", false},
      // A series resistor below RZ makes the factor negative.
      {{"5", "0", "10", "6", "200"}, " 100", "-.5", true},
  };
  for (const Case& c : cases) {
    Session s("shuntreg", programs::shuntreg_main);
    answer(s, c.inputs);
    const std::string label = std::string(c.inputs[0]) + "/" + c.inputs[4];
    EXPECT_EQ(s.row(9), "Der größtmögliche Vorwiderstand beträgt" + c.rv + " Ohm") << label;
    EXPECT_EQ(s.row(13), "Der Siebfaktor beträgt dann" + c.s) << label;
    EXPECT_EQ(s.row(18), c.warns ? kFactorLow : kAgain) << label << "\n" << s.dump();
    EXPECT_EQ(s.bells().size(), c.warns ? 1u : 0u) << label;
  }
}

TEST_F(ShuntregTest, OneStartsANewPassOnACleanScreen) {
  answer(s, {"5.1", "20", "5", "12", "10", "1"});
  EXPECT_FALSE(s.ended());
  EXPECT_EQ(s.rows(1, 4), kTitle + "\n" + kSubtitle + "\n" + kAskUZ + "\n");
  // Every input is asked again; the second pass shows only its own values.
  answer(s, {"5.1", "20", "5", "12", "30"});
  EXPECT_EQ(s.row(9), "Der größtmögliche Vorwiderstand beträgt 276 Ohm");
  EXPECT_EQ(s.row(18), kFactorLow);
  EXPECT_EQ(s.row(20), kAgain);
}

TEST(ShuntregEnd, EveryOtherNumberEndsWithTheClosingLine) {
  for (const char* z : {"2", "0", "1.5", "-1"}) {
    Session s("shuntreg", programs::shuntreg_main);
    answer(s, {"5.1", "20", "5", "12", "10", z});
    ASSERT_TRUE(s.ended()) << z;
    EXPECT_EQ(s.rows(18, 21), kAgain + " " + z + "\n\nProgramm-Ende\n") << z;
    EXPECT_EQ(s.row(1), kTitle) << "the screen is not cleared";
  }
}

TEST_F(ShuntregTest, ClosingLineScrollsTheWindow) {
  // The warnings on IZ and on the factor bring the closing question down to row 23.
  answer(s, {"5.1", "20", ".5", "12", "1000", "2"});
  ASSERT_TRUE(s.ended());
  // The empty line and the closing line scroll the window by two rows.
  EXPECT_EQ(s.row(1), kAskUZ + " 5.1");
  EXPECT_EQ(s.rows(19, 25), kFactorLow + "\n\n" + kAgain + " 2\n\nProgramm-Ende\n\n") << s.dump();
  EXPECT_EQ(s.cursor_row(), 24);
}

TEST(ShuntregErrorStop, DivisionsByZeroComeBeforeAnyResult) {
  struct Case {
    std::vector<const char*> inputs;
    int message_row;
  };
  const std::vector<Case> cases = {
      {{"5.1", "0", "0", "12", "10"}, 13},   // no current at all
      {{"5.1", "5", "-5", "12", "10"}, 13},  // IZ + IL = 0
      {{"5.1", "20", "5", "12", "0"}, 10},   // RZ = 0 in the factor
  };
  for (const Case& c : cases) {
    Session s("shuntreg", programs::shuntreg_main);
    answer(s, c.inputs);
    EXPECT_EQ(console::testing::error_stop_row(s, "Division durch Null", "SHUNTREG"), c.message_row)
        << s.dump();
    EXPECT_EQ(console::testing::find_row(s, "Der größtmögliche"), 0) << s.dump();
    EXPECT_TRUE(error_stop_ends(s, "Division durch Null", "SHUNTREG"));
  }
}

TEST(ShuntregBinary, OnePassAndTheEndOnATerminal) {
  PtyProgram p(PROGRAM_BINARY);
  ASSERT_TRUE(p.wait_for("(Ausgangsspannung) in Volt?")) << p.screen_text();
  EXPECT_EQ(p.row(1), kTitle);
  p.send("5.1\r");
  ASSERT_TRUE(p.wait_for("Laststrom in mA?")) << p.screen_text();
  p.send("20\r");
  ASSERT_TRUE(p.wait_for("Zener-Strom in mA?")) << p.screen_text();
  p.send("5\r");
  ASSERT_TRUE(p.wait_for("Eingangsspannung in Volt?")) << p.screen_text();
  p.send("12\r");
  ASSERT_TRUE(p.wait_for("Zener-Diode in Ohm?")) << p.screen_text();
  p.send("30\r");
  ASSERT_TRUE(p.wait_for(kAgain)) << p.screen_text();
  EXPECT_EQ(p.row(9), "Der größtmögliche Vorwiderstand beträgt 276 Ohm");
  EXPECT_EQ(p.row(18), kFactorLow);
  p.send("2\r");
  EXPECT_TRUE(exits_in_order(p));
  EXPECT_EQ(p.row(22), "Programm-Ende") << p.screen_text();
  EXPECT_EQ(p.row(13), "Der Siebfaktor beträgt dann 8.2");
}

TEST(ShuntregBinary, PipedRunAsksAgainAndEnds) {
  const auto result =
      run_with_pipes(PROGRAM_BINARY, "5.1\n20\n5\n5\n12\n10\n1\n5\n0\n10\n6\n200\n2\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.output.find(kUeLow + "\n\n" + kAskUE + " 12\n"), std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("Der größtmögliche Vorwiderstand beträgt 276 Ohm\n"),
            std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("Der Siebfaktor beträgt dann-.5 \n"), std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("\n\n" + kFactorLow + "\n\n" + kAgain + " 2\n\nProgramm-Ende\n"),
            std::string::npos)
      << result.output;
}

}  // namespace
