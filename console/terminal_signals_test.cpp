// The guard's signal handling in this process: what was found ignored stays ignored, a Ctrl-C
// signal is noted and wakes a wait, and release gives every signal back as it was found.
#include "console/terminal_signals.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

namespace console {
namespace {

void (*handler_of(int sig))(int) {
  struct sigaction sa {};
  sigaction(sig, nullptr, &sa);
  return sa.sa_handler;
}

TEST(TerminalGuard, KeepsIgnoredSignalsAndGivesTheRestBack) {
  void (*const found_hup)(int) = signal(SIGHUP, SIG_IGN);
  void (*const found_winch)(int) = handler_of(SIGWINCH);
  void (*const found_int)(int) = handler_of(SIGINT);
  {
    TerminalGuard guard;
    guard.install(/*break_by_signal=*/true, /*watch_size=*/true);
    EXPECT_EQ(handler_of(SIGHUP), SIG_IGN) << "ignored as found";
    EXPECT_NE(handler_of(SIGWINCH), found_winch);
    EXPECT_GT(guard.wake_fd(), 2) << "the wake-up pipe stays off the standard streams";
    if (found_int != SIG_IGN) {
      EXPECT_FALSE(guard.take_interrupt());
      raise(SIGINT);
      struct pollfd fd = {guard.wake_fd(), POLLIN, 0};
      EXPECT_EQ(poll(&fd, 1, 1000), 1) << "the signal wakes a wait";
      EXPECT_TRUE(guard.take_interrupt());
      EXPECT_FALSE(guard.take_interrupt()) << "noted once";
    }
    guard.release();
    EXPECT_EQ(handler_of(SIGWINCH), found_winch);
    EXPECT_EQ(handler_of(SIGINT), found_int);
  }
  signal(SIGHUP, found_hup);
}

}  // namespace
}  // namespace console
