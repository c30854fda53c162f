// Tests of the stage programs' shared procedures: the rounding tables and their edges, the
// range-limited entry in both forms (refusals, bells, chirp, what stays on the screen, colours)
// and the drawing procedures.
#include "stages/common/stage_procedures.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "console/testing/session.hpp"

namespace {

using console::ErrorStop;
using console::Fault;
using console::Integer;
using console::Single;
using console::Text;
using console::operator""_s;
using console::operator""_cp;
using console::testing::colors_from;
using console::testing::find_row;
using console::testing::foreground_row;
using console::testing::full_row_text;
using console::testing::full_width;
using console::testing::Session;
using console::testing::SessionOptions;
using stages::EntryColors;

// What the screen would show for a number: the console number format, without its blanks.
std::string shown(Single value) {
  // The format puts a sign place before the number and a blank behind it; both go, so the tests
  // can compare plain digits.
  std::string text = console::number_text(value);
  while (!text.empty() && text.front() == ' ') text.erase(text.begin());
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The expected value is text as the screen shows it, so a value below 1 has no leading zero:
// ".68".
struct RoundCase {
  float value;
  const char* expected;
};

// ---------------------------------------------------------------------------------------------
// E-series rounding

TEST(RoundToE6, StandardValuesFromTheirBands) {
  // 5.64 and 5.639 lie on either side of a band limit. 0.75 is below the table and is scaled up to
  // 7.5, which gives 6.8 / 10.
  const std::vector<RoundCase> cases = {
      {4.6f, "4.7"}, {5.64f, "6.8"},      {5.639f, "4.7"},  {0.75f, ".68"},
      {8.5f, "10"},  {1000.0f, "1000"},   {0.014f, ".015"}, {0.011f, ".01"},
      {1.0f, "1"},   {33000.0f, "33000"}, {2.0f, "2.2"},
  };
  for (const RoundCase& c : cases) {
    // Starts at 0, which no case expects, so a call that leaves the result alone fails.
    Single result = 0;
    stages::round_to_e6(Single(c.value), result);
    EXPECT_EQ(shown(result), c.expected) << "value " << c.value;
  }
}

// 8.0 is the upper end of the whole table: it is scaled down to 0.8 and lands in the first band of
// the next decade, giving 10, while 7.999 still gives 6.8.
TEST(RoundToE6, EveryLimitBelongsToTheBandAbove) {
  const std::vector<RoundCase> cases = {
      {0.8f, "1"},    {1.2f, "1.5"},  {1.8f, "2.2"}, {2.64f, "3.3"},
      {3.96f, "4.7"}, {5.64f, "6.8"}, {8.0f, "10"},  {7.999f, "6.8"},
  };
  for (const RoundCase& c : cases) {
    Single result = 0;
    stages::round_to_e6(Single(c.value), result);
    EXPECT_EQ(shown(result), c.expected) << "value " << c.value;
  }
}

TEST(RoundToE12, StandardValuesFromTheirBands) {
  // The limits of the table are all here, with 1.09 and 7.47 just below two of them. 850 is scaled
  // to 8.5 with factor 100 and gives 820.
  const std::vector<RoundCase> cases = {
      {8.5f, "8.2"},     {0.85f, ".82"},  {9.5f, "10"},   {850.0f, "820"}, {1.1f, "1.2"},
      {1.09f, "1"},      {110.0f, "120"}, {0.9f, "1"},    {9.0f, "10"},    {1.32f, "1.5"},
      {1.65f, "1.8"},    {1.98f, "2.2"},  {2.42f, "2.7"}, {2.97f, "3.3"},  {3.63f, "3.9"},
      {4.29f, "4.7"},    {5.17f, "5.6"},  {6.16f, "6.8"}, {7.48f, "8.2"},  {7.47f, "6.8"},
      {0.0123f, ".012"},
  };
  for (const RoundCase& c : cases) {
    Single result = 0;
    stages::round_to_e12(Single(c.value), result);
    EXPECT_EQ(shown(result), c.expected) << "value " << c.value;
  }
}

// Compared as singles rather than as shown text, since the number format could hide a small error
// from the repeated scaling.
TEST(ESeriesRounding, WholeDecadesAreExact) {
  Single result = 0;
  stages::round_to_e6(1000.0f, result);
  EXPECT_EQ(result.value(), 1000.0f);
  stages::round_to_e12(1000.0f, result);
  EXPECT_EQ(result.value(), 1000.0f);
  stages::round_to_e6(8.0f, result);
  EXPECT_EQ(result.value(), 10.0f);
}

TEST(ESeriesRounding, ZeroLeavesTheResultAsItWas) {
  // 123.5 is not a standard value of either series, so any write to the result would be noticed.
  Single result = 123.5_s;
  stages::round_to_e6(0, result);
  EXPECT_EQ(result.value(), 123.5f);
  stages::round_to_e12(0, result);
  EXPECT_EQ(result.value(), 123.5f);
}

TEST(ESeriesRounding, TheValueKeepsItsFullPrecision) {
  const Single value = 4.6_s;
  Single result = 0;
  stages::round_to_e6(value, result);
  stages::round_to_e12(value, result);
  // The scaling works on a copy; the caller's value must not come back as a standard value.
  EXPECT_EQ(value.value(), 4.6f);
}

// A negative value never reaches the lower table limit, so it is multiplied by ten until the
// single range is exceeded.
TEST(ESeriesRounding, ANegativeValueOverflows) {
  for (auto round : {stages::round_to_e6, stages::round_to_e12}) {
    Single result = 7;
    try {
      round(-4.7_s, result);
      // Reached only if the rounding returns, which for this value is the failure.
      ADD_FAILURE() << "no stop";
    } catch (const ErrorStop& stop) {
      EXPECT_EQ(stop.fault, Fault::overflow);
    }
    // The result is assigned only once a band is found, so the stop leaves the old 7.
    EXPECT_EQ(result.value(), 7.0f);
  }
}

// ---------------------------------------------------------------------------------------------
// Two-place rounding

TEST(RoundTwoPlaces, HalvesGoUpward) {
  struct Case {
    float value;
    float expected;  // the single nearest to the two-place decimal
  };
  // Upward means towards plus infinity: 1.235 gives 1.24, but -1.235 becomes -123.5 + 0.5 = -123
  // and gives -1.23. 99.999 carries over into 100, and 0.004 becomes 0.4 + 0.5 = 0.9, whose floor
  // is 0.
  const std::vector<Case> cases = {
      {1.234f, 1.23f}, {1.235f, 1.24f}, {-1.235f, -1.23f},   {0.125f, 0.13f}, {-0.125f, -0.12f},
      {1.005f, 1.01f}, {0.0f, 0.0f},    {2.0f, 2.0f},        {-2.5f, -2.5f},  {99.999f, 100.0f},
      {0.004f, 0.0f},  {0.005f, 0.01f}, {123.456f, 123.46f},
  };
  for (const Case& c : cases) {
    // Starts at 42 so that the case 0.0 proves a write: unlike the series rounding, this procedure
    // stores a result for zero too.
    Single result = 42;
    stages::round_two_places(Single(c.value), result);
    EXPECT_EQ(result.value(), c.expected) << "value " << c.value;
  }
}

TEST(RoundTwoPlaces, PrintsAsTheTwoPlaceDecimal) {
  Single result = 0;
  stages::round_two_places(1.005_s, result);
  EXPECT_EQ(shown(result), "1.01");
  stages::round_two_places(-0.125_s, result);
  EXPECT_EQ(shown(result), "-.12");
}

// The value itself fits into a single, but the intermediate 1e37 * 100 does not, and the stop
// comes when that is stored.
TEST(RoundTwoPlaces, AHundredfoldBeyondTheRangeOverflows) {
  Single result = 0;
  try {
    stages::round_two_places(1e37f, result);
    ADD_FAILURE() << "no stop";
  } catch (const ErrorStop& stop) {
    EXPECT_EQ(stop.fault, Fault::overflow);
  }
}

// ---------------------------------------------------------------------------------------------
// Range-limited entry

const std::string kHint = "(Geben Sie einen Wert zwischen 2 und 45 ein!)";

// The entry without colours of its own, as cestage asks, and with the hint in cyan and the
// messages in red, each followed by 7 on 0, as ccstage asks.
const EntryColors kCurrentColors{};
const EntryColors kOwnColors{stages::Colors{3, 0}, stages::Colors{4, 0}, stages::Colors{7, 0}};

// One call of the entry on a cleared screen; what it left behind stays readable afterwards.
struct Entry {
  // 99 lies outside the default limits 2 to 45, so it marks a result that has not been written.
  Single result = 99;
  // Set only behind the call, so it stays false while the entry still waits and also when the
  // program stops with an error.
  bool returned = false;
  // The program refers to this object through `this`, so an Entry must stay where it was built.
  // The session is declared last and is therefore destroyed before the members its program writes
  // to.
  std::unique_ptr<Session> session;

  // The order here is row, min, max, whereas the procedure takes max before min.
  Entry(EntryColors colors, Text prompt, Single row = 10, Single min = 2, Single max = 45,
        int fg = 7, int bg = 0, SessionOptions options = {}) {
    session = std::make_unique<Session>(
        "entry",
        [this, colors, prompt, row, min, max, fg, bg] {
          // The colours come before the clearing, so that the whole empty screen already has them
          // and a later change of colour shows up in the rows.
          console::console_color(fg, bg);
          console::console_clear();
          stages::read_number_in_range(max, min, result, row, prompt, colors);
          returned = true;
        },
        options);
  }
  Session& s() { return *session; }
};

const Text kPrompt = "Wie hoch ist die Speisespannung in Volt?"_cp;  // 40 characters
// Screen rows are compared as UTF-8 strings, so the prompt is kept in that form as well.
const std::string kPromptUtf8 = "Wie hoch ist die Speisespannung in Volt?";

// Nothing is typed here: the session stands at the open question, and the checks read the screen
// and the cursor in that state.
TEST(ReadNumberInRange, AsksOnItsRowWithTheHintBelow) {
  for (const EntryColors& colors : {kCurrentColors, kOwnColors}) {
    Entry e(colors, kPrompt);
    Session& s = e.s();
    EXPECT_EQ(s.row(10), kPromptUtf8);
    EXPECT_EQ(s.row(11), kHint);
    // The hint has 45 characters, and the form shown while asking adds one blank.
    EXPECT_EQ(s.full_row(11).substr(0, 46), kHint + " ");
    EXPECT_EQ(s.cursor_row(), 10);
    EXPECT_EQ(s.cursor_col(), 42);  // one blank behind the prompt
    EXPECT_FALSE(s.ended());
  }
}

TEST(ReadNumberInRange, AcceptanceLeavesPromptAnswerAndHint) {
  for (const EntryColors& colors : {kCurrentColors, kOwnColors}) {
    Entry e(colors, kPrompt);
    Session& s = e.s();
    s.line("12");
    // An assertion, because the later checks make sense only after the entry has returned; the
    // dump shows the screen if it has not.
    ASSERT_TRUE(s.ended()) << s.dump();
    EXPECT_TRUE(e.returned);
    EXPECT_EQ(e.result.value(), 12.0f);
    EXPECT_EQ(s.row(10), kPromptUtf8 + " 12");
    EXPECT_EQ(s.row(11), kHint);
    // The redrawn line has 40 + 1 + 2 + 31 = 74 characters and so covers all 43 blocks.
    EXPECT_EQ(s.full_row(10).find("█"), std::string::npos);
    EXPECT_EQ(s.full_row(11).find("█"), std::string::npos);
    EXPECT_EQ(s.cursor_row(), 11);
    EXPECT_EQ(s.cursor_col(), 1);
    // The chirp is recorded among the tones, not the bells, so an accepted answer leaves this list
    // empty.
    EXPECT_TRUE(s.bells().empty());
  }
}

TEST(ReadNumberInRange, AcceptancePlaysTheChirp) {
  Entry e(kCurrentColors, kPrompt);
  Session& s = e.s();
  // Asking alone makes no sound.
  EXPECT_TRUE(s.tones().empty());
  s.line("2");
  // The loop below indexes three tones, so a different number has to end the test here.
  ASSERT_EQ(s.tones().size(), 3u);
  const int frequencies[] = {50, 100, 200};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(s.tones()[i].frequency, frequencies[i]);
    EXPECT_EQ(s.tones()[i].ticks, 1.0);
    if (i > 0) {
      // Later starts show that the tones follow one another in the listed order.
      EXPECT_GT(s.tones()[i].start, s.tones()[i - 1].start);
    }
  }
}

// The refusals compare strictly, so an answer equal to a limit must pass without a bell.
TEST(ReadNumberInRange, BothLimitsAreAccepted) {
  for (const char* answer : {"2", "45"}) {
    Entry e(kCurrentColors, kPrompt);
    e.s().line(answer);
    EXPECT_TRUE(e.returned) << answer;
    EXPECT_EQ(e.result.value(), std::stof(answer));
    EXPECT_TRUE(e.s().bells().empty());
  }
}

TEST(ReadNumberInRange, RefusalsRingAndAskAgain) {
  struct Case {
    const char* answer;
    std::size_t bells;
  };
  // Three bells mean a number out of range, four mean no number. The exact text "0" is a number
  // and merely too small, while "0.0", "00" and "-0" are worth zero without being that text.
  // "1E-50" is not zero when it is read, so it gets three.
  const std::vector<Case> cases = {
      {"1.99", 3}, {"45.01", 3}, {"0", 3},  {"-7", 3}, {"1E-50", 3},
      {"0.0", 4},  {"00", 4},    {"-0", 4}, {".0", 4}, {"   ", 4},
      {"", 4},     {"abc", 4},   {"-", 4},  {".", 4},  {"&H", 4},
  };
  for (const EntryColors& colors : {kCurrentColors, kOwnColors}) {
    for (const Case& c : cases) {
      Entry e(colors, kPrompt);
      Session& s = e.s();
      s.line(c.answer);
      // The entry must still be waiting: the refusal leads back to the question within the same
      // call.
      EXPECT_FALSE(s.ended()) << c.answer;
      EXPECT_EQ(s.bells().size(), c.bells) << c.answer;
      // The question again, its message blanked away.
      EXPECT_EQ(s.row(10), kPromptUtf8) << c.answer << "\n" << s.dump();
      EXPECT_EQ(s.row(11), kHint) << c.answer;
      EXPECT_EQ(s.cursor_row(), 10);
      EXPECT_EQ(s.cursor_col(), 42);
      s.line("3");
      EXPECT_TRUE(e.returned) << c.answer;
      EXPECT_EQ(e.result.value(), 3.0f);
      EXPECT_EQ(s.row(10), kPromptUtf8 + " 3");
      // Three tones in total after a refusal and an acceptance: the refusal itself plays no chirp.
      EXPECT_EQ(s.tones().size(), 3u);
    }
  }
}

TEST(ReadNumberInRange, ARefusedValueStaysInTheResultUntilReplaced) {
  // Declared before the session, whose program holds a reference to it, so it outlives the
  // session.
  Single result = 99;
  Session s("entry", [&] {
    console::console_clear();
    stages::read_number_in_range(45, 2, result, 10, kPrompt, kCurrentColors);
  });
  EXPECT_EQ(result.value(), 99.0f);  // nothing read yet
  s.line("50");
  // The number is stored before it is compared with the limits, so the refused 50 can be seen
  // here.
  EXPECT_EQ(result.value(), 50.0f);
  s.line("abc");  // no number: the result is not touched
  EXPECT_EQ(result.value(), 50.0f);
  s.line("7");
  EXPECT_EQ(result.value(), 7.0f);
}

// With a prompt longer than any caller's (but one the message still fits behind), the message
// runs past the 69 blanks that wipe it, so its place and text remain readable from column 70.
TEST(ReadNumberInRange, MessagesStandBehindThePrompt) {
  struct Case {
    std::size_t prompt_length;
    const char* answer;
    const char* tail;  // columns 70 to 80 of the prompt row afterwards
  };
  // With 58 characters the message starts in column 60, and its 21 characters end exactly in
  // column 80. The blanks reach column 69, so of "!!! ZU KLEIN !!!" the characters from the
  // eleventh on remain: "IN !!!". With 43 characters the longer message starts in column 45, and
  // only its last mark stands in column 70.
  const std::vector<Case> cases = {
      {58, "1", "IN !!!"},
      {58, "46", "SS !!!"},
      {56, "0", " !!!"},
      {43, "x", "!"},
  };
  for (const Case& c : cases) {
    Entry e(kCurrentColors, Text(c.prompt_length, 'P'));
    Session& s = e.s();
    s.line(c.answer);
    const std::string row = s.full_row(10);
    // Up to column 69 the row is as it was before the answer: the prompt, then blanks.
    EXPECT_EQ(row.substr(0, 69),
              std::string(c.prompt_length, 'P') + std::string(69 - c.prompt_length, ' '))
        << c.answer;
    std::string tail = row.substr(69);
    while (!tail.empty() && tail.back() == ' ') tail.pop_back();
    EXPECT_EQ(tail, c.tail) << c.answer << "\n" << s.dump();
  }
}

// A message that does not fit behind the prompt starts on the next line, like any print item,
// and the next attempt's blanks remove it there.
TEST(ReadNumberInRange, AMessageTooLongForThePromptRowIsWipedBelow) {
  // The answer column is 62, and 21 characters from there would need column 82, so the message
  // moves down to the hint row.
  Entry e(kCurrentColors, Text(60, 'P'));
  Session& s = e.s();
  s.line("1");
  EXPECT_EQ(s.row(10), std::string(60, 'P'));
  EXPECT_EQ(s.row(11), kHint);
  EXPECT_EQ(s.row(12), "");
  EXPECT_EQ(s.bells().size(), 3u);
}

TEST(ReadNumberInRange, CcstageColours) {
  Entry e(kOwnColors, Text(58, 'P'));
  Session& s = e.s();
  // The hint in cyan on black up to its trailing blank, the prompt in the normal colours.
  EXPECT_EQ(s.foreground_row(11), colors_from({{1, 3}, {47, 7}}));
  EXPECT_EQ(s.foreground_row(10), std::string(80, '7'));
  for (int r : {10, 11}) EXPECT_EQ(s.background_row(r), std::string(80, '0')) << r;
  s.line("1");
  // The message in red on black from column 60, blanked by the next attempt in 7 on 0 up to
  // column 69; the hint in cyan again, and the blanks behind it in 7.
  EXPECT_EQ(s.foreground_row(10), colors_from({{1, 7}, {70, 4}})) << s.dump();
  EXPECT_EQ(s.foreground_row(11), colors_from({{1, 3}, {47, 7}}));
  for (int r : {10, 11}) EXPECT_EQ(s.background_row(r), std::string(80, '0')) << r;
  s.line("5");
  // The answer line, 91 characters here, runs on into the hint row up to column 11; the hint
  // "ein!)" and its five blanks stay cyan up to column 50.
  EXPECT_EQ(s.foreground_row(11), colors_from({{1, 7}, {12, 3}, {51, 7}}));
  // The answer line fills all 80 columns, so it also replaces what was left of the red message in
  // columns 70 to 80.
  EXPECT_EQ(s.foreground_row(10), std::string(80, '7'));
}

// A message is written over the answer; its trailing blanks wipe as much of a longer answer as
// they reach, no more, while the bells ring.
TEST(ReadNumberInRange, MessagesWipeTheAnswerAsFarAsTheirBlanks) {
  struct Case {
    const char* answer;
    std::string message;
  };
  // Each answer is longer than its message, since the test needs a remainder. The last one has 38
  // characters against 36 of the message, so "KL" stays visible.
  const std::vector<Case> cases = {
      {"1.990000000000000000000000000", "!!! ZU KLEIN !!!     "},
      {"45.01000000000000000000000000", "!!! ZU GROSS !!!     "},
      {"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKL", "!!! DAS IST KEINE ZAHL !!!          "},
  };
  for (const EntryColors& colors : {kCurrentColors, kOwnColors}) {
    for (const Case& c : cases) {
      Entry e(colors, kPrompt);
      Session& s = e.s();
      s.line(c.answer);
      ASSERT_FALSE(s.bells().empty()) << c.answer;
      // Taken while the first bell rings: once the bells are over, the next attempt blanks the
      // message, and the final screen no longer shows it.
      const console::Screen& ringing = s.screen_at_bell(0);
      // The part of the answer the message does not reach. `substr` throws if the answer is
      // shorter than the message.
      const std::string rest = std::string(c.answer).substr(c.message.size());
      EXPECT_EQ(full_row_text(ringing, 10), full_width(kPromptUtf8 + " " + c.message + rest))
          << c.answer;
      // The first column behind the message, where the colour of the typed answer begins again;
      // for 21 characters this is 63.
      const int message_end = 42 + static_cast<int>(c.message.size());
      EXPECT_EQ(foreground_row(ringing, 10), colors.message
                                                 ? colors_from({{1, 7}, {42, 4}, {message_end, 7}})
                                                 : std::string(80, '7'))
          << c.answer;
    }
  }
}

// Without own colours the entry sets none, so question, message and second question all appear in
// the 14 on 1 of the caller. The rows show colours as hexadecimal digits, hence 'e'.
TEST(ReadNumberInRange, CestageKeepsTheCallersColours) {
  Entry e(kCurrentColors, Text(58, 'P'), 10, 2, 45, 14, 1);
  Session& s = e.s();
  s.line("1");
  for (int r : {10, 11}) {
    EXPECT_EQ(s.foreground_row(r), std::string(80, 'e')) << r;
    EXPECT_EQ(s.background_row(r), std::string(80, '1')) << r;
  }
}

TEST(ReadNumberInRange, AnswersAreValuedAndShownAsTyped) {
  struct Case {
    const char* typed;
    float value;
    const char* shown;  // behind the prompt
  };
  // Reading stops at the first character that no longer fits: "12abc" is 12 and "1.5.3" is 1.5.
  // Blanks inside a number are skipped, so "1 2" is 12. "&H10" is hexadecimal 16 and "&17" octal 8
  // + 7 = 15. The quotes keep the comma in the answer, but the value ends before it.
  const std::vector<Case> cases = {
      {" 3", 3.0f, "3"},        {"12abc", 12.0f, "12abc"}, {"1e1", 10.0f, "1e1"},
      {"&H10", 16.0f, "&H10"},  {"1 2", 12.0f, "1 2"},     {"- 5", -5.0f, "- 5"},
      {"1.5.3", 1.5f, "1.5.3"}, {"2E", 2.0f, "2E"},        {"4.5!", 4.5f, "4.5!"},
      {"\"1,5\"", 1.0f, "1,5"}, {"&17", 15.0f, "&17"},     {"3.25", 3.25f, "3.25"},
  };
  for (const Case& c : cases) {
    // The lower limit is -10 here so that "- 5" is accepted as well.
    Entry e(kCurrentColors, kPrompt, 10, -10, 45);
    Session& s = e.s();
    s.line(c.typed);
    ASSERT_TRUE(e.returned) << c.typed << "\n" << s.dump();
    EXPECT_EQ(e.result.value(), c.value) << c.typed;
    EXPECT_EQ(s.row(10), kPromptUtf8 + " " + c.shown) << c.typed;
  }
}

TEST(ReadNumberInRange, SmallLimitsPrintWithoutLeadingZero) {
  Entry e(kCurrentColors, kPrompt, 10, 0.005_s, 0.5_s);
  EXPECT_EQ(e.s().row(11), "(Geben Sie einen Wert zwischen .005 und .5 ein!)");
  e.s().line(".25");
  // The hint is printed a second time on acceptance and has to show the limits in the same form.
  EXPECT_EQ(e.s().row(11), "(Geben Sie einen Wert zwischen .005 und .5 ein!)");
}

TEST(ReadNumberInRange, NegativeLimitsKeepTheirSign) {
  Entry e(kCurrentColors, kPrompt, 10, -3, 0);
  // The minus sign takes the place that is blank for positive numbers, so no gap remains behind
  // "zwischen".
  EXPECT_EQ(e.s().row(11), "(Geben Sie einen Wert zwischen-3 und 0 ein!)");
  // With 0 as the upper limit the literal "0" must get past the check for missing digits and be
  // accepted.
  e.s().line("0");
  EXPECT_TRUE(e.returned);
  EXPECT_EQ(e.result.value(), 0.0f);
}

TEST(ReadNumberInRange, BlocksShowWhereAShortAnswerLineLeavesThem) {
  Entry e(kCurrentColors, "Ub"_cp);
  e.s().line("5");
  // "Ub 5" and 31 blanks end in column 35; the 43 blocks below it reach column 43.
  EXPECT_EQ(
      e.s().row(10), "Ub 5" + std::string(31, ' ') + [] {
        std::string b;
        // The blocks left over are those in columns 36 to 43, eight in all.
        for (int i = 0; i < 8; ++i) b += "█";
        return b;
      }());
  EXPECT_EQ(e.s().full_row(11).find("█"), std::string::npos);
}

TEST(ReadNumberInRange, RowIsRoundedToAWholeNumber) {
  // The hint row is the rounded row plus 1, which is 7; rounding 7.5 by itself would give 8.
  Entry e(kCurrentColors, kPrompt, 6.5_s);  // ties to even: row 6
  EXPECT_EQ(e.s().row(6), kPromptUtf8);
  EXPECT_EQ(e.s().row(7), kHint);
  e.s().line("8");
  EXPECT_EQ(e.s().row(6), kPromptUtf8 + " 8");
  EXPECT_EQ(e.s().cursor_row(), 7);
}

TEST(ReadNumberInRange, ALineTheConsoleRefusesIsReadAgainBelow) {
  Entry e(kOwnColors, kPrompt);
  Session& s = e.s();
  // An unquoted comma is refused by the console's own line input, before the entry gets an answer
  // to judge.
  s.line("1,5");
  const int notice = find_row(s, "Korrigieren Sie die Eingabe");
  // The notice has to stand below the hint row, or it would be wiped by the entry's own output.
  ASSERT_GT(notice, 11) << s.dump();
  EXPECT_FALSE(s.ended());
  s.line("7");
  ASSERT_TRUE(e.returned) << s.dump();
  EXPECT_EQ(e.result.value(), 7.0f);
  EXPECT_EQ(s.row(10), kPromptUtf8 + " 7");
  EXPECT_EQ(s.row(11), kHint);
  // The entry rewrites only its two rows, so the notice is still where it was after the
  // acceptance.
  EXPECT_EQ(find_row(s, "Korrigieren Sie die Eingabe"), notice);
}

TEST(ReadNumberInRange, OutOfSingleRangeStopsWithOverflow) {
  SessionOptions options;
  options.interactive = false;
  Entry e(kCurrentColors, kPrompt, 10, 2, 45, 7, 0, options);
  // 1E39 can be read as a number, but it is beyond the largest single, about 3.4E38, so storing it
  // stops the program before the limits are compared.
  e.s().line("1E39");
  EXPECT_TRUE(e.s().ended());
  // Ended without having returned: the program was stopped inside the entry.
  EXPECT_FALSE(e.returned);
  EXPECT_GT(find_row(e.s(), "Überlauf in Modul ENTRY    an Adresse "), 0) << e.s().dump();
}

TEST(ReadNumberInRange, AnUnfittingTypeMarkStops) {
  SessionOptions options;
  options.interactive = false;
  Entry e(kCurrentColors, kPrompt, 10, 2, 45, 7, 0, options);
  // Not every trailing mark is skipped: "4.5!" is accepted elsewhere as 4.5, while this one stops
  // the program instead of ringing and asking again.
  e.s().line("1.5%");
  EXPECT_TRUE(e.s().ended());
  EXPECT_GT(find_row(e.s(), "Unverträgliche Datentypen in Modul ENTRY"), 0) << e.s().dump();
}

// ---------------------------------------------------------------------------------------------
// Drawing procedures

struct Drawn {
  std::unique_ptr<Session> session;
  // Initialised before the constructor body starts the session, so the program can set it while
  // the session is being built.
  bool returned = false;

