// Dialogue tests of the Schmitt-trigger program, driven as a user would. The expected numbers
// are the design formulas worked through in single precision for the inputs of each test.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "console/testing/pty_checks.hpp"
#include "console/testing/pty_terminal.hpp"
#include "console/testing/session.hpp"

namespace programs {
// Declared by hand so that the tests can run the program's entry inside the test process. Name and
// namespace must match the definition, or the test does not link. The HystrigBinary tests do
// without it and start the built executable.
void hystrig_main();
}

namespace {

using console::testing::find_row;
using console::testing::PtyProgram;
using console::testing::run_with_pipes;
using console::testing::Session;

// The two-row questions are kept as two constants, because the tests compare screen rows and echo
// the answer only behind the second row.
const std::string kAskSupply1 = "Wie hoch ist die Speisespannung in Volt (Die Spannung muß sich";
const std::string kAskSupply2 = "zwischen 2 und 45 Volt bewegen)?";
const std::string kAskOn1 = "Wie hoch ist der Schwellwert EIN in Volt (Die Spannung muß kleiner";
const std::string kAskOn2 = "als die Speisespannung sein und mindestens 1 Volt haben)?";
const std::string kAskOff1 = "Wie hoch ist der Schwellwert AUS in Volt (Die Spannung muß kleiner";
const std::string kAskOff2 = "als EIN sein und mindestens 0.9 Volt haben)?";
const std::string kAskOther = "Möchten Sie andere Werte eingeben? (j/n)?";
const std::string kAskMaxInput = "Wie hoch ist die maximale Eingangsspannung in Volt?";
const std::string kAskCurrent = "Wie groß soll der Wert des Kollektorstroms in mA sein?";
const std::string kWarning = "DER KOLLEKTORSTROM VON T1 IST ZU KLEIN!";
const std::string kRaise1 = "Möchten Sie den Kollektorstrom von T2 von Hand erhöhen (j)";
const std::string kRaise2 = "oder schrittweise erhöhen lassen bis Ic von T1 mind. 0.5 mA hat (k)";
const std::string kRaise3 = "oder möchten Sie den Wert so belassen wie er ist (l)?";
// Carries no question mark of its own: under the results the question runs on into kAskSchematic,
// while under the schematic it stands alone and the tests append the "?".
const std::string kAskStart = "Möchten Sie zurück zum Programmanfang (j) o. aufhören (n)";
const std::string kAskSchematic = "oder das Schaltbild mit den Berechnungen sehen (s)?";

// Nineteen rows of heading, circuit and limits, then the two rows of the first question, 21 in
// all. Every new pass is compared with this whole text, so a leftover from the pass before would
// show as a difference.
const std::string kStartScreen =
    "     BERECHNUNG EINES SCHMITT-TRIGGERS MIT ZWEI TRANSISTOREN\n"
    "\n"
    "                                             U+\n"
    "                  ┌───────────────────┬──────+\n"
    "                  █ R1                █ R2\n"
    "                  │                   ├──────o\n"
    "                  │                  │C       Aus\n"
    "                  ├──────█████──────B│  T2\n"
    "                 │C       R3         │E      o\n"
    "      o──█████──B│   T1               │      │\n"
    "   Ein    R4     │E                   │      │\n"
    "                  ├───────────────────┘      │    Schmitt-Trigger mit\n"
    "      o           █ R5                       │    zwei Transistoren\n"
    "      │           │      npn-Transistoren    │\n"
    "      ┴           ┴                          ┴\n"
    "\n"
    " 45 V > U+ > Schwellwert EIN > 1 V > Schwellwert AUS > 0.9 V\n"
    "  (Das Programm achtet auf die Einhaltung der Grenzwerte)\n"
    "\n" +
    kAskSupply1 + "\n" + kAskSupply2;

// The rows from `count` rows above the cursor's row down to it, joined with line ends.
std::string tail(const Session& s, int count) {
  // Both ends count, so with the cursor in row 21 a count of 3 gives rows 19 to 21. Counting back
  // from the cursor keeps an expectation valid wherever the dialogue has got to on the screen,
  // also after it has scrolled.
  return s.rows(s.cursor_row() - count + 1, s.cursor_row());
}

// The line end goes in only once there is text in front of it, so empty entries further on become
// empty rows, but an empty first entry leaves nothing behind. Lists passed here therefore begin
// with a row that has text.
std::string join(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += (out.empty() ? "" : "\n") + l;
  return out;
}

// Sends the answers in order without looking at the screen between them. A refused value would
// shift the later answers to the wrong questions, so the lists must hold valid input up to the
// point under test.
void type_all(Session& s, const std::vector<std::string>& lines) {
  for (const auto& l : lines) s.line(l);
}

// GoogleTest builds a new fixture for each test, so every TEST_F starts with its own program at
// the first question and with no bells or tones counted. Tests that need several runs use TEST and
// make their own sessions.
struct HystrigTest : ::testing::Test {
  Session s{"hystrig", programs::hystrig_main};
};

TEST_F(HystrigTest, StartScreenAsksForTheSupplyVoltage) {
  EXPECT_EQ(s.rows(1, 21), kStartScreen) << s.dump();
  EXPECT_EQ(s.row(22), "");
  EXPECT_EQ(s.cursor_row(), 21);
  // The question's second row has 32 characters and a blank follows, so typing starts in column
  // 34.
  EXPECT_EQ(s.cursor_col(), 34);  // behind "? "
  EXPECT_FALSE(s.ended());
}

TEST_F(HystrigTest, ThresholdQuestionsAndSummary) {
  s.line("12");
  EXPECT_EQ(s.rows(21, 24), kAskSupply2 + " 12\n\n" + kAskOn1 + "\n" + kAskOn2);
  s.line("5");
  s.line("3");
  // From the second answer on the rows are counted back from the cursor. The twelve rows reach
  // from the echoed EIN value over the AUS question and the summary down to the next question, so
  // a missing or extra blank row anywhere between fails too.
  EXPECT_EQ(tail(s, 12),
            join({kAskOn2 + " 5", "", kAskOff1, kAskOff2 + " 3", "",
                  "                          ZUSAMMENFASSUNG", "", "Speisespannung  in Volt: 12",
                  "Schwellwert EIN in Volt: 5", "Schwellwert AUS in Volt: 3", "", kAskOther}))
      << s.dump();
}

TEST_F(HystrigTest, OtherValuesAskAgainBelowTheSummary) {
  // The "j" goes straight on to the supply question in the next row, without clearing the screen.
  // The second set of values differs in all three numbers, so a value kept from the first round
  // would show in the new summary.
  type_all(s, {"12", "5", "3", "j"});
  EXPECT_EQ(tail(s, 3), join({kAskOther + " j", kAskSupply1, kAskSupply2})) << s.dump();
  type_all(s, {"20", "6", "2"});
  EXPECT_EQ(tail(s, 5), join({"Speisespannung  in Volt: 20", "Schwellwert EIN in Volt: 6",
                              "Schwellwert AUS in Volt: 2", "", kAskOther}));
  s.line("J");  // only a lower-case j asks again
  EXPECT_EQ(tail(s, 3), join({kAskOther + " J", "", kAskMaxInput})) << s.dump();
}

// One refused input: the answers that lead to the question, the value refused there, and the rows
// that must follow. The length of the expected list also sets how many rows are compared.
struct RefusalCase {
  std::vector<std::string> before;
  std::string typed;
  std::vector<std::string> expected;  // from the echoed line down to the question again
};

TEST(HystrigRefusals, EachRefusalAsksTheSameQuestionAgain) {
  const std::vector<std::string> thresholds = {"12", "5", "3", "n"};
  // Puts further answers behind the accepted thresholds. With "8" as the maximum input voltage,
  // which is above EIN = 5, the dialogue stands at the collector current question.
  auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> all = thresholds;
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
  };
  // Each fixed limit is missed by a hundredth, as with 45.01 and 1.99 around the range 2 to 45.
  // Where the limit is an earlier answer the equal value is typed: EIN = 12 at a supply of 12, AUS
  // = 5 at EIN = 5, and a maximum input of 5 at EIN = 5. These comparisons are strict, and the
  // message quotes the earlier answer.
  const std::vector<RefusalCase> cases = {
      {{},
       "45.01",
       {kAskSupply2 + " 45.01", "Die Spannung muß kleiner als 45 Volt sein!", kAskSupply1,
        kAskSupply2}},
      {{},
       "1.99",
       {kAskSupply2 + " 1.99", "Die Spannung muß mindestens 2 Volt betragen!", kAskSupply1,
        kAskSupply2}},
      {{"12"},
       ".99",
       {kAskOn2 + " .99", " Die Mindestspannung muß 1 Volt sein!", kAskOn1, kAskOn2}},
      {{"12"},
       "12",
       {kAskOn2 + " 12", "Der Wert EIN muß kleiner als 12 V sein!", kAskOn1, kAskOn2}},
      {{"12", "5"},
       ".89",
       {kAskOff2 + " .89", "Die Mindestspannung muß 0.9 Volt sein", kAskOff1, kAskOff2}},
      {{"12", "5"},
       "5",
       {kAskOff2 + " 5", "Der Wert AUS muß kleiner als 5 V sein!", kAskOff1, kAskOff2}},
      {thresholds,
       "5",
       {kAskMaxInput + " 5", "Die max. Eingangssp. muß größer als 5 Volt sein!", "", kAskMaxInput}},
      {with({"8"}),
       ".59",
       {kAskCurrent + " .59", "Ströme unter 0.6 mA sind zu klein!", "", kAskCurrent}},
      {with({"8"}),
       "10.01",
       {kAskCurrent + " 10.01", "Ströme über 10 mA sind zu hoch!", "", kAskCurrent}},
  };
  for (const auto& c : cases) {
    // A new session for each case, so that no answer or message of the case before can reach the
    // compared rows.
    Session s("hystrig", programs::hystrig_main);
    type_all(s, c.before);
    s.line(c.typed);
    EXPECT_EQ(tail(s, static_cast<int>(c.expected.size())), join(c.expected))
        << "typed " << c.typed << "\n"
        << s.dump();
    // A refusal is silent; the bell belongs to the warning about the current of T1.
    EXPECT_TRUE(s.bells().empty());
  }
}

