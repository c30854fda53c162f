// Piped bytes into lines: line ends, the kept length of a long line, the unended rest at the
// end of input; fed through a real pipe, one chunk per read.
#include "console/line_reader.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

namespace console {
namespace {

struct LineCase {
  const char* name;
  std::vector<std::string> chunks;  // each arrives with one read
  std::vector<std::string> lines;   // CP437 bytes, as the reader gives them
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// Lines taken after each chunk, then after the input's end, until the reader has ended.
std::vector<std::string> read_all(const std::vector<std::string>& chunks) {
  int fds[2];
  EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
  LineReader reader;
  std::vector<std::string> lines;
  auto take = [&] {
    while (auto line = reader.take_line()) lines.push_back(*line);
  };
  for (const std::string& chunk : chunks) {
    EXPECT_EQ(write(fds[1], chunk.data(), chunk.size()), static_cast<ssize_t>(chunk.size()));
    reader.read_from(fds[0]);
    take();
  }
  close(fds[1]);
  for (int reads = 0; !reader.ended() && reads < 100; ++reads) {
    reader.read_from(fds[0]);
    take();
  }
  close(fds[0]);
  EXPECT_TRUE(reader.ended());
  return lines;
}

const std::string k1024(LineReader::kLineBytes, '7');

class LineReaderCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineReaderCases, Lines) { EXPECT_EQ(read_all(GetParam().chunks), GetParam().lines); }

INSTANTIATE_TEST_SUITE_P(
    Table, LineReaderCases,
    ::testing::Values(LineCase{"one_line", {"10\n"}, {"10"}}, LineCase{"nothing", {}, {}},
                      LineCase{"empty_lines", {"\n\r\n"}, {"", ""}},
                      LineCase{"several_in_one_read", {"1\n2\n3\n"}, {"1", "2", "3"}},
                      LineCase{"crlf", {"j\r\n"}, {"j"}},
                      LineCase{"crlf_split_over_reads", {"ab\r", "\ncd"}, {"ab", "cd"}},
                      LineCase{"line_split_over_reads", {"12", "34", "\n"}, {"1234"}},
                      LineCase{"unended_rest_at_the_end", {"10\n10"}, {"10", "10"}},
                      LineCase{"lone_cr_inside_kept", {"a\rb\n"}, {"a\rb"}},
                      LineCase{"utf8_to_cp437", {"\xc2\xb5\xce\xa9\n"}, {"\xe6\xea"}},
                      LineCase{"exactly_the_kept_length", {k1024 + "\n"}, {k1024}},
                      LineCase{"longer_line_keeps_its_start", {k1024 + "8888\n5\n"}, {k1024, "5"}},
                      LineCase{"cut_line_keeps_its_last_kept_byte", {k1024 + "\r\n"}, {k1024}},
                      LineCase{"cut_line_unended", {k1024, "99"}, {k1024}},
                      LineCase{"cut_before_a_cr",
                               {std::string(LineReader::kLineBytes - 1, '7') + "\r" + "x\n"},
                               {std::string(LineReader::kLineBytes - 1, '7') + "\r"}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(LineReader, ReadOnAClosedDescriptorEndsTheInput) {
  LineReader reader;
  reader.read_from(-1);
  EXPECT_TRUE(reader.ended());
  EXPECT_FALSE(reader.take_line());
}

TEST(LineReader, InterruptedOrEmptyNonBlockingReadDoesNotEnd) {
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_CLOEXEC | O_NONBLOCK), 0);
  LineReader reader;
  reader.read_from(fds[0]);  // EAGAIN: nothing yet
  EXPECT_FALSE(reader.ended());
  EXPECT_FALSE(reader.take_line());
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
}  // namespace console
