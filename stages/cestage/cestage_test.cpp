// Dialogue tests of the common-emitter stage designer, driven as a user would: the start screen,
// the simple design with its entries, views and menu, the h-parameter path and the end.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "console/testing/pty_checks.hpp"
#include "console/testing/pty_terminal.hpp"
#include "console/testing/session.hpp"

namespace programs {
// Declared by hand, so its namespace and parameter list must match the definition, or the tests do
// not link. Session takes it as a function to run, while the terminal test at the end starts the
// built program instead.
void cestage_main();
}

namespace {

using console::testing::colors_from;
using console::testing::find_row;
using console::testing::last_printed_line;
using console::testing::last_printed_lines;
using console::testing::pad_to;
using console::testing::PtyProgram;
using console::testing::Session;
using console::testing::up_to_column;

// Drops blanks alone, not tabs or line ends. The empty() test comes first because back() on an
// empty string is undefined. A text of nothing but blanks becomes empty.
std::string rtrim(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

const std::string kTitle = "BERECHNUNG EINER EMITTERSCHALTUNG";
// The question mark is left off here and added by the start screen check. The text is 62 columns
// wide, the border sign included.
const std::string kAskKnown = "║     Sind Ihnen die h-Parameter des Transistors bekannt (j/n)";
const std::string kSimpleHeading =
    "Folgende Berechnung benötigt nur Speisespannung, ß min. und Ic.";
const std::string kAskSupply = "Wie hoch ist die Speisespannung in Volt?";
const std::string kAskCurrent = "Wie hoch ist der Kollektorruhestrom in mA?";
const std::string kAskGain = "Wie hoch ist Beta min. des Transistors?";
const std::string kTwoPlaceHeading =
    "Das auf zwei Stellen hinter dem Komma gerundete Rechenergebnis:";
const std::string kE6Heading = "BAUELEMENTE-WERTE NACH DER E6-REIHE";
const std::string kE12Heading = "BAUELEMENTE-WERTE NACH DER E12-REIHE";
const std::string kMenu1 = "Möchten Sie die Bauteilewerte nach der E6-Reihe sehen (1)";
const std::string kMenu2 = "oder das Rechenergebnis (2) oder beenden (3) oder nochmal (4)";
const std::string kMenu3 = "oder die Werte nach der E12-Reihe haben (5)?";
const std::string kAgainOrEnd = "Möchten Sie nochmal (1) oder Programm beenden (2)?";

// The stage drawing on rows 3 to 12, as printed (trailing blanks trimmed).
const std::vector<std::string> kDrawing = {
    "    untere Grenzfre-                 U+=",
    "    quenz= 50 Hz     ┌─────────┬─────o  Ic=",
    "                     █ Ro      █ Rc",
    "                     │         ├─────o",
    "                Ck   │        │C       Aus",
    "               o─┤├──┼───────B│      o",
    "            Ein      │    Ce  │E     │ npn-Silizium-Transistor",
    "               o     │    ┌┤├──┤     │ Beta min=",
    "               │     █ Ru │    █ Re  │ (minimaler Stromverstärkungs-",
    "               ┴     ┴    ┴    ┴     ┴ faktor)",
};
// Takes the screen row, 3 to 12, so that the tests can use one row number for screen and drawing.
// The index is not checked: row 2 or 13 would read outside the vector.
const std::string& drawing(int row) { return kDrawing[static_cast<std::size_t>(row - 3)]; }

// The line sign takes several bytes in UTF-8, so std::string(67, c) cannot repeat it and a loop
// appends it. With the corners the frame is 69 columns wide. This constant must stay above
// kFrameBottom, which is built from it during the same start-up initialisation.
const std::string kFrameTop = "╔" + [] {
  std::string s;
  for (int i = 0; i < 67; ++i) s += "═";
  return s;
}() + "╗";
const std::string kFrameSide = "║" + std::string(67, ' ') + "║";
// Each corner takes three bytes in UTF-8. The top has 69 signs, so 207 bytes; skipping 3 and
// taking 207 - 6 = 201 leaves the 67 line signs between the corners.
const std::string kFrameBottom = "╚" + kFrameTop.substr(3, kFrameTop.size() - 6) + "╝";

// The narrow drawing beside the h-parameter results, from column 46 of rows 12 to 21.
const std::vector<std::string> kSideDrawing = {
    " untere Grenzfre-             U+ ", " quenz= 50 Hz  ┌─────────┬─────o ",
    "               █ Ro      █ Rc    ", "               │         ├─────o ",
    "          Ck   │        │C   Aus ", "         o─┤├──┼───────B│      o ",
    "      Ein      │    Ce  │E     │ ", "         o     │    ┌┤├──┤     │ ",
    "         │     █ Ru │    █ Re  │ ", "         ┴     ┴    ┴    ┴     ┴ ",
};

// One view row: the left item from column 1, the right one from column 40.
std::string view_row(const std::string& left, const std::string& right) {
  // The left part is filled up to column 39, so the right part begins in column 40. The width has
  // to be counted in columns, not bytes, because Ω and µ take more than one byte in the text.
  return up_to_column(left, 40) + right;
}

// One set of answers together with the texts the screen must show for it. All values are strings
// because the tests compare the printed form, which has no zero before the decimal point (.7, not
// 0.7).
struct Design {
  // These are both typed as answers and expected again in the drawing, so they must be written the
  // way the program prints them, for example .005 and not 0.005.
  std::string ub, ic, b;
  // The drawing values behind "Verst.faktor=" and "max. Ausg.Sp.=".
  std::string gain, swing;
  // Two-place view: Ro, Ru, Rc, Re (kΩ), Ck, Ce (µF), input and output resistance (kΩ).
  std::vector<std::string> two_places;
  // The expected value is not always the nearest one by plain difference: 182.5 becomes 220 in E6,
  // although 150 is 32.5 away and 220 is 37.5 away. Do not fill in new designs by that rule.
  std::vector<std::string> e6;   // Ro, Ru, Rc, Re, Ck, Ce
  std::vector<std::string> e12;  // Ro, Ru, Rc, Re, Ck, Ce
};

// Ub = 12, Ic = 1, B = 100 and the smallest and largest inputs.
const Design kTypical{"12",
                      "1",
                      "100",
                      "200.75",
                      "5.5",
                      {"96.36", "14", "5.5", ".7", "2.23", "182.5", "2.24", "5.5"},
                      {"100", "15", "4.7", ".68", "2.2", "220"},
                      {"100", "15", "5.6", ".68", "2.2", "180"}};
// The lower limits of all three entries. The three designs agree with swing = (Ub - 1) / 2, Rc =
// swing / Ic and gain = 36.5 * swing: here (2 - 1) / 2 = .5, .5 / .005 = 100 and 36.5 * .5 =
// 18.25.
const Design kSmallest{"2",
                       ".005",
                       "70",
                       "18.25",
                       ".5",
                       {"763.64", "1960", "100", "140", ".02", ".91", "225.89", "100"},
                       {"680", "2200", "100", "150", ".022", "1"},
                       {"820", "1800", "100", "150", ".022", "1"}};
const Design kLargest{"45",
                      "10",
                      "500",
                      "803",
                      "22",
                      {"198.18", "7", "2.2", ".07", "4.39", "1825", "1.14", "2.2"},
                      {"220", "6.8", "2.2", ".068", "4.7", "2200"},
                      {"220", "6.8", "2.2", ".068", "4.7", "1800"}};

// Gives the texts of screen rows 16 to 19 in order. The last one, with the input and output
// resistance, is also used alone, because the series views leave it standing on row 19.
std::vector<std::string> two_place_rows(const Design& d) {
  const auto& v = d.two_places;
  return {view_row("Ro hat " + v[0] + " kΩ", "Ru hat " + v[1] + " kΩ"),
          view_row("Rc hat " + v[2] + " kΩ", "Re hat " + v[3] + " kΩ"),
          view_row("Ck hat " + v[4] + " µF", "Ce hat " + v[5] + " µF"),
          view_row("Der Eingangswid. hat " + v[6] + " kΩ", "Der Ausgangswid. hat " + v[7] + " kΩ")};
}

// Takes either the e6 or the e12 list of a design and gives rows 16 to 18. There is no fourth row,
// as the resistances have no series value. The list must hold six entries in the order Ro, Ru, Rc,
// Re, Ck, Ce.
std::vector<std::string> series_rows(const std::vector<std::string>& v) {
  return {view_row("Ro hat " + v[0] + " kΩ", "Ru hat " + v[1] + " kΩ"),
          view_row("Rc hat " + v[2] + " kΩ", "Re hat " + v[3] + " kΩ"),
          view_row("Ck hat " + v[4] + " µF", "Ce hat " + v[5] + " µF")};
}

// GoogleTest builds a new fixture for each TEST_F, so each test starts with its own session
// standing at the start screen.
struct CestageTest : ::testing::Test {
  Session s{"cestage", programs::cestage_main};

  // Must be called while the start screen waits for its answer. It leaves the program at the menu
  // with the two-place view shown. The order of the lines is the order of the questions; swapped
  // values would be refused or give another design.
  void simple_design(const Design& d) {
    s.line("n");
    s.line(d.ub);
    s.line(d.ic);
    s.line(d.b);
  }

  // Checks the heading and the four value rows. It is meant to be followed by expect_menu where
  // the rows below matter too.
  void expect_two_place_view(const Design& d) {
    EXPECT_EQ(s.row(14), std::string(7, ' ') + kTwoPlaceHeading);
    const auto rows = two_place_rows(d);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.row(16 + i), rows[static_cast<std::size_t>(i)]);
  }

  // Comparing whole rows also proves that an earlier answer was wiped from row 23. The question on
  // that row has 44 columns and a blank follows it, so the cursor waits in column 46.
  void expect_menu() {
    EXPECT_EQ(s.row(20), "");
    EXPECT_EQ(s.row(21), kMenu1);
    EXPECT_EQ(s.row(22), kMenu2);
    EXPECT_EQ(s.row(23), kMenu3);
    EXPECT_EQ(s.cursor_row(), 23);
    EXPECT_EQ(s.cursor_col(), 46);
  }

  // Serves for the first start and for each return to it. The empty rows 13 to 15 and the bare
  // drawing show that values, headings and markers of an earlier pass are gone.
  void expect_start_screen() {
    EXPECT_EQ(s.row(1), std::string(23, ' ') + kTitle);
    EXPECT_EQ(s.row(2), "");
    for (int r = 3; r <= 12; ++r) EXPECT_EQ(s.row(r), drawing(r)) << "row " << r;
    EXPECT_EQ(s.row(13), "");
    EXPECT_EQ(s.row(14), "");
    EXPECT_EQ(s.row(15), "");
    EXPECT_EQ(s.row(16), kFrameTop);
    EXPECT_EQ(s.row(17), kFrameSide);
    // The question's first character redraws the frame's left border.
    EXPECT_EQ(s.row(18), up_to_column(kAskKnown + "?", 69) + "║");
    EXPECT_EQ(s.row(19), kFrameSide);
    EXPECT_EQ(s.row(20), kFrameBottom);
    // The question has 62 columns, the question mark is in column 63 and a blank follows, which
    // puts the cursor in column 65, still inside the frame.
    EXPECT_EQ(s.cursor_row(), 18);
    EXPECT_EQ(s.cursor_col(), 65);
  }

  // Also needs the start screen. The fixed values are h11 in kΩ, h12 in units of E-4, h21, h22 in
  // µS, the collector current in mA and the generator resistance in kΩ; the supply voltage is
  // asked last and is the one value that varies.
  void h_example(const std::string& ub) {
    s.line("j");
    for (const char* value : {"2.7", "1.5", "220", "18", "2", "0.6"}) s.line(value);
    s.line(ub);
  }
};

TEST_F(CestageTest, StartScreenAsksWhetherTheHParametersAreKnown) {
  expect_start_screen();
  // Several drawing lines end in blanks, which only what was printed shows.
  const int lengths[] = {40, 65, 40, 40, 43, 40, 62, 65, 69, 46};
  std::vector<std::string> printed;
  // The lengths are listed from row 3 on, hence r - 3. Row 5, for example, is 35 columns wide when
  // trimmed but is printed with 40, so five blanks are added back before comparing.
  for (int r = 3; r <= 12; ++r) printed.push_back(pad_to(drawing(r), lengths[r - 3]));
  EXPECT_EQ(last_printed_lines(s, "untere Grenzfre-", 10), printed);
  EXPECT_EQ(s.cell(1, 24).ch, 'B');
  EXPECT_FALSE(s.ended());
}

TEST_F(CestageTest, SimplePathAnnouncesEachFieldAndPrintsItsValueThere) {
  s.line("n");
  // The frame and the question are gone; the first entry asks on row 16.
  for (int r : {15, 18, 19, 20}) EXPECT_EQ(s.row(r), "") << "row " << r;
  EXPECT_EQ(s.row(14), std::string(7, ' ') + kSimpleHeading);
  EXPECT_EQ(s.row(3), drawing(3) + " ?");
  EXPECT_EQ(s.cell(3, 42).ch, '?');
  // The marker blinking light grey behind the row's own text, reprinted in 7 on 0.
  EXPECT_EQ(s.foreground_row(3), colors_from({{1, 7}, {42, 23}, {43, 7}}));
  // In the colour lists each pair names a first column and the colour from there on. 23 is 7 plus
  // 16, and the 16 marks blinking, so column 42 alone blinks here.
  EXPECT_EQ(s.background_row(3), std::string(80, '0'));
  EXPECT_EQ(s.row(16), kAskSupply);
  EXPECT_EQ(s.row(17), "(Geben Sie einen Wert zwischen 2 und 45 ein!)");
  EXPECT_EQ(s.cursor_row(), 16);
  EXPECT_EQ(s.cursor_col(), 42);
  EXPECT_TRUE(s.tones().empty());

  s.line("12");
  EXPECT_EQ(s.row(3), drawing(3) + " 12 Volt");
  EXPECT_EQ(s.cell(3, 42).ch, '1');
  EXPECT_EQ(s.foreground_row(3), std::string(80, '7'));
  // ASSERT and not EXPECT, because the next lines index the first three tones and would read past
  // the end if fewer had sounded.
  ASSERT_EQ(s.tones().size(), 3u);  // the acceptance chirp
  EXPECT_EQ(s.tones()[0].frequency, 50);
  EXPECT_EQ(s.tones()[1].frequency, 100);
  EXPECT_EQ(s.tones()[2].frequency, 200);
  for (const auto& tone : s.tones()) EXPECT_EQ(tone.ticks, 1);
  // The accepted answer stays beside its question, and the next question overwrites the hint about
  // the limits one row below. The questions therefore move down from row 16 to 17 and 18.
  EXPECT_EQ(s.row(16), kAskSupply + " 12");
  EXPECT_EQ(s.row(4), drawing(4) + " ?");
  EXPECT_EQ(s.foreground_row(4), colors_from({{1, 7}, {45, 23}, {46, 7}}));
  EXPECT_EQ(s.row(17), kAskCurrent);
  EXPECT_EQ(s.row(18), "(Geben Sie einen Wert zwischen .005 und 10 ein!)");

  s.line("1");
  EXPECT_EQ(s.row(4), drawing(4) + " 1 mA");
  EXPECT_EQ(s.cell(4, 45).ch, '1');
  EXPECT_EQ(s.foreground_row(4), std::string(80, '7'));
  EXPECT_EQ(s.row(10), drawing(10) + " ?");
  EXPECT_EQ(s.cell(10, 50).ch, '?');
  EXPECT_EQ(s.foreground_row(10), colors_from({{1, 7}, {50, 23}, {51, 7}}));
  EXPECT_EQ(s.row(18), kAskGain);
  EXPECT_EQ(s.row(19), "(Geben Sie einen Wert zwischen 70 und 500 ein!)");

  s.line("100");
  // Three accepted entries with three tones each; the list grows over the whole session.
  EXPECT_EQ(s.tones().size(), 9u);
  EXPECT_EQ(s.row(10), drawing(10) + " 100");
  EXPECT_EQ(s.foreground_row(10), std::string(80, '7'));
  // The blanks before both labels are the drawing's own trailing ones: row 5 ends in column 35 and
  // row 6 in column 38, so five and two blanks make both labels start in column 41.
  EXPECT_EQ(s.row(5), drawing(5) + "     Verst.faktor= 200.75");
  EXPECT_EQ(s.row(6), drawing(6) + "  max. Ausg.Sp.= 5.5 Vs");
  for (int r : {7, 8, 9, 11, 12}) EXPECT_EQ(s.row(r), drawing(r)) << "row " << r;
  expect_two_place_view(kTypical);
  expect_menu();
  EXPECT_TRUE(s.bells().empty());
  // Nothing is left blinking once the values are in.
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) ASSERT_LT(s.cell(r, c).fg, 16) << r << "," << c;
}