TEST(HystrigLimits, BoundaryValuesAreAccepted) {
  {
    // The lowest limits and the largest current: 593 steps down to about 29.27 Ohm.
    Session s("hystrig", programs::hystrig_main);
    // Supply, EIN, AUS and current sit exactly on their limits and must pass. The printed current
    // times the printed resistor is 0.3 V, that is EIN less 0.7 V; 0.3 V over 29.27324 Ohm gives
    // 10.248 mA, the first step that reaches the 10 mA asked for.
    type_all(s, {"2", "1", ".9", "n", "1.5", "10"});
    EXPECT_EQ(s.row(1), "Der gemeinsame Emitterwiderstand hat 29.27324 Ohm.") << s.dump();
    EXPECT_EQ(s.row(4), "Der Kollektorstrom des 2. Transistors hat 1.024827E-02 A.");
  }
  {
    // The highest limits and the smallest current: the first step already ends the descent.
    Session s("hystrig", programs::hystrig_main);
    // Here 44.9 less 0.7 leaves 44.2 V over the resistor. At 49499 Ohm that is already about 0.89
    // mA, more than the 0.6 mA asked for, so the descent has nothing further to do.
    type_all(s, {"45", "44.9", ".9", "n", "50", ".6"});
    EXPECT_EQ(s.row(1), "Der gemeinsame Emitterwiderstand hat 49499 Ohm.") << s.dump();
  }
}

