// Dialogue tests of the common-collector stage designer, and one run of the real binary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/testing/pty_checks.hpp"
#include "console/testing/pty_terminal.hpp"
#include "console/testing/session.hpp"

namespace programs {
// Declared by hand so that the in-process tests can hand the entry point to Session. Namespace,
// name and empty parameter list have to match the definition, or the test does not link.
void ccstage_main();
}

namespace {

using console::testing::colors_from;
using console::testing::error_stop_ends;
using console::testing::PtyProgram;
using console::testing::Session;
using console::testing::up_to_column;

// The drawing as it stands before any value is written into it.
const std::vector<std::string> kDrawing = {
    "",  // row 2 is blank
    "                                     U+=",
    "         fu= 50 Hz   ┌────────┬─────o  Pv=",
    "                     █ Ro     │      Ic=",
    "                     │        │      Ro=",
    "                 Ce  │       │C      Ru=",
    "               o─┤├──┼──────B│   npn-Si-Transistor",
    "       Eingang       │       │E  ß min.=",
    "               o     │        ├─────o  Re=",
    "               │     █ Ru     █ Re  o",
    "               ┴     ┴        ┴     ┴",
};
// Index 0 of the list is screen row 2, so row 12 reads index 10. The argument has to lie between 2
// and 12, because the subscript does no bounds check.
const std::string& drawing_row(int row) { return kDrawing[static_cast<std::size_t>(row - 2)]; }

// The five leading blanks put the first letter in column 6. The title is 67 characters long and
// ends in column 72, which is why the colour check of the first screen changes at columns 6 and
// 73.
const std::string kTitle =
    "     B E R E C H N U N G  E I N E R  K O L L E K T O R S C H A L T U N G";
const std::string kAskHeading =
    "         Speisespannung, Kollektorstrom und Stromverstärkungsfaktor:";
// The prompts carry their own question mark and are followed by one blank. This one is 40
// characters long, so the cursor waits in column 42; the next two have 37 and 28 characters and
// give columns 39 and 30.
const std::string kAskSupply = "Wie hoch ist die Speisespannung in Volt?";
const std::string kAskCurrent = "Wie groß ist der Kollektorstr. in mA?";
const std::string kAskGain = "Wie hoch ist das minimale ß?";
// The stage's own text for this question has no question mark; the dialogue adds it. With it the
// line has 26 characters, and after one blank the cursor stands in column 28.
const std::string kAgain = "Möchten Sie nochmal (j/n)?";

// The left item padded to column 39, the right one from column 40.
std::string two_columns(const std::string& left, const std::string& right) {
  // For example "Eingangswiderstand: 2.68 kΩ" has 27 characters and gets 12 blanks, so the right
  // item begins in column 40. A left item longer than 39 characters would not fit this layout.
  return up_to_column(left, 40) + right;
}

// The range hint as it reads; the blanks behind "ein!)" are trimmed.
std::string hint(const std::string& min, const std::string& max) {
  // The limits are passed as the program prints them, so the lower current limit is ".05" without
  // a leading zero.
  return "(Geben Sie einen Wert zwischen " + min + " und " + max + " ein!)";
}

// The values are kept as text because the tests compare the printed form, including the missing
// leading zero and the exponent form of very small numbers. The cases name their members, and such
// initialisers have to follow the order of declaration here.
struct Results {
  std::string supply, current, beta;
  std::string power, re_e12, ro_e12, ru_e12;
  std::string rin, rout, umax, uin_max, gain, cin;
};

// Compares rows 3 to 20 of the screen after a finished pass, blank rows included, so leftovers of
// earlier questions or hints show up as a mismatch. The dump is attached to a failure to show the
// whole screen.
void expect_results(const Session& s, const Results& r) {
  SCOPED_TRACE(s.dump());
  EXPECT_EQ(s.row(3), drawing_row(3) + " " + r.supply + " Volt");
  EXPECT_EQ(s.row(4), drawing_row(4) + " " + r.power + " mW");
  EXPECT_EQ(s.row(5), drawing_row(5) + " " + r.current + " mA");
  // These two rows held the two-place resistor values earlier in the pass; by now the E12 values
  // have replaced them. In the 12 V, 10 mA, 100 example Ro goes from 4.86 to 4.7 and Ru from 6.65
  // to 6.8.
  EXPECT_EQ(s.row(6), drawing_row(6) + " " + r.ro_e12 + " kΩ");
  EXPECT_EQ(s.row(7), drawing_row(7) + " " + r.ru_e12 + " kΩ");
  EXPECT_EQ(s.row(8), drawing_row(8));
  // The gain is the one drawing value without a unit behind it.
  EXPECT_EQ(s.row(9), drawing_row(9) + " " + r.beta);
  EXPECT_EQ(s.row(10), drawing_row(10) + " " + r.re_e12 + " kΩ");
  EXPECT_EQ(s.row(11), drawing_row(11));
  EXPECT_EQ(s.row(12), drawing_row(12));
  EXPECT_EQ(s.row(13), "");
  EXPECT_EQ(s.row(14), std::string(25, ' ') + "Ein- und Ausgangswiderstände");
  EXPECT_EQ(s.row(15), "");
  EXPECT_EQ(s.row(16), two_columns("Eingangswiderstand: " + r.rin + " kΩ",
                                   "Ausgangswiderstand: " + r.rout + " Ω"));
  EXPECT_EQ(s.row(17), two_columns("max. Eingangsspannung: " + r.uin_max + " Vs",
                                   "max. Ausgangspannung: " + r.umax + " Vs"));
  EXPECT_EQ(s.row(18), two_columns("Eingangskondensator: " + r.cin + " µF",
                                   "Spannungsverstärkung: " + r.gain));
  // Row 19 carried the range hint of the gain question and has to be empty again.
  EXPECT_EQ(s.row(19), "");
  EXPECT_EQ(s.row(20), kAgain);
  EXPECT_EQ(s.cursor_row(), 20);
  EXPECT_EQ(s.cursor_col(), 28);
  // The pass ends in the question whether to go on, so the program is still waiting for a line.
  EXPECT_FALSE(s.ended());
}

// Answers the three questions in the order the stage asks them, starting from the supply question.
// A refused value would shift the answers, because the next line would go to the same question
// again.
void enter(Session& s, const std::string& supply, const std::string& current,
           const std::string& beta) {
  s.line(supply);
  s.line(current);
  s.line(beta);
}

TEST(Ccstage, FirstScreenShowsTitleDrawingAndFirstQuestion) {
  Session s("ccstage", programs::ccstage_main);
  SCOPED_TRACE(s.dump());
  EXPECT_EQ(s.row(1), kTitle);
  // The blanks that centre the title stay in colour 7; colour 9 begins with the first letter.
  EXPECT_EQ(s.foreground_row(1), colors_from({{1, 7}, {6, 9}, {73, 7}}));
  EXPECT_EQ(s.cell(1, 6).ch, 'B');
  for (int row = 2; row <= 12; ++row)
    EXPECT_EQ(s.row(row), row == 3 ? drawing_row(3) + " ?" : drawing_row(row)) << row;
  EXPECT_EQ(s.row(13), "");
  EXPECT_EQ(s.row(14), kAskHeading);
  for (int row : {2, 4, 12, 14, 16}) EXPECT_EQ(s.foreground_row(row), std::string(80, '7')) << row;
  // The blinking marker at the supply field, light red: "?" and its 21 blanks.
  EXPECT_EQ(s.cell(3, 42).ch, '?');
  EXPECT_EQ(s.foreground_row(3), colors_from({{1, 7}, {42, 28}, {64, 7}}));
  EXPECT_EQ(s.row(16), kAskSupply);
  EXPECT_EQ(s.row(17), hint("2", "45"));
  EXPECT_EQ(s.foreground_row(17), colors_from({{1, 3}, {47, 7}}));  // up to "ein!) "
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(s.background_row(row), std::string(80, '0')) << row;
  EXPECT_EQ(s.cursor_row(), 16);
  // Column 42 is the question's 40 characters, one blank and then the place for the answer.
  EXPECT_EQ(s.cursor_col(), 42);
  EXPECT_TRUE(s.tones().empty());
}

TEST(Ccstage, EachAcceptedValueIsWrittenIntoTheDrawingAndTheNextFieldIsMarked) {
  Session s("ccstage", programs::ccstage_main);
  s.line("12");
  {
    SCOPED_TRACE(s.dump());
    EXPECT_EQ(s.row(3), drawing_row(3) + " 12 Volt");
    EXPECT_EQ(s.cell(3, 42).ch, '1');
    // The value in 7 up to "Volt"; the marker's blanks behind it keep their colour.
    EXPECT_EQ(s.foreground_row(3), colors_from({{1, 7}, {49, 28}, {64, 7}}));
    EXPECT_EQ(s.row(16), kAskSupply + " 12");
    EXPECT_EQ(s.foreground_row(16), std::string(80, '7'));
    EXPECT_EQ(s.row(17), kAskCurrent);
    EXPECT_EQ(s.foreground_row(17), std::string(80, '7'));
    EXPECT_EQ(s.row(18), hint(".05", "1000"));
    EXPECT_EQ(s.foreground_row(18), colors_from({{1, 3}, {51, 7}}));
    EXPECT_EQ(s.row(5), drawing_row(5) + " ?");
    EXPECT_EQ(s.foreground_row(5), colors_from({{1, 7}, {42, 28}, {64, 7}}));
    EXPECT_EQ(s.cursor_row(), 17);
    EXPECT_EQ(s.cursor_col(), 39);
    // The acceptance chirp: 50, 100 and 200 Hz, one tick each.
    ASSERT_EQ(s.tones().size(), 3u);
    // The three tones come once per accepted answer, which is why later checks count 3, 6 and 9.
    EXPECT_EQ(s.tones()[0].frequency, 50);
    EXPECT_EQ(s.tones()[1].frequency, 100);
    EXPECT_EQ(s.tones()[2].frequency, 200);
    for (const auto& tone : s.tones()) EXPECT_EQ(tone.ticks, 1);
  }
  s.line("10");
  {
    SCOPED_TRACE(s.dump());
    // The value covers columns 42 to 46, so the colour changes at 47 here, two columns earlier
    // than behind "12 Volt".
    EXPECT_EQ(s.row(5), drawing_row(5) + " 10 mA");
    EXPECT_EQ(s.row(17), kAskCurrent + " 10");
    EXPECT_EQ(s.row(18), kAskGain);
    // The hint stands one row below its question. The current question's hint on row 18 has
    // therefore given way to the gain question.
    EXPECT_EQ(s.row(19), hint("70", "500"));
    EXPECT_EQ(s.foreground_row(5), colors_from({{1, 7}, {47, 28}, {64, 7}}));
    EXPECT_EQ(s.foreground_row(19), colors_from({{1, 3}, {49, 7}}));
    EXPECT_EQ(s.row(9), drawing_row(9) + " ?");
    // This marker has one blank less: "?" and 20.
    EXPECT_EQ(s.foreground_row(9), colors_from({{1, 7}, {42, 28}, {63, 7}}));
    EXPECT_EQ(s.cursor_row(), 18);
    EXPECT_EQ(s.cursor_col(), 30);
    EXPECT_EQ(s.tones().size(), 6u);
  }
}

TEST(Ccstage, WorkedExampleTwelveVoltsTenMilliamperesGainHundred) {
  Session s("ccstage", programs::ccstage_main);
  // UB is 0.5 * 12 + 0.65 = 6.65 V, so Ro = 5.35 / 110 * 100 = 4.86 and Ru = 6.65 / 100 * 100 =
  // 6.65 kilohms. IE is 10.1 mA and Re 6 / 10.1 = 0.594 kilohms. Rin becomes 2.68 kilohms and Cin
  // 1000 / 536.5 = 1.86, shown as 2.2 from the E6 series. The later steps use the unrounded
  // resistors, not the standard values on the screen.
  enter(s, "12", "10", "100");
  // The input capacitor is 1000 / (Rin * 200) with Rin in kilohms, so microfarads.
  expect_results(s, {.supply = "12",
                     .current = "10",
                     .beta = "100",
                     .power = "60",
                     .re_e12 = ".56",
                     .ro_e12 = "4.7",
                     .ru_e12 = "6.8",
                     .rin = "2.68",
                     .rout = "2.73",
                     .umax = "5.7",
                     .uin_max = "5.67",
                     .gain = ".9954093",
                     .cin = "2.2"});
  // Results in yellow, the drawing and the question in light grey. The blanks that move the
  // right-hand items to column 40 are yellow too; rows 6 and 7 were blanked in yellow before
  // their E12 values were written in grey.
  EXPECT_EQ(s.foreground_row(14), colors_from({{1, 7}, {26, 14}, {54, 7}}));
  // The change at column 66 follows from the text: the right item starts in column 40 and has 26
  // characters. Row 18 reaches one column beyond its last digit, because a printed number brings a
  // trailing blank.
  EXPECT_EQ(s.foreground_row(16), colors_from({{1, 14}, {66, 7}}));
  EXPECT_EQ(s.foreground_row(17), colors_from({{1, 14}, {68, 7}}));
  EXPECT_EQ(s.foreground_row(18), colors_from({{1, 14}, {71, 7}}));
  EXPECT_EQ(s.foreground_row(6), colors_from({{1, 7}, {48, 14}}));
  EXPECT_EQ(s.foreground_row(7), colors_from({{1, 7}, {48, 14}}));
  for (int row : {2, 4, 8, 10, 11, 12, 13, 15, 19, 20})
    EXPECT_EQ(s.foreground_row(row), std::string(80, '7')) << row;
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(s.background_row(row), std::string(80, '0')) << row;
  // Three accepted answers give nine tones, and the final question adds none.
  EXPECT_EQ(s.tones().size(), 9u);
  EXPECT_TRUE(s.bells().empty());
}

// Values worked out from the stage formulas in single precision.
TEST(Ccstage, ExtremeInputsGiveTheirResults) {
  // The inputs are kept apart from the expected texts because typed and printed forms differ:
  // "0.05" is entered and ".05" is shown.
  struct Case {
    std::string supply, current, beta;
    Results expected;
  };
  // The cases take the four corners of supply and current, with the gain at its upper limit for 45
  // V and its lower for 2 V. The collector current cancels out of Re * S, so the voltage gain is
  // the same at 0.05 and 1000 mA. In the third case Rin is about 0.0018 kilohms and prints as 0,
  // yet Cin is 3300, because it is computed from the unrounded Rin.
  const std::vector<Case> cases = {
      {"45",
       "1000",
       "500",
       {.supply = "45",
        .current = "1000",
        .beta = "500",
        .power = "22500",
        .re_e12 = ".022",
        .ro_e12 = "1",
        .ru_e12 = "1.2",
        .rin = ".51",
        .rout = ".03",
        .umax = "22.2",
        .uin_max = "22.17",
        .gain = ".9987814",
        .cin = "10"}},
      {"2",
       "0.05",
       "70",
       {.supply = "2",
        .current = ".05",
        .beta = "70",
        .power = ".05",
        .re_e12 = "18",
        .ro_e12 = "47",
        .ru_e12 = "220",
        .rin = "36.36",
        .rout = "533.13",
        .umax = ".7",
        .uin_max = ".68",
        .gain = ".9729627",
        .cin = ".15"}},
      // Decades taken apart and put together in single precision show their rounding.
      {"2",
       "1000",
       "70",
       {.supply = "2",
        .current = "1000",
        .beta = "70",
        .power = "1000",
        .re_e12 = "9.999999E-04",
        .ro_e12 = ".0022",
        .ru_e12 = ".012",
        .rin = "0",
        .rout = ".03",
        .umax = ".7",
        .uin_max = ".68",
        .gain = ".9729627",
        .cin = "3300"}},
      {"45",
       "0.05",
       "500",
       {.supply = "45",
        .current = ".05",
        .beta = "500",
        .power = "1.13",
        .re_e12 = "470",
        .ro_e12 = "22000",
        .ru_e12 = "22000",
        .rin = "10204.8",
        .rout = "547.28",
        .umax = "22.2",
        .uin_max = "22.17",
        .gain = ".9987814",
        .cin = "4.699999E-04"}},
  };
  // A fresh session for each case keeps fields and screen contents of one case out of the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.supply + " V, " + c.current + " mA, " + c.beta);
    Session s("ccstage", programs::ccstage_main);
    enter(s, c.supply, c.current, c.beta);
    expect_results(s, c.expected);
  }
}