TEST_F(CestageTest, ViewsOfTheTypicalAndTheExtremeDesigns) {
  // One session runs all three designs in turn, so values left over from an earlier design would
  // show up in the next one.
  for (const Design* d : {&kTypical, &kSmallest, &kLargest}) {
    SCOPED_TRACE(d->ub + " V, " + d->ic + " mA, B " + d->b);
    simple_design(*d);
    EXPECT_EQ(s.row(3), drawing(3) + " " + d->ub + " Volt");
    EXPECT_EQ(s.row(4), drawing(4) + " " + d->ic + " mA");
    EXPECT_EQ(s.row(10), drawing(10) + " " + d->b);
    EXPECT_EQ(s.row(5), drawing(5) + "     Verst.faktor= " + d->gain);
    EXPECT_EQ(s.row(6), drawing(6) + "  max. Ausg.Sp.= " + d->swing + " Vs");
    expect_two_place_view(*d);
    expect_menu();

    s.line("1");
    EXPECT_EQ(s.row(14), std::string(21, ' ') + kE6Heading);
    auto rows = series_rows(d->e6);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.row(16 + i), rows[static_cast<std::size_t>(i)]);
    EXPECT_EQ(s.row(19), two_place_rows(*d)[3]) << "row 19 keeps the two-place values";
    // The gain stays at its computed value in a series view; it is not worked out again from the
    // rounded parts.
    EXPECT_EQ(s.row(5), drawing(5) + "     Verst.faktor= " + d->gain);
    expect_menu();

    s.line("5");
    EXPECT_EQ(s.row(14), std::string(21, ' ') + kE12Heading);
    rows = series_rows(d->e12);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.row(16 + i), rows[static_cast<std::size_t>(i)]);
    EXPECT_EQ(s.row(19), two_place_rows(*d)[3]);
    expect_menu();

    // Coming back from both series must show the computed values again, so a view may not
    // overwrite the numbers it rounds.
    s.line("2");
    expect_two_place_view(*d);
    expect_menu();

    s.line("4");  // the next design starts on a cleared screen
    expect_start_screen();
  }
}