// The 47 frequencies of the sweep, each about 1.1 times the one before. The rounding is not
// carried along: 40.7 raised eleven times by 1.1 is 116.1 and gives 116, whereas the rounded 106
// times 1.1 would give 117.
const std::vector<int> kSweep = {
    41,  45,  49,   54,   60,   66,   72,   79,   87,   96,   106,  116,  128,  141,  155, 170,
    187, 206, 226,  249,  274,  301,  331,  364,  401,  441,  485,  534,  587,  646,  710, 781,
    859, 945, 1040, 1144, 1258, 1384, 1522, 1675, 1842, 2026, 2229, 2452, 2697, 2967, 3263};

// Compares all tones the session has played so far, not just the latest ones. Calling it again
// later in a test therefore proves that nothing was added in between.
void expect_sweep(const Session& s) {
  // The size must agree before the loop indexes both lists. A failed ASSERT leaves only this
  // helper; the calling test goes on.
  ASSERT_EQ(s.tones().size(), kSweep.size());
  for (std::size_t i = 0; i < kSweep.size(); ++i) {
    EXPECT_EQ(s.tones()[i].frequency, kSweep[i]) << "tone " << i;
    EXPECT_EQ(s.tones()[i].ticks, 1) << "tone " << i;
  }
}

TEST_F(HystrigTest, MainPathResultsSweepAndSchematic) {
  type_all(s, {"12", "5", "3", "n", "8"});
  // Before the last number is typed nothing may have sounded, which ties the sweep to the output
  // of the results.
  EXPECT_TRUE(s.tones().empty());
  s.line("5");
  // The figures hang together. With 5 - 0.7 = 4.3 V over 855.2226 Ohm, T2 carries 5.027931 mA,
  // slightly above the 5 mA typed because the resistor falls in steps. With 3 - 0.7 = 2.3 V, T1
  // carries 2.689358 mA. The LOW level is 4.3 + 0.2 = 4.5 V, the remaining 7.5 V over 5.027931 mA
  // give 1491.667 Ohm, and each power is the current times 0.2 V.
  EXPECT_EQ(s.rows(1, 23), join({"Der gemeinsame Emitterwiderstand hat 855.2226 Ohm.",
                                 "",
                                 "Der Kollektorwiderstand des 2. Transistors hat 1491.667 Ohm.",
                                 "Der Kollektorstrom des 2. Transistors hat 5.027931E-03 A.",
                                 "Die Verlustleistung des 2. Transistors ist 1.005586E-03 Watt.",
                                 "",
                                 "Der Kollektorwiderstand des 1. Transistors hat 3532.441 Ohm.",
                                 "Der Kollektorstrom des 1. Transistors hat 2.689358E-03 A.",
                                 "Die Verlustleistung des 1. Transistors ist 5.378717E-04 Watt.",
                                 "",
                                 "Speisespannung in Volt: 12",
                                 "Schwellwert EIN in Volt    : 5",
                                 "Schwellwert AUS in Volt    : 3",
                                 "Die Schalthysterese beträgt 2 Volt.",
                                 "",
                                 "",
                                 "Der Basiswiderstand des 1. Transistors hat 446.2031 Ohm.",
                                 "Der Basiswiderstand des 2. Transistors hat 716.0003 Ohm.",
                                 "Der HIGH-Pegel am Ausgang beträgt 12 Volt.",
                                 "Der LOW -Pegel am Ausgang beträgt 4.5 Volt.",
                                 "",
                                 kAskStart,
                                 kAskSchematic}))
      << s.dump();
  EXPECT_EQ(s.cursor_row(), 23);
  EXPECT_TRUE(s.bells().empty()) << "no warning";
  expect_sweep(s);

  s.line("s");
  // Same results as on the page before, in other units: R1 to R4 are divided by 1000 for kΩ, R5
  // stays in Ω, and the currents change from A to mA. 716.0003 Ohm thus becomes .7160003 kΩ,
  // without a zero before the point.
  EXPECT_EQ(s.rows(1, 21), join({"            S  C  H  M  I  T  T  -  T  R  I  G  G  E  R",
                                 "",
                                 "                                               U+ = 12 Volt",
                                 "                ┌───────────────────┬──────+   R1 = 3.532441 kΩ",
                                 "                █ R1                █ R2       R2 = 1.491667 kΩ",
                                 "                │                   ├──────o",
                                 "                │                  │C       Aus  HIGH = 12 Volt",
                                 "                ├──────█████──────B│  T2          LOW = 4.5 Volt",
                                 "               │C       R3         │E      o",
                                 "    o──█████──B│   T1               │      │",
                                 " Ein    R4     │E                   │      │   R3 = .7160003 kΩ",
                                 "                ├───────────────────┘      │   R4 = .4462031 kΩ",
                                 "    o           █ R5                       │",
                                 "    │           │      npn-Transistoren    │   R5 = 855.2226 Ω",
                                 "    ┴           ┴                          ┴",
                                 " Maximale Eingangsspannung = 8 Volt",
                                 " Schwellwert EIN = 5 Volt   Schwellwert AUS = 3 Volt",
                                 " IcT1 = 2.689358 mA    IcT2 = 5.027931 mA",
                                 "",
                                 "",
                                 kAskStart + "?"}))
      << s.dump();
  expect_sweep(s);  // the schematic plays nothing more
  // The lines without a value end in blanks, as printed.
  for (const std::string line : {"                │                   ├──────o    ",
                                 "               │C       R3         │E      o    ",
                                 "    o──█████──B│   T1               │      │    ",
                                 "    o           █ R5                       │    ",
                                 "    ┴           ┴                          ┴    "}) {
    // rows() compares without the blanks at the end of a row, so the printed line itself has to be
    // looked up to check them.
    EXPECT_EQ(console::testing::last_printed_line(s, line), line);
  }

  s.line("n");
  EXPECT_TRUE(s.ended());
  EXPECT_EQ(s.row(14), "    │           │      npn-Transistoren    │   R5 = 855.2226 Ω")
      << "the screen stays as it was";
}

