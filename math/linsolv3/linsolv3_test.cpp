// Dialogue tests of the linear-system program, driven as a user would.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "console/testing/pty_terminal.hpp"
#include "console/testing/session.hpp"

namespace programs {
void linsolv3_main();
}

namespace {

using console::testing::last_printed_line;
using console::testing::PtyProgram;
using console::testing::Session;

const std::string kSingular = " Berechnung kann nicht fortgesetzt werden, da D = 0";
const std::string kAgain = "                   Möchten Sie nochmal (j/n)?";

struct Linsolv3Test : ::testing::Test {
  Session s{"linsolv3", programs::linsolv3_main};

  void equations(const std::string& e1, const std::string& e2, const std::string& e3) {
    s.line(e1);
    s.line(e2);
    s.line(e3);
  }
  void expect_overflow_stop(int row) {
    EXPECT_TRUE(std::regex_match(
        s.row(row), std::regex("Überlauf in Modul LINSOLV3 an Adresse [0-9A-F]{4}:[0-9A-F]{4}")))
        << s.dump();
  }
};

TEST_F(Linsolv3Test, SolvedSystemScrollsTheWindowByTwoLines) {
  EXPECT_EQ(s.rows(1, 6),
            " Lösung linearer Gleichungssysteme mit Determinanten (3 Gleichungen)\n"
            " nach SARRUS\n"
            " (Zahlen ohne Leerzeichen durch Kommas getrennt eingeben)\n"
            "\n"
            "                1. Gleichung: a11 x1 + a12 x2 + a13 x3 = b1\n"
            " Eingabe: a11, a12, a13, b1?");
  // The title's closing blank leaves no trace on the cleared screen, only in the printed text.
  EXPECT_EQ(last_printed_line(s, "Gleichungssysteme"),
            " Lösung linearer Gleichungssysteme mit Determinanten (3 Gleichungen) ");
  equations("1,1,1,6", "2,-1,1,3", "1,2,-1,2");
  // 26 lines from the title to the question: the title and its second line scrolled away.
  EXPECT_EQ(s.rows(1, 24),
            " (Zahlen ohne Leerzeichen durch Kommas getrennt eingeben)\n"
            "\n"
            "                1. Gleichung: a11 x1 + a12 x2 + a13 x3 = b1\n"
            " Eingabe: a11, a12, a13, b1? 1,1,1,6\n"
            "                2. Gleichung: a21 x1 + a22 x2 + a23 x3 = b2\n"
            " Eingabe: a21, a22, a23, b2? 2,-1,1,3\n"
            "                3. Gleichung: a31 x1 + a32 x2 + a33 x3 = b3\n"
            " Eingabe: a31, a32, a33, b3? 1,2,-1,2\n"
            "\n"
            " Zusammenfassung der Eingabe:\n"
            " 1             1             1             6\n"
            " 2            -1             1             3\n"
            " 1             2            -1             2\n"
            "\n"
            " D : 7\n"
            " D1: 7\n"
            " D2: 14\n"
            " D3: 21\n"
            "\n"
            "              x1 = 1\n"
            "              x2 = 2\n"
            "              x3 = 3\n"
            "\n" +
                kAgain)
      << s.dump();
  EXPECT_EQ(s.row(25), "");
  EXPECT_EQ(s.cursor_row(), 24);
  EXPECT_EQ(s.cursor_col(), 47);
}

struct Case {
  const char* name;
  const char* e1;
  const char* e2;
  const char* e3;
  std::vector<std::string> determinants;  // D, D1, D2, D3 as printed
  std::vector<std::string> solution;      // x1, x2, x3 as printed; empty when D = 0
};

TEST(Linsolv3Determinants, SarrusOnStoredProducts) {
  const std::vector<Case> cases = {
      {"regular", "1,1,1,6", "2,-1,1,3", "1,2,-1,2", {"7", "7", "14", "21"}, {"1", "2", "3"}},
      {"singular, all zero", "1,2,3,4", "4,5,6,7", "7,8,9,10", {"0", "0", "0", "0"}, {}},
      {"singular, Dk not zero", "1,2,3,4", "4,5,6,7", "7,8,9,11", {"0", "-3", "6", "-3"}, {}},
      // 361 * 203 * 251 = 18394033 is stored as 18394032, so the singular D comes out as 1.
      {"rounded product",
       "153,251,188,1",
       "203,113,173,1",
       "356,364,361,1",
       {"1", "-22179", "-11695", "33664"},
       {"-22179", "-11695", "33664"}},
      // 1E-60 is too small for single and is stored as 0.
      {"vanishing product", "1E-20,0,0,0", "0,1E-20,0,0", "0,0,1E-20,0", {"0", "0", "0", "0"}, {}},
      {"twelve zeros", "0,0,0,0", "0,0,0,0", "0,0,0,0", {"0", "0", "0", "0"}, {}},
  };
  const char* labels[] = {" D :", " D1:", " D2:", " D3:"};
  const char* x_labels[] = {"              x1 =", "              x2 =", "              x3 ="};
  for (const Case& c : cases) {
    Session s("linsolv3", programs::linsolv3_main);
    s.line(c.e1);
    s.line(c.e2);
    s.line(c.e3);
    // The results end two rows above the question, wherever the window has scrolled to.
    const int d_row = c.solution.empty() ? 17 : 15;
    for (int i = 0; i < 4; ++i) {
      const std::string sign = c.determinants[i][0] == '-' ? "" : " ";
      EXPECT_EQ(s.row(d_row + i), labels[i] + sign + c.determinants[i]) << c.name << "\n"
                                                                        << s.dump();
    }
    if (c.solution.empty()) {
      EXPECT_EQ(s.row(21), kSingular) << c.name;
      EXPECT_EQ(s.row(22), "") << c.name;
      EXPECT_EQ(s.row(23), kAgain) << c.name;
    } else {
      EXPECT_EQ(s.row(19), "") << c.name;
      for (int i = 0; i < 3; ++i) {
        const std::string sign = c.solution[i][0] == '-' ? "" : " ";
        EXPECT_EQ(s.row(20 + i), x_labels[i] + sign + c.solution[i]) << c.name;
      }
      EXPECT_EQ(s.row(24), kAgain) << c.name;
    }
  }
}

TEST_F(Linsolv3Test, EchoStandsInThePrintZones) {
  equations("1,2,3,4", "-1.5,1E+10,.25,-7", "0,0,0,0");
  EXPECT_EQ(s.full_row(13), " 1             2             3             4" + std::string(36, ' '));
  EXPECT_EQ(s.row(14), "-1.5           1E+10         .25          -7");
  EXPECT_EQ(s.row(15), " 0             0             0             0");
}

TEST_F(Linsolv3Test, QuotientBeyondTheRangeStopsAfterTheDeterminants) {
  equations("1E-10,0,0,1E+30", "0,1E-10,0,0", "0,0,1E-10,0");
  EXPECT_EQ(s.rows(17, 20), " D : 1E-30\n D1: 1E+10\n D2: 0\n D3: 0") << s.dump();
  EXPECT_EQ(s.row(21), "") << "only the stop's own line end";
  expect_overflow_stop(22);
}

TEST_F(Linsolv3Test, ProductBeyondTheRangeStopsAfterTheEcho) {
  equations("1E+13,0,0,1", "0,1E+13,0,1", "0,0,1E+13,1");
  EXPECT_EQ(s.row(15), " 0             0             1E+13         1") << s.dump();
  EXPECT_EQ(s.row(16), "");
  expect_overflow_stop(17);
}

TEST_F(Linsolv3Test, LinesWithTooFewOrTooManyNumbersAreAskedAgain) {
  s.line("1,1,1,6");
  s.line("2,-1,1");  // three numbers
  EXPECT_EQ(s.rows(8, 11),
            " Eingabe: a21, a22, a23, b2? 2,-1,1\n"
            "\n"
            "Korrigieren Sie die Eingabe\n"
            " Eingabe: a21, a22, a23, b2?")
      << s.dump();
  s.line("2,-1,1,5,3");  // a decimal comma makes five fields
  EXPECT_EQ(s.row(13), "Korrigieren Sie die Eingabe");
  EXPECT_EQ(s.row(14), " Eingabe: a21, a22, a23, b2?") << "the equation is not printed again";
  s.line("2,-1,x,3");
  EXPECT_EQ(s.row(16), "Korrigieren Sie die Eingabe");
  s.line("2,-1,1,3");
  s.line("1,2,-1,2");
  // The first equation kept its values through the refusals.
  EXPECT_GT(find_row(s, "x1 = 1"), 0) << s.dump();
  EXPECT_GT(find_row(s, "x3 = 3"), 0) << s.dump();
}

TEST_F(Linsolv3Test, OnlyNEndsAndLeavesTheScreen) {
  for (const char* answer : {"N", "j", "nein", ""}) {
    equations("1,2,3,4", "4,5,6,7", "7,8,9,10");
    s.line(answer);
    ASSERT_FALSE(s.ended()) << answer;
    EXPECT_EQ(s.row(1), " Lösung linearer Gleichungssysteme mit Determinanten (3 Gleichungen)");
    EXPECT_EQ(s.row(7), "") << "a cleared screen";
  }
  equations("1,2,3,4", "4,5,6,7", "7,8,9,10");
  s.line("n");
  EXPECT_TRUE(s.ended());
  EXPECT_EQ(s.row(21), kSingular) << "the screen keeps what it shows";
  EXPECT_EQ(s.row(23), kAgain + " n");
}

TEST(Linsolv3Binary, OnePassOnATerminal) {
  PtyProgram p(PROGRAM_BINARY);
  ASSERT_TRUE(p.wait_for(" Eingabe: a11, a12, a13, b1?")) << p.screen_text();
  p.send("1,1,1,6\r");
  ASSERT_TRUE(p.wait_for(" Eingabe: a21, a22, a23, b2?")) << p.screen_text();
  p.send("2,-1,1,3\r");
  ASSERT_TRUE(p.wait_for(" Eingabe: a31, a32, a33, b3?")) << p.screen_text();
  p.send("1,2,-1,2\r");
  ASSERT_TRUE(p.wait_for("nochmal (j/n)?")) << p.screen_text();
  EXPECT_EQ(p.row(22), "              x3 = 3") << p.screen_text();
  EXPECT_EQ(p.row(1), " (Zahlen ohne Leerzeichen durch Kommas getrennt eingeben)");
  p.send("n\r");
  ASSERT_TRUE(p.wait_exit()) << p.screen_text();
  EXPECT_EQ(p.exit_status(), 0);
  EXPECT_EQ(p.stty_after(), p.stty_before());
}

// The address of the overflow stop on the row; empty when the row shows no such stop.
std::string overflow_address(const Session& s, int row) {
  static const std::regex stop("Überlauf in Modul LINSOLV3 an Adresse ([0-9A-F]{4}:[0-9A-F]{4})");
  const std::string text = s.row(row);
  std::smatch match;
  return std::regex_match(text, match, stop) ? match[1].str() : std::string();
}

// Each determinant is a statement of its own: a product that fails names the determinant it
// belongs to, the same one in every run, and the quotients have addresses of their own.
TEST(Linsolv3Addresses, EachDeterminantStopsAtItsOwnAddress) {
  struct Case {
    const char* name;
    const char* e1;
    const char* e2;
    const char* e3;
    std::string before;  // the determinant lines printed before the stop
    int stop_row;
  };
  const std::vector<Case> cases = {
      // P1 of D is 1E+39.
      {"D", "1E+13,0,0,1", "0,1E+13,0,1", "0,0,1E+13,1", "", 17},
      // D = 10; P1 of D1 is b1 * a22 * a33 = 3E+39.
      {"D1", "1,0,0,3E+38", "0,10,0,0", "0,0,1,0", " D : 10", 19},
      // D = 100, D1 = 0; P1 of D2 is a11 * b2 * a33 = 3E+39.
      {"D2", "1,0,0,0", "0,10,0,3E+38", "0,0,10,0", " D : 100\n D1: 0", 20},
      // D = 10, D1 = D2 = 0; P1 of D3 is a11 * a22 * b3 = 3E+39.
      {"D3", "1,0,0,0", "0,10,0,0", "0,0,1,3E+38", " D : 10\n D1: 0\n D2: 0", 21},
      // x1 = 1E+10 / 1E-30.
      {"x1", "1E-10,0,0,1E+30", "0,1E-10,0,0", "0,0,1E-10,0",
       " D : 1E-30\n D1: 1E+10\n D2: 0\n D3: 0", 22},
  };
  std::vector<std::string> addresses;
  for (const Case& c : cases) {
    std::string first_run;
    for (int run = 0; run < 2; ++run) {
      Session s("linsolv3", programs::linsolv3_main);
      s.line(c.e1);
      s.line(c.e2);
      s.line(c.e3);
      if (!c.before.empty()) {
        EXPECT_EQ(s.rows(17, c.stop_row - 2), c.before) << c.name << "\n" << s.dump();
      }
      EXPECT_EQ(s.row(c.stop_row - 1), "") << c.name;
      const std::string address = overflow_address(s, c.stop_row);
      ASSERT_NE(address, "") << c.name << "\n" << s.dump();
      if (run == 0) first_run = address;
      EXPECT_EQ(address, first_run) << c.name << ": the same address in every run";
    }
    addresses.push_back(first_run);
  }
  for (std::size_t i = 0; i < cases.size(); ++i)
    for (std::size_t j = i + 1; j < cases.size(); ++j)
      EXPECT_NE(addresses[i], addresses[j]) << cases[i].name << " and " << cases[j].name;
}

}  // namespace
