/*
 * Checks the key decoder by feeding it raw terminal bytes with made-up times and comparing the
 * keys that come out, so no test sleeps or reads a clock. A table of byte strings covers the
 * decoding itself, each string fed in one piece to a fresh decoder and then run past the escape
 * timeout. The single tests after it cover what depends on state between calls: input split over
 * several feeds, the wait of an unfinished sequence, the cursor report and the removal of Ctrl-C.
 */
#include "console/key_decoder.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace console {
namespace {

std::vector<Key> decode(std::string_view bytes, bool settle = true) {
  KeyDecoder d;
  d.feed(bytes, 0.0);
  // One second is far beyond the 0.05 timeout, so a trailing Esc that feed() left waiting comes
  // out as a key; without this step the LoneEsc case would yield nothing.
  if (settle) d.advance(1.0);
  std::vector<Key> out;
  while (d.has_key()) out.push_back(d.take_key());
  return out;
}

Key K(KeyCode code) { return named_key(code); }
// Takes the CP437 byte, not the Unicode value: ä is 0x84 here.
Key C(std::uint8_t ch) { return char_key(ch); }
// Built by hand because named_key() sets ch to 0, and Key equality compares ch as well as the
// code.
Key Ctl(std::uint8_t code) { return Key{KeyCode::control, code}; }

struct Case {
  const char* name;
  // Filled from a plain literal, it ends at the first zero byte; a case containing one needs an
  // explicit length.
  std::string bytes;
  std::vector<Key> keys;
};

// Shown in test listings and failures instead of the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name << " \"";
  // Unsigned, so that bytes from 0x80 up give valid indexes into kHex: 0xC3 prints as c (12) and
  // 3.
  for (unsigned char ch : c.bytes) {
    if (ch < 0x20 || ch >= 0x7F) {
      static constexpr char kHex[] = "0123456789abcdef";
      *os << "\\x" << kHex[ch >> 4] << kHex[ch & 15];
    } else {
      *os << ch;
    }
  }
  *os << '"';
}

class KeyTable : public ::testing::TestWithParam<Case> {};

TEST_P(KeyTable, Decodes) {
  const Case& c = GetParam();
  EXPECT_EQ(decode(c.bytes), c.keys) << c.name;
}