TEST_F(CestageTest, TrailingBlanksOfTheViewRowsWipeOnlyTheirOwnWidth) {
  // Long answers leave the entry rows filled further than the view rows reach.
  const std::string zeros(22, '0');
  s.line("n");
  // The zeros do not change the value but make the answer 25 characters long. The question has 40
  // columns, so the answer fills columns 42 to 66. The next two have 24 characters from column 44
  // and 26 from column 41.
  s.line("12." + zeros);
  s.line("1." + zeros);
  s.line("100." + zeros);
  // The drawing shows the number, not the 22 zeros that were typed.
  EXPECT_EQ(s.row(3), drawing(3) + " 12 Volt");
  const auto rows = two_place_rows(kTypical);
  // Row 16: the answer "12.000..." stood in columns 42 to 66; "kΩ   " blanks up to column 54.
  EXPECT_EQ(s.row(16), up_to_column(rows[0], 55) + std::string(12, '0'));
  // Row 17: the 57 blanks after the entries reach column 57; the answer went on to column 67.
  EXPECT_EQ(s.row(17), up_to_column(rows[1], 58) + std::string(10, '0'));
  // Row 18: "µF" and thirteen blanks reach column 67, past the answer's end in column 66.
  EXPECT_EQ(s.row(18), rows[2]);
  // A cell holds the code page byte of a character, while row() gives text that is compared with
  // UTF-8 literals. The same Ω is therefore one number here and several bytes there.
  EXPECT_EQ(s.cell(16, 15).ch, 0xEA);  // Ω in the code page
  EXPECT_EQ(s.cell(16, 40).ch, 'R');
}