TEST(Ccstage, PowerLineStartsInColumnOneWhateverTheGainPrinted) {
  Session s("ccstage", programs::ccstage_main);
  // A gain with seven digits prints further to the right than the whole numbers used elsewhere.
  // The power row is printed after it and must still begin at the left edge.
  enter(s, "12", "10", "123.4567");
  SCOPED_TRACE(s.dump());
  EXPECT_EQ(s.row(9), drawing_row(9) + " 123.4567");
  EXPECT_EQ(s.row(4).substr(0, drawing_row(4).size()), drawing_row(4));
  EXPECT_EQ(s.cell(4, 1).ch, ' ');
  EXPECT_EQ(s.row(16).substr(0, 19), "Eingangswiderstand:");
}

TEST(Ccstage, OutOfRangeAnswersAreRefusedWithBellsAndAskedAgain) {
  struct Case {
    // The number indexes the parallel arrays below, and it is also the count of questions to
    // answer before the field is reached.
    int field;  // 0 supply, 1 current, 2 gain
    std::string answer;
    std::size_t bells;
    std::string message;  // shown over the answer, in red, while the bells ring
  };
  const std::string small = "!!! ZU KLEIN !!!", large = "!!! ZU GROSS !!!",
                    no_number = "!!! DAS IST KEINE ZAHL !!!";
  // A number outside the limits rings three bells, an answer refused as no number rings four. The
  // two spellings of zero are expected to differ: "0" at the supply counts as too small, "0.0" at
  // the current as no number.
  const std::vector<Case> cases = {
      {0, "1.99", 3, small},    {0, "45.01", 3, large}, {0, "0", 3, small},
      {0, "abc", 4, no_number}, {0, "", 4, no_number},  {1, "0.04", 3, small},
      {1, "1000.5", 3, large},  {1, "-5", 3, small},    {1, "0.0", 4, no_number},
      {2, "69.9", 3, small},    {2, "500.1", 3, large}, {2, "x", 4, no_number},
  };
  const std::vector<std::string> accepted = {"12", "10", "100"};
  const int rows[] = {16, 17, 18};
  const int marker_rows[] = {3, 5, 9};
  const std::string prompts[] = {kAskSupply, kAskCurrent, kAskGain};
  const int answer_columns[] = {42, 39, 30};  // one blank behind each prompt
  const int marker_ends[] = {64, 64, 63};     // the column behind each marker's blanks
  const int hint_ends[] = {47, 51, 49};       // the column behind each hint's "ein!) "
  for (const auto& c : cases) {
    SCOPED_TRACE("field " + std::to_string(c.field) + " answer '" + c.answer + "'");
    Session s("ccstage", programs::ccstage_main);
    // For field 2 this enters 12 and 10, so the gain question is open when the bad answer is
    // typed.
    for (int i = 0; i < c.field; ++i) s.line(accepted[static_cast<std::size_t>(i)]);
    // Three tones per earlier field are already recorded; a refusal must not add to them.
    const std::size_t tones_before = s.tones().size();
    s.line(c.answer);
    SCOPED_TRACE(s.dump());
    const int row = rows[c.field];
    EXPECT_EQ(s.bells().size(), c.bells);
    // An assertion rather than an expectation, because the next line reads the screen stored with
    // the first bell.
    ASSERT_FALSE(s.bells().empty());
    // The message has to be read from this snapshot, since it is gone again once the question is
    // repeated.
    const console::Screen& ringing = s.screen_at_bell(0);
    EXPECT_EQ(console::testing::row_text(ringing, row), prompts[c.field] + " " + c.message);
    // The message in red with its trailing blanks (5 or 10), the prompt in 7 on 0.
    const int blanks = c.message == no_number ? 10 : 5;
    // For a too small supply this is 42 + 16 + 5 = 63; for the no-number message it is 42 + 26 +
    // 10 = 78.
    const int message_end = answer_columns[c.field] + static_cast<int>(c.message.size()) + blanks;
    EXPECT_EQ(console::testing::foreground_row(ringing, row),
              colors_from({{1, 7}, {answer_columns[c.field], 4}, {message_end, 7}}));
    EXPECT_EQ(console::testing::background_row(ringing, row), std::string(80, '0'));
    EXPECT_EQ(s.tones().size(), tones_before);
    // The same question again on its row; the marker still blinks at the field.
    EXPECT_EQ(s.row(row), prompts[c.field]);
    EXPECT_EQ(s.cursor_row(), row);
    EXPECT_EQ(s.cursor_col(), answer_columns[c.field]);
    EXPECT_EQ(s.cell(marker_rows[c.field], 42).ch, '?');
    EXPECT_EQ(s.foreground_row(marker_rows[c.field]),
              colors_from({{1, 7}, {42, 28}, {marker_ends[c.field], 7}}));
    EXPECT_EQ(s.foreground_row(row + 1), colors_from({{1, 3}, {hint_ends[c.field], 7}}));
    // A later answer in range goes on as usual.
    s.line(accepted[static_cast<std::size_t>(c.field)]);
    // The accepted answer adds its three tones, which shows that the refusal left the question
    // usable.
    EXPECT_EQ(s.tones().size(), tones_before + 3);
  }
}