  template <typename Draw>
  explicit Drawn(Draw draw) {
    SessionOptions options;
    options.interactive = false;
    session = std::make_unique<Session>(
        "stages",
        [this, draw] {
          // Each drawing starts on an empty screen, so rows it does not touch can be expected to
          // be blank.
          console::console_clear();
          draw();
          // Not reached when the drawing stops with an error, which the tests of bad places rely
          // on.
          returned = true;
        },
        options);
  }
  Session& s() { return *session; }
};

// The start is 40 minus half the length. Length 1 gives 39.5 and goes up to 40, length 35 gives
// 22.5 and goes down to 22; even lengths need no rounding. 78 is the longest text that still
// starts in column 1.
TEST(PrintCentered, StartColumnRoundsHalvesToEven) {
  struct Case {
    int length;
    int start;
  };
  for (const Case& c :
       std::vector<Case>{{33, 24}, {35, 22}, {63, 8}, {34, 23}, {1, 40}, {2, 39}, {78, 1}}) {
    const Text text(static_cast<std::size_t>(c.length), 'x');
    Drawn d([text] { stages::print_centered(Integer{5}, text); });
    EXPECT_EQ(d.s().row(5), std::string(static_cast<std::size_t>(c.start - 1), ' ') +
                                std::string(static_cast<std::size_t>(c.length), 'x'))
        << c.length;
    EXPECT_EQ(d.s().cursor_row(), 6);
    EXPECT_EQ(d.s().cursor_col(), 1);
  }
}

// Length 33 starts in column 24 and length 35 in column 22, since both halves go to the even
// number; both therefore end in column 56.
TEST(PrintCentered, OddLengthsNeighbouringAnEvenHalfEndInTheSameColumn) {
  for (int length : {33, 35}) {
    const Text text(static_cast<std::size_t>(length), 'x');
    Drawn d([text] { stages::print_centered(Integer{3}, text); });
    EXPECT_EQ(d.s().row(3).size(), 56u) << length;
  }
}

// The "x" printed afterwards appears in the next row, which shows that the line is ended even when
// there is nothing to print.
TEST(PrintCentered, EmptyTextOnlyEndsTheLineAtColumn40) {
  Drawn d([] {
    stages::print_centered(Integer{7}, Text());
    console::console_print_text("x");
  });
  EXPECT_EQ(d.s().row(7), "");
  EXPECT_EQ(d.s().row(8), "x");
}

// 40 - 39.5 = 0.5 is rounded to the even 0, and column 0 is refused.
TEST(PrintCentered, ATooLongTextStops) {
  Drawn d([] { stages::print_centered(Integer{5}, Text(79, 'x')); });
  EXPECT_FALSE(d.returned);
  EXPECT_GT(find_row(d.s(), "Unzulässiger Funktionsaufruf in Modul STAGES"), 0) << d.s().dump();
}

// The row's old text goes, in the colours that are current; the rows around it stay.
TEST(BlankRow, OverwritesTheWholeRowAndEndsTheLine) {
  Drawn d([] {
    for (int r = 4; r <= 6; ++r) {
      console::console_locate(r, 1);
      console::console_print_text_line(std::string(80, 'x'));
    }
    // Changed only after the rows are filled, so the new colours in row 5 can come only from the
    // blanks.
    console::console_color(14, 1);
    // The cursor is put in the middle of the row to show that the blanking starts in column 1
    // regardless.
    console::console_locate(5, 30);
    stages::blank_row(5);
    console::console_print_text("z");
  });
  Session& s = d.s();
  EXPECT_EQ(s.row(4), std::string(80, 'x'));
  EXPECT_EQ(s.full_row(5), std::string(80, ' '));
  EXPECT_EQ(s.foreground_row(5), std::string(80, 'e'));
  EXPECT_EQ(s.background_row(5), std::string(80, '1'));
  // The "z" replaces the first "x" of row 6: the full row of blanks moves the cursor down by one
  // row, not two.
  EXPECT_EQ(s.row(6), "z" + std::string(79, 'x')) << s.dump();
}

TEST(FieldMarker, BlinksAtItsPlaceAndGivesBackTheNormalColours) {
  Drawn d([] {
    // Colours other than 7 on 0, so that the check on the "z" can tell normal colours from the
    // caller's own.
    console::console_color(14, 1);
    stages::field_marker(3, 42);
    console::console_print_text("z");
  });
  Session& s = d.s();
  EXPECT_EQ(s.row(3), std::string(41, ' ') + "?");
  EXPECT_EQ(s.cell(3, 42).fg, 23);
  EXPECT_EQ(s.cell(3, 42).bg, 0);
  EXPECT_EQ(s.row(4), "z");
  EXPECT_EQ(s.cell(4, 1).fg, 7);
  EXPECT_EQ(s.cell(4, 1).bg, 0);
}

// A longer marker's blanks wipe an older value behind the "?".
TEST(FieldMarker, ItsBlanksClearAnOlderValue) {
  Drawn d([] {
    console::console_locate(9, 1);
    console::console_print_text_line(std::string(60, 'v'));
    stages::field_marker(9, 42, "?     ", 28);
  });
  Session& s = d.s();
  // The marker's six characters take columns 42 to 47; the 13 old characters from column 48 to 60
  // stay.
  EXPECT_EQ(s.row(9), std::string(41, 'v') + "?     " + std::string(13, 'v'));
  EXPECT_EQ(s.foreground_row(9), colors_from({{1, 7}, {42, 28}, {48, 7}}));
  EXPECT_EQ(s.cursor_row(), 10);
  EXPECT_EQ(s.cursor_col(), 1);
}

// A row or colour out of range stops at the caller's statement: two callers of the same helper
// stop at two addresses.
TEST(BlankRowAndFieldMarker, ABadPlaceOrColourStopsAtTheCallersAddress) {
  const std::string stop = "Unzulässiger Funktionsaufruf in Modul STAGES   an Adresse ";
  // The calls in a pair look alike but must be written out twice: the default location is taken
  // where the call stands, so one shared lambda would give a single address.
  const std::vector<std::pair<std::function<void()>, std::function<void()>>> pairs = {
      {[] { stages::blank_row(26); }, [] { stages::blank_row(26); }},
      {[] { stages::field_marker(26, 1); }, [] { stages::field_marker(26, 1); }},
      {[] { stages::field_marker(3, 42, "?", 32); }, [] { stages::field_marker(3, 42, "?", 32); }},
  };
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    std::vector<std::string> lines;
    for (const auto& caller : {pairs[i].first, pairs[i].second}) {
      Drawn d(caller);
      EXPECT_FALSE(d.returned) << i;
      const int row = find_row(d.s(), stop);
      ASSERT_GT(row, 0) << i << "\n" << d.s().dump();
      lines.push_back(d.s().row(row));
    }
    // The message is the same for both callers, so the lines can differ only in the address behind
    // it.
    EXPECT_NE(lines[0], lines[1]) << i;
  }
}

