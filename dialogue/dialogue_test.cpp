// Tests of the shared dialogue pieces: the value line's forms, where a failing value stops and
// at which address, the again-loop and the ways a program ends.
#include "dialogue/dialogue.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/testing/session.hpp"

namespace {

using console::Single;
using console::Text;
using console::operator""_s;
using console::operator""_cp;
using console::testing::ended_cleared;
using console::testing::find_row;
using console::testing::Session;
using console::testing::SessionOptions;

// For the sessions whose program stops with an error message, which the tests then read from the
// screen.
SessionOptions not_interactive() {
  SessionOptions options;
  options.interactive = false;
  return options;
}

TEST(ValueLine, EveryFormEndsTheLineBehindItsLastText) {
  struct Case {
    const char* name;
    std::function<void()> print;
    std::string row;
  };
  // A number brings its own spacing: 4.7 prints as " 4.7 ", so "R =" and the unit need no blanks.
  // The minus of -0.5 takes the sign place, which joins it to "gain", and the zero before the
  // point is dropped.
  const std::vector<Case> cases = {
      {"unit", [] { dialogue::value_line("R =", 4.7_s, "kΩ"_cp); }, "R = 4.7 kΩ"},
      {"no unit", [] { dialogue::value_line("gain", -0.5_s); }, "gain-.5"},
      {"two quantities", [] { dialogue::value_line("Rc", 5_s, "kΩ bei"_cp, 0.25_s, "mW"); },
       "Rc 5 kΩ bei .25 mW"},
      {"computed value", [] { dialogue::value_line("x", 1_s / 4_s, "A"); }, "x .25 A"},
  };
  for (const Case& c : cases) {
    Session s("dialog", [&c] {
      c.print();
      // Landing on row 2 shows that value_line ended its line, and ended it once.
      console::console_print_text("next");
    });
    EXPECT_EQ(s.row(1), c.row) << c.name;
    EXPECT_EQ(s.row(2), "next") << c.name;
  }
}

// A value that fails is stored only once the label stands, as in one print statement.
TEST(ValueLine, FailingValueStopsBehindTheLabel) {
  struct Case {
    const char* name;
    std::function<void()> print;
    std::string shown;
    std::string message;
  };
  // The arguments are computed before value_line runs, yet the label still appears: a failed
  // division is carried in the Extended and reported when it is stored as a Single. 3e38 * 10
  // likewise fits an Extended and overflows only on storing, as a single ends near 3.4e38.
  const std::vector<Case> cases = {
      {"division", [] { dialogue::value_line("Ce =", 1_s / Single(0), "nF"); },
       "Ce =", "Division durch Null in Modul DIALOG   an Adresse "},
      {"overflow", [] { dialogue::value_line("P =", 3e38_s * 10, "mW"); },
       "P =", "Überlauf in Modul DIALOG   an Adresse "},
      {"second quantity",
       [] { dialogue::value_line("Uo", 5_s, "Vs oder", 1_s / Single(0), "Veff"); }, "Uo 5 Vs oder",
       "Division durch Null in Modul DIALOG   an Adresse "},
  };
  for (const Case& c : cases) {
    Session s("dialog", c.print, not_interactive());
    EXPECT_EQ(s.row(1), c.shown) << c.name;
    // The searched text stops before the address, which differs between statements. Row 2 means
    // that the message starts below the label.
    EXPECT_EQ(find_row(s, c.message), 2) << c.name << "\n" << s.dump();
    EXPECT_TRUE(s.ended()) << c.name;
  }
}

// The address names the statement that printed the line, so two callers never share one.
TEST(ValueLine, EachCallerStopsAtItsOwnAddress) {
  // The two calls are alike on purpose and differ only in their place in the source.
  // Here::current() is a default argument, so it is evaluated at each call; moving the call into
  // one shared helper would give both the same address.
  const std::vector<std::function<void()>> callers = {
      [] { dialogue::value_line("a", 1_s / Single(0)); },
      [] { dialogue::value_line("a", 1_s / Single(0)); },
  };
  std::vector<std::string> stops;
  for (const auto& caller : callers) {
    Session s("dialog", caller, not_interactive());
    stops.push_back(s.row(2));
  }
  // rfind with position 0 can match at the start only, so this tests for a prefix.
  EXPECT_EQ(stops[0].rfind("Division durch Null in Modul DIALOG   an Adresse ", 0), 0u) << stops[0];
  EXPECT_NE(stops[0], stops[1]);
}

// A background out of range stops behind the empty line, at the caller's statement.
TEST(StarRule, ABadColourStopsAtTheCallersAddress) {
  // 12 is a valid colour and 16 is not a valid background, so the first colour call in star_rule
  // stops.
  const std::vector<std::function<void()>> callers = {
      [] { dialogue::star_rule(12, 16); },
      [] { dialogue::star_rule(12, 16); },
  };
  std::vector<std::string> stops;
  for (const auto& caller : callers) {
    Session s("dialog", caller, not_interactive());
    EXPECT_EQ(s.row(1), "");
    // The message starts a row below the cursor: the empty line has ended row 1 and left the
    // cursor on row 2.
    stops.push_back(s.row(3));
  }
  EXPECT_EQ(stops[0].rfind("Unzulässiger Funktionsaufruf in Modul DIALOG   an Adresse ", 0), 0u)
      << stops[0];
  EXPECT_NE(stops[0], stops[1]);
}

TEST(EndIf, OnlyTheStopAnswerClearsInNormalColoursAndEnds) {
  struct Case {
    std::string answer;
    bool ends;
  };
  for (const Case& c :
       std::vector<Case>{{"n", true}, {"N", false}, {"nein", false}, {"", false}, {" n", false}}) {
    // Stays false when end_if ends the program, because the exception that carries the end skips
    // the assignment below.
    bool returned = false;
    Session s("dialog", [&] {
      console::console_color(15, 11);
      console::console_clear();
      console::console_print_text_line("before");
      dialogue::end_if(Text(c.answer));
      returned = true;
    });
    SCOPED_TRACE("answer '" + c.answer + "'");
    // Holds for both outcomes, since a body that simply runs to its end also ends the session;
    // returned tells them apart.
    EXPECT_TRUE(s.ended());
    EXPECT_EQ(returned, !c.ends);
    EXPECT_EQ(s.row(1), c.ends ? "" : "before");
    if (c.ends) {
      // One hexadecimal digit per cell. A whole row of 7 on 0 shows that the colours were set
      // before the clearing.
      EXPECT_EQ(s.foreground_row(1), std::string(80, '7')) << s.dump();
      EXPECT_EQ(s.background_row(1), std::string(80, '0'));
    } else {
      // Background 11 shows as 3, that is 11 - 8; in the same way 9 shows as 1 in the tests below.
      EXPECT_EQ(s.background_row(2), std::string(80, '3'));
    }
  }
}

// The rule stands between two empty lines, in its own colour; what follows is white on the
// same background.
TEST(StarRule, StandsBetweenEmptyLinesAndTheResultsFollowInWhite) {
  Session s("dialog", [] {
    console::console_color(14, 9);
    console::console_clear();
    console::console_print_text_line("question");
    dialogue::star_rule(12, 9);
    console::console_print_text("result");
  });
  EXPECT_EQ(s.rows(1, 5), "question\n\n " + std::string(68, '*') + "\n\nresult") << s.dump();
  // The rule writes 69 cells, one blank and 68 stars, in colour 12 (c). The other 11 keep the 14
  // (e) from the clearing.
  EXPECT_EQ(s.foreground_row(3), std::string(69, 'c') + std::string(11, 'e'));
  EXPECT_EQ(s.foreground_row(4), std::string(80, 'e')) << "an empty line writes no cell";
  EXPECT_EQ(s.foreground_row(5), std::string(6, 'f') + std::string(74, 'e'));
  EXPECT_EQ(s.background_row(5), std::string(80, '1'));
}

// What a program prints on its way out still shows, in the colours the end left set.
TEST(EndKeepingScreen, NormalColoursAndTheScreenStays) {
  Session s("dialog", [] {
    console::console_color(15, 1);
    console::console_clear();
    console::console_print_text_line("sheet");
    try {
      dialogue::end_keeping_screen();
    } catch (const console::ProgramEnd&) {
      console::console_print_text("x");
      throw;
    }
  });
  EXPECT_TRUE(s.ended());
  EXPECT_EQ(s.rows(1, 2), "sheet\nx") << s.dump();
  EXPECT_EQ(s.background_row(1), std::string(80, '1')) << "nothing cleared";
  EXPECT_EQ(s.foreground_row(2).substr(0, 1), "7");
  EXPECT_EQ(s.background_row(2).substr(0, 1), "0");
}

// A pass that asks the again-question and counts itself.
struct CountedPass {
  // Filled by the pass and read by run_passes through a reference, so both must use the same
  // object.
  Text answer;
  int passes = 0;
  void operator()() {
    ++passes;
    console::console_color(14, 3);
    console::console_clear();
    dialogue::ask_text("again", answer);
  }
};

TEST(RunPasses, PassesUntilExactlyNThenTheScreenIsCleared) {
  CountedPass pass;
  // The lambda refers to pass instead of handing it over: run_passes takes its pass by value, and
  // a copy would fill its own answer while the loop went on testing this one.
  Session s("dialog", [&pass] { dialogue::run_passes([&pass] { pass(); }, pass.answer); });
  for (const char* answer : {"j", "N", "", "nn", "nein"}) {
    s.line(answer);
    ASSERT_FALSE(s.ended()) << answer;
  }
  // One pass runs before any answer, and each of the five answers starts another.
  EXPECT_EQ(pass.passes, 6);
  EXPECT_EQ(s.row(1), "again?");
  s.line("n");
  // Still 6: the answer is tested right after the pass, so "n" starts no further one.
  EXPECT_EQ(pass.passes, 6);
  EXPECT_TRUE(ended_cleared(s));
}

TEST(RunPasses, TheProgramsOwnEndFollowsTheLastPass) {
  CountedPass pass;
  int ends = 0;
  Session s("dialog", [&] {
    // An end passed here must not return, or the loop would begin another pass.
    dialogue::run_passes([&pass] { pass(); }, pass.answer,
                         [&ends] {
                           ++ends;
                           console::program_end();
                         });
  });
  s.line("j");
  EXPECT_EQ(ends, 0);
  s.line("n");
  EXPECT_TRUE(s.ended());
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(pass.passes, 2);
  EXPECT_EQ(s.row(1), "again? n") << "the screen as the pass left it";
}

// After the re-entry answer only the finish runs, on the same screen; any other answer but
// "n" starts a whole pass again.
TEST(RunPassesWithReentry, TheReentryAnswerSkipsTheStartOnce) {
  // Records which parts ran, s for the start and f for the finish.
  std::string order;
  Text answer;
  Session s("dialog", [&] {
    dialogue::run_passes_with_reentry(
        [&] {
          order += 's';
          console::console_clear();
        },
        [&] {
          order += 'f';
          dialogue::ask_text("again", answer);
        },
        answer, "c");
  });
  for (const char* line : {"c", "c", "j", "C", "c"}) s.line(line);
  // The first pass gives "sf", each "c" adds "f", and "j" and "C" add "sf" each: sf, f, f, sf, sf,
  // f.
  EXPECT_EQ(order, "sfffsfsff");
  // The start that followed "C" cleared the screen. The last "c" ran the finish alone, so its
  // question stands below the answered one.
  EXPECT_EQ(s.rows(1, 2), "again? c\nagain?") << s.dump();
  // Ends the program even straight after a re-entry, with the default clearing end.
  s.line("n");
  EXPECT_TRUE(ended_cleared(s));
}

}  // namespace