// The last argument turns each case name into a test name, so names must be unique and made of
// letters and digits. Some literals are split because a hex escape swallows every hex digit after
// it. The meaning of a number depends on the final byte: in ESC [ 5 D the lone 5 is the Ctrl
// modifier, while in ESC [ 5 ~ it is a key number, one without a table row, hence a function key.
INSTANTIATE_TEST_SUITE_P(
    Sequences, KeyTable,
    ::testing::Values(
        Case{"ArrowsCsi",
             "\x1b[A\x1b[B\x1b[C\x1b[D",
             {K(KeyCode::up), K(KeyCode::down), K(KeyCode::right), K(KeyCode::left)}},
        Case{"ArrowsSs3",
             "\x1bOA\x1bOB\x1bOC\x1bOD",
             {K(KeyCode::up), K(KeyCode::down), K(KeyCode::right), K(KeyCode::left)}},
        Case{"HomeTilde", "\x1b[1~", {K(KeyCode::home)}},
        Case{"EndTilde", "\x1b[4~", {K(KeyCode::end)}},
        Case{"HomeEndLetters", "\x1b[H\x1b[F", {K(KeyCode::home), K(KeyCode::end)}},
        Case{"HomeEndSs3", "\x1bOH\x1bOF", {K(KeyCode::home), K(KeyCode::end)}},
        Case{"HomeEndRxvt", "\x1b[7~\x1b[8~", {K(KeyCode::home), K(KeyCode::end)}},
        Case{"CtrlArrowsXterm",
             "\x1b[1;5D\x1b[1;5C",
             {K(KeyCode::ctrl_left), K(KeyCode::ctrl_right)}},
        Case{
            "CtrlArrowsOldForm", "\x1b[5D\x1b[5C", {K(KeyCode::ctrl_left), K(KeyCode::ctrl_right)}},
        Case{"CtrlArrowsRxvt", "\x1bOd\x1bOc", {K(KeyCode::ctrl_left), K(KeyCode::ctrl_right)}},
        Case{"ShiftLeftIsLeft", "\x1b[1;2D", {K(KeyCode::left)}},
        Case{"CtrlEndForms",
             "\x1b[1;5F\x1b[8^\x1b[4;5~",
             {K(KeyCode::ctrl_end), K(KeyCode::ctrl_end), K(KeyCode::ctrl_end)}},
        Case{"InsertDelete", "\x1b[2~\x1b[3~", {K(KeyCode::insert), K(KeyCode::del)}},
        Case{"PageKeysIgnored", "\x1b[5~\x1b[6~", {K(KeyCode::function), K(KeyCode::function)}},
        Case{"F1ToF4Ss3",
             "\x1bOP\x1bOQ\x1bOR\x1bOS",
             {K(KeyCode::function), K(KeyCode::function), K(KeyCode::function),
              K(KeyCode::function)}},
        Case{"F5ToF12Tilde",
             "\x1b[15~\x1b[17~\x1b[24~",
             {K(KeyCode::function), K(KeyCode::function), K(KeyCode::function)}},
        Case{"LinuxConsoleF1F5", "\x1b[[A\x1b[[E", {K(KeyCode::function), K(KeyCode::function)}},
        Case{"ModifiedFunctionKey", "\x1b[15;5~", {K(KeyCode::function)}},
        Case{"EnterIsCr", "\r", {K(KeyCode::enter)}}, Case{"LfIsCtrlJ", "\n", {Ctl(10)}},
        Case{"BackspaceBothForms",
             std::string("\x7f\x08"),
             {K(KeyCode::backspace), K(KeyCode::backspace)}},
        Case{"Tab", "\t", {K(KeyCode::tab)}}, Case{"CtrlCBreaks", "\x03", {K(KeyCode::interrupt)}},
        Case{"OtherControls", "\x15\x01\x1a", {Ctl(21), Ctl(1), Ctl(26)}},
        Case{"PlainText", "1x0", {C('1'), C('x'), C('0')}},
        Case{"UmlautsAndOhm", "äÖßΩµ", {C(0x84), C(0x99), C(0xE1), C(0xEA), C(0xE6)}},
        Case{"MuAndOhmLookAlikes", "\xce\xbc\xe2\x84\xa6", {C(0xE6), C(0xEA)}},
        Case{"NoCp437Form", "€", {C('?')}},
        Case{"InvalidUtf8Byte",
             "\xff"
             "a",
             {C('?'), C('a')}},
        // Alt and a key arrive as Esc and the character in one write: no Esc, no character.
        Case{"AltKeyIgnored", "\x1bx", {K(KeyCode::function)}},
        Case{"AltKeyThenText",
             "\x1b"
             "a5",
             {K(KeyCode::function), C('5')}},
        Case{"AltUmlautIgnored",
             "\x1bä"
             "b",
             {K(KeyCode::function), C('b')}},
        Case{"AltBlankIgnored", "\x1b ", {K(KeyCode::function)}},
        Case{"EscBeforeEnter", "\x1b\r", {K(KeyCode::escape), K(KeyCode::enter)}},
        Case{"EscBeforeAltKey", "\x1b\x1bx", {K(KeyCode::escape), K(KeyCode::function)}},
        Case{"TwoEscs", "\x1b\x1b", {K(KeyCode::escape), K(KeyCode::escape)}},
        Case{"LoneEsc", "\x1b", {K(KeyCode::escape)}},
        Case{"UnaskedCursorReport", "\x1b[12;1R", {K(KeyCode::function)}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(KeyDecoder, LoneEscWaitsForItsTimeout) {
  KeyDecoder d;
  d.feed("\x1b", 10.0);
  EXPECT_FALSE(d.has_key());
  ASSERT_TRUE(d.deadline());
  EXPECT_DOUBLE_EQ(*d.deadline(), 10.0 + KeyDecoder::kEscapeTimeout);
  d.advance(10.0 + KeyDecoder::kEscapeTimeout / 2);
  EXPECT_FALSE(d.has_key());
  // Exactly at the deadline counts as expired, since advance() compares with >=.
  d.advance(10.0 + KeyDecoder::kEscapeTimeout);
  ASSERT_TRUE(d.has_key());
  EXPECT_EQ(d.take_key(), K(KeyCode::escape));
  EXPECT_FALSE(d.deadline());
}

TEST(KeyDecoder, AltKeySplitAcrossReadsWithinTheWaitIsStillIgnored) {
  KeyDecoder d;
  d.feed("\x1b", 2.0);
  // At 2.025 the Esc is still waiting, so the letter joins it and both bytes become one ignored
  // key.
  d.feed("a", 2.0 + KeyDecoder::kEscapeTimeout / 2);
  d.advance(3.0);
  ASSERT_TRUE(d.has_key());
  EXPECT_EQ(d.take_key(), K(KeyCode::function));
  EXPECT_FALSE(d.has_key());
}

TEST(KeyDecoder, EscTypedLongBeforeACharacterStandsAlone) {
  // The reader was busy and never advanced the decoder: the Esc still has had its wait.
  KeyDecoder d;
  d.feed("\x1b", 2.0);
  // feed() resolves stale bytes before appending new ones; in the other order Esc and a would
  // merge into one Alt combination.
  d.feed("a", 2.0 + 2 * KeyDecoder::kEscapeTimeout);
  std::vector<Key> keys;
  while (d.has_key()) keys.push_back(d.take_key());
  EXPECT_EQ(keys, (std::vector<Key>{K(KeyCode::escape), C('a')}));
}

TEST(KeyDecoder, AltUmlautSplitInsideItsBytesWaits) {
  KeyDecoder d;
  // 0xC3 announces a two-byte character, so both bytes stay pending until 0xA4 completes it.
  d.feed("\x1b\xc3", 0.0);
  EXPECT_FALSE(d.has_key());
  d.feed("\xa4", 0.01);
  ASSERT_TRUE(d.has_key());
  EXPECT_EQ(d.take_key(), K(KeyCode::function));
  EXPECT_FALSE(d.has_key());
  EXPECT_FALSE(d.deadline());
}

TEST(KeyDecoder, SequenceSplitAcrossReadsInTime) {
  KeyDecoder d;
  d.feed("\x1b[", 1.0);
  d.feed("1;5", 1.01);
  EXPECT_FALSE(d.has_key());
  // The wait runs from the first byte at 1.0 and later pieces do not renew it; 1.02 is still
  // inside the limit of 1.05.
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
  // Forces the bare ESC O out as a function key. Otherwise the 5 would be taken as its letter and
  // lost.
  d.advance(1.0);
  d.feed("5", 1.0);
  std::vector<Key> keys;
  while (d.has_key()) keys.push_back(d.take_key());
  EXPECT_EQ(keys, (std::vector<Key>{K(KeyCode::function), C('5')}));
}

TEST(KeyDecoder, CursorReportWhenAskedKeepsTypeAhead) {
  KeyDecoder d;
  // Must precede the feed, because bytes are parsed as they arrive; the report is then stored
  // apart from the keys around it.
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
  // Split because "\x03b" would be read as the single byte 0x3B.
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
