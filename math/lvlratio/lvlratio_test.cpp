// Dialogue tests of the decibel program, driven as a user would.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "console/testing/pty_terminal.hpp"
#include "console/testing/session.hpp"

namespace programs {
void lvlratio_main();
}

namespace {

using console::testing::PtyProgram;
using console::testing::Session;

const std::string kTitle = "                    DEZIBEL-UMRECHNUNGS-PROGRAMM";
// Builds the expected rule by appending the character 69 times, because it takes several bytes in
// UTF-8 and the fill constructor of std::string repeats only a single char. The count must match
// the static_assert on kTitleRule.
std::string rule() {
  std::string r;
  for (int i = 0; i < 69; ++i) r += "─";
  return r;
}
// Ends in the question mark that the program's own constant lacks, since ask_number adds it on the
// screen.
const std::string kAgain = "Möchten Sie nochmal (1) oder Programm beenden (2)?";
// Must match the program's label letter for letter, as the tests compare whole rows.
const std::string kVoltageRatio = "Das Verhältnis Ausgansgsspannung / Eingangsspanung ist";
const std::string kPowerRatio = "Das Verhältnis Ausgangsleistung / Eingangsleistung ist";

struct LvlratioTest : ::testing::Test {
  // GoogleTest builds a new fixture for each test, so each one starts at the first question of a
  // new run.
  Session s{"lvlratio", programs::lvlratio_main};

