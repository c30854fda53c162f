// The parameterised sequences, byte for byte, and the colour parameters for every PC colour.
#include "console/escapes.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace console::escapes {
namespace {

struct SequenceCase {
  std::function<void(std::string&)> append;
  std::string bytes;
};

TEST(Escapes, ParameterisedSequences) {
  const SequenceCase cases[] = {
      {[](std::string& o) { append_cursor_position(o, 3, 17); }, "\x1b[3;17H"},
      {[](std::string& o) { append_cursor_position(o, 12, 1); }, "\x1b[12;1H"},
      {[](std::string& o) { append_cursor_row(o, 25); }, "\x1b[25H"},
      {[](std::string& o) { append_cursor_forward(o, 1); }, "\x1b[C"},
      {[](std::string& o) { append_cursor_forward(o, 3); }, "\x1b[3C"},
      {[](std::string& o) { append_scroll_region(o, 2, 25); }, "\x1b[2;25r"},
      {[](std::string& o) { append_sgr(o, {0}); }, "\x1b[0m"},
      {[](std::string& o) {
         append_sgr(o, {25, 93, 46});
       },
       "\x1b[25;93;46m"},
      {[](std::string& o) { append_decimal(o, 1000); }, "1000"},
  };
  for (const SequenceCase& c : cases) {
    std::string out = "x";  // appended, never replaced
    c.append(out);
    EXPECT_EQ(out, "x" + c.bytes);
  }
}

TEST(Escapes, ColourParametersForEveryPcColour) {
  // PC: black, blue, green, cyan, red, magenta, brown, grey, then the bright ones; light grey
  // on black is the terminal's default pair.
  const int foreground[16] = {30, 34, 32, 36, 31, 35, 33, 39, 90, 94, 92, 96, 91, 95, 93, 97};
  const int background[8] = {49, 44, 42, 46, 41, 45, 43, 47};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(sgr_foreground(pc), foreground[pc]) << pc;
  for (int pc = 0; pc < 8; ++pc) EXPECT_EQ(sgr_background(pc), background[pc]) << pc;
  EXPECT_EQ(sgr_foreground(16 + 4), 31) << "the blink bit is no colour";
  EXPECT_EQ(kNormalState, std::string(kResetAttributes) + std::string(kShowCursor));
}

}  // namespace
}  // namespace console::escapes
