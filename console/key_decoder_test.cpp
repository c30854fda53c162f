#include "console/key_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace console {
namespace {

std::vector<Key> decode(std::string_view bytes, bool settle = true) {
  KeyDecoder d;
  d.feed(bytes, 0.0);
  if (settle) d.advance(1.0);
  std::vector<Key> out;
  while (d.has_key()) out.push_back(d.take_key());
  return out;
}

Key K(KeyCode code) { return named_key(code); }
Key C(std::uint8_t ch) { return char_key(ch); }
Key Ctl(std::uint8_t code) { return Key{KeyCode::control, code}; }

struct Case {
  const char* name;
  std::string bytes;
  std::vector<Key> keys;
};

class KeyTable : public ::testing::TestWithParam<Case> {};

TEST_P(KeyTable, Decodes) {
  const Case& c = GetParam();
  EXPECT_EQ(decode(c.bytes), c.keys) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, KeyTable,
    ::testing::Values(
        Case{"arrows csi",
             "\x1b[A\x1b[B\x1b[C\x1b[D",
             {K(KeyCode::up), K(KeyCode::down), K(KeyCode::right), K(KeyCode::left)}},
        Case{"arrows ss3",
             "\x1bOA\x1bOB\x1bOC\x1bOD",
             {K(KeyCode::up), K(KeyCode::down), K(KeyCode::right), K(KeyCode::left)}},
        Case{"home tilde (tmux, linux)", "\x1b[1~", {K(KeyCode::home)}},
        Case{"end tilde (tmux, linux)", "\x1b[4~", {K(KeyCode::end)}},
        Case{"home end letters (xterm)", "\x1b[H\x1b[F", {K(KeyCode::home), K(KeyCode::end)}},
        Case{"home end ss3", "\x1bOH\x1bOF", {K(KeyCode::home), K(KeyCode::end)}},
        Case{"home end rxvt", "\x1b[7~\x1b[8~", {K(KeyCode::home), K(KeyCode::end)}},
        Case{"ctrl-left/right xterm",
             "\x1b[1;5D\x1b[1;5C",
             {K(KeyCode::ctrl_left), K(KeyCode::ctrl_right)}},
        Case{"ctrl-left/right old form",
             "\x1b[5D\x1b[5C",
             {K(KeyCode::ctrl_left), K(KeyCode::ctrl_right)}},
        Case{"ctrl-left/right rxvt",
             "\x1bOd\x1bOc",
             {K(KeyCode::ctrl_left), K(KeyCode::ctrl_right)}},
        Case{"shift-left is a plain left", "\x1b[1;2D", {K(KeyCode::left)}},
        Case{"ctrl-end forms",
             "\x1b[1;5F\x1b[8^\x1b[4;5~",
             {K(KeyCode::ctrl_end), K(KeyCode::ctrl_end), K(KeyCode::ctrl_end)}},
        Case{"insert delete", "\x1b[2~\x1b[3~", {K(KeyCode::insert), K(KeyCode::del)}},
        Case{"page keys are ignored",
             "\x1b[5~\x1b[6~",
             {K(KeyCode::function), K(KeyCode::function)}},
        Case{"f1-f4 ss3",
             "\x1bOP\x1bOQ\x1bOR\x1bOS",
             {K(KeyCode::function), K(KeyCode::function), K(KeyCode::function),
              K(KeyCode::function)}},
        Case{"f5-f12 tilde",
             "\x1b[15~\x1b[17~\x1b[24~",
             {K(KeyCode::function), K(KeyCode::function), K(KeyCode::function)}},
        Case{"linux console f1 f5", "\x1b[[A\x1b[[E", {K(KeyCode::function), K(KeyCode::function)}},
        Case{"modified function key", "\x1b[15;5~", {K(KeyCode::function)}},
        Case{"enter is cr", "\r", {K(KeyCode::enter)}}, Case{"lf is ctrl-j", "\n", {Ctl(10)}},
        Case{"backspace both forms",
             std::string("\x7f\x08"),
             {K(KeyCode::backspace), K(KeyCode::backspace)}},
        Case{"tab", "\t", {K(KeyCode::tab)}},
        Case{"ctrl-c breaks", "\x03", {K(KeyCode::interrupt)}},
        Case{"ctrl-u and other controls", "\x15\x01\x1a", {Ctl(21), Ctl(1), Ctl(26)}},
        Case{"plain text", "1x0", {C('1'), C('x'), C('0')}},
        Case{"umlauts and ohm to cp437", "äÖßΩµ", {C(0x84), C(0x99), C(0xE1), C(0xEA), C(0xE6)}},
        Case{"greek mu and ohm sign look-alikes", "\xce\xbc\xe2\x84\xa6", {C(0xE6), C(0xEA)}},
        Case{"no cp437 form", "€", {C('?')}},
        Case{"invalid utf-8 byte",
             "\xff"
             "a",
             {C('?'), C('a')}},
        Case{"esc then text (alt+key)", "\x1bx", {K(KeyCode::escape), C('x')}},
        Case{"two escs", "\x1b\x1b", {K(KeyCode::escape), K(KeyCode::escape)}},
        Case{"lone esc after its timeout", "\x1b", {K(KeyCode::escape)}},
        Case{"cursor report unasked is no key", "\x1b[12;1R", {K(KeyCode::function)}}),
    [](const ::testing::TestParamInfo<Case>& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n + "_" + std::to_string(info.index);
    });

TEST(KeyDecoder, LoneEscWaitsForItsTimeout) {
  KeyDecoder d;
  d.feed("\x1b", 10.0);
  EXPECT_FALSE(d.has_key());
  ASSERT_TRUE(d.deadline());
  EXPECT_DOUBLE_EQ(*d.deadline(), 10.0 + KeyDecoder::kEscapeTimeout);
  d.advance(10.0 + KeyDecoder::kEscapeTimeout / 2);
  EXPECT_FALSE(d.has_key());
  d.advance(10.0 + KeyDecoder::kEscapeTimeout);
  ASSERT_TRUE(d.has_key());
  EXPECT_EQ(d.take_key(), K(KeyCode::escape));
  EXPECT_FALSE(d.deadline());
}

TEST(KeyDecoder, SequenceSplitAcrossReadsInTime) {
  KeyDecoder d;
  d.feed("\x1b[", 1.0);
  d.feed("1;5", 1.01);
  EXPECT_FALSE(d.has_key());
  d.feed("D", 1.02);
  ASSERT_TRUE(d.has_key());
  EXPECT_EQ(d.take_key(), K(KeyCode::ctrl_left));
  EXPECT_FALSE(d.has_key());
}

TEST(KeyDecoder, Utf8SplitAcrossReads) {
  KeyDecoder d;
  d.feed("\xc3", 0.0);
  EXPECT_FALSE(d.has_key());
  d.feed("\xa4", 0.001);
  ASSERT_TRUE(d.has_key());
  EXPECT_EQ(d.take_key(), C(0x84));
}

TEST(KeyDecoder, StaleUnfinishedSequenceResolvesAndTheRestStillDecodes) {
  KeyDecoder d;
  d.feed("\x1bO", 0.0);
  d.advance(1.0);
  d.feed("5", 1.0);
  std::vector<Key> keys;
  while (d.has_key()) keys.push_back(d.take_key());
  EXPECT_EQ(keys, (std::vector<Key>{K(KeyCode::function), C('5')}));
}

TEST(KeyDecoder, CursorReportWhenAskedKeepsTypeAhead) {
  KeyDecoder d;
  d.expect_cursor_report(true);
  d.feed("7\x1b[14;3R8", 0.0);
  const auto report = d.take_cursor_report();
  ASSERT_TRUE(report);
  EXPECT_EQ(report->row, 14);
  EXPECT_EQ(report->col, 3);
  std::vector<Key> keys;
  while (d.has_key()) keys.push_back(d.take_key());
  EXPECT_EQ(keys, (std::vector<Key>{C('7'), C('8')}));
}

TEST(KeyDecoder, TakeInterruptLeavesOtherKeys) {
  KeyDecoder d;
  d.feed(
      "a\x03"
      "b",
      0.0);
  EXPECT_TRUE(d.take_interrupt());
  EXPECT_FALSE(d.take_interrupt());
  std::vector<Key> keys;
  while (d.has_key()) keys.push_back(d.take_key());
  EXPECT_EQ(keys, (std::vector<Key>{C('a'), C('b')}));
}

}  // namespace
}  // namespace console