const std::vector<std::string> kSmallCurrent = {"12", "5", "1", "n", "8", ".6"};

TEST_F(HystrigTest, SmallCurrentOfT1WarnsAndAsks) {
  type_all(s, kSmallCurrent);
  // The output stops after the current of T1. Its power and everything below wait for the answer,
  // since a raise makes these results void.
  EXPECT_EQ(s.rows(1, 14), join({"Der gemeinsame Emitterwiderstand hat 7101.625 Ohm.", "",
                                 "Der Kollektorwiderstand des 2. Transistors hat 12386.56 Ohm.",
                                 "Der Kollektorstrom des 2. Transistors hat 6.054952E-04 A.",
                                 "Die Verlustleistung des 2. Transistors ist 1.21099E-04 Watt.", "",
                                 "Der Kollektorwiderstand des 1. Transistors hat 272229 Ohm.",
                                 "Der Kollektorstrom des 1. Transistors hat 4.224385E-05 A.", "",
                                 kWarning, "", kRaise1, kRaise2, kRaise3}))
      << s.dump();
  // One warning rings three times. The count is taken again after the wrong answers, to show that
  // they repeat the question but not the warning.
  EXPECT_EQ(s.bells().size(), 3u);
  EXPECT_TRUE(s.tones().empty()) << "the sweep comes only after the choice";

  // Anything but j, k or l asks again.
  for (const std::string other : {"K", "", "x"}) {
    s.line(other);
    // The four rows are the answered one and the question printed anew. For the empty answer
    // nothing follows the question mark, as blanks at the end of a row are not part of the
    // comparison.
    EXPECT_EQ(tail(s, 4),
              join({other.empty() ? kRaise3 : kRaise3 + " " + other, kRaise1, kRaise2, kRaise3}))
        << "answer '" << other << "'\n"
        << s.dump();
  }
  EXPECT_EQ(s.bells().size(), 3u);
}