// Both ends of the three ranges belong to them: no bell rings, and each session reaches the final
// question.
TEST(Ccstage, LimitsThemselvesAreAccepted) {
  Session s("ccstage", programs::ccstage_main);
  enter(s, "45", "1000", "500");
  EXPECT_TRUE(s.bells().empty());
  EXPECT_EQ(s.row(20), kAgain) << s.dump();
  Session t("ccstage", programs::ccstage_main);
  enter(t, "2", "0.05", "70");
  EXPECT_TRUE(t.bells().empty());
  EXPECT_EQ(t.row(20), kAgain) << t.dump();
}

TEST(Ccstage, AnswerIsShownAsTypedBehindItsQuestion) {
  Session s("ccstage", programs::ccstage_main);
  // The leading number 12 is taken as the value, while the typed line stays visible unchanged.
  s.line("12abc");
  SCOPED_TRACE(s.dump());
  EXPECT_EQ(s.row(16), kAskSupply + " 12abc");
  EXPECT_EQ(s.row(3), drawing_row(3) + " 12 Volt");
}

TEST(Ccstage, ValueBeyondSinglePrecisionEndsWithOverflow) {
  Session s("ccstage", programs::ccstage_main);
  // 1E39 is above the largest single-precision value of about 3.4E38, so the conversion stops the
  // program before the range check could refuse the answer as too large.
  s.line("1E39");
  EXPECT_TRUE(error_stop_ends(s, "Überlauf", "CCSTAGE"));
}