// The unit texts of the views differ only in their trailing blanks, which the screen cannot
// show at a line end; what was printed keeps them.
TEST_F(CestageTest, EachViewPrintsItsOwnPaddedUnits) {
  simple_design(kTypical);
  // Looks for the newest printed line with the label, so after each menu answer it gives the line
  // of the view just drawn and not of the one before.
  const auto printed = [&](const char* label) { return last_printed_line(s, label); };
  EXPECT_EQ(printed("Ro hat"), view_row("Ro hat 96.36 kΩ", "Ru hat 14 kΩ   "));
  EXPECT_EQ(printed("Rc hat"), view_row("Rc hat 5.5 kΩ", "Re hat .7 kΩ   "));
  EXPECT_EQ(printed("Ck hat"),
            view_row("Ck hat 2.23 µF", "Ce hat 182.5 µF" + std::string(13, ' ')));
  // A search for the right-hand label gives the text from that label on, without the input
  // resistance to its left.
  EXPECT_EQ(printed("Der Ausgangswid."), "Der Ausgangswid. hat 5.5 kΩ");
  s.line("1");
  // The blanks after Ru and Re tell the views apart: three in the two-place view, two in E6 and
  // one in E12.
  EXPECT_EQ(printed("Ro hat"), view_row("Ro hat 100 kΩ", "Ru hat 15 kΩ  "));
  EXPECT_EQ(printed("Rc hat"), view_row("Rc hat 4.7 kΩ", "Re hat .68 kΩ  "));
  EXPECT_EQ(printed("Ck hat"), view_row("Ck hat 2.2 µF", "Ce hat 220 µF"));
  s.line("5");
  EXPECT_EQ(printed("Ro hat"), view_row("Ro hat 100 kΩ", "Ru hat 15 kΩ "));
  EXPECT_EQ(printed("Rc hat"), view_row("Rc hat 5.6 kΩ", "Re hat .68 kΩ "));
  EXPECT_EQ(printed("Ck hat"), view_row("Ck hat 2.2 µF", "Ce hat 180 µF      "));
}

