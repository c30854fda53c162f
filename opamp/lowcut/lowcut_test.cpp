// Dialogue tests of the third-order high-pass filter, driven as a user would: the design pass it
// shares with highcut, with this program's texts and numbers, and its results over the range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/testing/session.hpp"
#include "opamp/filter_common/filter_common_test.hpp"

namespace programs {
void lowcut_main();
}

namespace {

using console::testing::Session;
using filter_tests::FilterPass;
using filter_tests::label;

const filter_tests::FilterTwinCase kLowcut = {
    .program = "lowcut",
    .module = "LOWCUT",
    .routine = programs::lowcut_main,
    .binary = PROGRAM_BINARY,
    .accent = 3,
    .terminal_accent = 6,  // colour 3 is cyan on the terminal
    .title = " BERECHNUNG EINES AKTIVEN HOCHPASSES 3. ORDNUNG MIT OPAMP, V=1",
    .ask_cutoff = "        Wie hoch ist die untere Grenzfrequenz fo?",
    .ask_component = "             Wie groß ist C (C=C1=C2=C3  C4=C/2)?",
    .again = "    Möchten Sie nochmal (j), beenden (n), nur c ändern (c)?",
    .reentry = "c",
    .other_answers = {"j", "", "N", "C", "r", "cc"},
    .results =
        {
            label("R1") + " 6.525353",
            label("R2") + " 7.480283",
            label("R3") + " 82.44226",
            label("R4") + " 82.44226",
            "",
            label("C1") + " 10",
            label("C2") + " 10",
            label("C3") + " 10",
            label("C4") + " 5",
        },
    .reentry_results =
        {
            label("R1") + " 3.262676",
            label("R2") + " 3.740141",
            label("R3") + " 41.22113",
            label("R4") + " 41.22113",
            "",
            label("C1") + " 20",
            label("C2") + " 20",
            label("C3") + " 20",
            label("C4") + " 10",
        },
    .stops =
        {
            {"0", "10", "Division durch Null"},
            {"1000", "0", "Division durch Null"},
            {"1E-30", "1E-10", "Division durch Null"},  // X too small for a single is 0
            {"1E30", "1E30", "Überlauf"},
        },
};

INSTANTIATE_TEST_SUITE_P(Lowcut, FilterPass, ::testing::Values(kLowcut));

struct Design {
  const char *fo, *c;
  const char *r1, *r2, *r3, *c4;
};

// The design base and the three quotients over it, worked out in single precision.
TEST(LowcutDesign, ResultsOverTheRange) {
  for (const Design d : {
           Design{"100", "47", " 13.88373", " 15.91549", " 175.4091", " 23.5"},
           Design{"10000", "10", " .6525353", " .7480283", " 8.244226", " 5"},
           Design{"50", "3.3", " 395.476", " 453.3505", " 4996.501", " 1.65"},
           Design{"1", ".001", " 6.525352E+07", " 7.480282E+07", " 8.244225E+08", " .0005"},
           Design{"-1000", "10", "-6.525353", "-7.480283", "-82.44226", " 5"},
       }) {
    Session s("lowcut", programs::lowcut_main);
    s.line(d.fo);
    s.line(d.c);
    const std::string c = std::string(" ") + d.c;
    EXPECT_EQ(s.row(13), label("R1") + d.r1) << d.fo << " " << d.c;
    EXPECT_EQ(s.row(14), label("R2") + d.r2) << d.fo << " " << d.c;
    EXPECT_EQ(s.row(15), label("R3") + d.r3) << d.fo << " " << d.c;
    EXPECT_EQ(s.row(16), label("R4") + d.r3) << d.fo << " " << d.c;
    for (int r : {18, 19, 20}) EXPECT_EQ(s.row(r), label("C" + std::to_string(r - 17)) + c);
    EXPECT_EQ(s.row(21), label("C4") + d.c4) << d.fo << " " << d.c;
  }
}

// The stop on row `row` of a session that typed fo and C: its address, checked to be the whole
// stop line of `message`.
std::string lowcut_stop_address(const char* fo, const char* c, const char* message, int row) {
  console::testing::Session s("lowcut", programs::lowcut_main);
  s.line(fo);
  s.line(c);
  EXPECT_EQ(console::testing::error_stop_row(s, message, "LOWCUT"), row) << fo << " " << c << "\n"
                                                                         << s.dump();
  const std::string line = s.row(row);
  return line.substr(line.size() - 9);
}

// Each resistor has a statement of its own: the first one that fails stops at the address of
// its own row, the same in every run. With fo 1 Hz, X is 6.2831855E-9 times the typed C (a
// subnormal single for these C).
TEST(LowcutAddresses, EachResistorStopsAtItsOwnAddress) {
  struct Case {
    const char* name;
    const char* c;
  };
  const std::vector<Case> cases = {
      {"R1", "1E-34"},  // X 6.28E-43: R1 = .00041 / X is 6.5E+38
      {"R2", "2E-34"},  // X 1.257E-42: R1 3.26E+38 still fits, R2 3.74E+38 does not
      {"R3", "1E-33"},  // X 6.28E-42: R1 and R2 below 1E+38, R3 8.24E+38
  };
  std::vector<std::string> addresses;
  for (const Case& c : cases) {
    const std::string address = lowcut_stop_address("1", c.c, "Überlauf", 11);
    EXPECT_EQ(lowcut_stop_address("1", c.c, "Überlauf", 11), address) << c.name;
    addresses.push_back(address);
  }
  for (std::size_t i = 0; i < cases.size(); ++i)
    for (std::size_t j = i + 1; j < cases.size(); ++j)
      EXPECT_NE(addresses[i], addresses[j]) << cases[i].name << " and " << cases[j].name;
  // fo 0 makes X 0: R1 divides by zero, at the same statement as its overflow.
  EXPECT_EQ(lowcut_stop_address("0", "10", "Division durch Null", 11), addresses[0]);
}

}  // namespace