TEST_F(HystrigTest, RaisingStepwiseRunsUntilT1CarriesHalfAMilliampere) {
  // Why fourteen: after 13 raises the target is 0.6 * 1.2^13, about 6.42 mA. That puts the
  // resistor near 670 Ohm and T1 near 0.45 mA, still below 0.5. The next raise gives 551.9918 Ohm,
  // and 0.3 V over it is 0.543 mA.
  type_all(s, kSmallCurrent);
  s.line("k");
  // Fourteen raises by 1.2 end near 7.704 mA with R5 near 552 Ohm; no further warning.
  EXPECT_EQ(s.rows(1, 11), join({"Der gemeinsame Emitterwiderstand hat 551.9918 Ohm.", "",
                                 "Der Kollektorwiderstand des 2. Transistors hat 962.7763 Ohm.",
                                 "Der Kollektorstrom des 2. Transistors hat 7.789971E-03 A.",
                                 "Die Verlustleistung des 2. Transistors ist 1.557994E-03 Watt.",
                                 "", "Der Kollektorwiderstand des 1. Transistors hat 21159.68 Ohm.",
                                 "Der Kollektorstrom des 1. Transistors hat 5.434864E-04 A.",
                                 "Die Verlustleistung des 1. Transistors ist 1.086973E-04 Watt.",
                                 "", "Speisespannung in Volt: 12"}))
      << s.dump();
  EXPECT_EQ(s.bells().size(), 3u);
  expect_sweep(s);

  // A new pass starts without the raise: the same inputs warn again.
  s.line("j");
  EXPECT_EQ(s.rows(1, 21), kStartScreen);
  type_all(s, kSmallCurrent);
  EXPECT_EQ(s.row(10), kWarning) << s.dump();
  // The session counts bells over its whole life, so the three of the second pass come on top of
  // the first three. Had the raised current been kept, the warning and these bells would be
  // missing.
  EXPECT_EQ(s.bells().size(), 6u);
}

