// The design pass that lowcut and highcut share, tested once for both: each twin's test file
// fills a FilterTwinCase with its own texts and worked numbers and instantiates the FilterPass
// suite with it (include this header in one file per test binary).
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "console/testing/pty_checks.hpp"
#include "console/testing/pty_terminal.hpp"
#include "console/testing/session.hpp"

namespace filter_tests {

using console::testing::Session;

// The texts both twins print.
inline const std::string kTitleRule = " " + std::string(63, '-');
inline const std::string kNotes =
    " ALLE ANGABEN IN kOhm, nF und Hz, Flankensteilheit 18 dB/Oktave.\n"
    " Die Widerstände sollten zwischen 1 und 50 kOhm liegen. fo ist der\n"
    " Wert, bei dem die Ausgangsspann. um -3 dB (*0.707) gefallen ist.";
inline const std::string kStarRule = " " + std::string(68, '*');

// A result label: five blanks, the name, dots up to the colon in column 40.
inline std::string label(const std::string& name) {
  return "     " + name + std::string(32, '.') + ":";
}

// Two typed values that stop the program before its StarRule.
struct StopCase {
  const char* cutoff;
  const char* component;
  const char* message;
};

// What the shared pass shows in one twin. Every pass of the suite types the cut-off 1000 and the
// component value 10; a re-entry types 20.
struct FilterTwinCase {
  const char* program;
  const char* module;  // the program's name in an error stop
  void (*routine)();
  const char* binary;
  int accent;           // colour of the title block, the StarRule and the AgainPrompt
  int terminal_accent;  // the ANSI colour the terminal shows for it
  // The rows as they read, trailing blanks trimmed, questions with their "?".
  std::string title;
  std::string ask_cutoff;
  std::string ask_component;
  std::string again;
  std::string reentry;                       // the answer that asks for the component alone
  std::vector<std::string> other_answers;    // some answers that start a new pass instead
  std::vector<std::string> results;          // rows 13 to 21 of the first pass
  std::vector<std::string> reentry_results;  // the same rows of the re-entry's results
  std::vector<StopCase> stops;
};

// Shown in test listings and failures instead of the bytes of the struct.
inline void PrintTo(const FilterTwinCase& twin, std::ostream* os) { *os << twin.program; }

inline std::string joined(const std::vector<std::string>& rows) {
  std::string out;
  for (std::size_t i = 0; i < rows.size(); ++i) out += (i == 0 ? "" : "\n") + rows[i];
  return out;
}

// The column where a text's first non-blank character stands.
inline int first_column(const std::string& text) {
  return static_cast<int>(text.find_first_not_of(' ')) + 1;
}

class FilterPass : public ::testing::TestWithParam<FilterTwinCase> {
 protected:
  const FilterTwinCase& twin = GetParam();

  Session start() const { return Session(twin.program, twin.routine); }

