// A fault escaping a real program: the terminal is given back (raw mode left, colours reset,
// cursor shown) before one line on the error stream names the program and the fault; status 70.
#include <gtest/gtest.h>

#include "console/testing/pty_terminal.hpp"

namespace {

using console::testing::PipedProgram;
using console::testing::PtyProgram;

TEST(InternalError, OnATerminalTheLineFollowsTheGivenBackScreen) {
  PtyProgram p(FAULT_PROBE_BINARY);
  ASSERT_TRUE(p.wait_exit()) << p.screen_text();
  EXPECT_EQ(p.exit_status(), 70);
  EXPECT_EQ(p.stty_after(), p.stty_before());
  EXPECT_TRUE(p.cursor_visible());
  EXPECT_EQ(p.row(1), "vorher");
  EXPECT_EQ(p.bg(1, 1), 6);
  // Written after the reset: at the start of the row below the output, in the normal colours.
  EXPECT_EQ(p.row(2), "faultprobe: internal error: boom") << p.screen_text();
  EXPECT_EQ(p.fg(2, 1), -1);
  EXPECT_EQ(p.bg(2, 1), -1);
  EXPECT_EQ(p.cursor_row(), 3);
  EXPECT_EQ(p.cursor_col(), 1);
}

TEST(InternalError, OnPipesTheTranscriptEndsAndTheLineGoesToTheErrorStream) {
  PipedProgram p(FAULT_PROBE_BINARY);
  p.close_input();
  ASSERT_TRUE(p.wait_exit()) << p.output();
  EXPECT_EQ(p.exit_status(), 70);
  EXPECT_EQ(p.output(), "vorher\n");
  EXPECT_EQ(p.error_output(), "faultprobe: internal error: boom\n");
}

}  // namespace