TEST(Ccstage, AnyAnswerButLowerCaseNStartsABareNewPass) {
  // The program compares the whole answer with "n". An upper-case letter, a longer word beginning
  // with n and the empty line therefore all start another pass.
  for (const std::string answer : {"j", "N", "nein", "", "nn"}) {
    SCOPED_TRACE("answer '" + answer + "'");
    Session s("ccstage", programs::ccstage_main);
    enter(s, "12", "10", "100");
    s.line(answer);
    SCOPED_TRACE(s.dump());
    ASSERT_FALSE(s.ended());
    EXPECT_EQ(s.row(1), kTitle);
    EXPECT_EQ(s.row(3), drawing_row(3) + " ?");
    EXPECT_EQ(s.foreground_row(3), colors_from({{1, 7}, {42, 28}, {64, 7}}));
    for (int row = 4; row <= 12; ++row) EXPECT_EQ(s.row(row), drawing_row(row)) << row;
    EXPECT_EQ(s.row(14), kAskHeading);
    EXPECT_EQ(s.row(16), kAskSupply);
    EXPECT_EQ(s.row(17), hint("2", "45"));
    // Rows 18 to 25 have to be blank: the old result block and the final question must not survive
    // the clearing at the start of a pass.
    for (int row = 18; row <= 25; ++row) EXPECT_EQ(s.row(row), "") << row;
    EXPECT_EQ(s.cursor_row(), 16);
    EXPECT_EQ(s.cursor_col(), 42);
    // The new pass computes from its own entries.
    enter(s, "45", "1000", "500");
    EXPECT_EQ(s.row(4), drawing_row(4) + " 22500 mW");
    EXPECT_EQ(s.row(18),
              two_columns("Eingangskondensator: 10 µF", "Spannungsverstärkung: .9987814"));
  }
}

