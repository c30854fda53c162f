// Dialogue tests of the third-order low-pass filter, driven as a user would: the design pass it
// shares with lowcut, with this program's texts and numbers, its results over the range, and
// the products of R worked out only as they are printed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/testing/session.hpp"
#include "opamp/filter_common/filter_common_test.hpp"

namespace programs {
void highcut_main();
}

namespace {

using console::testing::error_stop_ends;
using console::testing::error_stop_row;
using console::testing::Session;
using filter_tests::FilterPass;
using filter_tests::label;

const filter_tests::FilterTwinCase kHighcut = {
    .program = "highcut",
    .module = "HIGHCUT",
    .routine = programs::highcut_main,
    .binary = PROGRAM_BINARY,
    .accent = 6,
    .terminal_accent = 3,  // colour 6, brown, is the terminal's dark yellow
    .title = " BERECHNUNG EINES AKTIVEN TIEFPASSES 3. ORDNUNG MIT OPAMP, V=1",
    .ask_cutoff = "        Wie hoch ist die obere Grenzfrequenz fo?",
    .ask_component = "                        Wie groß ist R=R1=R2=R3?",
    .again = "    Möchten Sie nochmal (j), beenden (n), nur R ändern (r)?",
    .reentry = "r",
    .other_answers = {"j", "", "N", "R", "c", "rr"},
    .results =
        {
            label("R1") + " 10",
            label("R2") + " 10",
            label("R3") + " 10",
            label("R4") + " 20",
            label("R5") + " 30",
            "",
            label("C1") + " 38.99296",
            label("C2") + " 33.58169",
            label("C3") + " 3.023944",
        },
    .reentry_results =
        {
            label("R1") + " 20",
            label("R2") + " 20",
            label("R3") + " 20",
            label("R4") + " 40",
            label("R5") + " 60",
            "",
            label("C1") + " 19.49648",
            label("C2") + " 16.79084",
            label("C3") + " 1.511972",
        },
    .stops =
        {
            {"0", "10", "Division durch Null"},
            {"1000", "0", "Division durch Null"},
            {"1E-30", "1E-20", "Division durch Null"},  // X too small for a single is 0
            {"1E30", "1E10", "Überlauf"},               // X beyond the single range
            {"1E-10", "1E-30", "Überlauf"},             // C1 beyond it
        },
};

INSTANTIATE_TEST_SUITE_P(Highcut, FilterPass, ::testing::Values(kHighcut));

struct Design {
  const char *fo, *r;
  const char *c1, *c2, *c3, *r4, *r5;
};

// The three quotients over the design base and the multiples of R, in single precision.
TEST(HighcutDesign, ResultsOverTheRange) {
  for (const Design d : {
           // Tells the factors of C1 and C2 from the singles nearest to 2.45E9 and 2.11E9.
           Design{"100", "47", " 82.96375", " 71.4504", " 6.433923", " 94", " 141"},
           Design{"1", "1", " 389929.6", " 335816.9", " 30239.44", " 2", " 3"},
           Design{"10000", "10", " 3.899296", " 3.358169", " .3023944", " 20", " 30"},
           Design{"50", "3.3", " 2363.21", " 2035.254", " 183.2693", " 6.6", " 9.9"},
           Design{"1", ".001", " 3.899296E+08", " 3.358169E+08", " 3.023944E+07", " .002", " .003"},
           Design{"1000", "-10", "-38.99296", "-33.58169", "-3.023944", "-20", "-30"},
       }) {
    Session s("highcut", programs::highcut_main);
    s.line(d.fo);
    s.line(d.r);
    const std::string r = d.r[0] == '-' ? std::string(d.r) : std::string(" ") + d.r;
    for (int row : {13, 14, 15})
      EXPECT_EQ(s.row(row), label("R" + std::to_string(row - 12)) + r) << d.fo << " " << d.r;
    EXPECT_EQ(s.row(16), label("R4") + d.r4) << d.fo << " " << d.r;
    EXPECT_EQ(s.row(17), label("R5") + d.r5) << d.fo << " " << d.r;
    EXPECT_EQ(s.row(19), label("C1") + d.c1) << d.fo << " " << d.r;
    EXPECT_EQ(s.row(20), label("C2") + d.c2) << d.fo << " " << d.r;
    EXPECT_EQ(s.row(21), label("C3") + d.c3) << d.fo << " " << d.r;
  }
}

// R4 and R5 are worked out only as they are printed: a doubled R beyond the single range stops
// the program behind the R4 label.
TEST(HighcutDesign, DoubledResistorOverflowsWhilePrinting) {
  Session s("highcut", programs::highcut_main);
  s.line("1E-20");
  s.line("3E38");
  EXPECT_EQ(s.row(15), label("R3") + " 3E+38") << s.dump();
  EXPECT_EQ(s.row(16), label("R4"));
  EXPECT_EQ(error_stop_row(s, "Überlauf", "HIGHCUT"), 17) << s.dump();
  EXPECT_TRUE(error_stop_ends(s, "Überlauf", "HIGHCUT"));
}

// A session that typed fo and R and stopped on row `row`: the stop's address, checked to be
// the whole stop line of `message`, with `above` (when given) on the two rows above it.
std::string highcut_stop_address(const char* fo, const char* r, const char* message, int row,
                                 const std::string& above = "") {
  console::testing::Session s("highcut", programs::highcut_main);
  s.line(fo);
  s.line(r);
  EXPECT_EQ(console::testing::error_stop_row(s, message, "HIGHCUT"), row) << fo << " " << r << "\n"
                                                                          << s.dump();
  if (!above.empty()) {
    EXPECT_EQ(s.rows(row - 2, row - 1), above) << s.dump();
  }
  const std::string line = s.row(row);
  return line.substr(line.size() - 9);
}

// The results that can fail each stop at the address of their own row, the same in every run:
// C1 before the StarRule, R4 and R5 behind their printed labels.
TEST(HighcutAddresses, EachFailingResultStopsAtItsOwnAddress) {
  const auto label = [](const char* name) {
    return "     " + std::string(name) + std::string(32, '.') + ":";
  };
  struct Case {
    const char* name;
    const char* fo;
    const char* r;
    int row;
    std::string above;
  };
  const std::vector<Case> cases = {
      // X = 2pi * 1 * 1E-34 * 1000 = 6.28E-31: C1 = 2.45E9 / X is 3.9E+39.
      {"C1", "1", "1E-34", 11, ""},
      // X 1.26E+12 fits; R4 = R * 2 is 4E+38.
      {"R4", "1E-30", "2E+38", 17, label("R3") + " 2E+38\n" + label("R4")},
      // R4 = 3E+38 still fits, R5 = R * 3 is 4.5E+38.
      {"R5", "1E-30", "1.5E+38", 18, label("R4") + " 3E+38\n" + label("R5")},
  };
  std::vector<std::string> addresses;
  for (const Case& c : cases) {
    const std::string address = highcut_stop_address(c.fo, c.r, "Überlauf", c.row, c.above);
    EXPECT_EQ(highcut_stop_address(c.fo, c.r, "Überlauf", c.row), address) << c.name;
    addresses.push_back(address);
  }
  for (std::size_t i = 0; i < cases.size(); ++i)
    for (std::size_t j = i + 1; j < cases.size(); ++j)
      EXPECT_NE(addresses[i], addresses[j]) << cases[i].name << " and " << cases[j].name;
  // fo 0 makes X 0: C1 divides by zero, at the same statement as its overflow.
  EXPECT_EQ(highcut_stop_address("0", "10", "Division durch Null", 11), addresses[0]);
}

}  // namespace
