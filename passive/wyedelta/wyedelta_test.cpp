// Dialogue tests of the star-delta conversion, driven as a user would. Expected numbers are the
// conversion formulas worked through by hand for each test's inputs, printed with seven digits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/testing/pty_checks.hpp"
#include "console/testing/pty_terminal.hpp"
#include "console/testing/session.hpp"

namespace programs {
// Declared by hand, so name, namespace and signature have to match the definition or the tests
// will not link.
void wyedelta_main();
}

namespace {

using console::testing::error_stop_ends;
using console::testing::error_stop_row;
using console::testing::exits_in_order;
using console::testing::full_width;
using console::testing::last_printed_lines;
using console::testing::PtyProgram;
using console::testing::row_text;
using console::testing::run_with_pipes;
using console::testing::Session;
using console::testing::SessionOptions;

// Sixteen rows, which puts the menu question on row 17; the row numbers in the menu tests depend
// on this length.
const std::vector<std::string> kMenu = {
    "UMWANDLUNG STERN-DREIECK- ODER DREIECK-STERN-SCHALTUNG",
    "(NETZUMWANDLUNG - TRANSFIGURATION)",
    "",
    "",
    "Möchten Sie von",
    "",
    "        (1)  Stern nach Dreieck",
    "",
    "             oder",
    "",
    "        (2)  Dreieck nach Stern",
    "",
    "",
    "umrechnen.",
    "",
    "",
};
// Questions carry the question mark that appears on the screen, though the program's own texts do
// not contain it.
const std::string kAskMenu = "Geben Sie die entsprechende Ziffer ein?";
const std::string kMenuRefusal = "Sie sollen entweder 1 oder 2 eingeben - aber doch nicht";
const std::string kMenuSigh = "Meine Güte - Das kann doch nicht so schwer sein.";

const std::string kStarTitle = "UMRECHNUNG VON STERN NACH DREIECK";
const std::string kDeltaTitle = "UMRECHNUNG VON DREIECK NACH STERN";
const std::string kStarRefusal = "SO GEHT ES LEIDER NICHT! JEDE ZAHL MUSS GRÖSSER ALS NULL SEIN.";
const std::string kDeltaRefusal =
    "SO GEHT DAS ABER LEIDER NICHT! JEDE ZAHL MUSS GRÖSSER ALS NULL SEIN";
const std::string kAskAgain =
    "Möchten Sie nochmal (1) o. das Programm beenden (2) o. umgekehrt rechnen (3)?";

// The drawings before the questions, as printed (trailing blanks included).
const std::vector<std::string> kStarDrawing = {
    "                          b                  ",
    "                            │                ",
    "                            █  Rbo           ",
    "                            █                ",
    "                            │                ",
    "                ───███████──┴──███████───    ",
    "              a                            c ",
    "                     Rao         Rco         ",
};
// Kept with trailing blanks for comparison with the printed lines; the screen rows come back
// trimmed.
const std::vector<std::string> kDeltaDrawing = {
    "                            b",
    "                            │",
    "                      ┌─────┴─────┐",
    "                      █           █",
    "                Rab   █           █   Rbc",
    "                      │           │    ",
    "                  a  ─┴──███████──┴─  c  ",
    "                           Rac           ",
};

// Holds text because the same strings are typed as input and expected as output. A value must
// therefore be spelled as the program prints it, with at most seven digits.
struct Star {
  std::string rao, rbo, rco;
};
// The field order is that of the result lines, not of the questions: {"3.5", "7", "14"} means Rac
// 7 and Rbc 14.
struct Delta {
  std::string rab, rac, rbc;
};

// The star with values, nine rows as the screen shows them (trailing blanks trimmed).
std::vector<std::string> star_rows(const Star& v) {
  // Rbo and Rao have one blank before the value, the number's sign place; Rco has two because its
  // label ends in a blank as well.
  return {
      "                          b",
      "                            │",
      "                            █  Rbo = " + v.rbo,
      "                            █",
      "                            │",
      "                ───███████──┴──███████───",
      "              a                            c",
      "                     Rao = " + v.rao,
      "                                  Rco =  " + v.rco,
  };
}

// The delta with values; `rbc_gap` is the blanks before "Rbc =", which differ by direction.
std::vector<std::string> delta_rows(const Delta& v, int rbc_gap) {
  return {
      "                            b",
      "                            │",
      "                      ┌─────┴─────┐",
      "                      █           █",
      "                      █           █" + std::string(rbc_gap, ' ') + "Rbc = " + v.rbc,
      "                      │           │",
      "                  a  ─┴──███████──┴─  c",
      "            Rab = " + v.rab,
      "                          Rac = " + v.rac,
  };
}

// One title, nine star rows, three results, nine delta rows, an empty line and the question: 24
// rows, with the results on rows 11 to 13. Other tests use those row numbers directly.
std::vector<std::string> star_to_delta_screen(const Star& in, const Delta& out) {
  std::vector<std::string> rows = {kStarTitle};
  for (const auto& r : star_rows(in)) rows.push_back(r);
  rows.push_back("Rab = " + out.rab);
  rows.push_back("Rac = " + out.rac);
  rows.push_back("Rbc = " + out.rbc);
  // Five blanks before "Rbc =" on this screen, four on the opposite one.
  for (const auto& r : delta_rows(out, 5)) rows.push_back(r);
  rows.push_back("");
  rows.push_back(kAskAgain);
  return rows;
}

// Mirrors star_to_delta_screen(): the typed delta stands above the results and the computed star
// below them, so the results again land on rows 11 to 13.
std::vector<std::string> delta_to_star_screen(const Delta& in, const Star& out) {
  std::vector<std::string> rows = {kDeltaTitle};
  for (const auto& r : delta_rows(in, 4)) rows.push_back(r);
  rows.push_back("Rao = " + out.rao);
  rows.push_back("Rbo = " + out.rbo);
  rows.push_back("Rco = " + out.rco);
  for (const auto& r : star_rows(out)) rows.push_back(r);
  rows.push_back("");
  rows.push_back(kAskAgain);
  return rows;
}

void expect_screen(const Session& s, const std::vector<std::string>& rows) {
  // Has to stop here on a wrong count, since the loop below indexes rows up to 23. ASSERT leaves
  // only this helper; the calling test goes on.
  ASSERT_EQ(rows.size(), 24u);
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(s.row(r), rows[r - 1]) << "row " << r << "\n" << s.dump();
  EXPECT_EQ(s.full_row(25), full_width(""));
}

// Sends the answers in the order given and knows nothing of names; star_pass() and delta_pass()
// put the fields into the order of the questions.
void answer_three(Session& s, const std::string& a, const std::string& b, const std::string& c) {
  s.line(a);
  s.line(b);
  s.line(c);
}

// Star values in the order asked: Rao, Rbo, Rco.
void star_pass(Session& s, const Star& v) { answer_three(s, v.rao, v.rbo, v.rco); }
// Delta values in the order asked: Rab, Rbc, Rac.
void delta_pass(Session& s, const Delta& v) { answer_three(s, v.rab, v.rbc, v.rac); }

TEST(WyedeltaMenu, ShowsTheChoiceAndWaitsBehindTheQuestion) {
  Session s("wyedelta", programs::wyedelta_main);
  for (int r = 1; r <= 16; ++r) EXPECT_EQ(s.row(r), kMenu[r - 1]) << "row " << r;
  EXPECT_EQ(s.row(17), kAskMenu);
  EXPECT_EQ(s.cursor_row(), 17);
  // The question is 39 characters long and a blank follows it, so typing starts in column 41.
  EXPECT_EQ(s.cursor_col(), 41);
  EXPECT_FALSE(s.ended());
}

// The number's sign place stands after "nicht" and its trailing blank before the point.
TEST(WyedeltaMenu, OtherNumbersAreRefusedWithTwoBells) {
  // The cases lie on both sides of the valid answers and between them; 1.5 shows that answers are
  // not rounded to a menu digit, and the empty answer counts as 0.
  const struct {
    const char* answer;
    const char* refusal_tail;
  } cases[] = {{"3", " 3 ."}, {"-1", "-1 ."}, {"0", " 0 ."}, {"1.5", " 1.5 ."}, {"", " 0 ."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    Session s("wyedelta", programs::wyedelta_main);
    s.line(c.answer);
    // An empty answer adds nothing visible, and the blank after the question mark is trimmed from
    // the row, so the bare question is expected.
    EXPECT_EQ(s.row(17), kAskMenu + (*c.answer ? std::string(" ") + c.answer : ""));
    EXPECT_EQ(s.row(18), "");
    EXPECT_EQ(s.row(19), kMenuRefusal + c.refusal_tail);
    EXPECT_EQ(s.row(20), kMenuSigh);
    EXPECT_EQ(s.row(21), kAskMenu);
    EXPECT_EQ(s.row(1), kMenu[0]) << "the screen is not cleared";
    // Asserted rather than expected because the screens at bells 0 and 1 are read next.
    ASSERT_EQ(s.bells().size(), 2u);
    // The first bell before the refusal, the second between its two lines.
    EXPECT_EQ(row_text(s.screen_at_bell(0), 19), "");
    EXPECT_EQ(row_text(s.screen_at_bell(1), 19), kMenuRefusal + c.refusal_tail);
    EXPECT_EQ(row_text(s.screen_at_bell(1), 20), "");
    EXPECT_TRUE(s.tones().empty());
    // A valid answer after a refusal must still be taken.
    s.line("1");
    EXPECT_EQ(s.row(1), kStarTitle);
  }
}

TEST(WyedeltaMenu, RepeatedRefusalsScrollTheWindowAndKeepRowTwentyFiveBlank) {
  Session s("wyedelta", programs::wyedelta_main);
  s.line("7");
  s.line("8");
  // Each refusal adds four rows; the third question needs row 25, so the window scrolls once.
  EXPECT_EQ(s.row(1), kMenu[1]);
  // Printed on row 19 at first and moved up by the one scroll; the other rows here are shifted
  // likewise.
  EXPECT_EQ(s.row(18), kMenuRefusal + " 7 .");
  EXPECT_EQ(s.row(19), kMenuSigh);
  EXPECT_EQ(s.row(20), kAskMenu + " 8");
  EXPECT_EQ(s.row(22), kMenuRefusal + " 8 .");
  EXPECT_EQ(s.row(23), kMenuSigh);
  EXPECT_EQ(s.row(24), kAskMenu);
  EXPECT_EQ(s.full_row(25), full_width(""));
  EXPECT_EQ(s.bells().size(), 4u);
  s.line("2");
  EXPECT_EQ(s.row(1), kDeltaTitle);
}

// Text that is no number and numbers beyond the single range are answered by the console's own
// messages, after which the same question is put again. The menu loop sees neither, hence no bells
// and no remark of its own.
TEST(WyedeltaMenu, ConsoleRefusesWhatIsNoNumber) {
  Session s("wyedelta", programs::wyedelta_main);
  s.line("eins");
  EXPECT_EQ(s.row(18), "");
  EXPECT_EQ(s.row(19), "Korrigieren Sie die Eingabe");
  EXPECT_EQ(s.row(20), kAskMenu);
  EXPECT_TRUE(s.bells().empty()) << "the program's own refusal does not come into it";
  // Overflow while typing only repeats the question; overflow of a computed result, as in the
  // WyedeltaErrors tests, ends the program.
  s.line("1E40");
  EXPECT_EQ(s.row(22), "Überlauf");
  EXPECT_EQ(s.row(23), kAskMenu);
  s.line("1");
  EXPECT_EQ(s.row(1), kStarTitle);
}

TEST(WyedeltaStar, QuestionsFollowTheDrawingAndTwoEmptyLines) {
  Session s("wyedelta", programs::wyedelta_main);
  s.line("1");
  EXPECT_EQ(s.row(1), kStarTitle);
  // Compares the lines as they were printed, trailing blanks included, which the trimmed screen
  // rows cannot show. Nine lines are the title and the eight of the drawing.
  const auto printed = last_printed_lines(s, kStarTitle, 9);
  ASSERT_EQ(printed.size(), 9u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(printed[i + 1], kStarDrawing[i]) << "line " << i + 1;
  EXPECT_EQ(s.row(10), "");
  EXPECT_EQ(s.row(11), "");
  EXPECT_EQ(s.row(12), "Wie groß ist Rao?");
  s.line("10");
  EXPECT_EQ(s.row(13), "Wie groß ist Rbo?");
  s.line("20");
  EXPECT_EQ(s.row(14), "Wie groß ist Rco?");
  // Seventeen characters of question and one blank put the cursor in column 19.
  EXPECT_EQ(s.cursor_col(), 19);
}

TEST(WyedeltaStar, WorkedExampleTenTwentyThirty) {
  Session s("wyedelta", programs::wyedelta_main);
  s.line("1");
  star_pass(s, {"10", "20", "30"});
  // Rab = 10 * 20 / 30 + 10 + 20 = 110 / 3; Rac = 300 / 20 + 40 = 55; Rbc = 600 / 10 + 50.
  expect_screen(s, star_to_delta_screen({"10", "20", "30"}, {"36.66667", "55", "110"}));
  EXPECT_EQ(s.cursor_row(), 24);
  // The closing question takes 77 characters and a blank follows, so a one-digit answer still fits
  // on row 24 of an 80-column screen.
  EXPECT_EQ(s.cursor_col(), 79);
  // The value behind "Rbo =" keeps its blank; the next drawing line starts its own row.
  const auto printed = last_printed_lines(s, "Rbo = 20", 2);
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_EQ(printed[0], "                            █  Rbo = 20 ");
  EXPECT_EQ(printed[1], kStarDrawing[3]);
  // Tones belong to refused resistors and bells to a refused menu answer, so a clean run has
  // neither.
  EXPECT_TRUE(s.tones().empty());
  EXPECT_TRUE(s.bells().empty());
}

TEST(WyedeltaDelta, QuestionsFollowTheDrawingAtOnce) {
  Session s("wyedelta", programs::wyedelta_main);
  s.line("2");
  const auto printed = last_printed_lines(s, kDeltaTitle, 9);
  ASSERT_EQ(printed.size(), 9u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(printed[i + 1], kDeltaDrawing[i]) << "line " << i + 1;
  // Row 10 instead of 12: this direction prints no empty lines between drawing and questions.
  EXPECT_EQ(s.row(10), "Wie groß ist Rab?");
  s.line("1");
  EXPECT_EQ(s.row(11), "Wie groß ist Rbc?");
  s.line("2");
  EXPECT_EQ(s.row(12), "Wie groß ist Rac?");
}

TEST(WyedeltaDelta, WorkedExampleGivesTheStarBack) {
  Session s("wyedelta", programs::wyedelta_main);
  s.line("2");
  // The initialiser reads Rab, Rac, Rbc; delta_pass() types 36.66667, 110, 55.
  delta_pass(s, {"36.66667", "55", "110"});
  // S = 201.6667; Rao = 36.66667 * 55 / S = 10.0000003, Rbo = 110 * 36.66667 / S = 20.0000001,
  // Rco = 110 * 55 / S = 29.9999998: seven digits give 10, 20 and 30.
  expect_screen(s, delta_to_star_screen({"36.66667", "55", "110"}, {"10", "20", "30"}));
}

// Both directions over the cases that can be worked out exactly: equal resistors (3 R and R / 3),
// a star of 1, 2, 4 and its delta of 3.5, 7, 14, and resistors whose products lie beyond the
// single range while the results do not (the products stay extended).
TEST(WyedeltaComputation, ResultsOfBothDirections) {
  // Each row is used both ways: the star is converted to the delta, then the delta is typed back
  // and must give the star. For 1, 2, 4: Rab = 2 / 4 + 3 = 3.5, Rac = 4 / 2 + 5 = 7, Rbc = 8 / 1 +
  // 6 = 14.
  const struct {
    Star star;
    Delta delta;
  } cases[] = {
      {{"10", "20", "30"}, {"36.66667", "55", "110"}},
      {{"1", "1", "1"}, {"3", "3", "3"}},
      {{"7", "7", "7"}, {"21", "21", "21"}},
      {{"1", "2", "4"}, {"3.5", "7", "14"}},
      {{"1E+20", "1E+20", "1E+20"}, {"3E+20", "3E+20", "3E+20"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.star.rao + " " + c.star.rbo + " " + c.star.rco);
    Session s("wyedelta", programs::wyedelta_main);
    s.line("1");
    star_pass(s, c.star);
    EXPECT_EQ(s.row(11), "Rab = " + c.delta.rab);
    EXPECT_EQ(s.row(12), "Rac = " + c.delta.rac);
    EXPECT_EQ(s.row(13), "Rbc = " + c.delta.rbc);
    // Switches direction inside the same session, so leftovers of the first pass would show up in
    // the second.
    s.line("3");
    delta_pass(s, c.delta);
    // For the 1E+20 row the products are 9E+40 and S is 9E+20, so the quotient is back at 1E+20.
    EXPECT_EQ(s.row(11), "Rao = " + c.star.rao) << s.dump();
    EXPECT_EQ(s.row(12), "Rbo = " + c.star.rbo);
    EXPECT_EQ(s.row(13), "Rco = " + c.star.rco);
  }
  // Converted from the delta side only. 10 three times gives 100 / 30 = 3.333333 as printed, and
  // typing that back would give 9.999999 rather than 10, so this case could not be run both ways.
  const struct {
    Delta delta;
    Star star;
  } deltas[] = {
      {{"10", "10", "10"}, {"3.333333", "3.333333", "3.333333"}},
      {{"3", "3", "3"}, {"1", "1", "1"}},
  };
  for (const auto& c : deltas) {
    SCOPED_TRACE(c.delta.rab);
    Session s("wyedelta", programs::wyedelta_main);
    s.line("2");
    delta_pass(s, c.delta);
    EXPECT_EQ(s.row(11), "Rao = " + c.star.rao);
    EXPECT_EQ(s.row(12), "Rbo = " + c.star.rbo);
    EXPECT_EQ(s.row(13), "Rco = " + c.star.rco);
  }
}

// Plain answers in the order typed, so one table serves both directions whichever resistor a
// position stands for.
struct Refusal {
  const char* first;
  const char* second;
  const char* third;
};
// Puts the bad value in each of the three positions, as zero and as a negative number. Three
// negatives at once must still bring a single refusal, and -1E-30 shows that there is no tolerance
// around zero.
const Refusal kRefusals[] = {{"0", "20", "30"},
                             {"10", "-5", "30"},
                             {"10", "20", "0"},
                             {"-1", "-1", "-1"},
                             {"10", "20", "-1E-30"}};

// Plays 200, 400 and 800 Hz of two ticks each; the message comes while the last one sounds.
void expect_refusal_tones(const Session& s, std::size_t count) {
  // Checks the total, so extra tones fail as well. It also guards the call of back() below,
  // provided count is at least 1.
  ASSERT_EQ(s.tones().size(), 3 * count);
  const int frequencies[] = {200, 400, 800};
  for (std::size_t i = 0; i < s.tones().size(); ++i) {
    EXPECT_EQ(s.tones()[i].frequency, frequencies[i % 3]) << "tone " << i;
    EXPECT_EQ(s.tones()[i].ticks, 2) << "tone " << i;
  }
  const auto& last = s.tones().back();
  // The session's present time still lies before the end of the last tone, although the message
  // and the next question have already been printed.
  EXPECT_LT(s.now(), last.start + last.seconds()) << "the message waits for no tone";
  EXPECT_TRUE(s.bells().empty());
}

TEST(WyedeltaStar, ValuesNotAboveZeroAreRefusedAndAllThreeAskedAgain) {
  for (const auto& c : kRefusals) {
    SCOPED_TRACE(std::string(c.first) + " " + c.second + " " + c.third);
    Session s("wyedelta", programs::wyedelta_main);
    s.line("1");
    answer_three(s, c.first, c.second, c.third);
    // The questions stand on rows 12 to 14, so all three were asked even when the first value was
    // already bad; the refusal takes row 15 and the new round starts on row 16.
    EXPECT_EQ(s.row(14), std::string("Wie groß ist Rco? ") + c.third);
    EXPECT_EQ(s.row(15), kStarRefusal);
    EXPECT_EQ(s.row(16), "Wie groß ist Rao?");
    EXPECT_EQ(s.row(1), kStarTitle) << "the screen is not cleared";
    expect_refusal_tones(s, 1);
    star_pass(s, {"10", "20", "30"});
    EXPECT_EQ(s.row(11), "Rab = 36.66667");
    // Still the three tones of the refusal: the accepted round adds none.
    EXPECT_EQ(s.tones().size(), 3u);
  }
}

TEST(WyedeltaDelta, ValuesNotAboveZeroAreRefusedWithTheirOwnMessage) {
  for (const auto& c : kRefusals) {
    SCOPED_TRACE(std::string(c.first) + " " + c.second + " " + c.third);
    Session s("wyedelta", programs::wyedelta_main);
    s.line("2");
    answer_three(s, c.first, c.second, c.third);
    // Two rows higher than in the star test, since the delta questions start on row 10.
    EXPECT_EQ(s.row(12), std::string("Wie groß ist Rac? ") + c.third);
    EXPECT_EQ(s.row(13), kDeltaRefusal);
    EXPECT_EQ(s.row(14), "Wie groß ist Rab?");
    expect_refusal_tones(s, 1);
    delta_pass(s, {"3", "3", "3"});
    // 3 * 3 / 9 = 1, computed from the second round alone.
    EXPECT_EQ(s.row(11), "Rao = 1");
  }
}

TEST(WyedeltaStar, RefusalsAddTheirLinesBelowAndScrollTheWindow) {
  Session s("wyedelta", programs::wyedelta_main);
  s.line("1");
  // Each refused round takes four rows, three questions and the message: 12 to 15, 16 to 19 and 20
  // to 23.
  for (int i = 0; i < 3; ++i) star_pass(s, {"1", "1", "0"});
  // Rows 12 to 23 hold three refused rounds; the fourth starts on row 24.
  for (int row : {15, 19, 23}) EXPECT_EQ(s.row(row), kStarRefusal) << row;
  EXPECT_EQ(s.row(24), "Wie groß ist Rao?");
  s.line("1");
  s.line("1");
  // The questions for Rbo and Rco each scrolled the window by one, so the title and the first
  // drawing line are gone. substr() counts bytes: 28 blanks and the three UTF-8 bytes of the
  // vertical line make 31, which cuts off the trailing blanks the row does not show.
  EXPECT_EQ(s.row(1), kStarDrawing[1].substr(0, 31)) << s.dump();
  EXPECT_EQ(s.row(21), kStarRefusal);
  EXPECT_EQ(s.row(22), "Wie groß ist Rao? 1");
  EXPECT_EQ(s.row(23), "Wie groß ist Rbo? 1");
  EXPECT_EQ(s.row(24), "Wie groß ist Rco?");
  EXPECT_EQ(s.full_row(25), full_width(""));
  expect_refusal_tones(s, 3);
  s.line("1");
  // Clearing brings the results back to their usual rows despite the scrolling; 1 * 1 / 1 + 1 + 1
  // = 3.
  EXPECT_EQ(s.row(13), "Rbc = 3");
}

TEST(WyedeltaClosing, AnswersPickTheNextDirection) {
  const struct {
    int first_direction;  // the menu answer
    const char* answer;
    // A reference to one of the title constants, which live as long as the test program.
    const std::string& next_title;
  } cases[] = {
      {1, "1", kStarTitle},   {1, "0", kStarTitle},  {1, "5", kStarTitle},
      {1, "1.5", kStarTitle}, {1, "", kStarTitle},   {1, "3", kDeltaTitle},
      {2, "1", kDeltaTitle},  {2, "4", kDeltaTitle}, {2, "3", kStarTitle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first_direction) + " then " + c.answer);
    Session s("wyedelta", programs::wyedelta_main);
    s.line(std::to_string(c.first_direction));
    // 1, 2 and 4 are all above zero and so pass in either direction; the results do not matter
    // here.
    answer_three(s, "1", "2", "4");
    s.line(c.answer);
    ASSERT_FALSE(s.ended());
    EXPECT_EQ(s.row(1), c.next_title);
    // Tells the two input screens apart: below the eight drawing lines the star has an empty row,
    // the delta its first question.
    EXPECT_EQ(s.row(10), c.next_title == kStarTitle ? "" : "Wie groß ist Rab?");
    // On the finished screen row 14 held the first line of the second drawing.
    EXPECT_EQ(s.row(14), "") << "a new conversion starts on a cleared screen";
  }
}

// Each direction asks its three values anew: the star typed first never reaches the delta's
// results, and the star computed by the delta pass is the one the drawing shows.
TEST(WyedeltaClosing, SwitchingTwiceAsksEveryValueAnew) {
  Session s("wyedelta", programs::wyedelta_main);
  s.line("1");
  star_pass(s, {"10", "20", "30"});
  s.line("3");
  delta_pass(s, {"3.5", "7", "14"});
  // The upper drawing must show the delta just typed, and the lower one the computed 1, 2, 4
  // instead of the 10, 20, 30 entered before.
  expect_screen(s, delta_to_star_screen({"3.5", "7", "14"}, {"1", "2", "4"}));
  s.line("3");
  EXPECT_EQ(s.row(1), kStarTitle);
  star_pass(s, {"7", "7", "7"});
  expect_screen(s, star_to_delta_screen({"7", "7", "7"}, {"21", "21", "21"}));
}

TEST(WyedeltaClosing, TwoEndsWithoutClearingTheScreen) {
  Session s("wyedelta", programs::wyedelta_main);
  s.line("1");
  star_pass(s, {"10", "20", "30"});
  s.line("2");
  ASSERT_TRUE(s.ended());
  // The line end after the answer on row 24 scrolls the window by one row.
  const auto rows = star_to_delta_screen({"10", "20", "30"}, {"36.66667", "55", "110"});
  // rows[r] is the line that stood on row r + 1, so the title at index 0 has scrolled out of
  // sight.
  for (int r = 1; r <= 22; ++r) EXPECT_EQ(s.row(r), rows[r]) << "row " << r << "\n" << s.dump();
  EXPECT_EQ(s.row(23), kAskAgain + " 2");
  EXPECT_EQ(s.row(24), "");
  EXPECT_EQ(s.full_row(25), full_width(""));
}

TEST(WyedeltaErrors, ResultsBeyondTheSingleRangeStopTheProgram) {
  const struct {
    const char* menu;
    const char* value;
    // Title plus nine rows of the input network put its last line on row 10 in both directions.
    int last_drawing_row;
  } cases[] = {
      // Rab = 3E+38 + 3E+38 + 3E+38 does not fit a single.
      {"1", "3E+38", 10},
      // S = 9E+38, the first result to be stored.
      {"2", "3E+38", 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.menu);
    Session s("wyedelta", programs::wyedelta_main);
    s.line(c.menu);
    answer_three(s, c.value, c.value, c.value);
    // The typed values are drawn before anything is computed, so they remain visible above the
    // error.
    EXPECT_EQ(s.row(c.last_drawing_row),
              std::string(c.menu[0] == '1' ? "                                  Rco =  "
                                           : "                          Rac = ") +
                  "3E+38");
    // Row 11 is where the first result would stand; the program stopped before printing it.
    EXPECT_EQ(s.row(11), "");
    EXPECT_EQ(error_stop_row(s, "Überlauf", "WYEDELTA"), 12) << s.dump();
    EXPECT_TRUE(error_stop_ends(s, "Überlauf", "WYEDELTA"));
  }
}

TEST(WyedeltaErrors, EndOfInputEndsInOrder) {
  Session s("wyedelta", programs::wyedelta_main);
  s.line("2");
  s.line("5");
  // Closes the input while the question for Rbc is waiting; the program has to end instead of
  // asking on.
  s.close_input();
  EXPECT_TRUE(s.ended());
}

TEST(WyedeltaPiped, ALineForEachQuestion) {
  // In order: 4 is refused by the menu, 1 picks the star, 10 20 0 is refused, 10 20 30 is
  // converted, 3 switches, 3.5 14 7 answers Rab, Rbc and Rac, and 2 ends. A missing line would
  // shift every later answer to the wrong question.
  const auto result =
      run_with_pipes(PROGRAM_BINARY, "4\n1\n10\n20\n0\n10\n20\n30\n3\n3.5\n14\n7\n2\n");
  EXPECT_EQ(result.status, 0);
  // Searched in the raw output, so the blank printed after each number has to be included before
  // the line end.
  for (const std::string& line :
       {kMenuRefusal + " 4 .\n", kStarRefusal + "\n", std::string("Rab = 36.66667 \n"),
        std::string("                      █           █     Rbc = 110 \n"),
        std::string("                                  Rco =  4 \n"), kAskAgain + " 2\n"})
    EXPECT_NE(result.output.find(line), std::string::npos) << line << "\n" << result.output;
}

TEST(WyedeltaBinary, BothDirectionsAndTheEndOnATerminal) {
  // Runs the built binary on a pseudo-terminal. Each wait_for() holds back the next keys until the
  // question is on the screen.
  PtyProgram p(PROGRAM_BINARY);
  ASSERT_TRUE(p.wait_for("Ziffer ein? ")) << p.screen_text();
  p.send("2\r");
  ASSERT_TRUE(p.wait_for("Wie groß ist Rab? ")) << p.screen_text();
  // Carriage returns stand for the Enter key; the values follow the order of the questions, Rab,
  // Rbc, Rac.
  p.send("36.66667\r110\r55\r");
  ASSERT_TRUE(p.wait_for("umgekehrt rechnen (3)? ")) << p.screen_text();
  EXPECT_EQ(p.row(1), kDeltaTitle);
  // Fifth line of the upper drawing, which starts on row 2.
  EXPECT_EQ(p.row(6), "                      █           █    Rbc = 110");
  EXPECT_EQ(p.row(11), "Rao = 10");
  EXPECT_EQ(p.row(12), "Rbo = 20");
  EXPECT_EQ(p.row(13), "Rco = 30");
  // Third line of the lower drawing, which starts on row 14 below the three results.
  EXPECT_EQ(p.row(16), "                            █  Rbo = 20");
  p.send("3\r");
  ASSERT_TRUE(p.wait_for("Wie groß ist Rao? ")) << p.screen_text();
  EXPECT_EQ(p.row(1), kStarTitle);
  p.send("10\r20\r30\r");
  ASSERT_TRUE(p.wait_for("Rab = 36.66667")) << p.screen_text();
  ASSERT_TRUE(p.wait_for("umgekehrt rechnen (3)? ")) << p.screen_text();
  EXPECT_EQ(p.row(18), "                      █           █     Rbc = 110");
  p.send("2\r");
  EXPECT_TRUE(exits_in_order(p));
  EXPECT_EQ(p.row(10), "Rab = 36.66667") << "the screen stays, scrolled by the last line end";
}

}  // namespace