const std::vector<std::string> kFrame = {
    "╔═══════════════════════════════════════════════════════════════════╗",
    "║                                                                   ║",
    "║                                                                   ║",
    "║                                                                   ║",
    "╚═══════════════════════════════════════════════════════════════════╝",
};

// Row 19 as the last inner line and row 1 as the top border are plain cases. 1.5 is rounded to 2,
// and 4 is the smallest row for the second form, with its top border on 4 - 3 = 1.
TEST(DrawDoubleFrame, BothFormsDrawTheSameFiveLines) {
  struct Case {
    stages::FrameRow given;
    float row;
    int first;
  };
  for (const Case& c : std::vector<Case>{{stages::FrameRow::top_border, 1, 1},
                                         {stages::FrameRow::last_inner_line, 19, 16},
                                         {stages::FrameRow::top_border, 1.5f, 2},
                                         {stages::FrameRow::last_inner_line, 4, 1}}) {
    Drawn d([c] { stages::draw_double_frame(Single(c.row), c.given); });
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(d.s().row(c.first + i), kFrame[static_cast<std::size_t>(i)])
          << c.row << " line " << i;
    // The row above the frame must be empty. A frame starting in row 1 has none, so the last
    // screen row is checked instead.
    EXPECT_EQ(d.s().row(c.first - 1 < 1 ? 25 : c.first - 1), "");
    EXPECT_EQ(d.s().row(c.first + 5), "");
    EXPECT_EQ(d.s().cursor_row(), c.first + 5);
    EXPECT_EQ(d.s().cursor_col(), 1);
  }
}

