// The real binary on a pseudo-terminal and through pipes: raw mode and its restoration, key
// decoding, drawing as a terminal emulator sees it, and the plain transcript.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "console/testing/pty_terminal.hpp"

namespace {

using console::testing::PipeResult;
using console::testing::PtyOptions;
using console::testing::PtyProgram;
using console::testing::run_with_pipes;

constexpr int kCyan = 6;
constexpr int kBrightWhite = 15;
constexpr int kYellow = 11;

void answer(PtyProgram& p, std::string_view question, std::string_view keys) {
  ASSERT_TRUE(p.wait_for(question)) << p.screen_text();
  p.send(keys);
}

TEST(TerminalE2e, OnePassColoursAndOrderlyEnd) {
  PtyProgram p(PROGRAM_BINARY);
  answer(p, "Eingangswiderstand in kΩ sein? ", "10\r");
  answer(p, "Spannungsverstärkung sein? ", "10\r");
  answer(p, "Versorgungspannung in Volt von Masse aus? ", "15\r");
  ASSERT_TRUE(p.wait_for("Möchten Sie nochmal (j/n)? ")) << p.screen_text();

  EXPECT_EQ(p.row(1), "");
  EXPECT_EQ(p.row(2), "  Berechnung eines invertierenden Verstärkers mit OP-AMP");
  EXPECT_EQ(p.row(3), "  ------------------------------------------------------");
  EXPECT_EQ(p.row(5), "  Wie hoch soll der Eingangswiderstand in kΩ sein? 10");
  EXPECT_EQ(p.row(6), "  Wie hoch soll die Spannungsverstärkung sein? 10");
  EXPECT_EQ(p.row(8), "  Der Widerstand am Eingang hat 10 kΩ");
  EXPECT_EQ(p.row(9), "  Der Gegenkopplungswiderstand hat 90 kΩ");
  EXPECT_EQ(p.row(11), "  Wie hoch ist die Versorgungspannung in Volt von Masse aus? 15");
  EXPECT_EQ(p.row(13), "  Die maximale Eingangsspannung beträgt 1.5 Vs ( Volt Spitze)");
  EXPECT_EQ(p.row(14), "  Die maximale Ausgangsspannung beträgt 15 Vs (Volt Spitze)");
  EXPECT_EQ(p.row(16), "  Möchten Sie nochmal (j/n)?");
  EXPECT_EQ(p.cursor_row(), 16);
  EXPECT_EQ(p.cursor_col(), 30);

  EXPECT_EQ(p.fg(2, 3), kYellow);
  EXPECT_EQ(p.bg(2, 3), kCyan);
  EXPECT_EQ(p.fg(9, 3), kBrightWhite);
  EXPECT_EQ(p.bg(9, 3), kCyan);
  EXPECT_EQ(p.bg(24, 80), kCyan);   // the window takes the background when cleared
  EXPECT_EQ(p.bg(25, 1), -1);       // row 25 is cleared on black
  EXPECT_EQ(p.fg(11, 3), kYellow);  // the supply question is asked in yellow

  // Well under 2.5 bytes for every character the pass shows.
  std::size_t visible = 0;
  for (int r = 1; r <= 25; ++r) visible += p.row(r).size();
  EXPECT_LT(static_cast<double>(p.bytes_received()), 2.5 * static_cast<double>(visible));

  p.send("n\r");
  ASSERT_TRUE(p.wait_exit()) << p.screen_text();
  EXPECT_EQ(p.exit_status(), 0);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(p.row(r), "") << r;
  EXPECT_EQ(p.fg(1, 1), -1);
  EXPECT_EQ(p.bg(1, 1), -1);
  EXPECT_EQ(p.bg(12, 40), -1);
  EXPECT_TRUE(p.cursor_visible());
  EXPECT_EQ(p.stty_after(), p.stty_before());
}

TEST(TerminalE2e, EditingKeysGoThroughTheDecoder) {
  PtyProgram p(PROGRAM_BINARY);
  // Backspace (DEL byte); then Left, Home (tmux), Ins, End (xterm): the line starts in
  // overwrite mode, so the 1 goes in front only after Ins.
  answer(p, "sein? ",
         "1x\x7f"
         "0\r");
  answer(p, "Spannungsverstärkung sein? ", "0\x1b[D\x1b[1~\x1b[2~1\x1b[F\r");
  ASSERT_TRUE(p.wait_for("Gegenkopplungswiderstand hat")) << p.screen_text();
  EXPECT_EQ(p.row(5), "  Wie hoch soll der Eingangswiderstand in kΩ sein? 10");
  EXPECT_EQ(p.row(6), "  Wie hoch soll die Spannungsverstärkung sein? 10");
  EXPECT_EQ(p.row(9), "  Der Gegenkopplungswiderstand hat 90 kΩ");
}

TEST(TerminalE2e, CtrlCBreaksAndAKeyEnds) {
  PtyProgram p(PROGRAM_BINARY);
  answer(p, "sein? ", "12\x03");
  ASSERT_TRUE(p.wait_for("Beliebige Taste zum Fortsetzen drücken")) << p.screen_text();
  EXPECT_EQ(p.row(5), "  Wie hoch soll der Eingangswiderstand in kΩ sein? 12*Break*");
  // The note pauses and empties the keyboard buffer before it waits; keep pressing a key.
  for (int i = 0; i < 100 && !p.wait_exit(0.05); ++i) p.send("x");
  ASSERT_TRUE(p.wait_exit()) << p.screen_text();
  EXPECT_EQ(p.exit_status(), 0);
  EXPECT_EQ(p.stty_after(), p.stty_before());
  // The final screen stays; the cursor rests below it.
  EXPECT_EQ(p.row(2), "  Berechnung eines invertierenden Verstärkers mit OP-AMP");
  EXPECT_EQ(p.cursor_col(), 1);
}

TEST(TerminalE2e, SignalsGiveTheTerminalBack) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    PtyProgram p(PROGRAM_BINARY);
    ASSERT_TRUE(p.wait_for("sein? ")) << p.screen_text();
    EXPECT_NE(p.stty_after(), p.stty_before()) << "raw mode while running";
    p.signal(sig);
    ASSERT_TRUE(p.wait_exit()) << sig;
    EXPECT_EQ(p.exit_status(), 128 + sig);
    EXPECT_EQ(p.stty_after(), p.stty_before()) << sig;
    EXPECT_TRUE(p.cursor_visible());
  }
}