TEST(Ccstage, LowerCaseNEndsWithTheClosingPicture) {
  Session s("ccstage", programs::ccstage_main);
  enter(s, "12", "10", "100");
  s.line("n");
  SCOPED_TRACE(s.dump());
  EXPECT_TRUE(s.ended());
  // Nine blanks put the box's left edge in column 10. With 55 blanks between the two sides the
  // right edge falls in column 66.
  const std::string margin = " " + std::string(8, ' ');
  const std::string side = margin + "║" + std::string(55, ' ') + "║";
  const std::vector<std::string> picture = {
      " " + std::string(46, ' ') + "////",
      " " + std::string(45, ' ') + "(o o)",
      margin + "╔════════════════════════════════oOO══(_)══OOo══════════╗",
      side,
      side,
      side,
      margin + "╚═══════════════════════════════════════════════════════╝",
  };
  // The picture fills rows 8 to 14, so row 8 is index 0 of the list.
  for (int row = 1; row <= 25; ++row) {
    if (row >= 8 && row <= 14)
      EXPECT_EQ(s.row(row), picture[static_cast<std::size_t>(row - 8)]) << row;
    else
      EXPECT_EQ(s.row(row), "") << row;
  }
  // Yellow on black, the rest of the screen cleared in the same colours.
  EXPECT_EQ(s.cell(8, 48).ch, '/');
  for (int row = 1; row <= 24; ++row) {
    // Colour 14 appears as the letter e, since a row string holds one character per column.
    EXPECT_EQ(s.foreground_row(row), std::string(80, 'e')) << row;
    EXPECT_EQ(s.background_row(row), std::string(80, '0')) << row;
  }
  // The picture ends on row 14; the cursor moves to row 15, and the empty line of this ending
  // takes it to row 16.
  EXPECT_EQ(s.cursor_row(), 16);
  EXPECT_EQ(s.cursor_col(), 1);
}

