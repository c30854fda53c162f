// The real binary on a pseudo-terminal and through pipes: raw mode and its restoration, key
// decoding, drawing as a terminal emulator sees it, and the plain transcript.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "console/testing/pty_checks.hpp"
#include "console/testing/pty_terminal.hpp"

namespace {

using console::testing::exits_in_order;
using console::testing::PipedProgram;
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
  ASSERT_TRUE(exits_in_order(p));
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(p.row(r), "") << r;
  EXPECT_EQ(p.fg(1, 1), -1);
  EXPECT_EQ(p.bg(1, 1), -1);
  EXPECT_EQ(p.bg(12, 40), -1);
  EXPECT_TRUE(p.cursor_visible());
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
  ASSERT_TRUE(exits_in_order(p));
  // The final screen stays; the cursor rests below it.
  EXPECT_EQ(p.row(2), "  Berechnung eines invertierenden Verstärkers mit OP-AMP");
  EXPECT_EQ(p.cursor_col(), 1);
}

TEST(TerminalE2e, SignalsGiveTheTerminalBack) {
  for (int sig : {SIGTERM, SIGINT, SIGQUIT}) {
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
  EXPECT_TRUE(exits_in_order(p));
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

constexpr std::string_view kFirstPrompt = "  Wie hoch soll der Eingangswiderstand in kΩ sein? ";
constexpr std::string_view kTitle = "  Berechnung eines invertierenden Verstärkers mit OP-AMP";

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::size_t count_of(const std::string& text, std::string_view needle) {
  std::size_t n = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos;
       at = text.find(needle, at + needle.size()))
    ++n;
  return n;
}

// The terminal goes away: with SIGHUP as the program found it, and ignored (nohup), where
// only the failing reads and writes tell.
TEST(TerminalE2e, HangUpEndsInOrderAtOnce) {
  for (bool ignored : {false, true}) {
    SCOPED_TRACE(ignored ? "SIGHUP ignored" : "SIGHUP as found");
    PtyOptions options;
    if (ignored) options.ignored_signals = {SIGHUP};
    PtyProgram p(PROGRAM_BINARY, options);
    ASSERT_TRUE(p.wait_for(kFirstPrompt)) << p.screen_text();
    const auto start = std::chrono::steady_clock::now();
    p.hang_up();
    ASSERT_TRUE(p.wait_exit(2));
    EXPECT_LT(seconds_since(start), 0.5);
    EXPECT_EQ(p.exit_status(), 0);
  }
}

TEST(TerminalE2e, SighupFromOutsideEndsInOrderAndGivesTheTerminalBack) {
  PtyProgram p(PROGRAM_BINARY);
  answer(p, kFirstPrompt, "10\r");
  ASSERT_TRUE(p.wait_for("Spannungsverstärkung sein? ")) << p.screen_text();
  p.signal(SIGHUP);
  ASSERT_TRUE(p.wait_exit(2)) << p.screen_text();
  EXPECT_TRUE(exits_in_order(p));
  EXPECT_TRUE(p.cursor_visible());
  // The screen stays as it was; nothing is cleared.
  EXPECT_EQ(p.row(2), kTitle);
  EXPECT_EQ(p.row(5), std::string(kFirstPrompt) + "10");
}

// Under nohup a SIGHUP does nothing: the dialogue goes on to its normal end.
TEST(TerminalE2e, SignalIgnoredByTheParentStaysIgnored) {
  PtyOptions options;
  options.ignored_signals = {SIGHUP};
  PtyProgram p(PROGRAM_BINARY, options);
  ASSERT_TRUE(p.wait_for(kFirstPrompt)) << p.screen_text();
  p.signal(SIGHUP);
  EXPECT_FALSE(p.wait_exit(0.3));
  p.send("10\r");
  answer(p, "Spannungsverstärkung sein? ", "10\r");
  answer(p, "Masse aus? ", "15\r");
  ASSERT_TRUE(p.wait_for("Möchten Sie nochmal (j/n)? ")) << p.screen_text();
  EXPECT_EQ(p.row(9), "  Der Gegenkopplungswiderstand hat 90 kΩ");
  p.send("n\r");
  EXPECT_TRUE(exits_in_order(p));
}

// `yes 5 | negamp | head -c1`: once the output cannot be written, the program ends at its next
// read or print, quietly, with status 0.
TEST(TerminalE2e, ReaderOfTheOutputGoneEndsInOrder) {
  PipedProgram p(PROGRAM_BINARY);
  std::string answers;
  for (int i = 0; i < 2000; ++i) answers += "5\n";
  p.send(answers.substr(0, 64));
  ASSERT_TRUE(p.wait_for("sein?")) << p.output();
  p.close_output();
  const auto start = std::chrono::steady_clock::now();
  while (!p.wait_exit(0.01) && seconds_since(start) < 2) p.send(answers, 0.05);
  ASSERT_TRUE(p.wait_exit(0));
  EXPECT_LT(seconds_since(start), 0.5);
  EXPECT_EQ(p.exit_status(), 0);
  EXPECT_EQ(p.error_output(), "");
}

// Ctrl-C on the keyboard while the screen goes to a pipe (`negamp | cat`): "*Break*" behind
// the prompt in the transcript, the orderly end, status 0, the terminal as it was.
TEST(TerminalE2e, CtrlCWithTheScreenRedirectedBreaks) {
  PtyOptions options;
  options.screen_to_pipe = true;
  PtyProgram p(PROGRAM_BINARY, options);
  ASSERT_TRUE(p.wait_for_piped(kFirstPrompt)) << p.piped_output();
  p.send("12\x03");
  ASSERT_TRUE(p.wait_exit(2)) << p.piped_output();
  EXPECT_TRUE(exits_in_order(p));
  const std::string out = p.piped_output();
  const std::string last = std::string(kFirstPrompt) + "*Break*\n";
  ASSERT_GE(out.size(), last.size() + 1) << out;
  EXPECT_EQ(out.substr(out.size() - last.size() - 1), "\n" + last);
  EXPECT_EQ(out.find("Beliebige Taste"), std::string::npos);
}

// A SIGINT to a program on pipes is the same break.
TEST(TerminalE2e, InterruptOnPipesBreaks) {
  PipedProgram p(PROGRAM_BINARY);
  p.send("10\n");
  ASSERT_TRUE(p.wait_for("Spannungsverstärkung sein? ")) << p.output();
  p.signal(SIGINT);
  ASSERT_TRUE(p.wait_exit(2)) << p.output();
  EXPECT_EQ(p.exit_status(), 0);
  EXPECT_NE(p.output().find("\n  Wie hoch soll die Spannungsverstärkung sein? *Break*\n"),
            std::string::npos)
      << p.output();
}

// Stopped from outside and continued: while stopped the terminal has its own settings (where
// the stop can be caught); on continuing the program takes raw mode again, redraws the whole
// screen over what the shell wrote, and the question goes on.
TEST(TerminalE2e, StopAndContinueGoOnWithTheQuestion) {
  for (int stop : {SIGTSTP, SIGSTOP}) {
    SCOPED_TRACE(stop == SIGTSTP ? "SIGTSTP" : "SIGSTOP");
    PtyOptions options;
    options.job_control = true;
    PtyProgram p(PROGRAM_BINARY, options);
    answer(p, kFirstPrompt, "10\r");
    ASSERT_TRUE(p.wait_for("Spannungsverstärkung sein? ")) << p.screen_text();
    p.send("1");
    ASSERT_TRUE(p.wait_for("Spannungsverstärkung sein? 1")) << p.screen_text();
    p.signal(stop);
    ASSERT_TRUE(p.wait_stopped()) << p.screen_text();
    if (stop == SIGTSTP) {
      EXPECT_EQ(p.stty_after(), p.stty_before());
      EXPECT_TRUE(p.cursor_visible());
    }
    p.shell_takes_terminal("\x1b[H\x1b[2J[1]+  Stopped\r\n$ fg\r\n");
    p.signal(SIGCONT);
    ASSERT_TRUE(p.wait_for(kTitle)) << p.screen_text();
    ASSERT_TRUE(p.wait_for("Spannungsverstärkung sein? 1")) << p.screen_text();
    EXPECT_NE(p.stty_after(), p.stty_before()) << "raw mode again";
    EXPECT_EQ(p.row(1), "");
    EXPECT_EQ(p.row(5), std::string(kFirstPrompt) + "10");
    EXPECT_EQ(p.row(6), "  Wie hoch soll die Spannungsverstärkung sein? 1");
    // The redraw may still be on its way when the question's text has shown.
    for (int i = 0; i < 100 && !(p.cursor_row() == 6 && p.cursor_col() == 49); ++i) p.pump(0.02);
    EXPECT_EQ(p.cursor_row(), 6);
    EXPECT_EQ(p.cursor_col(), 49);
    // The typed line goes on: a second digit, Enter, and the next question.
    p.send("0\r");
    answer(p, "Masse aus? ", "15\r");
    ASSERT_TRUE(p.wait_for("Möchten Sie nochmal (j/n)? ")) << p.screen_text();
    EXPECT_EQ(p.row(9), "  Der Gegenkopplungswiderstand hat 90 kΩ");
    p.send("n\r");
    EXPECT_TRUE(exits_in_order(p));
  }
}

// `program &`, then `fg`: taking the terminal in the background stops the program; continued
// in the foreground it has raw mode like any other start (no echo, Ctrl-C is the key).
TEST(TerminalE2e, StartedInTheBackgroundTakesRawModeInTheForeground) {
  PtyOptions options;
  options.job_control = true;
  options.start_in_background = true;
  PtyProgram p(PROGRAM_BINARY, options);
  ASSERT_TRUE(p.wait_for(kFirstPrompt)) << p.screen_text();
  EXPECT_NE(p.stty_after(), p.stty_before()) << "raw mode";
  p.send("10\r");
  ASSERT_TRUE(p.wait_for("Spannungsverstärkung sein? ")) << p.screen_text();
  EXPECT_EQ(p.row(5), std::string(kFirstPrompt) + "10");
  EXPECT_EQ(p.row(6), "  Wie hoch soll die Spannungsverstärkung sein?");
  p.send("\x03");
  ASSERT_TRUE(p.wait_for("Beliebige Taste")) << p.screen_text();
  for (int i = 0; i < 100 && !p.wait_exit(0.05); ++i) p.send(" ");
  EXPECT_TRUE(exits_in_order(p));
}

// Made smaller than the screen while a question waits: the notice shows at once; large enough
// again, the whole screen comes back with the answer being typed, and the question goes on.
TEST(TerminalE2e, ShrinkingShowsTheNoticeAtOnceAndGrowingRedraws) {
  PtyProgram p(PROGRAM_BINARY);
  answer(p, kFirstPrompt, "12");
  ASSERT_TRUE(p.wait_for(std::string(kFirstPrompt) + "12")) << p.screen_text();
  p.resize(20, 60);
  EXPECT_TRUE(p.wait_for("Bitte das Terminal auf mindestens 80x25 Zeichen vergrößern", 2))
      << p.screen_text();
  p.resize(25, 80);
  ASSERT_TRUE(p.wait_for(kTitle)) << p.screen_text();
  ASSERT_TRUE(p.wait_for(std::string(kFirstPrompt) + "12")) << p.screen_text();
  p.send("\r");
  ASSERT_TRUE(p.wait_for("Spannungsverstärkung sein? ")) << p.screen_text();
  EXPECT_EQ(p.row(5), std::string(kFirstPrompt) + "12");
  p.send("\x03");
  ASSERT_TRUE(p.wait_for("Beliebige Taste")) << p.screen_text();
  for (int i = 0; i < 100 && !p.wait_exit(0.05); ++i) p.send(" ");
  EXPECT_TRUE(exits_in_order(p));
}

// Started with standard input closed (`program <&-`): nothing can ever be read, so the program
// ends in order at once, as at the end of its input.
TEST(TerminalE2e, ClosedStandardInputEndsInOrder) {
  int out[2];
  ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(STDIN_FILENO);
    setsid();
    signal(SIGPIPE, SIG_DFL);
    execl(PROGRAM_BINARY, PROGRAM_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string output;
  const auto start = std::chrono::steady_clock::now();
  for (bool open = true; open && seconds_since(start) < 3;) {
    struct pollfd fd = {out[0], POLLIN, 0};
    if (poll(&fd, 1, 50) <= 0) continue;
    char buf[4096];
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n > 0)
      output.append(buf, static_cast<std::size_t>(n));
    else
      open = false;
  }
  close(out[0]);
  int st = 0;
  pid_t r = 0;
  while ((r = waitpid(pid, &st, WNOHANG)) == 0 && seconds_since(start) < 3)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (r != pid) {
    kill(pid, SIGKILL);
    waitpid(pid, &st, 0);
    FAIL() << "still waiting for input\n" << output;
  }
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << st;
  EXPECT_NE(output.find(kFirstPrompt), std::string::npos) << output;
}

// The program's peak memory for a short piped session, the yardstick for the endless inputs
// below (a sanitizer build needs more of its own).
long baseline_rss_kib() {
  const PipeResult r = run_with_pipes(PROGRAM_BINARY, "10\n10\n15\nn\n");
  EXPECT_GT(r.max_rss_kib, 0);
  return r.max_rss_kib;
}

// Far less than any of the 16 MiB lines below would need if they were kept.
constexpr long kEndlessInputAllowanceKib = 4 * 1024;

// A piped line without an end keeps only what a line may hold (255 characters); memory stays
// small, and the line, once ended, is an answer like any other.
TEST(TerminalE2e, EndlessPipedLineKeepsItsFirst255Characters) {
  const long baseline = baseline_rss_kib();
  PipedProgram p(PROGRAM_BINARY);
  const std::string chunk(1 << 20, '7');
  for (int i = 0; i < 16; ++i) ASSERT_EQ(p.send(chunk), chunk.size());
  const long peak = p.peak_rss_kib();
  EXPECT_GT(peak, 0);
  EXPECT_LT(peak, baseline + kEndlessInputAllowanceKib) << "KiB for a 16 MiB line";
  p.send("\n10\n10\n15\nn\n");
  p.close_input();
  ASSERT_TRUE(p.wait_exit()) << p.output();
  EXPECT_EQ(p.exit_status(), 0);
  // 255 sevens, far too many for a single: the overflow, and the question again.
  EXPECT_EQ(std::count(p.output().begin(), p.output().end(), '7'), 255);
  EXPECT_NE(p.output().find("\n\nÜberlauf\n" + std::string(kFirstPrompt) + "10\n"),
            std::string::npos)
      << p.output();
  EXPECT_NE(p.output().find("\n  Der Gegenkopplungswiderstand hat 90 kΩ\n"), std::string::npos);
}

TEST(TerminalE2e, EndlessInputFromDevZeroKeepsMemorySmall) {
  const long baseline = baseline_rss_kib();
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int zero = open("/dev/zero", O_RDONLY);
    const int null = open("/dev/null", O_WRONLY);
    dup2(zero, 0);
    dup2(null, 1);
    setsid();
    execl(PROGRAM_BINARY, PROGRAM_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  int st = 0;
  EXPECT_EQ(waitpid(pid, &st, WNOHANG), 0) << "still reading its first line";
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(pid));
  long peak = -1;
  if (FILE* f = std::fopen(path, "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::sscanf(line, "VmHWM: %ld kB", &peak) == 1) break;
    std::fclose(f);
  }
  kill(pid, SIGKILL);
  waitpid(pid, &st, 0);
  EXPECT_GT(peak, 0);
  EXPECT_LT(peak, baseline + kEndlessInputAllowanceKib) << "KiB after reading /dev/zero";
}

#ifdef HYSTRIG_BINARY
// Nobody hears a transcript: hystrig's repeated search with its sweeps (about 18 s of tones on
// a terminal) runs without waiting.
TEST(TerminalE2e, RedirectedRunWaitsForNoTones) {
  const auto start = std::chrono::steady_clock::now();
  const PipeResult r = run_with_pipes(HYSTRIG_BINARY, "45\n44.9\n.9\nn\n50\n.6\nk\nn\n", 20);
  EXPECT_EQ(r.status, 0);
  EXPECT_LT(seconds_since(start), 1.5);
  EXPECT_EQ(count_of(r.output, "Der gemeinsame Emitterwiderstand hat"), 30u);
}
#endif

#ifdef CCSTAGE_BINARY
// Nor the bells: ten refused answers cost no time, and the transcript has no bell character.
TEST(TerminalE2e, RedirectedRunWaitsForNoBells) {
  std::string input;
  for (int i = 0; i < 10; ++i) input += "1.99\n";
  input += "12\n10\n100\nn\n";
  const auto start = std::chrono::steady_clock::now();
  const PipeResult r = run_with_pipes(CCSTAGE_BINARY, input, 20);
  EXPECT_EQ(r.status, 0);
  EXPECT_LT(seconds_since(start), 1.0);
  EXPECT_EQ(count_of(r.output, "!!! ZU KLEIN !!!"), 10u) << r.output;
  EXPECT_EQ(r.output.find('\a'), std::string::npos);
  EXPECT_NE(r.output.find("Pv= 60 mW"), std::string::npos) << r.output;
}
#endif

}  // namespace