TEST_F(CestageTest, SameViewShowsTheSameValuesEveryTime) {
  simple_design(kTypical);
  // Rows 1 to 23 hold the drawing, the values and the menu down to its last question.
  const std::string two = s.rows(1, 23);
  s.line("1");
  const std::string e6 = s.rows(1, 23);
  s.line("5");
  const std::string e12 = s.rows(1, 23);
  // The first round asks for E12 while E12 is already shown, and the second comes to it from the
  // two-place view. Between them the rounds cover a repeated view and changes between different
  // ones.
  for (int round = 0; round < 2; ++round) {
    s.line("5");
    EXPECT_EQ(s.rows(1, 23), e12);
    s.line("1");
    EXPECT_EQ(s.rows(1, 23), e6);
    s.line("2");
    EXPECT_EQ(s.rows(1, 23), two);
  }
}

// Whole numbers without a menu entry, on both sides of 1 to 5. The view above must stay as it is,
// and the empty row 24 shows that the repeated question neither moves down nor leaves text behind.
TEST_F(CestageTest, UnlistedMenuAnswersAskAgainOnRow23) {
  simple_design(kTypical);
  s.line("1");
  const std::string before = s.rows(1, 22);
  for (const char* answer : {"0", "6", "-1", "99"}) {
    s.line(answer);
    EXPECT_EQ(s.rows(1, 22), before) << answer;
    EXPECT_EQ(s.row(23), kMenu3) << answer;
    EXPECT_EQ(s.row(24), "") << answer;
    EXPECT_EQ(s.cursor_row(), 23);
    EXPECT_EQ(s.cursor_col(), 46);
  }
  s.line("5");
  EXPECT_EQ(s.row(14), std::string(21, ' ') + kE12Heading);
}

TEST_F(CestageTest, AMenuLineThatIsNoNumberIsAskedAgainByTheConsole) {
  simple_design(kTypical);
  s.line("abc");
  // find_row gives 0 when no row holds the text, since rows count from 1; hence the comparison
  // with 0.
  EXPECT_GT(find_row(s, "Korrigieren Sie die Eingabe"), 0) << s.dump();
  ASSERT_FALSE(s.ended());
  // Whatever the console's message did to the screen, the next valid answer must put heading,
  // values and menu back on their fixed rows.
  s.line("1");
  EXPECT_EQ(s.row(14), std::string(21, ' ') + kE6Heading) << s.dump();
  EXPECT_EQ(s.row(16), series_rows(kTypical.e6)[0]);
  EXPECT_EQ(s.row(23), kMenu3);
}

// Each earlier pass ends in a series view, once E12 and once E6. The choice of view must be reset
// with the new pass and not carried over.
TEST_F(CestageTest, ANewPassAlwaysShowsTheTwoPlaceViewFirst) {
  simple_design(kTypical);
  s.line("5");
  s.line("4");
  expect_start_screen();
  simple_design(kLargest);
  expect_two_place_view(kLargest);
  EXPECT_EQ(s.row(3), drawing(3) + " 45 Volt");
  s.line("1");
  s.line("4");
  simple_design(kSmallest);
  expect_two_place_view(kSmallest);
}

TEST_F(CestageTest, AnswerThreeEndsWithTheClosingPicture) {
  simple_design(kTypical);
  s.line("3");
  ASSERT_TRUE(s.ended()) << s.dump();
  // 32 line signs, 13 columns of figure and 10 more line signs make the 55 columns that the bottom
  // and the sides also have. The figure starts in column 43, so the middle of (_) is column 49,
  // right below the middle of (o o) on row 9.
  const std::string top = std::string(9, ' ') + "╔" + [] {
    std::string line;
    for (int i = 0; i < 32; ++i) line += "═";
    line += "oOO══(_)══OOo";
    for (int i = 0; i < 10; ++i) line += "═";
    return line;
  }() + "╗";
  std::string bottom = std::string(9, ' ') + "╚";
  for (int i = 0; i < 55; ++i) bottom += "═";
  bottom += "╝";
  const std::string side = std::string(9, ' ') + "║" + std::string(55, ' ') + "║";
  EXPECT_EQ(s.row(8), std::string(47, ' ') + "////");
  EXPECT_EQ(s.row(9), std::string(46, ' ') + "(o o)");
  EXPECT_EQ(s.row(10), top);
  for (int r : {11, 12, 13}) EXPECT_EQ(s.row(r), side);
  EXPECT_EQ(s.row(14), bottom);
  // Together with the seven picture rows checked above, this covers all 25 rows, so nothing of the
  // design may remain.
  for (int r = 1; r <= 25; ++r) {
    if (r < 8 || r > 14) {
      EXPECT_EQ(s.row(r), "") << "row " << r;
    }
  }
  EXPECT_EQ(s.cursor_row(), 15);
  EXPECT_EQ(s.cursor_col(), 1);
  for (int r = 1; r <= 25; ++r) {
    EXPECT_EQ(s.foreground_row(r), std::string(80, '7')) << r;
    EXPECT_EQ(s.background_row(r), std::string(80, '0')) << r;
  }
}