  // Answers the two questions that open every pass. With direction 1 or 2 the program then waits
  // for its first value; with another number it has already ended.
  void section(const std::string& kind, const std::string& direction) {
    s.line(kind);
    s.line(direction);
  }
  void expect_stop(const std::string& message, int row) {
    EXPECT_TRUE(std::regex_match(
        s.row(row), std::regex(message + " in Modul LVLRATIO an Adresse [0-9A-F]{4}:[0-9A-F]{4}")))
        << s.dump();
  }
};

TEST_F(LvlratioTest, VoltageGainScreen) {
  section("s", "1");
  s.line("1");
  s.line("10");
  EXPECT_EQ(s.rows(1, 16), kTitle + "\n" + rule() +
                               "\n"
                               "\n"
                               "Geht es um Spannungs- oder Leistungsverhältnisse (s/l)? s\n"
                               "\n"
                               "      (1)      Ich möchte das Ergebnis in dB haben.\n"
                               "      (2)      Ich möchte das Ergebnis als Verhältnis haben.\n"
                               "\n"
                               "Geben Sie die entsprechende Ziffer ein? 1\n"
                               "\n"
                               "Wie hoch ist die Eingangsspannung? 1\n"
                               "Wie hoch ist die Ausgangsspannung? 10\n"
                               "\n"
                               "Die Spannungsverstärkung beträgt 20 dB.\n"
                               "\n" +
                               kAgain)
      << s.dump();
  // A further pass starts with the rule directly below the answer; the title is not repeated.
  s.line("1");
  // One pass with two typed values fills rows 1 to 16. The title is printed before the loop in
  // run(), so the second pass begins with choose_section and its rule on row 17.
  EXPECT_EQ(s.row(16), kAgain + " 1");
  EXPECT_EQ(s.row(17), rule());
  EXPECT_EQ(s.row(18), "");
  EXPECT_EQ(s.row(19), "Geht es um Spannungs- oder Leistungsverhältnisse (s/l)?");
  EXPECT_EQ(s.row(1), kTitle);
}

// Direction 1 takes two inputs, the input value before the output value; direction 2 takes one,
// the decibels.
struct Case {
  const char* kind;
  const char* direction;
  std::vector<const char*> inputs;
  std::string result;
};

TEST(LvlratioConversions, ResultsOfOnePass) {
  // Numbers print with a place for the sign, blank when positive, so a negative gain closes up to
  // the label. From 2 to 1 volts the gain is 20 * log10(0.5) = -6.0206 dB.
  const std::vector<Case> cases = {
      {"s", "1", {"1", "10"}, "Die Spannungsverstärkung beträgt 20 dB."},
      {"s", "1", {"1", "100"}, "Die Spannungsverstärkung beträgt 40 dB."},
      {"s", "1", {"1", "2"}, "Die Spannungsverstärkung beträgt 6.0206 dB."},
      {"s", "1", {"2", "1"}, "Die Spannungsverstärkung beträgt-6.0206 dB."},
      {"l", "1", {"1", "2"}, "Die Leistungsverstärkung beträgt 3.0103 dB."},
      {"l", "1", {"1", "10"}, "Die Leistungsverstärkung beträgt 10 dB."},
      // M lies slightly above log10 e, so 20 dB comes back just below 10.
      {"s", "2", {"20"}, kVoltageRatio + " 9.999999"},
      {"s", "2", {"40"}, kVoltageRatio + " 99.99999"},
      {"s", "2", {"0"}, kVoltageRatio + " 1"},
      {"s", "2", {"-20"}, kVoltageRatio + " .1"},
      {"l", "2", {"3"}, kPowerRatio + " 1.995262"},
      {"l", "2", {"-3"}, kPowerRatio + " .5011873"},
      {"l", "2", {"10"}, kPowerRatio + " 9.999999"},
      // Too small for single precision: 0 without an error.
      {"l", "2", {"-1000"}, kPowerRatio + " 0"},
  };
  for (const Case& c : cases) {
    Session s("lvlratio", programs::lvlratio_main);
    s.line(c.kind);
    s.line(c.direction);
    for (const char* input : c.inputs) s.line(input);
    // Rows 1 to 10 are the same in every first pass, from the title to the blank below the
    // direction. Each input then takes a row, and a blank precedes the result: row 13 after one
    // input, row 14 after two.
    const int result_row = 12 + static_cast<int>(c.inputs.size());
    EXPECT_EQ(s.row(result_row), c.result) << c.kind << " " << c.direction << "\n" << s.dump();
    EXPECT_EQ(s.row(result_row + 2), kAgain) << c.kind << " " << c.direction;
  }
}

// Any answer but exactly "l" asks for voltages and uses the voltage factor 20, whatever an
// earlier pass used.
TEST_F(LvlratioTest, EveryAnswerButLIsAVoltageRatio) {
  // All passes run in one session, so T and k still hold the values of the pass before when the
  // next one begins.
  for (const char* kind : {"S", "x", ""}) {
    section(kind, "1");
    s.line("1");
    s.line("10");
    EXPECT_GT(find_row(s, "Die Spannungsverstärkung beträgt 20 dB."), 0) << kind << s.dump();
    s.line("1");
    // The power pass in between leaves k at 10. Were it not set anew, the 20 dB of the next
    // voltage pass would come out near 100 instead of just below 10.
    section("l", "2");
    s.line("10");
    EXPECT_GT(find_row(s, kPowerRatio + " 9.999999"), 0) << s.dump();
    s.line("1");
    section(kind, "2");
    s.line("20");
    EXPECT_GT(find_row(s, "Wie hoch ist die Spannungsverstärkung in dB? 20"), 0) << kind;
    // By the third pass the text has outgrown the 24 scrolling rows, so the closing question
    // stands on row 24 and the result two rows above it.
    EXPECT_EQ(s.row(22), kVoltageRatio + " 9.999999") << kind << s.dump();
    s.line("1");
  }
}

// From the first pass on, before any "s" or "l": the voltage questions with the factor 20, not
// 0 dB and not a division by zero.
TEST(LvlratioConversions, VoltageRatioBeforeAnySOrL) {
  for (const char* kind : {"S", "x", ""}) {
    {
      // The inner block ends this session before the next one starts, so direction 2 is also tried
      // in a first pass, with no k left over from direction 1.
      Session s("lvlratio", programs::lvlratio_main);
      s.line(kind);
      s.line("1");
      s.line("1");
      s.line("10");
      EXPECT_EQ(s.rows(11, 14),
                "Wie hoch ist die Eingangsspannung? 1\n"
                "Wie hoch ist die Ausgangsspannung? 10\n"
                "\n"
                "Die Spannungsverstärkung beträgt 20 dB.")
          << kind << "\n"
          << s.dump();
    }
    Session s("lvlratio", programs::lvlratio_main);
    s.line(kind);
    s.line("2");
    s.line("20");
    EXPECT_EQ(s.rows(11, 15), "Wie hoch ist die Spannungsverstärkung in dB? 20\n\n" +
                                  kVoltageRatio + " 9.999999\n\n" + kAgain)
        << kind << "\n"
        << s.dump();
  }
}

// A direction other than 1 or 2 goes straight to program_end, with neither the closing question
// nor a clearing of the screen.
TEST_F(LvlratioTest, OtherDirectionsEndWithTheScreenKept) {
  section("s", "3");
  EXPECT_TRUE(s.ended());
  EXPECT_EQ(s.row(9), "Geben Sie die entsprechende Ziffer ein? 3");
  EXPECT_EQ(s.row(1), kTitle);
}

TEST(LvlratioEnd, ClosingAnswerTwoClears) {
  // Only 2 ends the program here; every other number starts a further pass, whose rule follows the
  // question on row 15.
  for (const char* z : {"1", "0", "3"}) {
    Session s("lvlratio", programs::lvlratio_main);
    s.line("s");
    s.line("2");
    s.line("0");
    s.line(z);
    EXPECT_FALSE(s.ended()) << z;
    EXPECT_EQ(s.row(16), rule()) << z;
  }
  Session s("lvlratio", programs::lvlratio_main);
  s.line("s");
  s.line("2");
  s.line("0");
  s.line("2");
  EXPECT_TRUE(s.ended());
  // Unlike the end by direction, the closing answer 2 clears the screen before program_end.
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.row(r), "") << "row " << r;
}