// 3 - 3 = 0 is no screen row, so the program stops at the first position, before any line is
// drawn.
TEST(DrawDoubleFrame, CestageRowBelowFourStops) {
  Drawn d([] { stages::draw_double_frame(3, stages::FrameRow::last_inner_line); });
  EXPECT_FALSE(d.returned);
  EXPECT_GT(find_row(d.s(), "Unzulässiger Funktionsaufruf in Modul STAGES"), 0) << d.s().dump();
}

// Each picture line as its row shows it: from column 2, trailing blanks trimmed.
const std::vector<std::string> kFarewell = [] {
  // A piece takes several bytes in UTF-8, so the character-count constructor of `std::string`
  // cannot repeat it.
  auto repeat = [](const char* piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
  };
  // The nine blanks are column 1, left free by the start in column 2, and the eight blanks at the
  // start of the picture line itself.
  const std::string side = std::string(9, ' ') + "║" + std::string(55, ' ') + "║";
  // The decorated top border has the same inner width as the sides: 32 + 3 + 2 + 3 + 2 + 3 + 10 =
  // 55.
  return std::vector<std::string>{
      std::string(47, ' ') + "////",
      std::string(46, ' ') + "(o o)",
      std::string(9, ' ') + "╔" + repeat("═", 32) + "oOO" + repeat("═", 2) + "(_)" +
          repeat("═", 2) + "OOo" + repeat("═", 10) + "╗",
      side,
      side,
      side,
      std::string(9, ' ') + "╚" + repeat("═", 55) + "╝",
  };
}();

