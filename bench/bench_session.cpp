// Measures whole scripted sessions of the programs as processes, against a minimal C++
// program started the same way: CPU and wall time, peak memory, and the bytes a program sends
// to a terminal for one pass against the characters that pass leaves visible.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/testing/pty_terminal.hpp"

extern char** environ;

namespace {

// Figures of one child process, or in median_of the per-figure medians of many. The memory figure
// is ru_maxrss as wait4 delivers it, which Linux counts in KiB.
struct Run {
  double cpu_ms = 0;
  double wall_ms = 0;
  long max_rss_kib = 0;
};

// One run with the input on a pipe and the output read from a pipe and dropped.
Run run_piped(const std::string& binary, const std::string& input) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) std::perror("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child reads the first pipe as its standard input and writes the second as its standard
  // output. It must also drop its copy of in[1]: while it held a write end of its own input pipe,
  // it would never see the end of input.
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, in[1]);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char* argv[] = {const_cast<char*>(binary.c_str()), nullptr};
  // The clock starts before the spawn, so wall time includes creating and loading the process.
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv, environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", binary.c_str());
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  // The parent gives up the child's ends. If it kept out[1] open, the read below would never
  // report end of file and the loop would not end.
  close(in[0]);
  close(out[1]);
  std::size_t written = 0;
  // A blocking write larger than the room in the pipe could hang here while the child hangs on a
  // full output pipe. Non-blocking writes let one loop serve both directions.
  fcntl(in[1], F_SETFL, O_NONBLOCK);
  bool in_open = true;
  char buf[65536];
  for (;;) {
    // Once the input is closed its slot holds -1, which poll ignores, so only the output is still
    // watched.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {in_open ? in[1] : -1, POLLOUT, 0}};
    poll(fds, 2, 1000);
    if (in_open && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
      // Empty input writes 0 bytes, which already equals input.size(), so the pipe closes at once
      // and the child sees end of input.
      const ssize_t n = write(in[1], input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      if (n < 0 || written == input.size()) {
        close(in[1]);
        in_open = false;
      }
    }
    if (fds[0].revents & (POLLIN | POLLHUP)) {
      if (read(out[0], buf, sizeof buf) <= 0) break;
    }
  }
  close(out[0]);
  if (in_open) close(in[1]);
  int status = 0;
  rusage usage{};
  // wait4 reaps this one child and returns its usage alone; a total over all children would mix in
  // earlier runs.
  wait4(pid, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  Run r;
  // User and system time added, in ms: 0 s and 1500 µs give 1.5.
  r.cpu_ms = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
             (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  r.wall_ms = std::chrono::duration<double, std::milli>(end - start).count();
  r.max_rss_kib = usage.ru_maxrss;
  return r;
}

// Takes the median of each figure separately, so the three values may come from different runs.
// With 31 runs it is the sorted element 15; an even count takes the upper of the middle two. The
// count must be at least 1.
Run median_of(const std::string& binary, const std::string& input, int runs) {
  std::vector<Run> all;
  for (int i = 0; i < runs; ++i) all.push_back(run_piped(binary, input));
  auto median = [&](auto key) {
    std::vector<double> v;
    for (const Run& r : all) v.push_back(key(r));
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  Run m;
  m.cpu_ms = median([](const Run& r) { return r.cpu_ms; });
  m.wall_ms = median([](const Run& r) { return r.wall_ms; });
  m.max_rss_kib = static_cast<long>(median([](const Run& r) { return double(r.max_rss_kib); }));
  return m;
}

void report(const char* what, const Run& r, const Run& minimal) {
  std::printf("%-28s cpu %7.2f ms (%5.2fx minimal)  wall %8.2f ms (%5.2fx)  peak %6.2f MiB\n", what,
              r.cpu_ms, minimal.cpu_ms > 0 ? r.cpu_ms / minimal.cpu_ms : 0.0, r.wall_ms,
              minimal.wall_ms > 0 ? r.wall_ms / minimal.wall_ms : 0.0, r.max_rss_kib / 1024.0);
}

// Counts the non-blank characters on rows 1 to 25. An ä is the bytes C3 A4; A4 is a continuation
// byte and is skipped, so the letter counts once.
int count_visible(const console::testing::PtyProgram& p) {
  int visible = 0;
  for (int r = 1; r <= 25; ++r) {
    const std::string row = p.row(r);
    for (unsigned char c : row)
      if (c != ' ' && (c & 0xC0) != 0x80) ++visible;  // count code points, not bytes
  }
  return visible;
}

std::string read_file(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_session NEGAMP MINIMAL [PROGRAM INPUT_FILE]...\n");
    return 2;
  }
  const std::string negamp = argv[1], minimal = argv[2];
  constexpr int kRuns = 31;
  // Measured first because every later report divides by it; its own line therefore shows 1.00x.
  const Run base = median_of(minimal, "", kRuns);
  report("minimal C++ program", base, base);
  const Run neg = median_of(negamp, "10\n10\n15\nj\n4.7\n3.3\n12\nn\n", kRuns);
  report("negamp, two passes piped", neg, base);
  // Each further pair is a program and the piped input of its longest search.
  for (int i = 3; i + 1 < argc; i += 2) {
    const std::string binary = argv[i];
    const std::string input = read_file(argv[i + 1]);
    const Run run = median_of(binary, input, 11);
    // Without a slash find_last_of returns npos, and npos + 1 wraps to 0, so the whole name is
    // kept.
    const std::string label = binary.substr(binary.find_last_of('/') + 1) + ", longest search";
    report(label.c_str(), run, base);
  }

  console::testing::PtyProgram p(negamp);
  // After one failed wait the && skips the later waits, while the answers are still sent; the
  // failure is reported once, after the program has been told to end.
  bool ok = p.wait_for("sein?");
  p.send("10\r");
  ok = ok && p.wait_for("verstärkung sein? ");
  p.send("10\r");
  ok = ok && p.wait_for("Masse aus?");
  p.send("15\r");
  ok = ok && p.wait_for("nochmal (j/n)?");
  p.pump(0.2);
  // Bytes and visible characters are both taken before the closing answer is sent, so they
  // describe the same pass.
  const std::size_t bytes = p.bytes_received();
  const int visible = count_visible(p);
  p.send("n\r");
  p.wait_exit();
  if (!ok) {
    std::fprintf(stderr, "the terminal pass did not complete:\n%s\n", p.screen_text().c_str());
    return 1;
  }
  std::printf(
      "negamp, one pass on a terminal: %zu bytes for %d visible characters = %.2f bytes "
      "per character\n",
      bytes, visible, visible ? double(bytes) / visible : 0.0);
  return 0;
}