TEST_F(HystrigTest, LongestRaiseFromTheHighestThresholds) {
  // AUS = .9 leaves 0.2 V, so T1 needs 400 Ohm or less, while 44.2 V drive T2. After 28 raises the
  // target is about 98.9 mA and the resistor still near 447 Ohm; the 29th brings it below 400. The
  // 10 mA limit binds typed currents only: the stepwise raise ends here at 120 mA.
  type_all(s, {"45", "44.9", ".9", "n", "50", ".6"});
  EXPECT_EQ(s.row(10), kWarning) << s.dump();
  s.line("k");
  // 29 raises: Ic near 118.7 mA, R5 near 368 Ohm.
  EXPECT_EQ(s.row(1), "Der gemeinsame Emitterwiderstand hat 367.9545 Ohm.") << s.dump();
  EXPECT_EQ(s.row(4), "Der Kollektorstrom des 2. Transistors hat .1201236 A.");
  EXPECT_EQ(s.row(8), "Der Kollektorstrom des 1. Transistors hat 5.435455E-04 A.");
  EXPECT_EQ(s.row(9), "Die Verlustleistung des 1. Transistors ist 1.087091E-04 Watt.");
  expect_sweep(s);
  s.line("n");
  EXPECT_TRUE(s.ended());
}

TEST_F(HystrigTest, RaisingByHandAsksForANewCurrentBelow) {
  type_all(s, kSmallCurrent);
  s.line("j");
  // The question for a new current follows under the old results, which stay on the screen until a
  // valid number is typed.
  EXPECT_EQ(s.rows(14, 16), join({kRaise3 + " j", "", kAskCurrent})) << s.dump();
  EXPECT_EQ(s.row(1), "Der gemeinsame Emitterwiderstand hat 7101.625 Ohm.") << "not cleared";
  // The limits of the first entry hold for the raise by hand as well.
  s.line("10.5");
  EXPECT_EQ(s.rows(16, 18), join({kAskCurrent + " 10.5", "Ströme über 10 mA sind zu hoch!", ""}));
  // With 4.3 V for T2 the descent now ends at 427.9359 Ohm, and 0.3 V over that gives T1 0.701 mA.
  // This is above 0.5 mA, so the results run through without a second warning and the bells stay
  // at three.
  s.line("10");
  EXPECT_EQ(s.row(1), "Der gemeinsame Emitterwiderstand hat 427.9359 Ohm.") << s.dump();
  EXPECT_EQ(s.row(8), "Der Kollektorstrom des 1. Transistors hat 7.010395E-04 A.");
  EXPECT_EQ(s.row(9), "Die Verlustleistung des 1. Transistors ist 1.402079E-04 Watt.");
  EXPECT_EQ(s.bells().size(), 3u);
  expect_sweep(s);
}

TEST_F(HystrigTest, KeepingTheSmallCurrentRemindsInTheSchematic) {
  type_all(s, kSmallCurrent);
  s.line("l");
  // After "l" the output takes up where the warning had interrupted it, with the power of T1
  // directly below the answer. No new descent is made: 4.224385E-05 A times 0.2 V is the
  // 8.44877E-06 W shown.
  EXPECT_EQ(tail(s, 16),
            join({kRaise3 + " l", "Die Verlustleistung des 1. Transistors ist 8.44877E-06 Watt.",
                  "", "Speisespannung in Volt: 12", "Schwellwert EIN in Volt    : 5",
                  "Schwellwert AUS in Volt    : 1", "Die Schalthysterese beträgt 4 Volt.", "", "",
                  "Der Basiswiderstand des 1. Transistors hat 28406.5 Ohm.",
                  "Der Basiswiderstand des 2. Transistors hat 7266.78 Ohm.",
                  "Der HIGH-Pegel am Ausgang beträgt 12 Volt.",
                  "Der LOW -Pegel am Ausgang beträgt 4.5 Volt.", "", kAskStart, kAskSchematic}))
      << s.dump();
  expect_sweep(s);
  s.line("s");
  // The reminder is worded differently from the warning and appears because the small current was
  // kept. It pushes the closing question down to row 22, one row lower than in the schematic
  // without it.
  EXPECT_EQ(s.rows(18, 22),
            join({" IcT1 = 4.224385E-02 mA    IcT2 = .6054952 mA", "",
                  "DER KOLLEKTORSTROM VON T1 KANN ZU KLEIN SEIN!", "", kAskStart + "?"}))
      << s.dump();
  s.line("j");
  EXPECT_FALSE(s.ended());
  EXPECT_EQ(s.rows(1, 21), kStartScreen);
}

