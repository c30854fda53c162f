// Checks on a program run in a pseudo-terminal that several program tests share.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>

#include "console/testing/pty_terminal.hpp"

namespace console::testing {

// The program ends by itself with exit status 0 and leaves the terminal settings as it found
// them.
inline ::testing::AssertionResult exits_in_order(PtyProgram& p) {
  if (!p.wait_exit()) return ::testing::AssertionFailure() << "still running\n" << p.screen_text();
  if (p.exit_status() != 0)
    return ::testing::AssertionFailure() << "exit status " << p.exit_status() << "\n"
                                         << p.screen_text();
  if (p.stty_after() != p.stty_before())
    return ::testing::AssertionFailure()
           << "terminal settings changed: " << p.stty_before() << " -> " << p.stty_after();
  return ::testing::AssertionSuccess();
}

// exits_in_order, and the terminal shows a blank screen: the end on a cleared screen.
inline ::testing::AssertionResult exits_cleared(PtyProgram& p) {
  ::testing::AssertionResult in_order = exits_in_order(p);
  if (!in_order) return in_order;
  for (int r = 1; r <= 24; ++r)
    if (!p.row(r).empty())
      return ::testing::AssertionFailure() << "row " << r << " is not blank\n" << p.screen_text();
  return ::testing::AssertionSuccess();
}

// Waits until row r (1-based) reads the text, trailing blanks trimmed: after a redraw has shown
// one text, the rows it has still to reach may be on their way.
inline ::testing::AssertionResult shows_row(PtyProgram& p, int r, std::string_view utf8,
                                            double seconds = 10) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (p.row(r) != utf8) {
    if (std::chrono::steady_clock::now() >= deadline)
      return ::testing::AssertionFailure()
             << "row " << r << " reads \"" << p.row(r) << "\", not \"" << utf8 << "\"\n"
             << p.screen_text();
    p.pump(0.02);
  }
  return ::testing::AssertionSuccess();
}

}  // namespace console::testing
