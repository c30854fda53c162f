// The procedures the three amplifier-stage programs share. Every step keeps its order and
// stores its values as singles where the procedure does, since the callers' screens and
// rounded values depend on both.
#include "stages/common/stage_procedures.hpp"

#include <array>
#include <cstddef>

#include "dialogue/dialogue.hpp"

namespace stages {

using namespace console;

namespace {

// Range-limited entry: the messages end in blanks that wipe a longer answer behind them.
constexpr auto kTooSmall = "!!! ZU KLEIN !!!     "_cp;
constexpr auto kTooLarge = "!!! ZU GROSS !!!     "_cp;
constexpr auto kNoNumber = "!!! DAS IST KEINE ZAHL !!!          "_cp;
constexpr auto kHintStart = "(Geben Sie einen Wert zwischen"_cp;
constexpr auto kHintAnd = "und"_cp;
constexpr auto kHintEndAsking = "ein!) "_cp;
constexpr auto kHintEndAccepted = "ein!)     "_cp;
// Both rows are wiped over columns 1 to 69 before each attempt; whatever stands in columns 70 to
// 80 stays.
constexpr int kBlankWidth = 69;
// The fixed pieces of the accepted hint alone make 30 + 3 + 10 = 43 characters, so the hint
// printed next covers these blocks.
constexpr int kHintBlocks = 42;
constexpr int kAnswerBlocks = 43;
// With the blank before the answer this adds 32 characters, so the 43 blocks are covered once
// prompt and answer together have 11 characters or more.
constexpr int kAnswerTrailingBlanks = 31;
constexpr auto kBlock = "█"_cp;

constexpr auto kFrameTop =
    "╔═══════════════════════════════════════════════════════════════════╗"_cp;
constexpr auto kFrameSide =
    "║                                                                   ║"_cp;
constexpr auto kFrameBottom =
    "╚═══════════════════════════════════════════════════════════════════╝"_cp;

constexpr auto kFarewell1 = "                                              ////                "_cp;
constexpr auto kFarewell2 = "                                             (o o)                "_cp;
constexpr auto kFarewell3 = "        ╔════════════════════════════════oOO══(_)══OOo══════════╗ "_cp;
constexpr auto kFarewell4 = "        ║                                                       ║ "_cp;
constexpr auto kFarewell7 = "        ╚═══════════════════════════════════════════════════════╝ "_cp;

// The sizes count converted characters, one per screen cell, not the bytes of the source text.
static_assert(kFrameTop.view().size() == 69 && kFrameSide.view().size() == 69 &&
              kFrameBottom.view().size() == 69);
static_assert(kFarewell1.view().size() == 66 && kFarewell2.view().size() == 66 &&
              kFarewell3.view().size() == 66 && kFarewell4.view().size() == 66 &&
              kFarewell7.view().size() == 66);

// A count of zero or less gives an empty text.
Text repeated(std::string_view piece, int count) {
  Text out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

void set_colors(const Colors& colors) { console_color(colors.foreground, colors.background); }

// A piece in its own colours where it has them; `after` follows it then.
void begin_colored(const std::optional<Colors>& own) {
  // Without own colours the console is not touched, so there is nothing to set back afterwards.
  if (own) set_colors(*own);
}
void end_colored(const std::optional<Colors>& own, const Colors& after) {
  // This sets the colours the caller named, not those that were current before the piece.
  if (own) set_colors(after);
}

void print_range_hint(const Single& min, const Single& max, std::string_view ending,
                      const EntryColors& colors) {
  begin_colored(colors.hint);
  // The number format brings a sign place before and a blank behind, which is why the text pieces
  // carry no blanks next to the limits.
  dialogue::value_line(kHintStart, min, kHintAnd, max, ending);
  end_colored(colors.hint, colors.after);
}

void ring(int times) {
  for (int i = 0; i < times; ++i) console_beep();
}

// A half-open range: `lower` belongs to the band, `upper` to the next one. `standard` is the
// series value before the decade is put back.
struct Band {
  Single lower;
  Single upper;
  Single standard;
};

// Tries the bands in table order; the first that holds x sets the result.
template <std::size_t N>
void round_to_series(const Single& value, Single& result, const Single& low, const Single& high,
                     const std::array<Band, N>& bands) {
  Single f = 1;
  // Zero times ten stays zero, so the upward loop below would not end.
  if (value == 0) return;
  Single x = value;
  if (x >= low) {
    // For 1000 in the E6 table, x goes 100, 10, 1 while f becomes 1000; the band from 0.8 then
    // gives 1000 * 1.0.
    while (x >= high) {
      f = f * 10;
      x = x / 10;
    }
  } else {
    // For 0.014, x becomes 1.4 and f 0.01, so E6 gives 0.015. A negative x only moves further from
    // `low` until it overflows, which stops before `result` is written.
    while (x < low) {
      f = f / 10;
      x = x * 10;
    }
  }
  for (const Band& band : bands) {
    if (band.lower <= x && x < band.upper) {
      result = f * band.standard;
      return;
    }
  }
}

}  // namespace

// Note the order: max comes before min. Swapped limits would leave no number that passes both
// tests, and the loop would not end. `result` also receives values that are then refused, so it is
// meaningful only after the return.
void read_number_in_range(const Single& max, const Single& min, Single& result, const Single& row,
                          const Text& prompt, const EntryColors& colors) {
  const Text blanks = string_spaces(kBlankWidth);
  // One blank stands between prompt and answer, and columns count from 1: a prompt of 40
  // characters puts the answer in column 42.
  const int answer_column = string_length(prompt) + 2;
  Text answer;
  for (;;) {
    // The row is rounded first and 1 added afterwards, so the hint stays directly below the prompt
    // for a row such as 6.5 too. Each printed line moves the cursor on, hence the new position
    // before every print.
    console_locate(float_to_integer(row) + 1);
    console_print_text_line(blanks);
    console_locate(float_to_integer(row) + 1);
    print_range_hint(min, max, kHintEndAsking, colors);
    console_locate(float_to_integer(row));
    console_print_text_line(blanks);
    console_locate(float_to_integer(row));
    console_print_text_line(prompt);

    console_locate(float_to_integer(row), answer_column);
    // Read as text, so that the accepted line can repeat what was typed: "1e1" counts as 10 but is
    // shown as "1e1".
    dialogue::ask_text("", answer, false);

    // Any text without digits is worth 0, so only a literal "0" may stand for zero.
    const Extended value = string_to_number(answer);
    // The test uses the extended value: "1E-50" is not zero here and goes on to the range test,
    // while "0.0" is refused as no number.
    if (!(value != 0) && !string_equal(answer, "0")) {
      begin_colored(colors.message);
      console_locate(float_to_integer(row), answer_column);
      console_print_text_line(kNoNumber);
      ring(4);
      end_colored(colors.message, colors.after);
      // Leaves before the store below, so `result` keeps its former value.
      continue;
    }
    // The limits are compared with the stored single, not with the typed value. A number beyond
    // the single range stops the program here.
    result = value;

    begin_colored(colors.message);
    if (result < min) {
      console_locate(float_to_integer(row), answer_column);
      console_print_text_line(kTooSmall);
      ring(3);
    }
    if (result > max) {
      console_locate(float_to_integer(row), answer_column);
      console_print_text_line(kTooLarge);
      ring(3);
    }
    end_colored(colors.message, colors.after);
    // After a refusal the loop starts again, and its blanks remove the message only once the bells
    // have been rung.
    if (min <= result && result <= max) break;
  }

  // The acceptance chirp.
  console_sound(50, 1);
  console_sound(100, 1);
  console_sound(200, 1);

  // The hint row is finished before the answer row, because a long answer line runs on into it and
  // must come last to stay readable.
  console_locate(float_to_integer(row) + 1);
  console_print_text_line(repeated(kBlock, kHintBlocks));
  console_locate(float_to_integer(row) + 1);
  print_range_hint(min, max, kHintEndAccepted, colors);
  console_locate(float_to_integer(row));
  console_print_text_line(repeated(kBlock, kAnswerBlocks));
  console_locate(float_to_integer(row));
  console_print_text_line(string_concat(string_concat(string_concat(prompt, " "), answer),
                                        string_spaces(kAnswerTrailingBlanks)));
}

void round_to_e6(const Single& value, Single& result) {
  static const std::array<Band, 6> kBands = {{
      {0.8_s, 1.2_s, 1.0_s},
      {1.2_s, 1.8_s, 1.5_s},
      {1.8_s, 2.64_s, 2.2_s},
      {2.64_s, 3.96_s, 3.3_s},
      {3.96_s, 5.64_s, 4.7_s},
      {5.64_s, 8.0_s, 6.8_s},
  }};
  // The limits must equal the table's first lower and last upper value, one decade apart;
  // otherwise a scaled value could miss every band and leave `result` unchanged.
  round_to_series(value, result, 0.8_s, 8.0_s, kBands);
}

// The finer bands separate values that E6 joins: 8.5 gives 8.2 here, but 10 in E6.
void round_to_e12(const Single& value, Single& result) {
  static const std::array<Band, 12> kBands = {{
      {0.9_s, 1.1_s, 1.0_s},
      {1.1_s, 1.32_s, 1.2_s},
      {1.32_s, 1.65_s, 1.5_s},
      {1.65_s, 1.98_s, 1.8_s},
      {1.98_s, 2.42_s, 2.2_s},
      {2.42_s, 2.97_s, 2.7_s},
      {2.97_s, 3.63_s, 3.3_s},
      {3.63_s, 4.29_s, 3.9_s},
      {4.29_s, 5.17_s, 4.7_s},
      {5.17_s, 6.16_s, 5.6_s},
      {6.16_s, 7.48_s, 6.8_s},
      {7.48_s, 9.0_s, 8.2_s},
  }};
  round_to_series(value, result, 0.9_s, 9.0_s, kBands);
}

void round_two_places(const Single& value, Single& result) {
  const Integer k = float_to_integer(float_power(10, 2));
  // Stored before the floor: the single rounding of k * value + 0.5 decides cases like 1.005.
  Single t = k * value + 0.5_s;
  // The floor goes towards minus infinity, so -0.125 becomes -12.5 + 0.5 = -12 and then -0.12.
  t = float_floor(t);
  t = t / k;
  result = t;
}

void print_centered(const Integer& row, const Text& text) {
  // Halves go to the even column: length 33 gives 23.5 and starts at 24, length 35 gives 22.5 and
  // starts at 22. A length of 79 gives column 0, which the console refuses.
  const Integer column = float_to_integer(Extended(40) - Extended(string_length(text)) / 2);
  console_locate(row, column);
  console_print_text_line(text);
}

void blank_row(int row, Here loc) {
  console_locate(row, 1, loc);
  // The blanks are printed in the colours current at the call, and they fill the row without
  // costing a second line end.
  console_print_text_line(string_spaces(80));
}

void field_marker(int row, int column, std::string_view marker, int color, Here loc) {
  console_color(color, 0, loc);
  console_locate(row, column, loc);
  console_print_text_line(marker);
  // These are fixed colours; whatever the caller had set before is not brought back.
  console_color(7, 0, loc);
}

void draw_double_frame(const Single& row, FrameRow given) {
  const int on_row = float_to_integer(row);
  // With `last_inner_line`, row 19 puts the top border on 16, the sides on 17 to 19 and the bottom
  // on 20. A row below 4 gives a start below 1 and stops.
  console_locate(given == FrameRow::last_inner_line ? on_row - 3 : on_row);
  console_print_text_line(kFrameTop);
  for (int i = 0; i < 3; ++i) console_print_text_line(kFrameSide);
  console_print_text_line(kFrameBottom);
}

void draw_farewell_box(const Integer& row, const Integer& column, FarewellEnd end) {
  static constexpr std::array<std::string_view, 7> kLines = {
      kFarewell1, kFarewell2, kFarewell3, kFarewell4, kFarewell4, kFarewell4, kFarewell7};
  for (int k = 0; k <= 6; ++k) {
    // Each line needs its own position, since a finished line leaves the cursor in column 1 and
    // the picture may start further right.
    console_locate(row + k, column);
    console_print_text_line(kLines[static_cast<std::size_t>(k)]);
  }
  if (end == FarewellEnd::picture_only) return;
  // Set only behind the picture, which is drawn in the caller's colours. Output then goes on at
  // row + 8.
  console_color(7, 0);
  console_print_text_line();
}

}  // namespace stages