TEST_F(CestageTest, EntriesOutsideTheirLimitsAreAskedAgain) {
  // The number of bells shows which check refused the answer. A plain 0 rings like a value below
  // the limit, while 0.0 rings like a text that is no number.
  struct Refusal {
    const char* answer;
    std::size_t bells;
  };
  s.line("n");
  // Supply voltage, 2 to 45 V: too small or large rings three times, no number four times.
  for (const Refusal& r :
       std::vector<Refusal>{{"1.99", 3}, {"45.01", 3}, {"0", 3}, {"abc", 4}, {"", 4}, {"0.0", 4}}) {
    // The session collects bells from its start, so the count before the answer is subtracted.
    const std::size_t bells = s.bells().size();
    s.line(r.answer);
    EXPECT_EQ(s.bells().size() - bells, r.bells) << r.answer;
    EXPECT_EQ(s.row(16), kAskSupply) << r.answer;
    EXPECT_EQ(s.row(17), "(Geben Sie einen Wert zwischen 2 und 45 ein!)") << r.answer;
    EXPECT_EQ(s.row(3), drawing(3) + " ?") << "the marker still waits";
    // Refused answers ring the bell but never sound the acceptance tones.
    EXPECT_TRUE(s.tones().empty());
  }
  // The limits belong to the range: 2 is accepted where 1.99 was refused. The later answers 10 and
  // 500 check the same for the upper limits of the other two entries.
  s.line("2");
  EXPECT_EQ(s.row(3), drawing(3) + " 2 Volt");
  for (const char* answer : {"0.004", "10.5"}) {
    const std::size_t bells = s.bells().size();
    s.line(answer);
    EXPECT_EQ(s.bells().size() - bells, 3u) << answer;
    EXPECT_EQ(s.row(17), kAskCurrent);
  }
  s.line("10");
  for (const char* answer : {"69", "501"}) {
    const std::size_t bells = s.bells().size();
    s.line(answer);
    EXPECT_EQ(s.bells().size() - bells, 3u) << answer;
    EXPECT_EQ(s.row(18), kAskGain);
  }
  s.line(" 500");  // the console trims the blank; the entry shows the answer as typed
  EXPECT_EQ(s.row(10), drawing(10) + " 500");
  // The same gain and swing as in kSmallest, although current and Beta are now at their upper
  // limits: both follow from the supply voltage, 2 V in either case.
  EXPECT_EQ(s.row(5), drawing(5) + "     Verst.faktor= 18.25");
  EXPECT_EQ(s.row(6), drawing(6) + "  max. Ausg.Sp.= .5 Vs");
}

// The largest single-precision number is about 3.4E38, so 1E39 cannot be stored. The program stops
// with a runtime error and does not get as far as asking again, as it does for 45.01.
TEST_F(CestageTest, AnEntryBeyondTheSingleRangeStopsWithOverflow) {
  s.line("n");
  s.line("1E39");
  const int row = find_row(s, "Überlauf in Modul CESTAGE  an Adresse ");
  ASSERT_GT(row, 0) << s.dump();
  // The address itself is not fixed; just its form of four hexadecimal digits, a colon and four
  // more is required.
  EXPECT_TRUE(std::regex_match(
      s.row(row), std::regex("Überlauf in Modul CESTAGE  an Adresse [0-9A-F]{4}:[0-9A-F]{4}")));
  EXPECT_FALSE(s.ended());
  // The stopped program waits for one key. type() sends it without Enter, unlike line().
  s.type(" ");
  EXPECT_TRUE(s.ended());
}

TEST_F(CestageTest, OnlyLowerCaseJOrHTakeTheHParameterPath) {
  struct Case {
    const char* answer;
    bool h_path;
  };
  for (const Case& c : std::vector<Case>{{"n", false},
                                         {"J", false},
                                         {"H", false},
                                         {"ja", false},
                                         {"", false},
                                         {"x", false},
                                         {"j", true},
                                         {"h", true},
                                         {"  h ", true}}) {
    SCOPED_TRACE(std::string("answer '") + c.answer + "'");
    // Each answer needs a program of its own, because the choice cannot be taken back once a path
    // has begun. The fixture's session is not used here.
    Session t("cestage", programs::cestage_main);
    t.line(c.answer);
    if (c.h_path) {
      EXPECT_EQ(t.row(16), "Wie groß ist...");
      EXPECT_EQ(t.row(17), "...  der Kurzschlußeingangswiderstand (h11) in kΩ?");
      for (int r = 18; r <= 20; ++r) EXPECT_EQ(t.row(r), "") << "row " << r;
      EXPECT_EQ(t.row(14), "");
      EXPECT_EQ(t.row(3), drawing(3)) << "no field marker on this path";
      EXPECT_EQ(t.cursor_row(), 17);
      // The question has 50 columns and a blank follows it, so the cursor waits in column 52.
      EXPECT_EQ(t.cursor_col(), 52);
    } else {
      EXPECT_EQ(t.row(14), std::string(7, ' ') + kSimpleHeading);
      EXPECT_EQ(t.foreground_row(3), colors_from({{1, 7}, {42, 23}, {43, 7}}));
      EXPECT_EQ(t.row(16), kAskSupply);
    }
  }
}