TEST(HystrigEnd, OnlyJStartsANewPass) {
  const std::vector<std::string> main_path = {"12", "5", "3", "n", "8", "5"};
  // The answer must match exactly: capital "S" does not open the schematic and capital "J" does
  // not start again. Both end the program like "n" or an empty line.
  for (const std::string answer : {"n", "N", "", "S", "J"}) {
    Session s("hystrig", programs::hystrig_main);
    type_all(s, main_path);
    s.line(answer);
    EXPECT_TRUE(s.ended()) << "answer '" << answer << "'";
    EXPECT_EQ(s.row(1), "Der gemeinsame Emitterwiderstand hat 855.2226 Ohm.") << "not cleared";
  }
  // The schematic offers no further "s", so there it ends the program like any other answer but
  // "j".
  for (const std::string answer : {"n", "s", ""}) {
    Session s("hystrig", programs::hystrig_main);
    type_all(s, main_path);
    s.line("s");
    s.line(answer);
    EXPECT_TRUE(s.ended()) << "answer '" << answer << "' under the schematic";
  }
  Session s("hystrig", programs::hystrig_main);
  type_all(s, main_path);
  s.line("j");
  EXPECT_FALSE(s.ended());
  EXPECT_EQ(s.rows(1, 21), kStartScreen);
  EXPECT_EQ(s.cursor_row(), 21);
}

TEST_F(HystrigTest, HugeInputVoltageOverflowsTheBaseResistor) {
  // 1E38 still fits into single precision, whose largest value is about 3.4E38, so the question
  // accepts it. Only the base resistor calculated from it leaves the range.
  type_all(s, {"12", "5", "3", "n", "1E38", "5"});
  // find_row gives 0 when the text is nowhere on the screen. The ASSERT stops the test then,
  // because the rows below are addressed relative to r.
  const int r = find_row(s, "Überlauf in Modul HYSTRIG  an Adresse ");
  ASSERT_GT(r, 0) << s.dump();
  // Only the form of the address is checked, two groups of four hexadecimal digits, so the test
  // does not depend on its value.
  EXPECT_TRUE(std::regex_match(
      s.row(r), std::regex("Überlauf in Modul HYSTRIG  an Adresse [0-9A-F]{4}:[0-9A-F]{4}")))
      << s.row(r);
  EXPECT_EQ(s.row(r - 1), "");
  EXPECT_EQ(s.row(r - 2), "");
  EXPECT_EQ(s.row(r - 3), "Die Schalthysterese beträgt 2 Volt.");
  EXPECT_EQ(s.row(r + 2), "Beliebige Taste zum Fortsetzen drücken");
  expect_sweep(s);  // the sweep comes before the base resistors
  // The error message waits for a key, and the program is over only after that.
  EXPECT_FALSE(s.ended());
  s.type("x");
  EXPECT_TRUE(s.ended());
}

TEST_F(HystrigTest, EndOfInputEndsInOrder) {
  type_all(s, {"12", "5"});
  // The input breaks off at the third question. The program must end there instead of waiting or
  // asking again.
  s.close_input();
  EXPECT_TRUE(s.ended());
}

// How often the text stands in the transcript.
int occurrences(const std::string& text, const std::string& needle) {
  // Counts without overlap, since the search goes on behind each hit. The needle must not be
  // empty, because the position would then never move on.
  int count = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos;
       at = text.find(needle, at + needle.size()))
    ++count;
  return count;
}

// Stands once in the transcript for every descent, so its count tells how many descents were made.
const std::string kWaitNotice = "                      B I T T E   W A R T E N  ";

