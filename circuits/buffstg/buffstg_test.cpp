#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/testing/pty_terminal.hpp"
#include "console/testing/session.hpp"

namespace programs {
void buffstg_main();
}

namespace {

using console::testing::find_row;
using console::testing::PtyProgram;
using console::testing::Session;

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
  EXPECT_EQ(s.cursor_row(), 18);
  EXPECT_EQ(s.cursor_col(), 30);
  // Label, blank sign place, digits, one blank, unit.
  EXPECT_EQ(s.full_row(8).substr(52), " 5.742575 kΩ" + std::string(80 - 64, ' '));
}

TEST(BuffstgDialogue, ColoursOnTheCyanScreen) {
  Session s("buffstg", programs::buffstg_main);
  answer_stage(s, "12", "100", "1");
  s.line("10");
  struct Expect {
    int row, col, fg;
  };
  for (const Expect e :
       {Expect{2, 2, 0}, Expect{4, 9, 1}, Expect{8, 28, 4}, Expect{10, 8, 4}, Expect{12, 2, 4},
        Expect{14, 2, 1}, Expect{15, 2, 1}, Expect{16, 2, 1}, Expect{18, 3, 1}}) {
    EXPECT_EQ(s.cell(e.row, e.col).fg, e.fg) << "row " << e.row << " col " << e.col;
    EXPECT_EQ(s.cell(e.row, e.col).bg, 3) << "row " << e.row << " col " << e.col;
  }
  EXPECT_EQ(s.cell(24, 80).bg, 3);
}

TEST(BuffstgDialogue, ZeroLoadLeavesOnlyTheBaseEmitterResistance) {
  Session s("buffstg", programs::buffstg_main);
  answer_stage(s, "12", "100", "1");
  s.line("0");
  // RBE = 0.04 / 0.01 = 4; RinL = Rp / (Rp + 4) * 4 with Rp = 93.33334 // 128.
  EXPECT_EQ(s.row(16), " Der Eingangswiderstand bei belastetem Ausgang hat 3.724023 kΩ");
}

TEST(BuffstgDialogue, StopsBeforeAnyResultOnAZeroDivisor) {
  struct Case {
    const char *ub, *b, *ic, *message;
  };
  for (const Case c :
       {Case{"12", "0", "1", "Division durch Null"}, Case{"12", "0", "0", "Überlauf"},
        Case{"12", "100", "0", "Division durch Null"}, Case{".4", "100", "0", "Überlauf"},
        Case{"12", "-1", "1", "Division durch Null"}}) {
    Session s("buffstg", programs::buffstg_main);
    answer_stage(s, c.ub, c.b, c.ic);
    const int r = find_row(s, std::string(c.message) + " in Modul BUFFSTG  an Adresse ");
    EXPECT_GT(r, 0) << c.ub << " " << c.b << " " << c.ic << "\n" << s.dump();
    EXPECT_EQ(find_row(s, "Der Emitterwiderstand hat"), 0) << s.dump();
    s.type("x");
    EXPECT_TRUE(s.ended());
  }
}

TEST(BuffstgDialogue, LoadCancellingTheEmitterResistorStops) {
  Session s("buffstg", programs::buffstg_main);
  // ßmin 1 makes IE = 2 mA and RE = 5.8 / 2 = 2.9 kOhm exactly in single precision.
  answer_stage(s, "12", "1", "1");
  EXPECT_EQ(s.row(8), "                           Der Emitterwiderstand hat 2.9 kΩ");
  s.line("-2.9");
  EXPECT_GT(find_row(s, "Division durch Null in Modul BUFFSTG  an Adresse "), 0) << s.dump();
  EXPECT_EQ(find_row(s, "bei belastetem Ausgang"), 0) << s.dump();
  s.type("x");
  EXPECT_TRUE(s.ended());
}

TEST(BuffstgDialogue, OnlyLowerNEnds) {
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
  ASSERT_TRUE(s.ended());
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.row(r), "") << "row " << r;
  EXPECT_EQ(s.cell(1, 1).fg, 7);
  EXPECT_EQ(s.cell(1, 1).bg, 0);
  EXPECT_EQ(s.cell(24, 80).bg, 0);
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
  EXPECT_EQ(p.bg(1, 1), 6);   // background 11 shows as cyan
  EXPECT_EQ(p.fg(8, 28), 1);  // red

  p.send("n\r");
  ASSERT_TRUE(p.wait_exit()) << p.screen_text();
  EXPECT_EQ(p.exit_status(), 0);
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(p.row(r), "") << "row " << r << "\n" << p.screen_text();
  EXPECT_EQ(p.stty_after(), p.stty_before());
}

}  // namespace
