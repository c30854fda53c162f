// Placing the band: at the cursor, lifted where it would not fit, at the top where the cursor
// is not known; the size notice centred on a small terminal; the leave bytes after each.
#include "console/terminal_band.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace console {
namespace {

// 58 columns wide but 60 bytes in UTF-8, since ö and ß take two each. On 60 columns one column
// stays free on either side, so the centred notice starts at column 2; counting bytes would give
// column 1.
const std::string kNotice = "Bitte das Terminal auf mindestens 80x25 Zeichen vergrößern";

struct BandCase {
  const char* name;
  int rows, cols;
  // Row and column count from 1; nullopt stands for a position that is not known.
  std::optional<KeyDecoder::CursorReport> cursor;
  std::string starts_with;  // the first bytes written
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BandCase.
void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }

class BandStart : public ::testing::TestWithParam<BandCase> {};

TEST_P(BandStart, FirstBytes) {
  const BandCase& c = GetParam();
  Screen screen;
  TerminalBand band(screen);
  band.set_size(c.rows, c.cols);
  std::string out;
  band.start(out, c.cursor);
  // Only the prefix counts, so what is drawn after it may change freely; output shorter than the
  // prefix fails.
  EXPECT_EQ(out.substr(0, c.starts_with.size()), c.starts_with);
  // One short side is enough: 30x40 has the rows but not the columns.
  EXPECT_EQ(band.notice_shown(), c.rows < 25 || c.cols < 80);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, BandStart,
    ::testing::Values(
        BandCase{"cursor_unknown_top", 25, 80, std::nullopt, "\x1b[0m\x1b[1H\x1b[J"},
        BandCase{"cursor_at_line_start", 40, 80, KeyDecoder::CursorReport{5, 1},
                 "\x1b[0m\x1b[5H\x1b[J"},
        BandCase{"cursor_behind_text_next_line", 40, 80, KeyDecoder::CursorReport{5, 7},
                 "\x1b[0m\x1b[6H\x1b[J"},
        // Row 20 of 30: 25 rows from there need 14 more lines; the band starts at row 6.
        BandCase{"lifted_to_fit", 30, 80, KeyDecoder::CursorReport{20, 1},
                 "\x1b[30H" + std::string(14, '\n') + "\x1b[0m\x1b[6H\x1b[J"},
        BandCase{"notice_centred", 20, 60, KeyDecoder::CursorReport{3, 1},
                 "\x1b[0m\x1b[H\x1b[2J\x1b[10;2H" + kNotice},
        BandCase{"notice_too_narrow_for_it", 30, 40, std::nullopt,
                 "\x1b[0m\x1b[H\x1b[2J\x1b[15;1H" + kNotice}),
    [](const ::testing::TestParamInfo<BandCase>& info) { return std::string(info.param.name); });

TEST(TerminalBand, LeavingAfterTheNoticeGoesToTheNextLine) {
  Screen screen;
  TerminalBand band(screen);
  band.set_size(20, 60);
  std::string out;
  band.start(out, std::nullopt);
  std::string end, command;
  band.leave_at_end(end);
  band.leave_for_command(command);
  // The carriage return is needed because raw mode switches output processing off, and a bare line
  // feed would keep the column.
  EXPECT_EQ(end, "\x1b[0m\x1b[?25h\r\n");
  EXPECT_EQ(command, "");
}

TEST(TerminalBand, GrowingReplacesTheNoticeWithTheBand) {
  Screen screen;
  TerminalBand band(screen);
  band.set_size(20, 60);
  std::string out;
  band.start(out, std::nullopt);
  ASSERT_TRUE(band.notice_shown());
  band.set_size(25, 80);
  // Drops what start() wrote, so that the prefix below can only come from the redraw.
  out.clear();
  band.redraw_whole(out);
  EXPECT_FALSE(band.notice_shown());
  const std::string redraw = "\x1b[0m\x1b[1H\x1b[J";
  EXPECT_EQ(out.substr(0, redraw.size()), redraw);
}

TEST(TerminalBand, HandlerSequenceResetsTheScrollRegionAndMovesAbsolutely) {
  Screen screen;
  TerminalBand band(screen);
  band.set_size(25, 80);
  std::string out;
  band.start(out, std::nullopt);
  // Resetting the scroll region also homes the cursor, so the move has to come after it. It is
  // absolute because a signal can arrive with the cursor anywhere.
  EXPECT_EQ(band.handler_leave_sequence(), "\x1b[r\x1b[0m\x1b[?25h\x1b[1H");
}

}  // namespace
}  // namespace console
