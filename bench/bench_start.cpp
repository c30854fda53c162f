// What starting costs: each program run with no input (it starts, shows its first screen and
// ends at the end of input), its CPU time against a minimal C++ program started the same way.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace {

// CPU milliseconds of one run, input and output on /dev/null.
double run_once(const char* binary) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>(binary), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, binary, &actions, nullptr, argv, environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", binary);
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

double median_cpu(const char* binary, int runs) {
  std::vector<double> v;
  for (int i = 0; i < runs; ++i) v.push_back(run_once(binary));
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_start MINIMAL PROGRAM...\n");
    return 2;
  }
  constexpr int kRuns = 31;
  const double base = median_cpu(argv[1], kRuns);
  std::printf("start and end at once, cpu against the minimal program (%.2f ms):\n", base);
  for (int i = 2; i < argc; ++i) {
    const double cpu = median_cpu(argv[i], kRuns);
    std::string name = argv[i];
    name = name.substr(name.find_last_of('/') + 1);
    std::printf("  %-10s %6.2f ms (%5.2fx)\n", name.c_str(), cpu, base > 0 ? cpu / base : 0.0);
  }
  return 0;
}