TEST(DrawFarewellBox, CcstageFormReturnsInNormalColours) {
  Drawn d([] {
    console::console_color(14, 0);
    console::console_clear();
    stages::draw_farewell_box(Integer{8}, Integer{2},
                              stages::FarewellEnd::empty_line_in_normal_colours);
    console::console_print_text("z");
  });
  Session& s = d.s();
  EXPECT_TRUE(d.returned);
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(s.row(8 + i), kFarewell[static_cast<std::size_t>(i)]) << "line " << i;
  EXPECT_EQ(s.full_row(10).substr(0, 1), " ");  // starts at column 2
  // The cell holds the character's code in the console's code page, not its UTF-8 bytes.
  EXPECT_EQ(s.cell(10, 66).ch, 0xBB);           // the frame corner, in column 66
  // The picture keeps the colour the caller had set; the normal colours begin only behind it.
  EXPECT_EQ(s.cell(10, 2).fg, 14);
  EXPECT_EQ(s.row(15), "");
  // The picture ends in row 14 and the empty line takes row 15, so the next output stands in row
  // 16.
  EXPECT_EQ(s.row(16), "z");
  EXPECT_EQ(s.cell(16, 1).fg, 7);
  EXPECT_EQ(s.cell(16, 1).bg, 0);
}

TEST(DrawFarewellBox, CestageFormLeavesThePictureForItsCallerToEnd) {
  Drawn d(
      [] { stages::draw_farewell_box(Integer{8}, Integer{2}, stages::FarewellEnd::picture_only); });
  Session& s = d.s();
  EXPECT_TRUE(d.returned);
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(s.row(8 + i), kFarewell[static_cast<std::size_t>(i)]) << "line " << i;
  // Directly under the picture, 8 + 7: this form adds no empty line, so the caller's next output
  // begins one row higher than in the other form.
  EXPECT_EQ(s.cursor_row(), 15);
  EXPECT_EQ(s.cursor_col(), 1);
}

}  // namespace
