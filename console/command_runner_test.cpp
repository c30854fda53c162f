// The command runner: the interpreter runs the command and is waited for; an interpreter that
// cannot start is told apart from a command that fails; the caller's Ctrl-C handling is back
// afterwards.
#include "console/command_runner.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace console {
namespace {

// Runs in the child before the interpreter: a change the command can see.
void mark_in_child() {
  if (chdir("/") != 0) _exit(126);
}

TEST(CommandRunner, RunsTheCommandAndWaitsForIt) {
  std::string path = (std::filesystem::temp_directory_path() / "command_runner_XXXXXX").string();
  const int fd = mkstemp(path.data());
  ASSERT_GE(fd, 0);
  close(fd);
  const std::string command = "sleep 0.1; pwd > " + path;
  EXPECT_TRUE(run_interpreter("/bin/sh", command, mark_in_child));
  std::ifstream written(path);
  std::string text;
  std::getline(written, text);
  EXPECT_EQ(text, "/");
  std::remove(path.c_str());
}

TEST(CommandRunner, FailingCommandStillCountsAsStarted) {
  EXPECT_TRUE(run_interpreter("sh", "exit 3", nullptr));
}

TEST(CommandRunner, MissingInterpreterIsNotStarted) {
  EXPECT_FALSE(run_interpreter("/nonexistent/interpreter", "true", nullptr));
  EXPECT_FALSE(run_interpreter("no-such-interpreter-here", "true", nullptr));
}

TEST(CommandRunner, InterruptHandlingIsGivenBackAfterwards) {
  struct sigaction before {};
  sigaction(SIGINT, nullptr, &before);
  ASSERT_TRUE(run_interpreter("/bin/sh", "true", nullptr));
  struct sigaction after {};
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
}  // namespace console