// The h-parameter result lines: label padded to 28 characters, then the number with its sign
// place.
std::string result_line(const std::string& label, const std::string& value) {
  // The number begins in column 29 with a place for the sign. 106 therefore stands in columns 30
  // to 32 after a blank, while -4 puts its minus in column 29, so the digits line up.
  return up_to_column(label, 29) + (value[0] == '-' ? "" : " ") + value;
}

// The order is that of rows 13 to 23 and also that of the values each test passes to
// expect_h_results; an entry moved here has to be moved in those lists too.
const std::vector<std::string> kResultLabels = {"Koppelkondensator Ck in uF",
                                                "Emitterkondensator in uF",
                                                "Ro in kΩ",
                                                "Ru in kΩ",
                                                "Gesamteingangswid. in kΩ",
                                                "Gesamtausgangswid. in kΩ",
                                                "Emitterwiderstand in kΩ",
                                                "Kollektorwiderstand in kΩ",
                                                "Transistoreingangswid. in kΩ",
                                                "Transistorausgangswid. in kΩ",
                                                "Spannungsverstärkung"};

// The screen of the h-parameter results: the lines on rows 13 to 23, the drawing beside them.
void expect_h_results(const Session& s, const std::vector<std::string>& values) {
  // The drawing starts one row above the first result, so its first line stands alone. It is
  // trimmed because each drawing line ends in a blank that row() does not return.
  EXPECT_EQ(s.row(12), rtrim(std::string(45, ' ') + kSideDrawing[0]));
  for (int i = 0; i < 11; ++i) {
    std::string line = result_line(kResultLabels[static_cast<std::size_t>(i)],
                                   values[static_cast<std::size_t>(i)]);
    // Of the ten drawing lines, numbers 1 to 9 stand beside the first nine results on rows 13 to
    // 21. The last two results have no drawing beside them, and without this limit the index would
    // run past the end.
    if (i + 1 <= 9) line = up_to_column(line, 46) + kSideDrawing[static_cast<std::size_t>(i + 1)];
    EXPECT_EQ(s.row(13 + i), rtrim(line)) << "result line " << i + 1;
  }
  EXPECT_EQ(s.row(24), "");
  EXPECT_EQ(s.row(25), kAgainOrEnd);
  EXPECT_EQ(s.cursor_row(), 25);
  EXPECT_EQ(s.cursor_col(), 52);
}

// The results agree with Rc = (12 - 1) / 2 / 2 mA = 2.75 and Re = .7 / 2 mA = .35. Eleven times
// the base current 2 / 220 mA is .1 mA, and (12 - 1.4) / .1 gives Ro = 106.
TEST_F(CestageTest, HParameterExample) {
  h_example("12");
  // The questions have scrolled up by fourteen rows.
  EXPECT_EQ(s.row(2), "Wie groß ist...");
  EXPECT_EQ(s.row(3), "...  der Kurzschlußeingangswiderstand (h11) in kΩ? 2.7");
  EXPECT_EQ(s.row(4), ".... die Leerlaufspannungsrückwirkung (h12) * E-4? 1.5");
  EXPECT_EQ(s.row(5), "...... die Kurzschlußstromverstärkung (h21)?       220");
  EXPECT_EQ(s.row(6), "........ der Leerlaufausgangsleitwert (h22) in µS? 18");
  EXPECT_EQ(s.row(7), "");
  EXPECT_EQ(s.row(8), "Wie groß ist...");
  EXPECT_EQ(s.row(9), "........... der Kollektorstrom in mA?   2");
  EXPECT_EQ(s.row(10), ". der Generatorinnenwiderstand in kΩ?   0.6");
  EXPECT_EQ(s.row(11), "........... die Speisespannung in Volt? 12");
  expect_h_results(
      s, {"2.28", "407.41", "106", "15.4", "2.19", "2.69", ".35", "2.75", "2.61", "125", "220.57"});
  // This path takes its answers without the tones of the simple design.
  EXPECT_TRUE(s.tones().empty());
  // The narrow drawing's lines each end in a blank.
  EXPECT_EQ(last_printed_lines(s, kSideDrawing[0], 10), kSideDrawing);
}

TEST_F(CestageTest, RefusedHParameterLinesDoNotMoveTheResults) {
  s.line("j");
  s.line("x");    // no number: the console asks again
  s.line("1,5");  // two fields
  // The full set follows the two refusals, so neither refused line may count as h11. The result
  // check uses fixed rows, which shows that the extra console messages did not push the results
  // down.
  for (const char* value : {"2.7", "1.5", "220", "18", "2", "0.6", "12"}) s.line(value);
  expect_h_results(
      s, {"2.28", "407.41", "106", "15.4", "2.19", "2.69", ".35", "2.75", "2.61", "125", "220.57"});
}

