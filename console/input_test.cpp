// Splitting an answer line into the fields of a question: number syntax, text fields, the
// number of fields, and values too large for their variables.
#include "console/input.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

namespace {

using namespace console;

using Kinds = std::vector<FieldKind>;
constexpr FieldKind S = FieldKind::single;
constexpr FieldKind I = FieldKind::integer;
constexpr FieldKind T = FieldKind::text;

// ADD_FAILURE records the failure but lets the test run on, so a refused line yields an empty
// vector. The loops over accepted lines therefore assert the size before they index.
std::vector<FieldValue> accepted(std::string_view line, const Kinds& kinds) {
  auto result = split_fields(line, kinds);
  if (auto* values = std::get_if<std::vector<FieldValue>>(&result)) return *values;
  ADD_FAILURE() << '"' << line << "\" was refused";
  return {};
}

// False both for an accepted line, where get_if finds no refusal and gives null, and for a line
// refused for the other reason.
bool refused_with(std::string_view line, const Kinds& kinds, LineRefusal why) {
  auto result = split_fields(line, kinds);
  const auto* refusal = std::get_if<LineRefusal>(&result);
  return refusal && *refusal == why;
}

TEST(NumberField, AcceptedSyntax) {
  struct Case {
    const char* field;
    long double value;
  };
  // D marks an exponent just as E does. A bare & means octal, so &17 is 8 + 7 = 15, and &HFFFF is
  // read as a signed 16-bit pattern, hence -1. Blanks alone count as an empty field, which is a
  // valid 0.
  const Case cases[] = {
      {"12", 12},     {"   12", 12},   {"12   ", 12},   {"+5", 5},     {"-5", -5},
      {"-.5", -0.5L}, {"5.", 5},       {"1.25", 1.25L}, {"1E3", 1000}, {"1e3", 1000},
      {"1D3", 1000},  {"1d-2", 0.01L}, {"2.5E+2", 250}, {"&H10", 16},  {"&hff", 255},
      {"&O17", 15},   {"&17", 15},     {"&HFFFF", -1},  {"", 0},       {"    ", 0},
  };
  for (const Case& c : cases) {
    const NumberField f = parse_number_field(c.field);
    EXPECT_TRUE(f.valid) << '"' << c.field << '"';
    EXPECT_EQ(f.value, c.value) << '"' << c.field << '"';
  }
}

TEST(NumberField, RefusedSyntax) {
  // A sign or point needs a digit with it, and an exponent needs digits before it. 8 is no octal
  // digit. "0x10" stops at the x, so the hexadecimal form that strtold itself would take never
  // reaches it.
  const char* cases[] = {"abc", "12abc", "1.5.3", "-",  ".",  "+",   "&H",
                         "&HG", "&O8",   "&8",    "E5", "1x", "--5", "0x10"};
  for (const char* c : cases) EXPECT_FALSE(parse_number_field(c).valid) << '"' << c << '"';
}

// An answer field and a text valued by string_to_number read the &H / &O forms alike.
TEST(NumberField, RadixFormsAsStringToNumberReadsThem) {
  // The last two forms are both 2 to the power 32, one more than 32 bits can hold; &37777777777 is
  // the largest pattern that still fits.
  const char* cases[] = {"&H7FFF",     "&H8000",     "&HFFFF",      "&H10000",
                         "&HFFFFFFFF", "&H80000000", "&O177777",    "&37777777777",
                         "&hff",       "&o17",       "&H100000000", "&O40000000000"};
  for (const char* c : cases) {
    const NumberField field = parse_number_field(c);
    ASSERT_TRUE(field.valid) << c;
    // The two readers report overflow differently: string_to_number throws, while
    // parse_number_field stays valid and gives infinity. A thrown stop must therefore meet an
    // infinite field value, and otherwise the numbers must be equal.
    try {
      EXPECT_EQ(string_to_number(c).value(), field.value) << c;
    } catch (const ErrorStop& stop) {
      EXPECT_EQ(stop.fault, Fault::overflow) << c;
      EXPECT_TRUE(std::isinf(field.value)) << c;
    }
  }
}

TEST(SplitFields, OneNumber) {
  struct Case {
    const char* line;
    float value;
  };
  // Only an infinite or NaN result counts as overflow, so 1E-50 may shrink to 0. "-0" compares
  // equal to 0.0f whichever sign the zero keeps.
  const Case cases[] = {
      {"4.7", 4.7f},   {" 12 ", 12.0f}, {"", 0.0f},
      {"&H10", 16.0f}, {"1E-50", 0.0f},  // too small for a single: 0, no refusal
      {"-0", 0.0f},    {"1D2", 100.0f},
  };
  for (const Case& c : cases) {
    const auto values = accepted(c.line, {S});
    ASSERT_EQ(values.size(), 1u) << c.line;
    EXPECT_EQ(std::get<float>(values[0]), c.value) << c.line;
  }
  // The value is rounded to single when it is accepted.
  EXPECT_EQ(std::get<float>(accepted("0.1", {S})[0]), 0.1f);
}

TEST(SplitFields, RefusedLines) {
  struct Case {
    const char* line;
    Kinds kinds;
  };
  // Wrong syntax or a wrong number of fields outranks overflow. For "1E39,2" with one field the
  // overflow is only noted; the comma left over then refuses the line as redo before the note is
  // looked at.
  const Case cases[] = {
      {"1,5", {S}},  // a decimal comma is a second field
      {"abc", {S}},         {"12abc", {S}},    {"1.5.3", {S}},
      {",", {S}},           {"1", {S, S}},      // too few
      {"", {S, S}},         {"1,2,3", {S, S}},  // too many
      {"1,2,", {S, S}},     {"a,b", {T}},       // a comma ends a text field
      {"\"ab\"c", {T}},                         // something behind the closing quote
      {"x,abc", {T, S}},    {"1E39,2", {S}},    // too many fields even though the first overflows
      {"abc,1E39", {S, S}},                     // the letters count, not the overflow
  };
  for (const Case& c : cases)
    EXPECT_TRUE(refused_with(c.line, c.kinds, LineRefusal::redo)) << '"' << c.line << '"';
}

TEST(SplitFields, SeveralFields) {
  const auto values = accepted("1, -2.5 ,&H10", {S, S, S});
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(std::get<float>(values[0]), 1.0f);
  EXPECT_EQ(std::get<float>(values[1]), -2.5f);
  EXPECT_EQ(std::get<float>(values[2]), 16.0f);

  // One comma makes two empty fields, each read as 0. The comma has to be there: an empty line
  // offers only one field and is refused for two.
  const auto empties = accepted(",", {S, S});
  ASSERT_EQ(empties.size(), 2u);
  EXPECT_EQ(std::get<float>(empties[0]), 0.0f);
  EXPECT_EQ(std::get<float>(empties[1]), 0.0f);

  const auto trailing = accepted("3,", {S, S});
  ASSERT_EQ(trailing.size(), 2u);
  EXPECT_EQ(std::get<float>(trailing[0]), 3.0f);
  EXPECT_EQ(std::get<float>(trailing[1]), 0.0f);
}

TEST(SplitFields, TextFields) {
  struct Case {
    const char* line;
    const char* text;
  };
  // Blanks are trimmed outside quotes, and a quoted comma is part of the text. "12abc" is refused
  // as a number but is fine here.
  const Case cases[] = {
      {"hallo", "hallo"}, {"   j  ", "j"},        {"", ""},           {"    ", ""},
      {"\"a,b\"", "a,b"}, {"  \"1,5\"  ", "1,5"}, {"12abc", "12abc"},
  };
  for (const Case& c : cases) {
    const auto values = accepted(c.line, {T});
    ASSERT_EQ(values.size(), 1u) << c.line;
    EXPECT_EQ(std::get<Text>(values[0]), c.text) << '"' << c.line << '"';
  }
  // After the closing quote the blank is skipped up to the comma, so the number field starts
  // behind that comma and not behind the one inside the quotes.
  const auto mixed = accepted(" \"x, y\" , 3 ", {T, S});
  ASSERT_EQ(mixed.size(), 2u);
  EXPECT_EQ(std::get<Text>(mixed[0]), "x, y");
  EXPECT_EQ(std::get<float>(mixed[1]), 3.0f);
  const auto two = accepted("ab , cd", {T, T});
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(std::get<Text>(two[0]), "ab");
  EXPECT_EQ(std::get<Text>(two[1]), "cd");
}

TEST(SplitFields, NumbersTooLargeForASingleOverflow) {
  // The largest single is about 3.4028E38, so 3.5E38 is just too large while 3.4E38 below still
  // fits.
  const char* cases[] = {"1E39", "-1E39", "3.5E38", "1E400", "1D400"};
  for (const char* c : cases) EXPECT_TRUE(refused_with(c, {S}, LineRefusal::overflow)) << c;
  // One field that overflows refuses the whole line, although the 1 before it fits.
  EXPECT_TRUE(refused_with("1,1E39", {S, S}, LineRefusal::overflow));
  EXPECT_EQ(std::get<float>(accepted("3.4E38", {S})[0]), 3.4e38f);
}

TEST(SplitFields, IntegerFields) {
  struct Case {
    const char* line;
    Integer value;
  };
  // The range is checked after rounding. -32768.5 lies halfway between -32769 and -32768 and goes
  // to the even -32768, which fits.
  const Case cases[] = {
      {"7", 7},           {"2.5", 2},           {"3.5", 4},       {"-2.5", -2},
      {"0.5", 0},         {"1.5", 2},           {"32767", 32767}, {"32767.4", 32767},
      {"-32768", -32768}, {"-32768.5", -32768}, {"&HFFFF", -1},   {"", 0},
      {"1E2", 100},
  };
  for (const Case& c : cases) {
    const auto values = accepted(c.line, {I});
    ASSERT_EQ(values.size(), 1u) << c.line;
    EXPECT_EQ(std::get<Integer>(values[0]), c.value) << c.line;
  }
  // 32767.5 is the counterpart at the upper end: the even neighbour is 32768, one too many.
  // &H10000 is 65536, beyond the 16-bit patterns that wrap to negative values.
  const char* overflows[] = {"32767.5", "32768", "-32769", "40000", "1E10", "1E400", "&H10000"};
  for (const char* c : overflows) EXPECT_TRUE(refused_with(c, {I}, LineRefusal::overflow)) << c;
  EXPECT_TRUE(refused_with("1.5x", {I}, LineRefusal::redo));
}

TEST(AssignFields, EachTargetGetsItsFieldOrNoneChanges) {
  Single x = 1;
  Integer n = 2;
  Text t("alt");
  // The targets are plain pointers to the locals above, and each pointer's type decides how its
  // field is read.
  const std::vector<InputTarget> targets{&x, &n, &t};
  EXPECT_EQ(field_kind(targets[0]), FieldKind::single);
  EXPECT_EQ(field_kind(targets[1]), FieldKind::integer);
  EXPECT_EQ(field_kind(targets[2]), FieldKind::text);

  struct Refused {
    const char* line;
    LineRefusal why;
  };
  // Four of these lines start with a 5 that would fit x. Since x must still be 1 afterwards, they
  // show that nothing is assigned before the last field has been checked.
  const Refused refused[] = {
      {"5,6", LineRefusal::redo},              // too few fields
      {"5,6,neu,7", LineRefusal::redo},        // too many
      {"5,x,neu", LineRefusal::redo},          // letters in a number
      {"1E39,6,neu", LineRefusal::overflow},   // too large for the single
      {"5,40000,neu", LineRefusal::overflow},  // too large for the integer
  };
  for (const Refused& c : refused) {
    // The result is an optional, and an empty one equals no refusal, so a line accepted by mistake
    // fails here too.
    EXPECT_EQ(assign_fields(c.line, targets), c.why) << c.line;
    EXPECT_EQ(x.value(), 1.0f) << c.line;
    EXPECT_EQ(n, 2) << c.line;
    EXPECT_EQ(t, "alt") << c.line;
  }

  // An empty result means the line was taken and all three targets were assigned.
  EXPECT_EQ(assign_fields(" 0.1 , 2.5 , neu ", targets), std::nullopt);
  EXPECT_EQ(x.value(), 0.1f);
  EXPECT_EQ(n, 2);  // ties to even
  EXPECT_EQ(t, "neu");
}

}  // namespace