// The progress line is rewritten in place at every step; the transcript carries it once, as it
// stood when the descent left it.
TEST(HystrigBinary, PipedTranscriptShowsTheDescentOnceAsItEnded) {
  const auto result = run_with_pipes(PROGRAM_BINARY, "12\n5\n3\nn\n8\n5\nn\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(occurrences(result.output, kWaitNotice), 1);
  // The last step: R5, R2 and IC2 in their zones from column 3; IC2 fills its zone, so the
  // count stands one zone further on, at column 57.
  EXPECT_EQ(occurrences(result.output, "\n 855.2226    1491.667      5.027931E-03 " +
                                           std::string(14, ' ') + " 394 \n"),
            1)
      << result.output;
  EXPECT_EQ(occurrences(result.output, " 49499 "), 0) << "the first step is not kept";
  // The neighbouring counts prove two things: the step before the last was overwritten, and the
  // descent did not run one step too far.
  EXPECT_EQ(occurrences(result.output, " 393 \n"), 0);
  EXPECT_EQ(occurrences(result.output, " 395 \n"), 0);
  EXPECT_NE(result.output.find("Der gemeinsame Emitterwiderstand hat 855.2226 Ohm."),
            std::string::npos);
}

TEST(HystrigBinary, PipedRaiseRunsTwentyNineFurtherDescents) {
  // The longest raise: one descent with the typed current, then 29 with raised ones.
  const auto result = run_with_pipes(PROGRAM_BINARY, "45\n44.9\n.9\nn\n50\n.6\nk\nn\n", 30);
  EXPECT_EQ(result.status, 0);
  // Each descent prints its notice and the emitter resistor anew, hence 1 + 29 = 30 of both. The
  // warning stands once, since after "k" the program raises the current without asking again.
  EXPECT_EQ(occurrences(result.output, kWaitNotice), 30);
  EXPECT_EQ(occurrences(result.output, kWarning), 1);
  EXPECT_EQ(occurrences(result.output, "Der gemeinsame Emitterwiderstand hat"), 30);
  EXPECT_NE(result.output.find("Der gemeinsame Emitterwiderstand hat 367.9545 Ohm."),
            std::string::npos);
}

TEST(HystrigBinary, OnePassAndTheSchematicOnATerminal) {
  PtyProgram p(PROGRAM_BINARY);
  // The executable runs on its own, so each read or answer first has to wait for the end of the
  // question. Without the wait the test would race against the output.
  ASSERT_TRUE(p.wait_for("45 Volt bewegen)?")) << p.screen_text();
  EXPECT_EQ(p.row(1), "     BERECHNUNG EINES SCHMITT-TRIGGERS MIT ZWEI TRANSISTOREN");
  EXPECT_EQ(p.row(10), "      o──█████──B│   T1               │      │");
  p.send("12\r");
  ASSERT_TRUE(p.wait_for("mindestens 1 Volt haben)?")) << p.screen_text();
  p.send("5\r");
  ASSERT_TRUE(p.wait_for("mindestens 0.9 Volt haben)?")) << p.screen_text();
  p.send("3\r");
  ASSERT_TRUE(p.wait_for("(j/n)?")) << p.screen_text();
  p.send("n\r");
  ASSERT_TRUE(p.wait_for("Eingangsspannung in Volt?")) << p.screen_text();
  p.send("8\r");
  ASSERT_TRUE(p.wait_for("Kollektorstroms in mA sein?")) << p.screen_text();
  p.send("5\r");
  ASSERT_TRUE(p.wait_for("mit den Berechnungen sehen (s)?")) << p.screen_text();
  EXPECT_EQ(p.row(1), "Der gemeinsame Emitterwiderstand hat 855.2226 Ohm.");
  EXPECT_EQ(p.row(20), "Der LOW -Pegel am Ausgang beträgt 4.5 Volt.");
  p.send("s\r");
  ASSERT_TRUE(p.wait_for("S  C  H  M  I  T  T")) << p.screen_text();
  // The question mark matters here. Under the results the same words stand without it, so this
  // text cannot be met by the old page and shows that the schematic is complete down to its
  // question.
  ASSERT_TRUE(p.wait_for("aufhören (n)?")) << p.screen_text();
  EXPECT_EQ(p.row(14), "    │           │      npn-Transistoren    │   R5 = 855.2226 Ω");
  EXPECT_EQ(p.row(18), " IcT1 = 2.689358 mA    IcT2 = 5.027931 mA");
  p.send("n\r");
  ASSERT_TRUE(console::testing::exits_in_order(p));
  EXPECT_EQ(p.row(14), "    │           │      npn-Transistoren    │   R5 = 855.2226 Ω")
      << "the screen is left as it was";
}

}  // namespace
