#include "console/command_runner.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace console {

bool run_interpreter(const std::string& interpreter, const std::string& command,
                     void (*in_child)()) {
  // Made before the fork: the child of a process with threads keeps to simple calls.
  std::vector<char*> argv = {const_cast<char*>(interpreter.c_str()), const_cast<char*>("-c"),
                             const_cast<char*>(command.c_str()), nullptr};
  // The child tells through this pipe, closed on a successful exec, why the exec failed.
  int status_pipe[2];
  if (pipe2(status_pipe, O_CLOEXEC) != 0) return false;
  const pid_t pid = fork();
  if (pid < 0) {
    close(status_pipe[0]);
    close(status_pipe[1]);
    return false;
  }
  if (pid == 0) {
    close(status_pipe[0]);
    if (in_child) in_child();
    execvp(argv[0], argv.data());
    const int err = errno;
    ssize_t ignored = write(status_pipe[1], &err, sizeof err);
    (void)ignored;
    _exit(127);
  }
  close(status_pipe[1]);
  struct sigaction ignore {
  }, old_int{}, old_quit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);
  int err = 0;
  ssize_t n;
  do n = read(status_pipe[0], &err, sizeof err);
  while (n < 0 && errno == EINTR);
  close(status_pipe[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  return n <= 0;
}

}  // namespace console