TEST_F(CestageTest, HParameterPathWithASupplyOfOneVolt) {
  // By the same relations Rc = (1 - 1) / 2 / 2 mA = 0 and Ro = (1 - 1.4) / .1 = -4. The input
  // resistance of the transistor is then h11 itself, 2.7.
  h_example("1");
  // No collector voltage: no load, no gain, and a negative upper base resistor.
  expect_h_results(s, {".93", "407.41", "-4", "15.4", "5.4", "0", ".35", "0", "2.7", "125", "0"});
}

TEST_F(CestageTest, HParameterClosingAnswers) {
  // Unlike the menu of the simple design, this question does not ask again: numbers other than 2,
  // even 0 and -5, start a new pass just as 1 does.
  for (const char* answer : {"1", "0", "3", "-5"}) {
    h_example("12");
    s.line(answer);
    ASSERT_FALSE(s.ended()) << answer;
    expect_start_screen();
  }
  h_example("12");
  s.line("2");
  ASSERT_TRUE(s.ended());
  EXPECT_EQ(s.row(9), std::string(46, ' ') + "(o o)");
  // The question stood on row 25, so an empty row shows that it was cleared before the closing
  // picture.
  EXPECT_EQ(s.row(25), "");
}

// Guards against values of one path being taken over by the other: the simple design must ask for
// its three entries again and give the usual results.
TEST_F(CestageTest, SimplePathAfterTheHParameterPathAsksEverythingAgain) {
  h_example("12");
  s.line("1");
  simple_design(kTypical);
  expect_two_place_view(kTypical);
  s.line("3");
  EXPECT_TRUE(s.ended());
}

// One set of answers that makes a divisor zero, with the start of the message expected for it. The
// inputs must hold all seven answers, or the program would still be waiting for the next one.
struct StopCase {
  const char* name;
  std::vector<const char*> inputs;  // h11, h12, h21, h22, Ic, Rg, Ub
  const char* message;
};

// A plain TEST without the fixture, because each case ends its program and needs a new session.
TEST(CestageStops, ZeroDivisorsOnTheHParameterPath) {
  const std::vector<StopCase> cases = {
      {"no collector current",
       {"2.7", "1.5", "220", "18", "0", "0.6", "12"},
       "Division durch Null"},
      {"h21 = 0", {"2.7", "1.5", "0", "18", "2", "0.6", "12"}, "Division durch Null"},
      {"h12 = h22 = 0", {"2.7", "0", "220", "0", "2", "0.6", "12"}, "Division durch Null"},
      {"and Rg + h11 = 0", {"2.7", "0", "220", "0", "2", "-2.7", "12"}, "Überlauf"},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    Session s("cestage", programs::cestage_main);
    s.line("h");
    for (const char* value : c.inputs) s.line(value);
    const std::string head = std::string(c.message) + " in Modul CESTAGE  an Adresse ";
    const int row = find_row(s, head);
    ASSERT_GT(row, 0) << s.dump();
    EXPECT_TRUE(std::regex_match(s.row(row), std::regex(head + "[0-9A-F]{4}:[0-9A-F]{4}")))
        << s.row(row);
    // 0 means that the text was not found. The calculation must therefore stop before the first
    // result is printed, not between the lines.
    EXPECT_EQ(find_row(s, "Koppelkondensator"), 0) << "no result line before the stop";
    EXPECT_EQ(find_row(s, "Beliebige Taste zum Fortsetzen drücken"), row + 2);
    EXPECT_FALSE(s.ended());
    s.type("x");
    EXPECT_TRUE(s.ended());
  }
}

// Runs the built program in a pseudo-terminal, where it works in its own time. Each answer is
// therefore sent after its question has appeared, and \r stands for the Enter key.
TEST(CestageBinary, OnePassAndTheEndOnATerminal) {
  PtyProgram p(PROGRAM_BINARY);
  ASSERT_TRUE(p.wait_for("bekannt (j/n)?")) << p.screen_text();
  p.send("n\r");
  ASSERT_TRUE(p.wait_for("Speisespannung in Volt?")) << p.screen_text();
  // The same place as the marker in the session tests, now checked as real blinking on a terminal.
  EXPECT_TRUE(p.blink(3, 42));
  p.send("12\r");
  ASSERT_TRUE(p.wait_for("Kollektorruhestrom in mA?")) << p.screen_text();
  p.send("1\r");
  ASSERT_TRUE(p.wait_for("Beta min. des Transistors?")) << p.screen_text();
  p.send("100\r");
  // Waits for the last line of the menu, so the values above it are already on the screen when the
  // rows are read.
  ASSERT_TRUE(p.wait_for("E12-Reihe haben (5)?")) << p.screen_text();
  EXPECT_EQ(p.row(3), drawing(3) + " 12 Volt");
  EXPECT_EQ(p.row(5), drawing(5) + "     Verst.faktor= 200.75");
  EXPECT_EQ(p.row(16), two_place_rows(kTypical)[0]);
  EXPECT_EQ(p.row(19), two_place_rows(kTypical)[3]);
  p.send("3\r");
  // The closing picture is read after the program has ended, so no output can still be on its way.
  ASSERT_TRUE(console::testing::exits_in_order(p));
  EXPECT_EQ(p.row(9), std::string(46, ' ') + "(o o)") << p.screen_text();
}

}  // namespace
