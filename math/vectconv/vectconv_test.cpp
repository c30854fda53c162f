// Dialogue tests of the vector conversion program, driven as a user would.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "console/testing/pty_terminal.hpp"
#include "console/testing/session.hpp"

namespace programs {
// Must match the definition in vectconv.cpp, since no header ties the two together.
void vectconv_main();
}

namespace {

using console::testing::PtyProgram;
using console::testing::Session;

// The program prints two more blanks after this text. Row texts are compared without trailing
// blanks; the colour checks are what cover them.
const std::string kMenu1 = " Berechnung von  POLAR -> RECHTWINKLIG  ( 1 )";
const std::string kMenu2 = " Berechnung von  RECHTWINKLIG -> POLAR  ( 2 )";
const std::string kAskMenu = " Geben Sie die entsprechende Ziffer ein?";

// Builds an expected colour row from run lengths, one character per column: {{59, 'f'}, {21, '7'}}
// gives 59 times f and then 21 times 7. The counts must add up to 80 to match a whole screen row.
std::string runs(std::initializer_list<std::pair<int, char>> parts) {
  std::string out;
  for (const auto& [count, c] : parts) out += std::string(count, c);
  return out;
}

struct VectconvTest : ::testing::Test {
  Session s{"vectconv", programs::vectconv_main};
};

// With magnitude 2 and angle 30 the components are 2 * cos 30 = 1.732051 and 2 * sin 30 = 1.
TEST_F(VectconvTest, TitleBlockMenuAndPolarSection) {
  EXPECT_EQ(s.rows(1, 8), "\n" + std::string(78, '-') +
                              "\n"
                              " UMWANDLUNG  POLAR -> RECHTWINKLIG  ODER  RECHTWINKLIG -> POLAR\n"
                              "\n" +
                              kMenu1 + "\n" + kMenu2 + "\n\n" + kAskMenu)
      << s.dump();
  // The title block's first line is 59 blanks in white; the menu lines keep their trailing blanks
  // in their colours.
  EXPECT_EQ(s.foreground_row(1), runs({{59, 'f'}, {21, '7'}}));
  EXPECT_EQ(s.foreground_row(2), runs({{78, 'f'}, {2, '7'}}));
  // Here 47 columns are coloured although the visible text has 45, which proves that the two
  // trailing blanks were printed.
  EXPECT_EQ(s.foreground_row(5), runs({{47, 'e'}, {33, '7'}}));
  EXPECT_EQ(s.foreground_row(6), runs({{45, '2'}, {35, '7'}}));
  s.line("1");
  s.line("2");
  s.line("30");
  EXPECT_EQ(s.rows(8, 16), kAskMenu +
                               " 1\n"
                               "\n"
                               " Umwandlung von Polar auf Rechtwinklig\n"
                               " Wie groß ist der Betrag (Pfeillänge)? 2\n"
                               " Wie groß ist der Winkel in Grad (DEG)? 30\n"
                               " X (Waagrechte): 1.732051\n"
                               " Y (Senkrechte): 1\n"
                               "\n"
                               " Nochmal (return:ja, n: nein)?")
      << s.dump();
  EXPECT_EQ(s.foreground_row(8), runs({{41, '7'}, {39, '7'}}));
  EXPECT_EQ(s.foreground_row(10), runs({{45, 'e'}, {35, '7'}}));
  // The question takes 39 columns, the blank after it one and the typed 30 two, which makes 42.
  EXPECT_EQ(s.foreground_row(12), runs({{42, 'e'}, {38, '7'}})) << "the answer in 14 too";
  // The section goes back to colour 7 before its closing question, so that prompt no longer has
  // the section's colour.
  EXPECT_EQ(s.foreground_row(16).substr(0, 31), std::string(31, '7'));
  for (int r = 1; r <= 16; ++r) EXPECT_EQ(s.background_row(r), std::string(80, '0')) << r;
}

// line1 and line2 are the complete rows 13 and 14: X and Y in the polar test, magnitude and angle
// in the rectangular one.
struct Case {
  const char* first;
  const char* second;
  const char* line1;
  const char* line2;
};

// Each case needs a new session because the program does not clear its screen: rows 13 and 14 hold
// the results only in the first pass.
TEST(VectconvPolar, Components) {
  const std::vector<Case> cases = {
      {"2", "30", " X (Waagrechte): 1.732051", " Y (Senkrechte): 1"},
      // a is the single nearest to 90 * K1, so the cosine is not 0.
      {"1", "90", " X (Waagrechte):-4.371139E-08", " Y (Senkrechte): 1"},
      {"1", "180", " X (Waagrechte):-1", " Y (Senkrechte):-8.742278E-08"},
      {"1", "45", " X (Waagrechte): .7071068", " Y (Senkrechte): .7071068"},
      {"-1", "0", " X (Waagrechte):-1", " Y (Senkrechte): 0"},
  };
  for (const Case& c : cases) {
    Session s("vectconv", programs::vectconv_main);
    s.line("1");
    s.line(c.first);
    s.line(c.second);
    // The sign column is part of the expected text: a blank for zero and positive values, a minus
    // directly after the colon for negative ones.
    EXPECT_EQ(s.row(13), c.line1) << c.first << ", " << c.second << "\n" << s.dump();
    EXPECT_EQ(s.row(14), c.line2) << c.first << ", " << c.second;
  }
}

// The cases cover the branches of angle_of_point(). For (-3, 4) the arc tangent gives -53.1301,
// and x < 0 with y >= 0 adds 180. For (-1E-30, 1E+10) the quotient -1E+40 does not fit a single,
// so the sign of y alone decides and the answer is 90.
TEST(VectconvRectangular, MagnitudeAndTheAngleOfThePoint) {
  const std::vector<Case> cases = {
      {"3", "4", " Betrag (Pfeillänge): 5", " Winkel in Grad (DEG): 53.1301"},
      {"1", "1", " Betrag (Pfeillänge): 1.414214", " Winkel in Grad (DEG): 45"},
      {"1E-10", "1", " Betrag (Pfeillänge): 1", " Winkel in Grad (DEG): 90"},
      // Left of the vertical axis the point is turned by half a turn.
      {"-1", "1", " Betrag (Pfeillänge): 1.414214", " Winkel in Grad (DEG): 135"},
      {"-1", "-1", " Betrag (Pfeillänge): 1.414214", " Winkel in Grad (DEG):-135"},
      {"-3", "0", " Betrag (Pfeillänge): 3", " Winkel in Grad (DEG): 180"},
      // -180 + 5.7E-09 rounds to -180 in single precision; the angle stays above -180.
      {"-1", "-1E-10", " Betrag (Pfeillänge): 1", " Winkel in Grad (DEG): 180"},
      // -53.1301 + 180, the sum rounded to single.
      {"-3", "4", " Betrag (Pfeillänge): 5", " Winkel in Grad (DEG): 126.8699"},
      // On the vertical axis, and where y / x lies beyond the single range.
      {"0", "5", " Betrag (Pfeillänge): 5", " Winkel in Grad (DEG): 90"},
      {"0", "-5", " Betrag (Pfeillänge): 5", " Winkel in Grad (DEG):-90"},
      {"0", "0", " Betrag (Pfeillänge): 0", " Winkel in Grad (DEG): 0"},
      {"1E-30", "1E+10", " Betrag (Pfeillänge): 1E+10", " Winkel in Grad (DEG): 90"},
      {"-1E-30", "1E+10", " Betrag (Pfeillänge): 1E+10", " Winkel in Grad (DEG): 90"},
      {"-1E-30", "-1E+10", " Betrag (Pfeillänge): 1E+10", " Winkel in Grad (DEG):-90"},
  };
  for (const Case& c : cases) {
    Session s("vectconv", programs::vectconv_main);
    s.line("2");
    s.line(c.first);
    s.line(c.second);
    EXPECT_EQ(s.row(11), " Wie groß ist x (Waagrechte)? " + std::string(c.first));
    EXPECT_EQ(s.row(13), c.line1) << c.first << ", " << c.second << "\n" << s.dump();
    EXPECT_EQ(s.row(14), c.line2) << c.first << ", " << c.second;
    // This closing question has a blank after "return:", unlike the one in the polar section.
    EXPECT_EQ(s.row(16), " Nochmal (return: ja, n: nein)?");
  }
}

// The typed answer takes the section's colour too: row 11 has 29 columns of question, one blank
// and the digit 3, together 31. Row 14 is checked over its label and value, 30 columns.
TEST_F(VectconvTest, RectangularSectionColours) {
  s.line("2");
  s.line("3");
  s.line("4");
  EXPECT_EQ(s.row(10), " Umwandlung von Rechtwinklig auf Polar");
  EXPECT_EQ(s.foreground_row(10), runs({{38, '2'}, {42, '7'}}));
  EXPECT_EQ(s.foreground_row(11), runs({{31, '2'}, {49, '7'}}));
  EXPECT_EQ(s.foreground_row(14).substr(0, 30), std::string(30, '2'));
  EXPECT_EQ(s.foreground_row(16).substr(0, 32), std::string(32, '7'));
}

// The limit lies at 2^31, about 2.147E+09 radians. The inner block ends the first session before
// the second one starts.
TEST(VectconvStops, SineBeyondTwoToTheThirtyFirstRadians) {
  {
    Session s("vectconv", programs::vectconv_main);
    s.line("1");
    s.line("1");
    s.line("1E+11");  // 1.745E+09 radians: still computed
    EXPECT_EQ(s.row(16), " Nochmal (return:ja, n: nein)?") << s.dump();
  }
  Session s("vectconv", programs::vectconv_main);
  s.line("1");
  s.line("1");
  // 2E+11 degrees are about 3.491E+09 radians, past the limit.
  s.line("2E+11");
  // The sine is worked out before either value line is printed, so the stop leaves no X row
  // behind.
  EXPECT_EQ(s.row(13), "");
  EXPECT_TRUE(std::regex_match(
      s.row(14), std::regex("Unzulässiger Funktionsaufruf in Modul VECTCONV an Adresse "
                            "[0-9A-F]{4}:[0-9A-F]{4}")))
      << s.dump();
}

// 1.5 matches neither 1 nor 2 and is not rounded, so it ends the program like 0 and 3. Row 8 keeps
// the prompt with the typed number.
TEST(VectconvMenu, OtherNumbersEndAtOnceWithTheScreenUnchanged) {
  for (const char* choice : {"0", "3", "1.5"}) {
    Session s("vectconv", programs::vectconv_main);
    s.line(choice);
    EXPECT_TRUE(s.ended()) << choice;
    EXPECT_EQ(s.row(8), kAskMenu + " " + choice);
    EXPECT_EQ(s.row(9), "");
  }
}

// The inputs 3 and 4 are valid in both sections, so one loop can drive either. All six passes
// share a session because none of these answers is exactly "n".
TEST_F(VectconvTest, PassesFollowBelowAndScroll) {
  // Each section has a closing question of its own; only exactly "n" ends either.
  const std::pair<const char*, std::string> sections[] = {{"1", " Nochmal (return:ja, n: nein)?"},
                                                          {"2", " Nochmal (return: ja, n: nein)?"}};
  for (const auto& [choice, again] : sections) {
    for (const std::string answer : {"N", "nein", ""}) {
      s.line(choice);
      s.line("3");
      s.line("4");
      s.line(answer);
      ASSERT_FALSE(s.ended()) << choice << " " << answer;
      // The rows are counted back from the cursor because scrolling moves them. Above the menu
      // prompt stand a blank row, the two menu lines and then the answered closing question, four
      // rows up.
      const int ask = s.cursor_row();
      EXPECT_EQ(s.rows(ask - 4, ask - 3),
                again + (answer.empty() ? "" : " " + answer) + "\n" + kMenu1)
          << "the menu follows directly below the answer" << s.dump();
    }
  }
  // Six passes of 12 lines below the 8-line title block: the window has scrolled, the title
  // block is gone, and row 25 stays blank.
  EXPECT_EQ(s.row(24), kAskMenu) << s.dump();
  EXPECT_EQ(s.row(25), "");
  // Rows count from 1, so 0 means that the text was found nowhere.
  EXPECT_EQ(find_row(s, "UMWANDLUNG"), 0);
  s.line("1");
  s.line("1");
  s.line("45");
  // The closing question stands on row 24 with Y two rows above it on row 22; ending this line
  // scrolls Y to row 21.
  s.line("n");
  EXPECT_TRUE(s.ended());
  // The answer's line end scrolled the window once more.
  EXPECT_EQ(s.row(21), " Y (Senkrechte): .7071068") << "nothing is cleared" << s.dump();
}

// Runs the built executable on a pseudo-terminal. The awaited texts end in a question mark, so
// they match prompts and not the result labels, which end in a colon.
TEST(VectconvBinary, OnePassOnATerminal) {
  PtyProgram p(PROGRAM_BINARY);
  ASSERT_TRUE(p.wait_for("Ziffer ein?")) << p.screen_text();
  p.send("2\r");
  ASSERT_TRUE(p.wait_for("(Waagrechte)?")) << p.screen_text();
  p.send("-1\r");
  ASSERT_TRUE(p.wait_for("(Senkrechte)?")) << p.screen_text();
  p.send("1\r");
  ASSERT_TRUE(p.wait_for("n: nein)?")) << p.screen_text();
  // Taken while the closing question waits, and before "n" can scroll the screen. The angle stands
  // two rows higher, with a blank row between.
  const int row = p.cursor_row();
  EXPECT_EQ(p.row(row - 2), " Winkel in Grad (DEG): 135") << p.screen_text();
  // Column 1 of the angle row is a blank, so column 2 is its first visible letter.
  EXPECT_EQ(p.fg(row - 2, 2), 2);  // green
  p.send("n\r");
  ASSERT_TRUE(p.wait_exit()) << p.screen_text();
  EXPECT_EQ(p.exit_status(), 0);
  // The program must leave the terminal settings as it found them.
  EXPECT_EQ(p.stty_after(), p.stty_before());
}

}  // namespace
