/*
 * Checks the emitter follower dialogue row by row, including its arithmetic, colours, error stops
 * and ending. Most tests hand buffstg_main to a Session, type the three stage values through
 * answer_stage, then answer the load question and read the screen back. The load can only be
 * answered after those three, because the program computes and prints the unloaded results in
 * between. The last test runs the built binary on a pseudo-terminal instead and waits for each
 * question before typing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/testing/pty_checks.hpp"
#include "console/testing/pty_terminal.hpp"
#include "console/testing/session.hpp"

namespace programs {
// Declared by hand; namespace, name and empty parameter list must match the definition in
// buffstg.cpp, or the test does not link.
void buffstg_main();
}

namespace {

using console::testing::colors_from;
using console::testing::ended_cleared;
using console::testing::error_stop_ends;
using console::testing::exits_cleared;
using console::testing::find_row;
using console::testing::PtyProgram;
using console::testing::Session;

// Leaves the program waiting at the load question, or in its error stop if these values lead to a
// division by zero.
void answer_stage(Session& s, const char* ub, const char* b, const char* ic) {
  s.line(ub);
  s.line(b);
  s.line(ic);
}

TEST(BuffstgDialogue, WorkedExampleTakesEighteenRows) {
  Session s("buffstg", programs::buffstg_main);
  answer_stage(s, "12", "100", "1");
  // Unloaded results are on the screen before the load is asked for.
  EXPECT_EQ(s.row(14), " Der Eingangswiderstand bei unbelastetem Ausgang hat 49.40928 kΩ");
  // The row ends at the question mark because no load has been typed yet.
  EXPECT_EQ(s.row(15), " Wie groß ist der Lastwiderstand in kΩ?");
  s.line("10");

  const std::vector<std::string> expected = {
      "",
      " Berechnung eines Emitterfolgers (Kollektorschaltung)",
      "",
      "        Wie hoch ist die Speisespannung in Volt? 12",
      "              Wie hoch ist ßmin des Transistors? 100",
      " Wie hoch soll der Kollektorstrom (mA) betragen? 1",
      "",
      "                           Der Emitterwiderstand hat 5.742575 kΩ",
      "        Der obere Basisspannungsteilerwiderstand hat 93.33334 kΩ",
      "       Der untere Basisspannungsteilerwiderstand hat 128 kΩ",
      "",
      " Die Spannungsverstärkung ist .9931507",
      "",
      " Der Eingangswiderstand bei unbelastetem Ausgang hat 49.40928 kΩ",
      " Wie groß ist der Lastwiderstand in kΩ? 10",
      " Der Eingangswiderstand bei belastetem Ausgang hat 47.14342 kΩ",
      "",
      "  Möchten Sie nochmal (j/n)?",
  };
  for (int r = 1; r <= 18; ++r)
    EXPECT_EQ(s.row(r), expected[r - 1]) << "row " << r << "\n" << s.dump();
  EXPECT_EQ(s.row(19), "");
  // The closing question fills 28 columns and is followed by one blank, so the answer starts in
  // column 30.
  EXPECT_EQ(s.cursor_row(), 18);
  EXPECT_EQ(s.cursor_col(), 30);
  // Label, blank sign place, digits, one blank, unit.
  EXPECT_EQ(s.full_row(8).substr(52), " 5.742575 kΩ" + std::string(80 - 64, ' '));
}

TEST(BuffstgDialogue, ColoursOnTheCyanScreen) {
  Session s("buffstg", programs::buffstg_main);
  answer_stage(s, "12", "100", "1");
  s.line("10");
  // The clear leaves black on cyan; every printed row keeps its colour up to the end of what was
  // printed there, the typed answers and the number's trailing blank included.
  const std::string black(80, '0');
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(s.background_row(r), std::string(80, '3')) << r;
  struct Expect {
    int row, fg, width;
  };
  // A width of 0 stands for a wholly black row. Otherwise the width is the last coloured column:
  // in row 4 the question and its blank take 49 columns and the answer 12 two more, so 51 are
  // coloured and black resumes at 52.
  for (const Expect e :
       {Expect{2, 0, 0}, Expect{4, 1, 51}, Expect{5, 1, 52}, Expect{6, 1, 50}, Expect{8, 4, 64},
        Expect{9, 4, 64}, Expect{10, 4, 59}, Expect{12, 4, 39}, Expect{14, 1, 64},
        Expect{15, 1, 42}, Expect{16, 1, 62}, Expect{18, 1, 29}}) {
    EXPECT_EQ(s.foreground_row(e.row),
              e.width == 0 ? black : colors_from({{1, e.fg}, {e.width + 1, 0}}))
        << "row " << e.row;
  }
  // Rows 7 and 17 are printed with colour 4 or 1 set but stay black, since an empty line colours
  // no cells.
  for (int r : {1, 3, 7, 11, 13, 17, 19, 24}) EXPECT_EQ(s.foreground_row(r), black) << r;
}

TEST(BuffstgDialogue, ZeroLoadLeavesOnlyTheBaseEmitterResistance) {
  Session s("buffstg", programs::buffstg_main);
  answer_stage(s, "12", "100", "1");
  // REL = RE / (RE + 0) * 0 = 0, so RtL is RBE alone. Rp is about 53.976, and 53.976 / 57.976 * 4
  // gives 3.724.
  s.line("0");
  // RBE = 0.04 / 0.01 = 4; RinL = Rp / (Rp + 4) * 4 with Rp = 93.33334 // 128.
  EXPECT_EQ(s.row(16), " Der Eingangswiderstand bei belastetem Ausgang hat 3.724023 kΩ");
}

TEST(BuffstgDialogue, StopsBeforeAnyResultOnAZeroDivisor) {
  struct Case {
    const char *ub, *b, *ic, *message;
  };
  // A nonzero value over zero reports a division by zero, zero over zero an overflow. ßmin 0 fails
  // in Ic / B. With ßmin 100 and Ic 0, IE is 0 and RE fails: 5.8 / 0 for 12 V, but 0 / 0 for .4 V,
  // where UE is 0. ßmin -1 also makes IE = -1 + 1 = 0.
  for (const Case c :
       {Case{"12", "0", "1", "Division durch Null"}, Case{"12", "0", "0", "Überlauf"},
        Case{"12", "100", "0", "Division durch Null"}, Case{".4", "100", "0", "Überlauf"},
        Case{"12", "-1", "1", "Division durch Null"}}) {
    Session s("buffstg", programs::buffstg_main);
    answer_stage(s, c.ub, c.b, c.ic);
    SCOPED_TRACE(std::string(c.ub) + " " + c.b + " " + c.ic);
    // find_row gives 0 when the text is nowhere on the screen. Results are printed only after RE,
    // R1 and R2 are all computed, so no label may appear.
    EXPECT_EQ(find_row(s, "Der Emitterwiderstand hat"), 0) << s.dump();
    EXPECT_TRUE(error_stop_ends(s, c.message, "BUFFSTG"));
  }
}

TEST(BuffstgDialogue, LoadCancellingTheEmitterResistorStops) {
  Session s("buffstg", programs::buffstg_main);
  // ßmin 1 makes IE = 2 mA and RE = 5.8 / 2 = 2.9 kOhm exactly in single precision.
  answer_stage(s, "12", "1", "1");
  EXPECT_EQ(s.row(8), "                           Der Emitterwiderstand hat 2.9 kΩ");
  // RE + RL becomes 0, so REL divides 2.9 by zero. The unloaded results are already on the screen;
  // only the loaded line must be missing.
  s.line("-2.9");
  EXPECT_EQ(find_row(s, "bei belastetem Ausgang"), 0) << s.dump();
  EXPECT_TRUE(error_stop_ends(s, "Division durch Null", "BUFFSTG"));
}

TEST(BuffstgDialogue, OnlyLowerNEnds) {
  // Another letter, a capital N and an empty answer all start a new pass. The empty row 5 shows
  // that the screen was cleared and the first question is waiting.
  for (const char* answer : {"j", "N", ""}) {
    Session s("buffstg", programs::buffstg_main);
    answer_stage(s, "12", "100", "1");
    s.line("10");
    s.line(answer);
    EXPECT_FALSE(s.ended()) << answer;
    EXPECT_EQ(s.row(2), " Berechnung eines Emitterfolgers (Kollektorschaltung)");
    EXPECT_EQ(s.row(4), "        Wie hoch ist die Speisespannung in Volt?") << answer;
    EXPECT_EQ(s.row(5), "") << answer;
  }

  Session s("buffstg", programs::buffstg_main);
  answer_stage(s, "12", "100", "1");
  s.line("10");
  s.line("n");
  EXPECT_TRUE(ended_cleared(s));
  EXPECT_TRUE(s.commands().empty());
}

TEST(BuffstgBinary, OnePassAndTheEndOnATerminal) {
  PtyProgram p(PROGRAM_BINARY);
  ASSERT_TRUE(p.wait_for("Speisespannung in Volt?")) << p.screen_text();
  p.send("12\r");
  ASSERT_TRUE(p.wait_for("des Transistors?")) << p.screen_text();
  p.send("100\r");
  ASSERT_TRUE(p.wait_for("betragen?")) << p.screen_text();
  p.send("1\r");
  ASSERT_TRUE(p.wait_for("Lastwiderstand in kΩ?")) << p.screen_text();
  EXPECT_EQ(p.row(8), "                           Der Emitterwiderstand hat 5.742575 kΩ");
  EXPECT_EQ(p.row(12), " Die Spannungsverstärkung ist .9931507");
  p.send("10\r");
  ASSERT_TRUE(p.wait_for("nochmal (j/n)?")) << p.screen_text();
  EXPECT_EQ(p.row(16), " Der Eingangswiderstand bei belastetem Ausgang hat 47.14342 kΩ");
  // The terminal reports ANSI numbers, cyan 6 and red 1, where the Session tests see 3 and 4 for
  // the same colours. Column 28 is the first letter of the label, after 27 blanks.
  EXPECT_EQ(p.bg(1, 1), 6);   // background 11 shows as cyan
  EXPECT_EQ(p.fg(8, 28), 1);  // red

  p.send("n\r");
  EXPECT_TRUE(exits_cleared(p));
}

}  // namespace