TEST(TerminalE2e, SmallTerminalShowsANoticeUntilResized) {
  PtyOptions small;
  small.rows = 20;
  small.cols = 60;
  PtyProgram p(PROGRAM_BINARY, small);
  ASSERT_TRUE(p.wait_for("Bitte das Terminal auf mindestens 80x25 Zeichen vergrößern"))
      << p.screen_text();
  EXPECT_FALSE(p.wait_for("Berechnung", 0.2));
  p.resize(25, 80);
  ASSERT_TRUE(p.wait_for("Eingangswiderstand in kΩ sein? ")) << p.screen_text();
  EXPECT_EQ(p.row(2), "  Berechnung eines invertierenden Verstärkers mit OP-AMP");
  EXPECT_EQ(p.bg(1, 1), kCyan);
  p.send("\x03");
  ASSERT_TRUE(p.wait_for("Beliebige Taste")) << p.screen_text();
  for (int i = 0; i < 100 && !p.wait_exit(0.05); ++i) p.send(" ");
  ASSERT_TRUE(p.wait_exit());
  EXPECT_EQ(p.exit_status(), 0);
  EXPECT_EQ(p.stty_after(), p.stty_before());
}

TEST(TerminalE2e, PipedTranscript) {
  const PipeResult r = run_with_pipes(PROGRAM_BINARY, "10\n10\n15\nn\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output.find('\x1b'), std::string::npos);
  EXPECT_EQ(r.output.find('\a'), std::string::npos);
  EXPECT_NE(r.output.find("\n  Berechnung eines invertierenden Verstärkers mit OP-AMP\n"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("\n  Wie hoch soll der Eingangswiderstand in kΩ sein? 10\n"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("\n  Der Gegenkopplungswiderstand hat 90 kΩ\n"), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("\n  Möchten Sie nochmal (j/n)? n\n"), std::string::npos) << r.output;
}

TEST(TerminalE2e, PipedInputEndingEarlyEndsInOrder) {
  for (const char* input : {"10\n", "", "10\n10"}) {
    const PipeResult r = run_with_pipes(PROGRAM_BINARY, input);
    EXPECT_EQ(r.status, 0) << input;
    EXPECT_NE(r.output.find("Eingangswiderstand"), std::string::npos) << input;
  }
  const PipeResult again = run_with_pipes(PROGRAM_BINARY, "1\n2\n3\nj\r\n4\n");
  EXPECT_EQ(again.status, 0);
  EXPECT_NE(again.output.find("Möchten Sie nochmal (j/n)? j\n\n  Berechnung"), std::string::npos)
      << again.output;
}

}  // namespace