  static void design(Session& s, const char* component = "10") {
    s.line("1000");
    s.line(component);
  }
};

TEST_P(FilterPass, FirstPassFillsTwentyThreeRows) {
  Session s = start();
  design(s);
  const std::string expected = "\n" + twin.title + "\n" + kTitleRule + "\n" + kNotes + "\n\n" +
                               twin.ask_cutoff + " 1000\n" + twin.ask_component + " 10\n\n" +
                               kStarRule + "\n\n" + joined(twin.results) + "\n\n" + twin.again;
  EXPECT_EQ(s.rows(1, 23), expected) << s.dump();
  EXPECT_EQ(s.row(24), "");
  EXPECT_EQ(s.cursor_row(), 23);
  EXPECT_EQ(s.cursor_col(), 61);
  // The sign place in column 41, the digits from 42, one blank behind the number.
  for (int r = 13; r <= 21; ++r) {
    const std::string& result = twin.results[static_cast<std::size_t>(r - 13)];
    if (result.empty()) continue;
    EXPECT_EQ(s.full_row(r).substr(39, result.size() - 39 + 1), result.substr(39) + " ");
  }
  EXPECT_FALSE(s.ended());
}

TEST_P(FilterPass, ColoursOnBackgroundEight) {
  using console::testing::colors_from;
  Session s = start();
  design(s);
  const int a = twin.accent;
  // The screen was cleared in 14 on 8; whatever is printed later keeps its own colour.
  EXPECT_EQ(s.foreground_row(1), colors_from({{1, 14}}));
  EXPECT_EQ(s.foreground_row(2), colors_from({{1, a}, {67, 14}})) << "66 title characters";
  EXPECT_EQ(s.foreground_row(3), colors_from({{1, a}, {66, 14}}));
  EXPECT_EQ(s.foreground_row(4), colors_from({{1, a}, {65, 14}}));
  EXPECT_EQ(s.foreground_row(6), colors_from({{1, a}, {66, 14}}));
  EXPECT_EQ(s.foreground_row(8), colors_from({{1, 14}}));
  EXPECT_EQ(s.foreground_row(9), colors_from({{1, 14}}));
  EXPECT_EQ(s.foreground_row(11), colors_from({{1, a}, {70, 14}}));
  // A result in 15 up to the blank behind its number.
  for (int r = 13; r <= 21; ++r) {
    const std::string& result = twin.results[static_cast<std::size_t>(r - 13)];
    if (result.empty()) continue;
    const int end = static_cast<int>(result.size()) + 1;
    EXPECT_EQ(s.foreground_row(r), colors_from({{1, 15}, {end + 1, 14}})) << "row " << r;
  }
  EXPECT_EQ(s.foreground_row(23), colors_from({{1, a}, {61, 14}}));
  // Background 8 shows as black, on every row including row 25.
  for (int r : {1, 2, 11, 13, 23, 24, 25})
    EXPECT_EQ(s.background_row(r), colors_from({{1, 0}})) << "row " << r;
}

TEST_P(FilterPass, NewComponentAloneKeepsTheCutoff) {
  Session s = start();
  design(s);
  s.line(twin.reentry);
  // No clearing and no empty line: the question follows the answer in the accent colour.
  EXPECT_EQ(s.row(23), twin.again + " " + twin.reentry);
  EXPECT_EQ(s.row(24), twin.ask_component);
  EXPECT_EQ(s.cell(24, first_column(twin.ask_component)).fg, twin.accent);
  s.line("20");
  // Fourteen rows below the question: the window has scrolled by fourteen.
  std::vector<std::string> expected(twin.results.begin() + 2, twin.results.end());
  for (const std::string& row :
       {std::string(), twin.again + " " + twin.reentry, twin.ask_component + " 20", std::string(),
        kStarRule, std::string()})
    expected.push_back(row);
  expected.insert(expected.end(), twin.reentry_results.begin(), twin.reentry_results.end());
  expected.push_back("");
  expected.push_back(twin.again);
  ASSERT_EQ(expected.size(), 24u);
  for (int r = 1; r <= 24; ++r)
    EXPECT_EQ(s.row(r), expected[static_cast<std::size_t>(r - 1)]) << "row " << r << "\n"
                                                                   << s.dump();
  EXPECT_EQ(s.row(25), "");
  EXPECT_EQ(s.cell(10, first_column(twin.ask_component)).fg, twin.accent);
  EXPECT_EQ(s.cell(12, 2).fg, twin.accent);
  EXPECT_EQ(s.cell(14, 6).fg, 15);
  EXPECT_EQ(s.cell(24, 5).fg, twin.accent);

  // Back to the first component value: the cut-off frequency of the first pass still holds.
  s.line(twin.reentry);
  s.line("10");
  EXPECT_EQ(s.row(14), twin.results.front()) << s.dump();
  s.line("n");
  EXPECT_TRUE(console::testing::ended_cleared(s));
}

TEST_P(FilterPass, OnlyTheLowerCaseLetterAndNAreChoices) {
  Session s = start();
  for (const std::string& answer : twin.other_answers) {
    design(s);
    s.line(answer);
    ASSERT_FALSE(s.ended()) << answer;
    EXPECT_EQ(s.row(2), twin.title) << answer;
    EXPECT_EQ(s.row(8), twin.ask_cutoff) << answer;
    EXPECT_EQ(s.row(9), "") << answer;
    EXPECT_EQ(s.cell(8, 9).fg, 14) << answer;
  }
}

TEST_P(FilterPass, StopsBeforeTheStarRule) {
  using console::testing::error_stop_row;
  for (const StopCase& k : twin.stops) {
    Session s = start();
    s.line(k.cutoff);
    s.line(k.component);
    EXPECT_EQ(error_stop_row(s, k.message, twin.module), 11)
        << k.cutoff << " " << k.component << "\n"
        << s.dump();
    EXPECT_EQ(console::testing::find_row(s, "****"), 0) << s.dump();
    EXPECT_TRUE(console::testing::error_stop_ends(s, k.message, twin.module));
  }
}

TEST_P(FilterPass, ZeroComponentOnReentryStops) {
  Session s = start();
  design(s);
  s.line(twin.reentry);
  s.line("0");
  // The stop's lines scroll the question up; the message stands two rows below it.
  const int question = console::testing::find_row(s, twin.ask_component + " 0");
  ASSERT_GT(question, 0) << s.dump();
  EXPECT_EQ(console::testing::error_stop_row(s, "Division durch Null", twin.module), question + 2)
      << s.dump();
  EXPECT_TRUE(console::testing::error_stop_ends(s, "Division durch Null", twin.module));
}

TEST_P(FilterPass, ARefusedLineAsksTheSameQuestionAgain) {
  Session s = start();
  s.line("1000");
  s.line("4,7");
  EXPECT_EQ(s.row(11), "Korrigieren Sie die Eingabe");
  EXPECT_EQ(s.row(12), twin.ask_component);
  s.line("10");
  // The two rows of the refusal push the pass down: the window has scrolled by two.
  EXPECT_EQ(s.row(10), twin.ask_component + " 10") << s.dump();
  EXPECT_EQ(s.row(14), twin.results.front()) << s.dump();
  EXPECT_EQ(s.row(24), twin.again);
}

TEST_P(FilterPass, ReentryAndEndFromAPipe) {
  const auto result =
      console::testing::run_with_pipes(twin.binary, "1000\n10\n" + twin.reentry + "\n20\nn\n");
  EXPECT_EQ(result.status, 0);
  std::vector<std::string> lines = {twin.ask_component + " 20\n"};
  for (const auto* rows : {&twin.results, &twin.reentry_results})
    for (const std::string& row : *rows)
      if (!row.empty()) lines.push_back(row + " \n");
  for (const std::string& line : lines)
    EXPECT_NE(result.output.find(line), std::string::npos) << line << "\n" << result.output;
}

TEST_P(FilterPass, PassReentryAndTheEndOnATerminal) {
  console::testing::PtyProgram p(twin.binary);
  ASSERT_TRUE(p.wait_for(twin.ask_cutoff)) << p.screen_text();
  p.send("1000\r");
  ASSERT_TRUE(p.wait_for(twin.ask_component)) << p.screen_text();
  p.send("10\r");
  ASSERT_TRUE(p.wait_for(twin.again)) << p.screen_text();
  for (int r = 13; r <= 21; ++r)
    EXPECT_EQ(p.row(r), twin.results[static_cast<std::size_t>(r - 13)]) << p.screen_text();
  EXPECT_EQ(p.fg(2, 2), twin.terminal_accent);
  EXPECT_EQ(p.fg(13, 6), 15);
  p.send(twin.reentry + "\r20\r");
  ASSERT_TRUE(console::testing::shows_row(p, 24, twin.again));
  for (int r = 14; r <= 22; ++r)
    EXPECT_EQ(p.row(r), twin.reentry_results[static_cast<std::size_t>(r - 14)]) << p.screen_text();
  p.send("n\r");
  EXPECT_TRUE(console::testing::exits_cleared(p));
}

}  // namespace filter_tests
