// The ends of a run: every orderly end gives status 0 and says nothing on the error stream; any
// other exception gives the terminal back first, then one line naming the program and the fault,
// and status 70.
#include "console/program.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>

namespace console {
namespace {

// A host that writes a mark on the error stream when it gives the terminal back, so the order
// of giving back and reporting shows in one stream.
class MarkingHost final : public Host, public Clock {
 public:
  bool throw_on_finish = false;
  bool throw_on_key = false;
  bool interactive_ = false;

  bool reads_lines() const override { return false; }
  Key next_key() override {
    if (throw_on_key) throw std::runtime_error("key lost");
    throw InputEnded{};
  }
  std::optional<Text> next_line() override { return std::nullopt; }
  bool interactive() const override { return interactive_; }
  void discard_typeahead() override {}
  void present() override {}
  void present_now_and_then() override {}
  void ring_bell() override {}
  Clock& clock() override { return *this; }
  ToneSink& tone_sink() override { return sink_; }
  bool run_command(const std::string&, const std::string&) override { return true; }
  void finish() override {
    ssize_t ignored = write(STDERR_FILENO, "[finish]", 8);
    (void)ignored;
    if (throw_on_finish) throw std::runtime_error("terminal lost");
  }
  double now() override { return 0; }
  bool wait_until(double) override { return true; }

 private:
  SilentSink sink_;
};

struct Outcome {
  int status = -1;
  std::string errors;
};

// Runs the routine with standard error going to a file, and gives back what arrived there.
Outcome run(MarkingHost& host, const Routine& routine) {
  std::fflush(stderr);
  std::FILE* capture = std::tmpfile();
  const int saved = dup(STDERR_FILENO);
  dup2(fileno(capture), STDERR_FILENO);
  Screen screen;
  Outcome out;
  out.status = run_with_host("negamp", screen, host, routine);
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::rewind(capture);
  char buf[512];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, capture)) > 0;) out.errors.append(buf, n);
  std::fclose(capture);
  return out;
}

std::string what_of_out_of_range_at() {
  try {
    (void)std::string("ab").at(5);
  } catch (const std::out_of_range& e) {
    return e.what();
  }
  return "";
}

struct EndCase {
  const char* name;
  std::function<void()> routine;
  bool interactive = false;
  int status;
  std::string errors;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class RunEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(RunEnds, StatusAndErrorStream) {
  const EndCase& c = GetParam();
  MarkingHost host;
  host.interactive_ = c.interactive;
  const Outcome out = run(host, c.routine);
  EXPECT_EQ(out.status, c.status);
  EXPECT_EQ(out.errors, c.errors);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RunEnds,
    ::testing::Values(
        EndCase{"returns", [] {}, false, 0, "[finish]"},
        EndCase{"program_end", [] { throw ProgramEnd{}; }, false, 0, "[finish]"},
        EndCase{"error_stop",
                [] {
                  throw ErrorStop{Fault::overflow, {1, 2}};
                },
                false, 0, "[finish]"},
        EndCase{"break_stop", [] { throw BreakStop{}; }, false, 0, "[finish]"},
        EndCase{"output_gone", [] { throw OutputGone{}; }, false, 0, "[finish]"},
        EndCase{"input_ended", [] { throw InputEnded{}; }, false, 0, "[finish]"},
        EndCase{"out_of_memory", [] { throw std::bad_alloc{}; }, false, 0, "[finish]"},
        EndCase{"runtime_error", [] { throw std::runtime_error("boom"); }, false, 70,
                "[finish]negamp: internal error: boom\n"},
        EndCase{"string_at_out_of_range", [] { (void)std::string("ab").at(5); }, false, 70,
                "[finish]negamp: internal error: " + what_of_out_of_range_at() + "\n"},
        EndCase{"not_a_std_exception", [] { throw 42; }, false, 70,
                "[finish]negamp: internal error: unknown exception\n"},
        EndCase{"interrupted_escaping", [] { throw Interrupted{}; }, false, 70,
                "[finish]negamp: internal error: unknown exception\n"},
        // The stop waits for a key at an interactive terminal, and no key comes any more.
        EndCase{"break_waiting_for_a_key", [] { throw BreakStop{}; }, true, 0, "[finish]"}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST(RunEnds, FailureReportingAKnownEndStaysStatusZero) {
  MarkingHost host;
  host.interactive_ = true;
  host.throw_on_key = true;
  const Outcome out = run(host, [] { throw ErrorStop{Fault::division_by_zero, {}}; });
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.errors, "[finish]");
}

TEST(RunEnds, FailureWhileGivingBackAfterAFaultStillReportsIt) {
  MarkingHost host;
  host.throw_on_finish = true;
  const Outcome out = run(host, [] { throw std::logic_error("bad state"); });
  EXPECT_EQ(out.status, 70);
  EXPECT_EQ(out.errors, "[finish]negamp: internal error: bad state\n");
}

TEST(RunEnds, FailureWhileGivingBackAfterAnOrderlyEndStillEnds) {
  MarkingHost host;
  host.throw_on_finish = true;
  const Outcome out = run(host, [] { throw ProgramEnd{}; });
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.errors, "[finish]");
}

}  // namespace
}  // namespace console