TEST(CcstageBinary, OnePassAndTheEndOnATerminal) {
  PtyProgram p(PROGRAM_BINARY);
  // Waiting for a part of the next question before sending keeps the input in step with the
  // running program. These waits are assertions, because the later steps make no sense without the
  // question.
  ASSERT_TRUE(p.wait_for("Speisespannung in Volt?")) << p.screen_text();
  EXPECT_TRUE(p.blink(3, 42));
  p.send("12\r");
  ASSERT_TRUE(p.wait_for("Kollektorstr. in mA?")) << p.screen_text();
  p.send("10\r");
  ASSERT_TRUE(p.wait_for("minimale")) << p.screen_text();
  p.send("100\r");
  ASSERT_TRUE(p.wait_for("nochmal")) << p.screen_text();
  EXPECT_EQ(p.row(4), drawing_row(4) + " 60 mW");
  EXPECT_EQ(p.row(10), drawing_row(10) + " .56 kΩ");
  EXPECT_EQ(p.row(18),
            two_columns("Eingangskondensator: 2.2 µF", "Spannungsverstärkung: .9954093"));
  p.send("n\r");
  ASSERT_TRUE(console::testing::exits_in_order(p));
  // Row 10 is the third line of the picture, the top of the box, which starts on row 8.
  EXPECT_EQ(p.row(10),
            std::string(9, ' ') + "╔════════════════════════════════oOO══(_)══OOo══════════╗")
      << p.screen_text();
  EXPECT_EQ(p.fg(10, 10), 11);  // yellow is bright yellow in the terminal's palette
}

TEST(CcstageBinary, PipedLinesRunOnePassAndTheEnd) {
  // Four input lines answer the three questions and the final one. Without a terminal the output
  // is searched as one stream, so only the presence of the texts is checked, not their position.
  const auto result = console::testing::run_with_pipes(PROGRAM_BINARY, "12\n10\n100\nn\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.output.find("Pv= 60 mW"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("Eingangskondensator: 2.2 µF"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("oOO══(_)══OOo"), std::string::npos) << result.output;
}

}  // namespace
