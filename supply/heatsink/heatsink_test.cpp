// Dialogue tests of the heat sink and cooling plate program, driven as a user would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/testing/pty_checks.hpp"
#include "console/testing/pty_terminal.hpp"
#include "console/testing/session.hpp"

namespace programs {
// Runs the heat sink dialogue with scripted answers and compares the resulting 24-row screen, its
// colours, cursor and bells with fixed expectations. The two answer helpers feed the program a
// semiconductor and then a sheet. Between them the tests choose a branch and check the rows, which
// move up as soon as the dialogue outgrows the screen. A session keeps the program's state from
// one answer to the next, so the order of answers matters and independent cases each start a
// session of their own. The last test drives the built program on a pseudo terminal instead.
void heatsink_main();
}

namespace {

using console::testing::colors_from;
using console::testing::error_stop_ends;
using console::testing::exits_in_order;
using console::testing::full_width;
using console::testing::PtyProgram;
using console::testing::Session;
using console::testing::SessionOptions;
using console::testing::text_width;

const std::string kHeading = " Aus welchem Material besteht Ihr Kühlblech?";
// Twelve leading blanks and 39 characters make 51 columns. With the blank behind the colon, the
// answer goes to column 53.
const std::string kMaterialPrompt = "            Geben Sie die entsprechende Nummer ein:";
const std::string kPlate1 = "Möchten Sie nun die Größe des Chassis-Blechs bestimmen (j) oder die";
const std::string kPlate2 = "Verlustleistung ändern (p) oder aufhören (n)?";
// Appears both after a sheet has been worked out and after "n", so finding it does not show that
// an area was computed.
const std::string kFinal =
    "Möchten Sie zum Anfang (1), beenden (2) o. nochmal Blech berechnen (3)?";
const std::string kRefusal = "IN DIESEM FALL REICHT EIN KÜHLKÖRPER NICHT MEHR AUS";
const std::string kNewPower = "Wie hoch soll nun die Verlustleistung in Watt betragen?";
const std::string kNoPlate = "Ein Blech reicht leider nicht aus";

// The number is compared as text, so it must be spelled as the program prints it: "7" rather than
// "7.0", with at most seven digits.
std::string sink_line(const std::string& number) {
  return "Der Wärmewid. des Kühlblechs/körpers darf max. " + number + " K/W betragen.";
}

// Answers up to the housing menu: power, the two temperatures, RthJC, then the housing.
void answer_semiconductor(Session& s, const char* p, const char* tj, const char* ta,
                          const char* rthjc, const char* housing) {
  // The answers are not matched to questions; each line goes to whatever the program asks next, so
  // this order must follow the dialogue.
  s.line(p);
  s.line(tj);
  s.line(ta);
  s.line(rthjc);
  // Housing "7" opens one more question, for the resistance between housing and sink. The caller
  // has to answer it before the sink result appears.
  s.line(housing);
}

// 100 K at 10 W allow 10 K/W in total. Less 1.5 for RthJC and 0.6 for housing 1, 7.9 K/W remain
// for the sink.
void worked_example(Session& s) { answer_semiconductor(s, "10", "150", "50", "1.5", "1"); }

// The program must already be at the material prompt, reached with "j" after the sink result or
// "3" in the final menu.
void answer_plate(Session& s, const char* material, const char* orientation, const char* finish,
                  const char* thickness) {
  s.line(material);
  s.line(orientation);
  s.line(finish);
  s.line(thickness);
}

struct HeatsinkTest : ::testing::Test {
  // The fixture is built anew for each test, so no housing, material or finish value is left over
  // from another one.
  Session s{"heatsink", programs::heatsink_main};
};

TEST_F(HeatsinkTest, WorkedExampleFirstScreen) {
  worked_example(s);
  // One entry for each row, blank rows included. An added or dropped line in the dialogue shifts
  // all entries behind it.
  const std::vector<std::string> expected = {
      "BERECHNUNG VON KÜHLKÖRPERN UND KÜHLFLÄCHEN FÜR HALBLEITER",
      "",
      "Wie hoch ist die Verlustleistung des Halbleiters in Watt? 10",
      "",
      "Wie hoch ist die max. Sperrschichttemperatur in Celsius (bei Germanium",
      "sind es um die 75 Grad und bei Silizium um die 150 Grad).? 150",
      "",
      "Wie hoch ist die max. Umgebungstemperatur in Celsius? 50",
      "",
      "Wie hoch ist der Wärmewiderstand zwischen Sperrschicht",
      "und Gehäuse in Kelvin/Watt (siehe Datenblatt - oft 1-3)? 1.5",
      "",
      " In welchem Gehäuse befindet sich der Halbleiter?",
      "",
      " 1 = TO-3       2 = TO-41       3 = SOT-9       4 = SOT-32",
      " 5 = TOP-66     6 = TO-220AB    4 = TO-220      7 = keine Ahnung",
      "",
      "                          Geben Sie die entsprechende Nummer ein: 1",
      "",
      sink_line("7.9"),
      "",
      kPlate1,
      kPlate2,
      "",
  };
  for (int r = 1; r <= 24; ++r)
    EXPECT_EQ(s.row(r), expected[r - 1]) << "row " << r << "\n" << s.dump();
  EXPECT_EQ(s.cursor_row(), 23);
  // One blank follows the question, so the cursor waits two columns behind the text's last
  // character.
  EXPECT_EQ(s.cursor_col(), text_width(kPlate2) + 2);
  EXPECT_FALSE(s.ended());
}

TEST_F(HeatsinkTest, HousingMenuIsBlackOnLightGrey) {
  worked_example(s);
  // The menu lines are 66 characters wide; the rest of their rows keeps the cleared colours.
  const std::string menu_bg = colors_from({{1, 7}, {67, 0}});
  const std::string menu_fg = colors_from({{1, 0}, {67, 7}});
  // Rows 14 and 17 hold no text but belong to the menu, so their blanks must be coloured too.
  for (int r = 13; r <= 17; ++r) {
    EXPECT_EQ(s.background_row(r), menu_bg) << "row " << r;
    EXPECT_EQ(s.foreground_row(r), menu_fg) << "row " << r;
  }
  EXPECT_EQ(s.full_row(14), std::string(80, ' '));
  // The typed answer stays in the menu's colours, one cell behind the prompt.
  EXPECT_EQ(s.background_row(18), colors_from({{1, 7}, {68, 0}}));
  EXPECT_EQ(s.foreground_row(18), colors_from({{1, 0}, {68, 7}}));
  // The rows next to the menu and the result rows must be free of its colours, which shows that
  // they are reset after the answer.
  for (int r : {12, 19, 20, 22}) {
    EXPECT_EQ(s.background_row(r), colors_from({{1, 0}})) << "row " << r;
    EXPECT_EQ(s.foreground_row(r), colors_from({{1, 7}})) << "row " << r;
  }
}

TEST_F(HeatsinkTest, WorkedExamplePlateScrollsBelowTheSinkResult) {
  worked_example(s);
  s.line("j");
  // The prompt is already on the last row, so each further line end moves the whole screen up.
  EXPECT_EQ(s.row(24), kMaterialPrompt);
  answer_plate(s, "1", "s", "b", "2");
  // Forty-two lines in all: the first eighteen have scrolled away.
  const std::vector<std::string> expected = {
      "",
      sink_line("7.9"),
      "",
      kPlate1,
      kPlate2 + " j",
      "",
      kHeading,
      "",
      "",
      "         1  Aluminium                   2  Kupfer",
      "         3  Messing                     4  Stahl",
      "",
      kMaterialPrompt + " 1",
      "",
      "",
      "Ist das Blech senkrecht oder waagrecht angebracht (s/w)? s",
      "Ist das Blech blank oder geschwärzt (b/g)? b",
      "",
      "Welche Dicke hat das Blech in mm? 2",
      "",
      "Die Fläche des Bleches beträgt 86.95479 Quadratzentimeter.",
      "Das entspricht einem Quadrat von 9.324955 cm Kantenlänge.",
      "",
      kFinal,
  };
  for (int r = 1; r <= 24; ++r)
    EXPECT_EQ(s.row(r), expected[r - 1]) << "row " << r << "\n" << s.dump();
  EXPECT_EQ(s.cursor_col(), text_width(kFinal) + 2);
  EXPECT_FALSE(s.ended());
}

TEST_F(HeatsinkTest, MaterialHeadingRunsEightBlanksIntoTheNextRow) {
  worked_example(s);
  s.line("j");
  // Seven lines behind the answer "j" the prompt waits on row 24.
  EXPECT_EQ(s.row(16), kPlate2 + " j");
  EXPECT_EQ(s.full_row(18), full_width(kHeading));
  EXPECT_EQ(s.background_row(18), colors_from({{1, 7}}));
  EXPECT_EQ(s.foreground_row(18), colors_from({{1, 0}}));
  // The heading is padded to 88 characters: 80 fill row 18 and the remaining eight can be seen
  // here by their colour alone.
  EXPECT_EQ(s.background_row(19).substr(0, 8), "77777777");
  EXPECT_EQ(s.foreground_row(19).substr(0, 8), "00000000");
  EXPECT_EQ(s.row(19), "");
  EXPECT_EQ(s.row(20), "") << "the 52 blanks of the second line";
  EXPECT_EQ(s.row(21), "         1  Aluminium                   2  Kupfer");
  EXPECT_EQ(s.background_row(21).substr(0, 52), std::string(52, '7'));
  EXPECT_EQ(s.foreground_row(21).substr(0, 52), std::string(52, '0'));
  EXPECT_EQ(s.cursor_row(), 24);
  EXPECT_EQ(s.cursor_col(), 53);
  s.line("1");
  // The answer moved the prompt from row 24 to row 21. Its 51 columns, the blank and the "1" make
  // the 53 grey cells.
  EXPECT_EQ(s.background_row(21).substr(0, 53), std::string(53, '7')) << "the answer too";
  // The empty lines behind the menu end in light grey on black: no grey row opens below them.
  EXPECT_EQ(s.background_row(23), colors_from({{1, 0}}));
  // After the menu the questions are light grey on black again.
  s.line("s");
  EXPECT_EQ(s.row(23), "Ist das Blech senkrecht oder waagrecht angebracht (s/w)? s");
  EXPECT_EQ(s.background_row(23), colors_from({{1, 0}}));
  EXPECT_EQ(s.foreground_row(23), colors_from({{1, 7}}));
}

TEST(HeatsinkHousing, EachNumberGivesItsCaseToSinkResistance) {
  // With P 10, Tj 150, Ta 50 and RthJC 1.5 the sink may have 8.5 K/W less RthCS.
  struct Case {
    const char* housing;
    const char* typed;  // the answer to housing 7's own question
    const char* rthsa;
  };
  // The difference to 8.5 is the housing's own resistance, for example 8.5 - 2.5 = 6 for housing
  // 4. Numbers without a housing, 4.5 among them, are not rounded to a neighbour and leave the
  // resistance at its initial 0.
  for (const Case c :
       {Case{"1", nullptr, "7.9"}, Case{"2", nullptr, "7.9"}, Case{"3", nullptr, "7"},
        Case{"4", nullptr, "2.5"}, Case{"5", nullptr, "6.5"}, Case{"6", nullptr, "6.5"},
        Case{"7", "1.25", "7.25"}, Case{"0", nullptr, "8.5"}, Case{"8", nullptr, "8.5"},
        Case{"4.5", nullptr, "8.5"}, Case{"-1", nullptr, "8.5"}}) {
    // A new session for each case is essential: a number without a housing keeps the resistance of
    // the housing before it, and 8.5 would no longer come out.
    Session s("heatsink", programs::heatsink_main);
    answer_semiconductor(s, "10", "150", "50", "1.5", c.housing);
    // The result is on row 20 behind the housing menu. The extra question of housing 7 takes row
    // 19 and pushes it to row 21.
    int row = 20;
    if (c.typed != nullptr) {
      EXPECT_EQ(s.row(19), "Wie groß ist der Wärmewid. Gehäuse - Kühlkö. in K/W?") << s.dump();
      s.line(c.typed);
      row = 21;
    }
    EXPECT_EQ(s.row(row), sink_line(c.rthsa)) << "housing " << c.housing << "\n" << s.dump();
    EXPECT_EQ(s.row(row - 1), "") << "housing " << c.housing;
  }
}

// The limit itself counts as refused: a sink resistance of exactly 0 asks for a new power, as a
// negative one does.
TEST_F(HeatsinkTest, ZeroResistanceIsRefusedUntilAPowerFits) {
  answer_semiconductor(s, "10", "150", "50", "1.5", "7");
  s.line("8.5");  // RthSA = (10 - 1.5) - 8.5 = 0 exactly
  EXPECT_EQ(s.row(21), kRefusal) << s.dump();
  EXPECT_EQ(s.row(22), kNewPower);
  // The refusal is shown without a bell.
  EXPECT_TRUE(s.bells().empty());
  s.line("5");  // RthTotal 20
  // Two more lines than fit: rows have moved up by two.
  EXPECT_EQ(s.row(17), "Wie groß ist der Wärmewid. Gehäuse - Kühlkö. in K/W? 8.5");
  EXPECT_EQ(s.foreground_row(17), colors_from({{1, 7}}));
  EXPECT_EQ(s.background_row(17), colors_from({{1, 0}}));
  EXPECT_EQ(s.row(18), "");
  EXPECT_EQ(s.row(19), kRefusal);
  EXPECT_EQ(s.row(20), kNewPower + " 5");
  // 100 K at 5 W give 20, less 1.5 and the 8.5 typed before: 10 K/W. The housing is not asked for
  // again, and no empty line separates the new power from the result.
  EXPECT_EQ(s.row(21), sink_line("10"));
  EXPECT_EQ(s.row(22), "");
  EXPECT_EQ(s.row(23), kPlate1);
  EXPECT_EQ(s.row(24), kPlate2);
}

// Without a temperature difference the total is 0 for any power but 0, so the sink would need 0 -
// 1.5 - 0.6 = -2.1 K/W. A power of 0 makes it 0 / 0, which is reported as an overflow and leaves
// the loop.
TEST_F(HeatsinkTest, EqualTemperaturesRefuseEveryPowerUntilZeroOverflows) {
  answer_semiconductor(s, "10", "50", "50", "1.5", "1");
  EXPECT_EQ(s.row(19), "");
  EXPECT_EQ(s.row(20), kRefusal);
  EXPECT_EQ(s.row(21), kNewPower);
  s.line("20");
  EXPECT_EQ(s.row(22), kRefusal);
  EXPECT_EQ(s.row(23), kNewPower);
  s.line(".001");
  s.line("-3");
  EXPECT_EQ(s.row(22), kNewPower + " -3") << s.dump();
  EXPECT_EQ(s.row(23), kRefusal);
  EXPECT_EQ(s.row(24), kNewPower);
  s.line("0");  // 0 / 0
  EXPECT_TRUE(error_stop_ends(s, "Überlauf", "HEATSINK"));
  // Row 0 means that the text was not found: no sink result may be on the screen.
  EXPECT_EQ(console::testing::find_row(s, "K/W betragen."), 0) << s.dump();
}

TEST_F(HeatsinkTest, CtrlCEndsTheRefusalLoop) {
  answer_semiconductor(s, "10", "50", "50", "1.5", "1");
  // The character 3 is Ctrl+C. It is sent without a line end, so the break is reported on the
  // input line, right behind the 7.
  s.type("7\x03");
  EXPECT_EQ(s.row(21), kNewPower + " 7*Break*");
  EXPECT_EQ(s.row(23), "Beliebige Taste zum Fortsetzen drücken");
  EXPECT_FALSE(s.ended());
  // The program waits on the message until a key is pressed, and ends after that.
  s.type("x");
  EXPECT_TRUE(s.ended());
}

// A number divided by zero and 0 / 0 stop with different messages, so each case also shows which
// operands had reached zero.
TEST(HeatsinkStops, FailingComputationsEndTheProgram) {
  struct Case {
    std::vector<const char*> lines;  // after RthJC 1.5 and housing 1
    const char* message;
  };
  // The material and finish cases need a new session, in which conductivity and finish factor are
  // still 0. After an earlier sheet the same answers would keep its values.
  const std::vector<Case> cases = {
      {{}, "Division durch Null"},                                   // P = 0
      {{"j", "9", "s", "b", "2"}, "Division durch Null"},            // no material yet: λ = 0
      {{"j", "9", "x", "b", "2"}, "Überlauf"},                       // and c = 0: 0 / 0
      {{"j", "1", "s", "b", "0"}, "Division durch Null"},            // no thickness
      {{"j", "1", "s", "b", "-1"}, "Unzulässiger Funktionsaufruf"},  // root of a negative
  };
  for (const Case& c : cases) {
    Session s("heatsink", programs::heatsink_main);
    // An empty list stands for the case that fails in the sink step already, so the power becomes
    // 0 there and no sheet is asked for.
    answer_semiconductor(s, c.lines.empty() ? "0" : "10", "150", "50", "1.5", "1");
    for (const char* l : c.lines) s.line(l);
    EXPECT_TRUE(error_stop_ends(s, c.message, "HEATSINK")) << c.message << "\n" << s.dump();
  }
  {
    Session s("heatsink", programs::heatsink_main);
    answer_semiconductor(s, "0", "50", "50", "1.5", "1");
    EXPECT_TRUE(error_stop_ends(s, "Überlauf", "HEATSINK")) << "0 / 0 in the sink step";
  }
  // Aluminium, "s", "b" and 2 mm give X = (.85^.25 / √4.2) · 3.3, the single 1.54612303. With
  // 1 W, no RthJC and no housing yet the sink is left exactly that: RthSA − X = 0.
  Session s("heatsink", programs::heatsink_main);
  // With 1 W and 0 degrees ambient the junction temperature itself becomes the sink resistance. It
  // needs nine digits to hit the exact single, while the result shows seven.
  answer_semiconductor(s, "1", "1.54612303", "0", "0", "0");
  EXPECT_EQ(s.row(20), sink_line("1.546123")) << s.dump();
  s.line("j");
  answer_plate(s, "1", "s", "b", "2");
  EXPECT_TRUE(error_stop_ends(s, "Division durch Null", "HEATSINK")) << s.dump();
  // The stop comes before the area line is printed.
  EXPECT_EQ(console::testing::find_row(s, "Quadratzentimeter."), 0) << s.dump();
}

TEST(HeatsinkPlate, MaterialMountingAndFinishGiveTheArea) {
  struct Case {
    const char* housing;
    const char *material, *orientation, *finish, *thickness;
    const char* area;  // nullptr: no plate is enough
    const char* edge;
  };
  // The edge is the root of the area: 9.324955 squared gives 86.95479. An area of 0 is turned down
  // just like a negative one.
  for (const Case c : {
           Case{"1", "1", "s", "b", "2", "86.95479", "9.324955"},
           Case{"1", "2", "s", "g", "1.5", "41.21989", "6.420271"},
           Case{"1", "3", "w", "b", "3", "106.848", "10.33673"},
           Case{"1", "4", "w", "g", "2", "64.91034", "8.056695"},
           // Letters matching no row leave c at 0 at the first sheet: X = 0 and A = 0.
           Case{"1", "1", "S", "b", "2", nullptr, nullptr},
           Case{"1", "1", "s", "B", "2", nullptr, nullptr},
           Case{"1", "1", "x", "g", "2", nullptr, nullptr},
           Case{"1", "1", "", "", "2", nullptr, nullptr},
           // RthSA 2.5 is below X of a thin steel sheet: a negative area.
           Case{"4", "4", "s", "b", ".5", nullptr, nullptr},
       }) {
    // The rows with unmatched letters count on a finish factor of 0, which holds until a session
    // has met its first matching pair.
    Session s("heatsink", programs::heatsink_main);
    answer_semiconductor(s, "10", "150", "50", "1.5", c.housing);
    s.line("j");
    answer_plate(s, c.material, c.orientation, c.finish, c.thickness);
    const std::string label = std::string(c.material) + " " + c.orientation + " " + c.finish + " " +
                              c.thickness + "\n" + s.dump();
    EXPECT_EQ(s.row(24), kFinal) << label;
    EXPECT_EQ(s.row(23), "") << label;
    if (c.area != nullptr) {
      EXPECT_EQ(s.row(21),
                std::string("Die Fläche des Bleches beträgt ") + c.area + " Quadratzentimeter.")
          << label;
      EXPECT_EQ(s.row(22),
                std::string("Das entspricht einem Quadrat von ") + c.edge + " cm Kantenlänge.")
          << label;
      // Area and edge take two rows and the refusal takes one. Counted from the final menu on row
      // 24, everything above is therefore one row lower after a refusal.
      EXPECT_EQ(s.row(20), "") << label;
    } else {
      EXPECT_EQ(s.row(22), kNoPlate) << label;
      EXPECT_EQ(s.row(21), "") << label;
      EXPECT_EQ(s.row(20), std::string("Welche Dicke hat das Blech in mm? ") + c.thickness)
          << label;
    }
  }
}

TEST_F(HeatsinkTest, NewPowerAsksOnlyForThePower) {
  worked_example(s);
  s.line("p");
  EXPECT_EQ(s.row(24), kNewPower) << "no refusal message before it";
  EXPECT_EQ(s.row(23), kPlate2 + " p");
  s.line("20");  // RthTotal 5
  EXPECT_EQ(s.row(19), kPlate2 + " p");
  EXPECT_EQ(s.row(20), kNewPower + " 20");
  // 100 K at 20 W give 5, less the unchanged 1.5 and 0.6: 2.9 K/W.
  EXPECT_EQ(s.row(21), sink_line("2.9"));
  EXPECT_EQ(s.row(22), "");
  EXPECT_EQ(s.row(23), kPlate1);
  EXPECT_EQ(s.row(24), kPlate2);
  // The plate is sized for the new resistance.
  s.line("j");
  answer_plate(s, "1", "s", "b", "2");
  // The sheet's own share X stays 1.546123, so RthSA - X falls from 6.353877 to 1.353877. The area
  // grows by the same ratio, about 4.69, from 86.95479 to 408.0873.
  EXPECT_EQ(s.row(21), "Die Fläche des Bleches beträgt 408.0873 Quadratzentimeter.") << s.dump();
  EXPECT_EQ(s.row(22), "Das entspricht einem Quadrat von 20.20117 cm Kantenlänge.");
}

TEST_F(HeatsinkTest, NoLeadsToTheFinalMenuWhichStillOffersThePlate) {
  worked_example(s);
  s.line("n");
  EXPECT_EQ(s.row(22), kPlate2 + " n");
  EXPECT_EQ(s.row(23), "");
  EXPECT_EQ(s.row(24), kFinal);
  EXPECT_FALSE(s.ended());
  s.line("3");
  // The sheet follows at once, below, for the RthSA just shown.
  EXPECT_EQ(s.row(24), kMaterialPrompt);
  EXPECT_EQ(s.row(16), kFinal + " 3");
  EXPECT_EQ(s.row(17), "");
  EXPECT_EQ(s.row(18), kHeading);
  answer_plate(s, "1", "s", "b", "2");
  // The same area as on the direct way with "j" shows that the detour through the final menu
  // leaves the sink resistance as it was.
  EXPECT_EQ(s.row(21), "Die Fläche des Bleches beträgt 86.95479 Quadratzentimeter.") << s.dump();
  EXPECT_EQ(s.row(24), kFinal);
}

TEST(HeatsinkEnd, OnlyOneAndThreeKeepTheProgramRunning) {
  // 2.5 is there to show that the answer is not rounded to a 3, which would keep the program
  // running.
  for (const char* z : {"2", "0", "2.5", "4", "-1"}) {
    Session s("heatsink", programs::heatsink_main);
    worked_example(s);
    s.line("n");
    s.line(z);
    ASSERT_TRUE(s.ended()) << z;
    // The screen stays as it was, in light grey on black; the answer's line end has scrolled
    // it by one row.
    EXPECT_EQ(s.row(23), kFinal + " " + z) << z;
    // The result stood on row 20 at first. The final menu moved it up by one row and the answer's
    // line end by another.
    EXPECT_EQ(s.row(18), sink_line("7.9")) << z;
    EXPECT_EQ(s.row(24), "") << z;
    EXPECT_EQ(s.foreground_row(23), colors_from({{1, 7}}));
    EXPECT_EQ(s.background_row(23), colors_from({{1, 0}}));
  }
}

TEST_F(HeatsinkTest, LettersAreComparedExactly) {
  // Capitals and an empty line count neither as "n" nor as "p" and lead to the sheet, just as "j"
  // does. All four run in one session, because the "1" at the end of each round returns to the
  // first question.
  for (const char* answer : {"N", "P", "", "j"}) {
    worked_example(s);
    s.line(answer);
    // An empty answer adds no visible character, so the row ends with the question mark.
    EXPECT_EQ(s.row(16), kPlate2 + (*answer ? std::string(" ") + answer : "")) << answer;
    EXPECT_EQ(s.row(18), kHeading) << answer << "\n" << s.dump();
    EXPECT_EQ(s.row(24), kMaterialPrompt) << answer;
    answer_plate(s, "1", "s", "b", "2");
    s.line("1");
    ASSERT_FALSE(s.ended());
    EXPECT_EQ(s.row(1), "BERECHNUNG VON KÜHLKÖRPERN UND KÜHLFLÄCHEN FÜR HALBLEITER")
        << "a new pass starts on a cleared screen";
    EXPECT_EQ(s.row(4), "");
  }
}

// Resistance, material and finish factor outlive a pass. An answer that matches no table row
// leaves the earlier value in force instead of clearing it.
TEST_F(HeatsinkTest, TableValuesCarryOverFromPassToPass) {
  answer_semiconductor(s, "10", "150", "50", "1.5", "7");
  s.line("3");
  EXPECT_EQ(s.row(21), sink_line("5.5"));
  s.line("j");
  answer_plate(s, "2", "s", "g", "1.5");
  EXPECT_EQ(s.row(21), "Die Fläche des Bleches beträgt 63.80248 Quadratzentimeter.") << s.dump();
  s.line("1");

  // Housing 8 keeps the 3 K/W typed before.
  answer_semiconductor(s, "10", "150", "50", "1.5", "8");
  EXPECT_EQ(s.row(20), sink_line("5.5")) << s.dump();
  s.line("j");
  // Material 0 keeps copper; "W" and "G" match no row and keep c = 0.43.
  answer_plate(s, "0", "W", "G", "1.5");
  // The thickness is typed again and the rest is carried over. An area equal to the last digit
  // shows that housing, copper and finish factor were all kept.
  EXPECT_EQ(s.row(21), "Die Fläche des Bleches beträgt 63.80248 Quadratzentimeter.") << s.dump();
  EXPECT_EQ(s.row(22), "Das entspricht einem Quadrat von 7.987646 cm Kantenlänge.");
}

TEST_F(HeatsinkTest, EndOfInputEndsInOrder) {
  worked_example(s);
  // The input closes while the plate question is open, and the program must end without a further
  // answer.
  s.close_input();
  EXPECT_TRUE(s.ended());
}

TEST(HeatsinkPiped, LinesAreEchoedAndTheStopDoesNotWait) {
  SessionOptions piped;
  // Together the two options stand for redirected input: whole lines are read and no user is there
  // to press a key.
  piped.reads_lines = true;
  piped.interactive = false;
  Session s("heatsink", programs::heatsink_main, piped);
  answer_semiconductor(s, "10", "150", "50", "1.5", "1");
  EXPECT_EQ(s.row(18), "                          Geben Sie die entsprechende Nummer ein: 1");
  EXPECT_EQ(s.row(20), sink_line("7.9"));
  s.line("j");
  answer_plate(s, "1", "s", "b", "0");
  EXPECT_TRUE(s.ended()) << "no key is asked for when input is redirected";
  // A row above 0 shows that the message was still printed although the stop did not wait.
  EXPECT_GT(console::testing::error_stop_row(s, "Division durch Null", "HEATSINK"), 0) << s.dump();
}

TEST(HeatsinkBinary, WorkedExampleOnATerminal) {
  PtyProgram p(PROGRAM_BINARY);
  struct Step {
    const char *question, *answer;
  };
  for (const Step step : {Step{"in Watt? ", "10"}, Step{"150 Grad).? ", "150"},
                          Step{"in Celsius? ", "50"}, Step{"oft 1-3)? ", "1.5"}}) {
    // Waiting for the question first ties each answer to its prompt, and a failure shows the
    // screen at the point where the dialogue got stuck.
    ASSERT_TRUE(p.wait_for(step.question)) << p.screen_text();
    // The Enter key arrives from a terminal as a carriage return, not as a newline.
    p.send(std::string(step.answer) + "\r");
  }
  ASSERT_TRUE(p.wait_for("entsprechende Nummer ein: ")) << p.screen_text();
  // Column 1 of the heading is a blank, so column 2 is the first cell with a letter.
  EXPECT_EQ(p.bg(13, 2), 7);  // light grey
  EXPECT_EQ(p.fg(13, 2), 0);  // black
  p.send("1\r");
  ASSERT_TRUE(p.wait_for("aufhören (n)? ")) << p.screen_text();
  EXPECT_EQ(p.row(20), sink_line("7.9"));
  p.send("j\r");
  ASSERT_TRUE(p.wait_for(kMaterialPrompt + " ")) << p.screen_text();
  p.send("1\r");
  ASSERT_TRUE(p.wait_for("(s/w)? ")) << p.screen_text();
  p.send("s\r");
  ASSERT_TRUE(p.wait_for("(b/g)? ")) << p.screen_text();
  p.send("b\r");
  ASSERT_TRUE(p.wait_for("in mm? ")) << p.screen_text();
  p.send("2\r");
  ASSERT_TRUE(p.wait_for("berechnen (3)? ")) << p.screen_text();
  EXPECT_EQ(p.row(21), "Die Fläche des Bleches beträgt 86.95479 Quadratzentimeter.");
  EXPECT_EQ(p.row(22), "Das entspricht einem Quadrat von 9.324955 cm Kantenlänge.");
  p.send("2\r");
  EXPECT_TRUE(exits_in_order(p));
  // The line end behind the "2" has moved the final menu from row 24 to row 23.
  EXPECT_EQ(p.row(23), kFinal + " 2") << "the screen is not cleared";
}

}  // namespace