struct StopCase {
  const char* kind;
  const char* direction;
  std::vector<const char*> inputs;
  const char* message;
};

TEST(LvlratioStops, ArithmeticFailuresBeforeTheResult) {
  // The first two fail in the quotient, 10 / 0 and 0 / 0, the next two in the logarithm of 0 and
  // of -2. In the last, 1000 / (M * 20) is about 115, and e to that power is about 1E+50, beyond
  // single precision.
  const std::vector<StopCase> cases = {
      {"s", "1", {"0", "10"}, "Division durch Null"},
      {"s", "1", {"0", "0"}, "Überlauf"},
      {"s", "1", {"1", "0"}, "Unzulässiger Funktionsaufruf"},
      {"l", "1", {"1", "-2"}, "Unzulässiger Funktionsaufruf"},
      {"s", "2", {"1000"}, "Überlauf"},
  };
  for (const StopCase& c : cases) {
    Session s("lvlratio", programs::lvlratio_main);
    s.line(c.kind);
    s.line(c.direction);
    for (const char* input : c.inputs) s.line(input);
    const int row = 12 + static_cast<int>(c.inputs.size());
    // The calculation comes before the program's own blank line, so the blank here belongs to the
    // stop, and the message takes the row where the result would have stood.
    EXPECT_EQ(s.row(row - 1), "") << "the stop's line end, no result line";
    EXPECT_TRUE(std::regex_match(
        s.row(row), std::regex(std::string(c.message) +
                               " in Modul LVLRATIO an Adresse [0-9A-F]{4}:[0-9A-F]{4}")))
        << s.dump();
  }
}

// Runs the built program on a pseudo-terminal. Each answer is sent only once the end of its
// question has appeared, with a carriage return as the Enter key.
TEST(LvlratioBinary, OnePassAndTheEndOnATerminal) {
  PtyProgram p(PROGRAM_BINARY);
  ASSERT_TRUE(p.wait_for("(s/l)?")) << p.screen_text();
  EXPECT_EQ(p.row(1), kTitle);
  EXPECT_EQ(p.row(2), rule());
  p.send("l\r");
  ASSERT_TRUE(p.wait_for("Ziffer ein?")) << p.screen_text();
  p.send("2\r");
  ASSERT_TRUE(p.wait_for("in dB?")) << p.screen_text();
  p.send("3\r");
  ASSERT_TRUE(p.wait_for("beenden (2)?")) << p.screen_text();
  EXPECT_EQ(p.row(13), kPowerRatio + " 1.995262");
  p.send("2\r");
  ASSERT_TRUE(p.wait_exit()) << p.screen_text();
  EXPECT_EQ(p.exit_status(), 0);
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(p.row(r), "") << "row " << r;
  // The terminal settings must be the same after the exit as before the start.
  EXPECT_EQ(p.stty_after(), p.stty_before());
}

}  // namespace
