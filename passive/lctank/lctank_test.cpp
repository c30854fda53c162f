// Dialogue tests of the coil and resonant-circuit program, driven as a user would. The expected
// numbers are the formulas worked through in single precision for each test's inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "console/testing/pty_checks.hpp"
#include "console/testing/pty_terminal.hpp"
#include "console/testing/session.hpp"

namespace programs {
// Declared by hand because no header provides it here. The name and signature must match the
// definition in namespace programs, or the test program fails to link.
void lctank_main();
}

namespace {

using console::testing::error_stop_ends;
using console::testing::exits_in_order;
using console::testing::PtyProgram;
using console::testing::run_with_pipes;
using console::testing::Session;
using console::testing::SessionOptions;

// Must stay above kMainMenu and kCircuitHead. These strings are built at run time in the order
// they are written, so a use placed before this line would read a string that is not yet
// constructed.
const std::string kRule(69, '=');
// The leading blank belongs to the main menu; the coil and loss menus ask the same words without
// it. The blank behind the question mark is left out here and in the other questions, because the
// screen rows are compared without trailing blanks.
const std::string kMenuQuestion = " Geben Sie die entsprechende Nummer ein?";
const std::string kMainMenu =
    "                 Schwingkreisberechnungsprogramm\n" + kRule +
    "\n"
    " Was möchten Sie berechnen?\n"
    "\n"
    "     1   Wickeldaten einer Spule\n"
    "\n"
    "     2   Berechnungen am Parallel- und Serienschwingkreis\n"
    "         (im Anschluß daran können die Kreisverluste berechnet werden)\n"
    "\n"
    "     3   Programm endgültig beenden\n"
    "\n" +
    kMenuQuestion;
const std::string kBanner = "P R O G R A M M - E N D E";

const std::string kCoilTitle = "             Konstruktion und Berechnung von Spulen";
const std::string kAskL = "Geben Sie den Induktivitätswert in Henry ein?";
// One question spread over two screen rows. The tests add the typed answer to the second half, so
// the halves are kept apart.
const std::string kOffer1 = "Möchten Sie den Induktivitätswert verwenden, den Sie im Abschnitt 2";
const std::string kOffer2 = "soeben berechnet hatten (j/n)?";
// Begins with a line break so that it can follow an answered question directly and still leave an
// empty row between them. It ends in the open question, so a test can append the number typed.
const std::string kCoilMenu =
    "\n"
    "   1   Berechnung einer einlagigen Luftspule\n"
    "   2   Berechnug einer Spule mit Kern\n"
    "   3   Zum Programmanfang\n"
    "\n"
    "Geben Sie die entsprechende Nummer ein?";
const std::string kAirRule =
    "------------ E I N L A G I G E   L U F T S P U L E ------------------";
const std::string kAskDi = "Geben Sie den Innendurchmesser (Spiralbohrer als Dorn) in mm an?";
const std::string kAskDw = "Welchen Durchmesser in mm hat der Wickeldraht?";
const std::string kWaitNotice = "Es kann leider manchmal etwas länger dauern.";
const std::string kTooMany1 = "Die Spule hat leider über 10000 Windungen. Es ist anzunehmen, daß";
const std::string kTooMany2 = "Sie weder Zeit noch Lust haben, diese Spule zu wickeln.";
const std::string kNoCoil = "Spule kann nicht berechnet werden.";
const std::string kThinner = "Der Bohrer hat nun einen Durchmesser";
const std::string kAskBackAir = "Möchten Sie zum Programmanfang (j/n)?";

const std::string kCoreTitle = "             BERECHNUNG EINER SPULE MIT MASSEN-KERN";
const std::string kAskKnowAL = "Kennen Sie den AL-Wert der Spule (j/n)?";
const std::string kAskBackCore = "Möchten Sie zurück zum Anfang (j) oder alles beenden (n)?";

// Fills rows 1 to 5 and stops behind the question, so the tests append the chosen letter. The
// heading of the chosen calculation then stands on row 7, below one empty row.
const std::string kCircuitHead = "         Berechnungen am Parallel- und Serienschwingkreis\n" +
                                 kRule +
                                 "\n"
                                 "PARALLEL/SERIEN-SCHWINGKREIS\n"
                                 "Möchten Sie die Frequenz, Kapazität oder Induktivitat\n"
                                 "berechnen (f/k/i)?";
const std::string kAskC = "Wie groß ist die Kapazität in Farad   ?";
const std::string kAskLCircuit = "Wie groß ist die Induktivität in Henry?";
const std::string kAskF = "Wie hoch ist die Frequenz in Hz       ?";
const std::string kAskBack = "Möchten Sie zurück zum Programmanfang (j/n)?";
const std::string kAskFurther1 = "Möchten Sie das Programm beenden (j) oder";
const std::string kAskFurther2 = "die Verluste des Kreises berechnen (n)?";

// The last row of a longer paragraph, not a whole sentence. It is kept separately because the
// answer is typed on this row, which is row 5 of the loss screen.
const std::string kAskLossKind =
    "obiger Berechnung um einen Parallel- oder Serienschwingkreis (p/s)?";
// Follows the title of either loss screen. Its leading line break gives the empty row 2, which
// puts the number question on row 9 for both kinds of circuit.
const std::string kLossMenu =
    "\n"
    "Welche der folgenden Grössen ist Ihnen bekannt?\n"
    "\n"
    "       1  Bandbreite                4  Verlustfaktor\n"
    "       2  Güte                      5  Verlustwiderstand der Spule\n"
    "       3  Resonanzwiderstand        6  Programm beenden\n"
    "\n"
    "Geben Sie die entsprechende Nummer ein?";
// First half of a question whose second row names the kind of circuit, so that row is written out
// in the tests.
const std::string kAskWant = "Interessieren Sie sich für die Spannungen und Ströme";
const std::string kAskU = "Welche Spannung in Volt liegt am Schwingkreis an?";

// The reference circuit: C = 1E-06 F and L = 1E-03 H give f = 5032.921 Hz; then
// "n" to both closing questions opens the loss screen.
const std::vector<std::string> kToLosses = {"2", "f", "1E-06", "1E-03", "n", "n"};

// Puts a line break between the lines and none after the last, the form in which the screen rows
// are compared. The separator depends on whether any text has been collected yet, so the first
// line must not be empty; empty lines further down are kept.
std::string join(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += (out.empty() ? "" : "\n") + l;
  return out;
}

// Answers the program's questions one after the other. The order must follow the dialogue exactly,
// because an answer too many or too few shifts all later ones to the wrong question. An empty
// string stands for Enter without text.
void type_all(Session& s, const std::vector<std::string>& lines) {
  for (const auto& l : lines) s.line(l);
}

// Appends answers to a shared way into the program, as in kToLosses followed by the loss inputs.
// The left side is taken by value, so the shared list stays unchanged. The right side has to be
// spelled out as a vector, since a bare braced list cannot be an operand.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The rows from `count` rows above the cursor's row down to it.
std::string tail(const Session& s, int count) {
  // The cursor's row counts as one of the rows: with the cursor on row 20 and a count of 4, rows
  // 17 to 20 are returned. Measuring from the cursor keeps a test independent of scrolling and of
  // where a screen began. The count must not exceed the cursor's row.
  return s.rows(s.cursor_row() - count + 1, s.cursor_row());
}

// GoogleTest builds a new fixture object for each test, so each one starts its own session at the
// main menu. Tests that need several sessions, special options or parameters create theirs in the
// test body instead.
struct LctankTest : ::testing::Test {
  Session s{"lctank", programs::lctank_main};
};

// ---- Main menu ------------------------------------------------------------------------------

TEST_F(LctankTest, MainMenuAsksForANumber) {
  // The menu fills 12 rows, counted from 1, and its question is the last of them.
  EXPECT_EQ(s.rows(1, 12), kMainMenu) << s.dump();
  EXPECT_EQ(s.row(13), "");
  EXPECT_EQ(s.cursor_row(), 12);
  // The question has 40 characters and is followed by one blank, so typing starts in column 42.
  EXPECT_EQ(s.cursor_col(), 42);  // behind "? "
}

TEST_F(LctankTest, UnlistedMenuNumbersShowTheMenuAgainAndThreeEnds) {
  // All the numbers go to the same running program, so each pass also shows that the previous
  // wrong answer did no harm. 1.5 must not be cut to 1, which would open the coil section, and the
  // empty answer must not count as a choice.
  for (const char* number : {"0", "4", "1.5", "-1", ""}) {
    s.line(number);
    // Stops the test here, because the rest of the loop and the final 3 need a program that is
    // still running.
    ASSERT_FALSE(s.ended()) << number;
    // The expected text ends in the unanswered question. If the old screen were still standing,
    // row 12 would also show the number just typed.
    EXPECT_EQ(s.rows(1, 12), kMainMenu) << number << "\n" << s.dump();
    EXPECT_EQ(s.row(13), "") << "the screen was cleared after " << number;
  }
  // Ending does not clear the screen: the menu stays, the answer remains behind the question, and
  // the banner follows after one empty row.
  s.line("3");
  EXPECT_TRUE(s.ended());
  EXPECT_EQ(s.rows(12, 14), kMenuQuestion + " 3\n\n" + kBanner);
  EXPECT_EQ(s.row(1), "                 Schwingkreisberechnungsprogramm") << "not cleared";
}

// ---- Coils ----------------------------------------------------------------------------------

TEST_F(LctankTest, AirCoilOfOneMicrohenry) {
  // The answers are the coil section, L, the single-layer coil, the mandrel and the wire. With
  // this mandrel and wire the inductance in µH is N² / (10 N + 45): 13 turns give 0.966 and 14
  // give 1.059, so 14 is the first to reach 1 µH. Close winding makes the length 14 times 1 mm.
  type_all(s, {"1", "1E-06", "1", "10", "1"});
  EXPECT_EQ(s.rows(1, 20), kCoilTitle + "\n" + kRule + "\n\n" + kAskL + " 1E-06\n" + kCoilMenu +
                               " 1\n\n" + kAirRule + "\n\n" + kAskDi + " 10\n" + kAskDw +
                               " 1\n"
                               "\n"
                               "Die Spule hat einlagig und eng gewickelt 14 Windungen.\n"
                               "Die Länge beträgt 14 mm.\n"
                               "\n" +
                               kAskBackAir)
      << s.dump();
  // Nothing may be printed below the closing question, which is still waiting for its answer on
  // row 20.
  EXPECT_EQ(s.row(21), "");
  // The sub-menu's padding leaves no trace on the screen, only in what is printed.
  EXPECT_EQ(console::testing::last_printed_lines(s, "   1   Berechnung", 2),
            (std::vector<std::string>{"   1   Berechnung einer einlagigen Luftspule   ",
                                      "   2   Berechnug einer Spule mit Kern "}));
  // The signal that accompanies a finished coil: two pitches in turn, beginning and ending on the
  // lower one, one tick each.
  const std::vector<int> frequencies = {1000, 1500, 1000, 1500, 1000};
  // A wrong number of tones ends the test here, because the loop below uses the same index for
  // both lists and would otherwise run past the shorter one.
  ASSERT_EQ(s.tones().size(), frequencies.size());
  for (std::size_t i = 0; i < frequencies.size(); ++i) {
    EXPECT_EQ(s.tones()[i].frequency, frequencies[i]) << "tone " << i;
    EXPECT_EQ(s.tones()[i].ticks, 1) << "tone " << i;
  }
}

// One run through the single-layer coil. L, Di and dw are kept as text because they are typed
// exactly so, which lets a case use forms such as ".5".
struct SearchCase {
  // Becomes the last part of the test's name, so it must be unique within the suite and consist of
  // letters and digits, as GoogleTest demands.
  const char* name;
  const char* L;
  const char* Di;
  const char* dw;
  std::vector<std::string> after_wire;  // the rows below the wire question, its answer included
  // Five when a coil is found, even one of 10000 turns, and none when the search ends in a
  // message.
  std::size_t tones;
};

// Shown in test listings and failures instead of the bytes of the struct: the typed values.
void PrintTo(const SearchCase& c, std::ostream* os) {
  *os << "L " << c.L << ", Di " << c.Di << ", dw " << c.dw;
}

// Holds no session of its own; the test body starts one for the case it is given.
class TurnSearch : public ::testing::TestWithParam<SearchCase> {};

// Runs one search and checks three things: the rows from the wire question down, where the cursor
// rests, and whether the signal sounded. The rows above are the same for all cases and are checked
// in AirCoilOfOneMicrohenry.
TEST_P(TurnSearch, EndsAsWorkedOut) {
  const SearchCase& c = GetParam();
  Session s("lctank", programs::lctank_main);
  type_all(s, {"1", c.L, "1", c.Di, c.dw});
  // All the listed searches, including those without a coil, finish with a question, so the
  // program must still be waiting.
  ASSERT_FALSE(s.ended()) << s.dump();
  // The wire question stands on row 15 and is the first expected line. Six expected lines
  // therefore cover rows 15 to 20.
  EXPECT_EQ(s.rows(15, 15 + static_cast<int>(c.after_wire.size()) - 1), join(c.after_wire))
      << s.dump();
  // The last expected line is the closing question. A cursor further down would mean that more was
  // printed than the case lists.
  EXPECT_EQ(s.cursor_row(), 15 + static_cast<int>(c.after_wire.size()) - 1);
  EXPECT_EQ(s.tones().size(), c.tones);
}

// The cases cover the ways a search can end: a coil on the given mandrel, a coil on a thinner one,
// too many turns, and no coil at all. The two around the limit are chosen closely: 9955 µH lies
// between the values at 9999 and 10000 turns, while 9956 µH is above the 9955.2 of 10000 turns and
// needs one more. The final function takes each test's name from its case.
INSTANTIATE_TEST_SUITE_P(
    Lctank, TurnSearch,
    ::testing::Values(
        SearchCase{"OneMicrohenry",
                   "1E-06",
                   "10",
                   "1",
                   {kAskDw + " 1", "", "Die Spule hat einlagig und eng gewickelt 14 Windungen.",
                    "Die Länge beträgt 14 mm.", "", kAskBackAir},
                   5},
        // Long enough only after the mandrel has lost 2.5 mm; the search goes on turn by turn.
        SearchCase{"ThinnerMandrel",
                   "1E-06",
                   "20",
                   ".5",
                   {kAskDw + " .5", "", "Die Spule hat einlagig und eng gewickelt 11 Windungen.",
                    "Die Länge beträgt 5.5 mm.", kThinner, "von 17.5 mm.", "", kAskBackAir},
                   5},
        // No inductance wanted: only the length rule acts, twice.
        SearchCase{"ZeroInductance",
                   "0",
                   "10",
                   "1",
                   {kAskDw + " 1", "", "Die Spule hat einlagig und eng gewickelt 3 Windungen.",
                    "Die Länge beträgt 3 mm.", kThinner, "von 9 mm.", "", kAskBackAir},
                   5},
        // The coil reaches the inductance only at N = 10000 (Lc 9955.2 µH, at 9999 9954.2).
        SearchCase{"ExactlyTenThousandTurns",
                   "9.955E-03",
                   "10",
                   ".1",
                   {kAskDw + " .1", kWaitNotice, "",
                    "Die Spule hat einlagig und eng gewickelt 10000 Windungen.",
                    "Die Länge beträgt 1000 mm.", "", kAskBackAir},
                   5},
        SearchCase{"TenThousandAndOneTurns",
                   "9.956E-03",
                   "10",
                   ".1",
                   {kAskDw + " .1", kWaitNotice, kTooMany1, kTooMany2, kAskBackAir},
                   0},
        // A mandrel of no diameter never reaches any inductance: all 10001 steps.
        SearchCase{"NoMandrel",
                   "1E-06",
                   "0",
                   "1",
                   {kAskDw + " 1", kWaitNotice, kTooMany1, kTooMany2, kAskBackAir},
                   0},
        // No wire: every coil is too short, and the mandrel is used up after 20 thinner steps.
        SearchCase{"NoWire", "1E-06", "10", "0", {kAskDw + " 0", kNoCoil, kAskBackAir}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LctankTest, TheCoilScreenOffersTheLastInductance) {
  // The last "n" declines the main menu after the air coil, which leads back to the coil screen
  // with L still known.
  type_all(s, {"1", "1E-06", "1", "10", "1", "n"});
  EXPECT_EQ(s.rows(1, 6), kCoilTitle + "\n" + kRule + "\n\n" + kOffer1 + "\n" + kOffer2 + "\n")
      << "the cleared coil screen offers L before its sub-menu\n"
      << s.dump();
  // Accepting leaves L as it was. It is shown as .000001 although 1E-06 was typed, because the
  // program prints the number and not the typed text.
  s.line("j");
  EXPECT_EQ(s.rows(5, 8), kOffer2 +
                              " j\n"
                              "Für die Berechnungen wird der Wert .000001 Henry verwendet.\n"
                              "\n"
                              "   1   Berechnung einer einlagigen Luftspule")
      << s.dump();
  // Only the mandrel and wire are typed this time. The result equals the ThinnerMandrel case,
  // which was given 1E-06 H directly, so the accepted value really enters the calculation.
  type_all(s, {"1", "20", ".5"});
  EXPECT_EQ(tail(s, 6),
            join({"Die Spule hat einlagig und eng gewickelt 11 Windungen.",
                  "Die Länge beträgt 5.5 mm.", kThinner, "von 17.5 mm.", "", kAskBackAir}))
      << s.dump();
}

TEST_F(LctankTest, DecliningTheOfferAsksForANewInductance) {
  // Number 3 of the sub-menu leaves the coil section before anything is calculated. L is kept all
  // the same, so the next visit begins with the offer, which "n" declines.
  type_all(s, {"1", "1E-06", "3", "1", "n"});
  EXPECT_EQ(s.rows(4, 6), kOffer1 + "\n" + kOffer2 + " n\n" + kAskL) << s.dump();
  type_all(s, {"2E-06", "1", "10", "1"});
  // 2 µH need 24 turns on the 10 mm mandrel: N² / (10 N + 45) is 1.924 µH at 23, 2.021 at 24.
  EXPECT_EQ(tail(s, 4), join({"Die Spule hat einlagig und eng gewickelt 24 Windungen.",
                              "Die Länge beträgt 24 mm.", "", kAskBackAir}))
      << s.dump();
}

TEST_F(LctankTest, AZeroInductanceIsAskedForAgain) {
  // Zero is accepted for the calculation itself and gives a coil, as in the ZeroInductance case.
  // On the way back it counts as no value, so the screen asks for L instead of offering it. The
  // empty row 5 shows that the question is still unanswered.
  type_all(s, {"1", "0", "1", "10", "1", "n"});
  EXPECT_EQ(s.rows(1, 5), kCoilTitle + "\n" + kRule + "\n\n" + kAskL + "\n") << s.dump();
}

TEST(LctankAnswers, UnlistedAnswersOfTheCoilSectionEndAtOnce) {
  // The last entry of each list is the unlisted answer, and those before it lead to the question
  // concerned. A capital J is not a yes here, and the mandrel of 0 in the fourth list is what
  // brings up the message about too many turns.
  const std::vector<std::vector<std::string>> cases = {
      {"1", "1E-06", "4"},                  // coil sub-menu
      {"1", "1E-06", "1.5"},                // coil sub-menu
      {"1", "1E-06", "1", "10", "1", "J"},  // after the air coil
      {"1", "1E-06", "1", "0", "1", ""},    // after the 10000-turn message
      {"1", "1E-06", "3", "1", "J"},        // the offer of L
      {"1", "1E-06", "2", "j", "64", "x"},  // after the core coil
  };
  // Each list needs a new session, because the program has ended after the one before.
  for (const auto& inputs : cases) {
    Session s("lctank", programs::lctank_main);
    type_all(s, inputs);
    EXPECT_TRUE(s.ended()) << inputs.back() << "\n" << s.dump();
    EXPECT_EQ(s.row(s.cursor_row()), "") << "no banner\n" << s.dump();
    // Row numbers start at 1, so 0 means that the banner was not found. This kind of end differs
    // from the regular one, which prints it.
    EXPECT_EQ(console::testing::find_row(s, kBanner), 0) << s.dump();
  }
}

TEST_F(LctankTest, SubMenuThreeAndJGoBackToTheMainMenu) {
  // Leaving by number 3 needs no calculation first. The second half of the test takes the other
  // way back, "j" after a finished air coil.
  type_all(s, {"1", "1E-06", "3"});
  EXPECT_EQ(s.rows(1, 12), kMainMenu);
  // The first "j" accepts the offered L, which is still known from the first visit; the last one
  // answers the closing question.
  type_all(s, {"1", "j", "1", "10", "1", "j"});
  EXPECT_EQ(s.rows(1, 12), kMainMenu);
  EXPECT_EQ(s.row(13), "");
}

TEST_F(LctankTest, CoreCoilWithAKnownALValue) {
  // Number 2 of the sub-menu clears the coil screen, so the core coil's title stands on row 1 and
  // L is not asked for again.
  type_all(s, {"1", ".01", "2"});
  EXPECT_EQ(s.rows(1, 3), kCoreTitle + "\n\n" + kAskKnowAL) << "a cleared screen";
  type_all(s, {"j", "64"});
  // N = √(0.01 / 64E-06) = 12.5, not rounded to whole turns.
  EXPECT_EQ(s.rows(1, 8), kCoreTitle + "\n\n" + kAskKnowAL +
                              " j\n"
                              "Wie groß ist der AL-Wert in µH/w²? 64\n"
                              "\n"
                              "Die Spule hat 12.5 Windungen bei .01 Henry.\n"
                              "\n" +
                              kAskBackCore)
      << s.dump();
  // Here "n" ends the whole program with the banner. After an air coil the same letter leads back
  // to the coil screen.
  s.line("n");
  EXPECT_TRUE(s.ended());
  EXPECT_EQ(s.rows(8, 10), kAskBackCore + " n\n\n" + kBanner);
}

TEST_F(LctankTest, CoreCoilFromASampleCoil) {
  // A capital J is no answer to this question, but it does not end the program as at the closing
  // questions. The screen is drawn anew, so the question stands without the J.
  type_all(s, {"1", "1E-04", "2", "J"});
  EXPECT_EQ(s.rows(1, 4), kCoreTitle + "\n\n" + kAskKnowAL + "\n") << "asked again, cleared";
  // Only "n" opens the way over a sample coil: first its turns, then its inductance in Henry. The
  // resulting AL value is shown in µH and again in nH, 1 and 1000, before it is used for the
  // turns.
  type_all(s, {"n", "10", "1E-04"});
  // AL = 100 µH / 10² = 1 µH/w²; N = √(1E-04 / 1E-06) = 10.
  EXPECT_EQ(s.rows(3, 16), kAskKnowAL +
                               " n\n"
                               "\n"
                               "Den AL-Wert kann man berechnen, wenn man die Windungszahl einer\n"
                               "Muster-Spule und den Induktivitätswert kennt.\n"
                               "\n"
                               "Wieviele Windungen hat die Muster-Spule? 10\n"
                               "Welche Induktivität in Henry hat die Muster-Spule? 1E-04\n"
                               "\n"
                               "Der AL-Wert beträgt 1 µH/w².\n"
                               "Der AL-Wert beträgt 1000 nH/w².\n"
                               "\n"
                               "Die Spule hat 10 Windungen bei .0001 Henry.\n"
                               "\n" +
                               kAskBackCore)
      << s.dump();
  s.line("j");
  EXPECT_EQ(s.rows(1, 12), kMainMenu);
}

// ---- Resonant circuit -----------------------------------------------------------------------

TEST_F(LctankTest, FrequencyOfTheReferenceCircuit) {
  // The frequency calculation asks for C first and L second. Swapping the two values would give
  // the same frequency, so it is the rows with the questions that pin the order.
  type_all(s, {"2", "f", "1E-06", "1E-03"});
  // f = 1 / (2π √(1E-09)) = 5032.921 Hz.
  EXPECT_EQ(s.rows(1, 14), kCircuitHead +
                               " f\n"
                               "\n"
                               "FREQUENZ-BERECHNUNG\n" +
                               kAskC + " 1E-06\n" + kAskLCircuit +
                               " 1E-03\n"
                               "\n"
                               "Die Resonanzfrequenz beträgt 5032.921 Hz\n"
                               "\n"
                               "\n" +
                               kAskBack)
      << s.dump();
  // Declining the main menu does not end the program but brings up a second question on two rows.
  s.line("n");
  EXPECT_EQ(s.rows(14, 16), kAskBack + " n\n" + kAskFurther1 + "\n" + kAskFurther2);
  // The meaning of "j" is turned round in this question: it ends the program, while in the one
  // before it goes back to the start.
  s.line("j");
  EXPECT_TRUE(s.ended());
  EXPECT_EQ(s.rows(16, 18), kAskFurther2 + " j\n\n" + kBanner);
}

TEST_F(LctankTest, CapacitanceAndInductanceGiveTheCircuitBack) {
  // Puts the rounded frequency of the reference circuit back in. 2π f is about 31622.78, its
  // square 1E+09, and 1 / (1E+09 · 1E-03) gives the original 1E-06 F. The rounding of the input
  // does not show in the seven printed digits.
  type_all(s, {"2", "k", "5032.921", "1E-03"});
  EXPECT_EQ(s.rows(5, 14),
            "berechnen (f/k/i)? k\n"
            "\n"
            "KAPAZITÄTS-BERECHNUNG\n" +
                kAskF + " 5032.921\n" + kAskLCircuit +
                " 1E-03\n"
                "\n"
                "Die Kapazität beträgt .000001 Farad\n"
                "\n"
                "\n" +
                kAskBack)
      << s.dump();
  // The same check for L, where C is asked for after the frequency: 1 / (1E+09 · 1E-06) is 1E-03
  // H. It runs in the same session because the next step needs the L computed here.
  type_all(s, {"j", "2", "i", "5032.921", "1E-06"});
  EXPECT_EQ(s.rows(7, 11), "INDUKTIVITÄTS-BERECHNUNG\n" + kAskF + " 5032.921\n" + kAskC +
                               " 1E-06\n"
                               "\n"
                               "Die Induktivität beträgt .001 Henry")
      << s.dump();
  // The computed L is what the coil screen offers.
  type_all(s, {"j", "1", "j"});
  // The offer takes rows 4 and 5, so the confirmation is on row 6. The value can only come from
  // the circuit section, as no L was typed on the coil screen.
  EXPECT_EQ(s.row(6), "Für die Berechnungen wird der Wert .001 Henry verwendet.") << s.dump();
}

TEST_F(LctankTest, LettersAreComparedExactlyAfterTheBlanksAreRemoved) {
  s.line("2");
  // The blanks on both sides must be dropped before the comparison, otherwise this answer would
  // end the program as unlisted.
  s.line(" f ");
  EXPECT_EQ(s.row(7), "FREQUENZ-BERECHNUNG");
  // A capital J to the closing question counts as not "j" and so has the effect of "n".
  type_all(s, {"1E-06", "1E-03", "J"});
  EXPECT_EQ(s.rows(14, 16), kAskBack + " J\n" + kAskFurther1 + "\n" + kAskFurther2)
      << "only \"j\" goes back";
  s.line("N");
  EXPECT_EQ(s.row(5), kAskLossKind) << "any answer but \"j\" opens the loss screen\n" << s.dump();
}

TEST(LctankAnswers, AnUnlistedCalculationEndsAfterTheEmptyLine) {
  // A wrong case, a doubled letter, an empty answer and a foreign letter. "ff" shows that the
  // whole answer is compared and not just its first character.
  for (const char* kind : {"F", "ff", "", "x"}) {
    Session s("lctank", programs::lctank_main);
    type_all(s, {"2", kind});
    EXPECT_TRUE(s.ended()) << kind;
    // The blank in front of the answer is added only when there is one. With an empty answer it
    // would be a trailing blank, which the screen rows do not contain.
    EXPECT_EQ(s.rows(5, 7), std::string("berechnen (f/k/i)?") + (*kind ? " " : "") + kind + "\n\n")
        << s.dump();
    EXPECT_EQ(s.cursor_row(), 7);
  }
}

// ---- Losses ---------------------------------------------------------------------------------

TEST_F(LctankTest, LossScreenAsksForTheKindOfCircuit) {
  // The screen is cleared first, so the explanation starts on row 1. The question ends on row 5,
  // and the empty row 6 shows that nothing has been answered yet.
  type_all(s, kToLosses);
  EXPECT_EQ(s.rows(1, 6),
            "VERLUSTE IM SCHWINGKREIS\n"
            "\n"
            "Bisher wurden Berechnungen am idealen Schwingkreis vorgenommen. Jetzt\n"
            "werden zusätzlich die Verluste berücksichtigt. Handelte es sich bei\n" +
                kAskLossKind + "\n")
      << s.dump();
  // The question has 67 characters and is followed by one blank, which puts the cursor in column
  // 69.
  EXPECT_EQ(s.cursor_col(), 69);
  s.line("P");
  EXPECT_TRUE(s.ended()) << "an unlisted kind ends at once";
  EXPECT_EQ(s.row(6), "");
}

TEST_F(LctankTest, ParallelCircuitOfQualityFifty) {
  // Number 2 is the quality, typed as 50. With 2π f L = 31.62278 Ohm this gives B = 5032.921 / 50
  // = 100.6584 Hz, R = 31.62278 · 50 = 1581.139 Ohm, and r = 1000 / 1581.139 = .6324556 Ohm.
  type_all(s, kToLosses + std::vector<std::string>{"p", "2", "50"});
  // B = f / 50; R = 2π f L Q; d = 1 / Q; r = L / (C R).
  EXPECT_EQ(s.rows(1, 18), "VERLUSTE IM PARALLEL-SCHWINGKREIS\n" + kLossMenu +
                               " 2\n"
                               "Geben Sie die Kreisgüte ein? 50\n"
                               "\n"
                               "Die Bandbreite beträgt 100.6584 Hz\n"
                               "Der Resonanzwiderstand des Kreises hat 1581.139 Ohm\n"
                               "Der Verlustfaktor des Kreises beträgt .02\n"
                               "Der Verlustwiderstand der Spule hat .6324556 Ohm\n"
                               "\n" +
                               kAskWant + "\nim Parallelschwingkreis (j/n)?")
      << s.dump();
  // At 10 V the supply current is 10 / 1581.139 = 6.324555E-03 A. The current through coil and
  // capacitor is 50 times as large, the quality of the circuit.
  type_all(s, {"j", "10"});
  // The closing question's empty line runs below row 24: the screen scrolls by one.
  EXPECT_EQ(s.rows(17, 24),
            "im Parallelschwingkreis (j/n)? j\n"
            "\n" +
                kAskU +
                " 10\n"
                "\n"
                "Dem Schwingkreis fließt ein Strom von 6.324555E-03 A zu.\n"
                "Durch Kondensator und Spule fließt ein Strom von .3162278 A\n"
                "\n" +
                kAskBack)
      << s.dump();
  // Shows the scroll itself: the title has left the screen, and the empty row that stood below it
  // is now row 1.
  EXPECT_EQ(s.row(1), "");
  EXPECT_EQ(s.row(2), "Welche der folgenden Grössen ist Ihnen bekannt?");
  // The second closing question takes two more rows at the bottom, so the current through the coil
  // moves from row 22 up to row 20.
  s.line("n");
  EXPECT_EQ(s.rows(20, 24), "Durch Kondensator und Spule fließt ein Strom von .3162278 A\n\n" +
                                kAskBack + " n\n" + kAskFurther1 + "\n" + kAskFurther2)
      << s.dump();
}

TEST_F(LctankTest, SeriesCircuitOfQualityFifty) {
  // The empty line behind the menu answer moves all that follows down by one row compared with the
  // parallel screen. Here the resonance and the loss resistance are the same quantity, 31.62278 /
  // 50. The last digit differs from the parallel .6324556 because another formula is used in
  // single precision.
  type_all(s, kToLosses + std::vector<std::string>{"s", "2", "50"});
  // B = f / 50; R = r = 2π f L / Q; the series screen has one more empty line.
  EXPECT_EQ(s.rows(1, 19), "VERLUSTE IM SERIEN-SCHWINGKREIS\n" + kLossMenu +
                               " 2\n"
                               "\n"
                               "Geben Sie die Kreisgüte ein? 50\n"
                               "\n"
                               "Die Bandbreite beträgt 100.6584 Hz\n"
                               "Der Resonanzwiderstand des Kreises hat .6324555 Ohm\n"
                               "Der Verlustfaktor des Kreises beträgt .02\n"
                               "Der Verlustwiderstand der Spule hat .6324555 Ohm\n"
                               "\n" +
                               kAskWant + "\nim Serienschwingkreis (j/n)?")
      << s.dump();
  // In the series circuit the voltage is what rises: 10 V times the quality of 50 gives 500 V at
  // the coil and at the capacitor.
  type_all(s, {"j", "10"});
  EXPECT_EQ(s.rows(17, 24),
            "im Serienschwingkreis (j/n)? j\n"
            "\n" +
                kAskU +
                " 10\n"
                "\n"
                "An Spule und Kondensator liegt jeweils ein Spannung\n"
                "von 500 Volt an.\n"
                "\n" +
                kAskBack)
      << "scrolled by two rows\n"
      << s.dump();
}

// One way through the loss menu for the reference circuit. The kind is p or s, known is the menu
// number typed, and value is the answer to the question it leads to.
struct RowCase {
  const char* name;
  const char* kind;
  const char* known;
  const char* value;
  // Begins with the question and its typed answer, then an empty row, then the four results. The
  // given quantity is not repeated, and the order of the results depends on which one was given,
  // so each case lists its own rows.
  std::vector<std::string> rows;  // the question and the result block
};

// Has to share the namespace of RowCase for GoogleTest to find it. The expected rows are left out,
// since a failure prints them anyway.
void PrintTo(const RowCase& c, std::ostream* os) {
  *os << "circuit " << c.kind << ", known " << c.known << ", value " << c.value;
}

class LossRow : public ::testing::TestWithParam<RowCase> {};

// Checks that any of the five quantities leads to the other four. For example, a bandwidth of 100
// Hz gives Q = 5032.921 / 100 = 50.32921, from which R = 31.62278 · 50.32921 = 1591.549 Ohm in the
// parallel circuit.
TEST_P(LossRow, ComputesTheOtherFour) {
  const RowCase& c = GetParam();
  Session s("lctank", programs::lctank_main);
  type_all(s, kToLosses + std::vector<std::string>{c.kind, c.known, c.value});
  // The number question is on row 9 of both screens; only what follows it is shifted.
  const int first = std::string(c.kind) == "p" ? 10 : 11;  // the series screen's extra line
  EXPECT_EQ(s.rows(first, first + static_cast<int>(c.rows.size()) - 1), join(c.rows)) << s.dump();
  // One empty row separates the results from the next question. A parallel case with six rows
  // fills rows 10 to 15, so the question is expected on row 17.
  EXPECT_EQ(s.row(first + static_cast<int>(c.rows.size()) + 1), kAskWant);
}

// The questions behind menu numbers 1, 3, 4 and 5. The one for number 2, the quality, is written
// out in the two tests that use it.
const std::string kAskB = "Geben Sie die Bandbreite in Hz ein?";
const std::string kAskR = "Geben Sie den Resonanzwiderstand des Kreises in Ohm ein?";
const std::string kAskD = "Geben Sie den Verlustfaktor des Kreises an?";
const std::string kAskLossR = "Geben Sie den Verlustwiderstand der Spule in Ohm ein?";

// The reference circuit: f = 5032.921 Hz, L = 1E-03 H, C = 1E-06 F, so 2π f L = 31.62278 Ohm and
// L / C = 1000 Ohm².
INSTANTIATE_TEST_SUITE_P(
    Lctank, LossRow,
    ::testing::Values(
        RowCase{"ParallelBandwidth",
                "p",
                "1",
                "100",
                {kAskB + " 100", "", "Die Güte ist 50.32921",
                 "Der Resonanzwiderstand des Kreises hat 1591.549 Ohm",
                 "Der Verlustfaktor des Kreises beträgt 1.986918E-02",
                 "Der Verlustwiderstand der Spule hat .6283186 Ohm"}},
        RowCase{"ParallelResonanceResistance",
                "p",
                "3",
                "1000",
                {kAskR + " 1000", "", "Die Güte ist 31.62278", "Die Bandbreite beträgt 159.1549 Hz",
                 "Der Verlustfaktor des Kreises beträgt 3.162278E-02",
                 "Der Verlustwiderstand der Spule hat 1 Ohm"}},
        RowCase{"ParallelLossFactor",
                "p",
                "4",
                ".01",
                {kAskD + " .01", "", "Die Güte ist 100", "Die Bandbreite beträgt 50.32921 Hz",
                 "Der Verlustwiderstand der Spule hat .3162278 Ohm",
                 "Der Resonanzwiderstand des Kreises hat 3162.278 Ohm"}},
        RowCase{
            "ParallelLossResistance",
            "p",
            "5",
            "1",
            {kAskLossR + " 1", "", "Die Güte ist 31.62278", "Die Bandbreite beträgt 159.1549 Hz",
             "Der Resonanzwiderstand des Kreises hat 1000 Ohm",
             "Der Verlustfaktor des Kreises beträgt 3.162277E-02"}},
        RowCase{"ParallelUnlistedNumberAsksForTheBandwidth",
                "p",
                "2.5",
                "100",
                {kAskB + " 100", "", "Die Güte ist 50.32921",
                 "Der Resonanzwiderstand des Kreises hat 1591.549 Ohm",
                 "Der Verlustfaktor des Kreises beträgt 1.986918E-02",
                 "Der Verlustwiderstand der Spule hat .6283186 Ohm"}},
        RowCase{"SeriesBandwidth",
                "s",
                "1",
                "100",
                {kAskB + " 100", "", "Die Güte ist 50.32921",
                 "Der Resonanzwiderstand des Kreises hat .6283185 Ohm",
                 "Der Verlustfaktor des Kreises beträgt 1.986918E-02",
                 "Der Verlustwiderstand der Spule hat .6283185 Ohm"}},
        RowCase{"SeriesResonanceResistance",
                "s",
                "3",
                "1",
                {kAskR + " 1", "", "Die Güte ist 31.62278", "Die Bandbreite beträgt 159.1549 Hz",
                 "Der Verlustfaktor des Kreises beträgt 3.162278E-02",
                 "Der Verlustwiderstand der Spule hat 1 Ohm"}},
        RowCase{"SeriesLossFactor",
                "s",
                "4",
                ".01",
                {kAskD + " .01", "", "Die Güte ist 100", "Die Bandbreite beträgt 50.32921 Hz",
                 "Der Verlustwiderstand der Spule hat .3162278 Ohm",
                 "Der Resonanzwiderstand des Kreises hat .3162278 Ohm"}},
        RowCase{
            "SeriesLossResistance",
            "s",
            "5",
            "2",
            {kAskLossR + " 2", "", "Die Güte ist 15.81139", "Die Bandbreite beträgt 318.3099 Hz",
             "Der Resonanzwiderstand des Kreises hat 2 Ohm",
             "Der Verlustfaktor des Kreises beträgt 6.324556E-02"}},
        RowCase{"SeriesUnlistedNumbersAskForTheBandwidth",
                "s",
                "7",
                "100",
                {kAskB + " 100", "", "Die Güte ist 50.32921",
                 "Der Resonanzwiderstand des Kreises hat .6283185 Ohm",
                 "Der Verlustfaktor des Kreises beträgt 1.986918E-02",
                 "Der Verlustwiderstand der Spule hat .6283185 Ohm"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LctankTest, TheParallelResultsDependOnCOnlyThroughR) {
  // C = 4E-06 F with the same L gives f = 2516.46 Hz; the series screen would not see C at all,
  // the parallel loss resistance is L / (C R).
  type_all(s, {"2", "f", "4E-06", "1E-03", "n", "n", "p", "5", "1"});
  // R = 1E-03 / 4E-06 = 250 Ohm; Q = 250 / (2π · 2516.46 · 1E-03) = 15.81139.
  EXPECT_EQ(s.row(12), "Die Güte ist 15.81139") << s.dump();
  // With C = 1E-06 F the same loss resistance of 1 Ohm gave 1000 Ohm and a quality of 31.62278.
  // Four times the capacitance quarters R and halves the frequency, so the quality is halved.
  EXPECT_EQ(s.row(14), "Der Resonanzwiderstand des Kreises hat 250 Ohm");
}

TEST_F(LctankTest, OnlyLowerCaseNSkipsTheVoltage) {
  type_all(s, kToLosses + std::vector<std::string>{"p", "2", "50"});
  // A capital N is not a refusal, so the voltage is asked for. The next line then has to begin
  // with a voltage before the dialogue can go on.
  s.line("N");
  EXPECT_EQ(tail(s, 3), "im Parallelschwingkreis (j/n)? N\n\n" + kAskU) << s.dump();
  // After the voltage, two times "n" lead back to the loss screen, this time for the series
  // circuit. "nein" begins with the right letter but is not equal to it, so the voltage is asked
  // for again.
  type_all(s, {"10", "n", "n", "s", "2", "50", "nein"});
  EXPECT_EQ(tail(s, 3), "im Serienschwingkreis (j/n)? nein\n\n" + kAskU) << s.dump();
  // The exact "n" skips the voltage and goes straight to the closing question.
  type_all(s, {"10", "n", "n", "s", "2", "50", "n"});
  EXPECT_EQ(tail(s, 3), "im Serienschwingkreis (j/n)? n\n\n" + kAskBack) << s.dump();
}

TEST_F(LctankTest, TheLossScreensKeepTheCircuitUntilANewCalculation) {
  // The three "n" decline the voltages, the main menu and the end of the program, which opens the
  // loss screen a second time without a new calculation in between.
  type_all(s, kToLosses + std::vector<std::string>{"p", "2", "50", "n", "n", "n", "p", "2", "50"});
  EXPECT_EQ(s.row(12), "Die Bandbreite beträgt 100.6584 Hz") << "the same f again\n" << s.dump();
  // Back to the start: the coil screen changes L, but the way to the losses passes a new
  // calculation, here of C for 1000 Hz and 1E-03 H.
  type_all(s, {"n", "j", "1", "j", "3", "2", "k", "1000", "1E-03", "n", "n", "p", "2", "50"});
  // 1000 Hz / 50, so the typed frequency has replaced the 5032.921 Hz of the first calculation.
  EXPECT_EQ(s.row(12), "Die Bandbreite beträgt 20 Hz") << s.dump();
}

TEST(LctankAnswers, LossMenuSixEndsWithTheBanner) {
  // Two sessions, because number 6 ends the program and the end looks different on each screen.
  Session parallel("lctank", programs::lctank_main);
  type_all(parallel, kToLosses + std::vector<std::string>{"p", "6"});
  EXPECT_TRUE(parallel.ended());
  EXPECT_EQ(parallel.rows(9, 12), "Geben Sie die entsprechende Nummer ein? 6\n\n" + kBanner + "\n");

  Session series("lctank", programs::lctank_main);
  type_all(series, kToLosses + std::vector<std::string>{"s", "6"});
  EXPECT_TRUE(series.ended());
  // The extra empty line of the series screen comes before the choice is acted on, so it appears
  // here too and the banner is on row 12 instead of 11.
  EXPECT_EQ(series.rows(9, 12), "Geben Sie die entsprechende Nummer ein? 6\n\n\n" + kBanner);
}

// ---- Error stops ----------------------------------------------------------------------------

struct StopCase {
  const char* name;
  // The whole dialogue from the main menu to the answer after which the calculation fails. Nothing
  // may follow it, as the program has stopped by then.
  std::vector<std::string> inputs;
  const char* message;
};

// The typed lines, the way to the loss menu shortened to "...".
void PrintTo(const StopCase& c, std::ostream* os) {
  // The size is checked first because std::equal reads as many elements from the second list as
  // the first one has. A short list such as the four inputs of FrequencyWithoutCapacitance would
  // otherwise be read past its end.
  const bool via_losses = c.inputs.size() >= kToLosses.size() &&
                          std::equal(kToLosses.begin(), kToLosses.end(), c.inputs.begin());
  auto line = c.inputs.begin();
  if (via_losses) {
    *os << "...";
    // Skips the shared answers. The cast gives the signed type that moving an iterator expects.
    line += static_cast<std::ptrdiff_t>(kToLosses.size());
  }
  // A blank goes before each input except the very first of the list. After the dots the position
  // is already past the beginning, so a blank follows them too: "... p 1 0 -> Division durch
  // Null".
  for (; line != c.inputs.end(); ++line) *os << (line == c.inputs.begin() ? "" : " ") << *line;
  *os << " -> " << c.message;
}

class ErrorStops : public ::testing::TestWithParam<StopCase> {};

// Types the inputs and expects the program to stop with the case's message. The program's name is
// passed in capitals here, unlike the one given to the session.
TEST_P(ErrorStops, StopInOrder) {
  const StopCase& c = GetParam();
  Session s("lctank", programs::lctank_main);
  type_all(s, c.inputs);
  EXPECT_TRUE(error_stop_ends(s, c.message, "LCTANK"));
}

// Plain character pointers, because StopCase keeps its message as one. This is the message when a
// number other than zero is divided by zero.
const char* const kDivision = "Division durch Null";
// Reported for results beyond single precision, such as 1E+33 H turned into 1E+39 µH, and also for
// zero divided by zero: an AL value of 0 gives this message when L is 0 too, but the division
// message when L is not.
const char* const kOverflow = "Überlauf";
// Comes from the root of a negative number: a negative AL value, or L and C of opposite signs.
const char* const kIllegal = "Unzulässiger Funktionsaufruf";

// A stop can come later than the odd input suggests. A sample coil of 10 turns and 0 H first gives
// an AL value of 0 without any error, and the division by that value then fails. The loss cases
// start from the valid reference circuit, so their zero is the sole cause of the stop.
INSTANTIATE_TEST_SUITE_P(
    Lctank, ErrorStops,
    ::testing::Values(
        StopCase{"NoMandrelAndNoWire", {"1", "1E-06", "1", "0", "0"}, kDivision},
        StopCase{"InductanceTooLargeInMicrohenry", {"1", "1E+33", "1", "10", "1"}, kOverflow},
        StopCase{"ALZero", {"1", "1E-03", "2", "j", "0"}, kDivision},
        StopCase{"ALZeroAndLZero", {"1", "0", "2", "j", "0"}, kOverflow},
        StopCase{"ALNegative", {"1", "1E-03", "2", "j", "-64"}, kIllegal},
        StopCase{"SampleWithoutTurns", {"1", "1E-03", "2", "n", "0", "1E-04"}, kDivision},
        StopCase{"SampleWithoutTurnsOrInductance", {"1", "1E-03", "2", "n", "0", "0"}, kOverflow},
        StopCase{"SampleOfNoInductance", {"1", "1E-03", "2", "n", "10", "0"}, kDivision},
        StopCase{"SampleTooLarge", {"1", "1E-03", "2", "n", "10", "1E+33"}, kOverflow},
        StopCase{"FrequencyWithoutCapacitance", {"2", "f", "0", "1E-03"}, kDivision},
        StopCase{"FrequencyOfOppositeSigns", {"2", "f", "-1E-06", "1E-03"}, kIllegal},
        StopCase{"CapacitanceAtZeroHertz", {"2", "k", "0", "1E-03"}, kDivision},
        StopCase{"CapacitanceWithoutInductance", {"2", "k", "5000", "0"}, kDivision},
        StopCase{"CapacitanceTooLarge", {"2", "k", "1E-20", "1E-20"}, kOverflow},
        StopCase{"InductanceAtZeroHertz", {"2", "i", "0", "1E-06"}, kDivision},
        StopCase{"InductanceWithoutCapacitance", {"2", "i", "5000", "0"}, kDivision},
        StopCase{"ParallelZeroBandwidth", kToLosses + std::vector<std::string>{"p", "1", "0"},
                 kDivision},
        StopCase{"ParallelZeroQuality", kToLosses + std::vector<std::string>{"p", "2", "0"},
                 kDivision},
        StopCase{"ParallelZeroResonanceResistance",
                 kToLosses + std::vector<std::string>{"p", "3", "0"}, kDivision},
        StopCase{"ParallelZeroLossFactor", kToLosses + std::vector<std::string>{"p", "4", "0"},
                 kDivision},
        StopCase{"ParallelZeroLossResistance", kToLosses + std::vector<std::string>{"p", "5", "0"},
                 kDivision},
        StopCase{"SeriesZeroBandwidth", kToLosses + std::vector<std::string>{"s", "1", "0"},
                 kDivision},
        StopCase{"SeriesZeroResonanceResistance",
                 kToLosses + std::vector<std::string>{"s", "3", "0"}, kDivision},
        StopCase{"SeriesZeroLossResistance", kToLosses + std::vector<std::string>{"s", "5", "0"},
                 kDivision}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Redirected and on a terminal -----------------------------------------------------------

TEST(LctankPiped, EndOfInputEndsInOrder) {
  // Describes input that is redirected and read by lines instead of typed at a terminal, which the
  // fixture's default session does not cover.
  SessionOptions piped;
  piped.reads_lines = true;
  piped.interactive = false;
  Session s("lctank", programs::lctank_main, piped);
  // Stops in the middle of the dialogue, with the coil sub-menu waiting for a number.
  type_all(s, {"1", "1E-06"});
  // With no more input to come, the open question can never be answered, so the program has to end
  // by itself instead of waiting.
  s.close_input();
  EXPECT_TRUE(s.ended());
}

// Runs the built program as a separate process. PROGRAM_BINARY has to be supplied by the build as
// the path to it.
TEST(LctankBinary, PipedLongestSearch) {
  // The fourth answer is a mandrel of 0, which makes the search take all its steps. The remaining
  // answers go back to the main menu and end the program there, so the process finishes regularly.
  const auto result = run_with_pipes(PROGRAM_BINARY, "1\n1E-06\n1\n0\n1\nj\n3\n");
  EXPECT_EQ(result.status, 0);
  // The answers appear in the output although nobody types them, so piped output reads like the
  // dialogue on the screen. The blank behind the first message line is visible here, while the
  // screen comparisons do not contain it.
  EXPECT_NE(result.output.find(kAskDw + " 1\n" + kWaitNotice + "\n" + kTooMany1 + " \n" +
                               kTooMany2 + "\n" + kAskBackAir + " j\n"),
            std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find(kMenuQuestion + " 3\n\n" + kBanner + "\n"), std::string::npos)
      << result.output;
}

TEST(LctankBinary, AirCoilOnATerminal) {
  // Each answer is sent after its question has appeared, so nothing is typed ahead. "Nummer ein?"
  // occurs in both menus; waiting for the inductance question in between makes sure that the
  // second wait is not satisfied by the main menu.
  PtyProgram p(PROGRAM_BINARY);
  ASSERT_TRUE(p.wait_for("Nummer ein?")) << p.screen_text();
  EXPECT_EQ(p.row(1), "                 Schwingkreisberechnungsprogramm");
  // The Enter key of a terminal sends a carriage return, unlike the line feeds of the piped test.
  p.send("1\r");
  ASSERT_TRUE(p.wait_for("in Henry ein?")) << p.screen_text();
  p.send("1E-06\r");
  ASSERT_TRUE(p.wait_for("Nummer ein?")) << p.screen_text();
  p.send("1\r");
  ASSERT_TRUE(p.wait_for("in mm an?")) << p.screen_text();
  p.send("10\r");
  ASSERT_TRUE(p.wait_for("Wickeldraht?")) << p.screen_text();
  p.send("1\r");
  ASSERT_TRUE(p.wait_for(kAskBackAir)) << p.screen_text();
  // The same rows as in AirCoilOfOneMicrohenry, so the real terminal and the test session agree on
  // the layout.
  EXPECT_EQ(p.row(17), "Die Spule hat einlagig und eng gewickelt 14 Windungen.");
  EXPECT_EQ(p.row(18), "Die Länge beträgt 14 mm.");
  p.send("j\r");
  ASSERT_TRUE(p.wait_for(" Was möchten Sie berechnen?")) << p.screen_text();
  p.send("3\r");
  // The process must have ended before the last check, so that the banner is sure to be on the
  // screen.
  ASSERT_TRUE(exits_in_order(p));
  // The question with its answer stays on row 12, row 13 is empty, and the banner follows.
  EXPECT_EQ(p.row(14), kBanner) << p.screen_text();
}

}  // namespace
