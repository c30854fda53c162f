// The console operations as a program uses them: ranges, questions, stops and the end.
#include "console/console.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "console/testing/session.hpp"

namespace {

using namespace console;
using console::testing::Session;
using console::testing::SessionOptions;

// An error stop waits for a key only on an interactive host, so with these options a failing
// program ends without typed input.
SessionOptions redirected() {
  SessionOptions o;
  o.reads_lines = true;
  o.interactive = false;
  return o;
}

struct RangeCase {
  const char* name;
  void (*statement)();
};

TEST(ConsoleRanges, OutOfRangeArgumentsStopTheProgram) {
  const RangeCase cases[] = {
      {"foreground 32", [] { console_color(32, 0); }},
      {"background 16", [] { console_color(7, 16); }},
      {"negative foreground", [] { console_color(-1); }},
      {"row 26", [] { console_locate(26, 1); }},
      {"row 0", [] { console_locate(0); }},
      {"column 81", [] { console_locate(1, 81); }},
      {"frequency 36", [] { console_sound(36, 1); }},
      {"frequency 32768", [] { console_sound(32768, 1); }},
      {"negative duration", [] { console_sound(440, -1); }},
      {"negative blanks", [] { console_print_text(string_spaces(-1)); }},
  };
  for (const RangeCase& c : cases) {
    // Each statement gets a fresh session, so no earlier message shifts the rows. The rfind at
    // position 0 tests a prefix and leaves out the address, which depends on the statement's
    // place. The program name is padded to eight columns.
    Session s("ranges", c.statement, redirected());
    EXPECT_TRUE(s.ended()) << c.name;
    EXPECT_EQ(s.row(2).rfind("Unzulässiger Funktionsaufruf in Modul RANGES   an", 0), 0u)
        << c.name << "\n"
        << s.dump();
  }
}

TEST(ConsoleRanges, LimitsThemselvesAreAllowed) {
  Session s(
      "limits",
      [] {
        console_color(31, 15);
        console_locate(25, 80);
        console_color(7, 0);
        // Zero is the shortest duration allowed, so these calls try both ends of the frequency
        // range and the lower end of the ticks.
        console_sound(37, 0);
        console_sound(32767, 0);
        console_print_text("ok");
      },
      redirected());
  EXPECT_TRUE(s.ended());
  EXPECT_EQ(s.row(24), "ok") << "a character behind column 80 of row 25 starts row 24 anew";
}

TEST(ConsoleScreen, RowOnlyLocateKeepsTheColumn) {
  Session s("locate", [] {
    console_locate(3, 10);
    console_locate(5);
    console_print_text("x");
    program_end();
  });
  EXPECT_EQ(s.cell(5, 10).ch, 'x');
}

TEST(ConsoleInput, NoVariableChangesUntilTheWholeLineFits) {
  static Single a, b;
  static Text t;
  a = 7;
  b = 8;
  Session s("fields", [] {
    console_input_begin("Werte", true);
    console_input_single(a);
    console_input_single(b);
    console_input_text(t);
    console_input_end();
  });
  // The 1 would fit, but abc is no number, so the whole line is refused and a stays 7. The
  // messages on rows 3 and 6 show that a refused answer moves the next one down three rows.
  s.line("1,abc,x");
  EXPECT_EQ(a.value(), 7);
  EXPECT_EQ(b.value(), 8);
  EXPECT_EQ(s.row(3), "Korrigieren Sie die Eingabe");
  s.line("1,2");  // too few fields
  EXPECT_EQ(s.row(6), "Korrigieren Sie die Eingabe");
  EXPECT_EQ(a.value(), 7);
  // Outer blanks are dropped, -4.5E1 is -45, and the quotes keep the inner comma from starting a
  // fourth field.
  s.line(" 3 , -4.5E1 , \"a, b\" ");
  EXPECT_TRUE(s.ended());
  EXPECT_EQ(a.value(), 3);
  EXPECT_EQ(b.value(), -45);
  EXPECT_EQ(t, "a, b");
}

TEST(ConsoleInput, IntegerFieldsRoundTiesToEvenAndRefuseWhatDoesNotFit) {
  static Integer n;
  Session s("integer", [] {
    console_input_begin("n", false);
    console_input_integer(n);
    console_input_end();
    console_print_integer_line(n);
  });
  // 32768 is one above the largest 16-bit value, so the question is put again; 2.5 then goes in as
  // 2, printed with a blank in the sign's place.
  s.line("32768");
  EXPECT_EQ(s.row(3), "Überlauf");
  s.line("2.5");
  EXPECT_EQ(s.row(5), " 2");
}

TEST(ConsoleInput, APromptIsNotMovedButWraps) {
  Session s("wrap", [] {
    static Text t;
    // From column 75 six cells are left, which "Frage " fills. "lang? " then takes columns 1 to 6
    // of row 2, leaving the cursor in column 7.
    console_locate(1, 75);
    console_input_begin("Frage lang", true);
    console_input_text(t);
    console_input_end();
  });
  EXPECT_EQ(s.full_row(1).substr(74), "Frage ");
  EXPECT_EQ(s.row(2), "lang?");
  EXPECT_EQ(s.cursor_row(), 2);
  EXPECT_EQ(s.cursor_col(), 7);
}

TEST(ConsoleStop, TheStopMessageNamesProgramAndStatement) {
  Session a(
      "x",
      [] {
        Single z;
        Single y = Single(1) / z;
        (void)y;
      },
      redirected());
  Session b(
      "x",
      [] {
        Single z;
        Single y = Single(1) / z;
        (void)y;
      },
      redirected());
  const std::regex form(
      "Division durch Null in Modul X        an Adresse ([0-9A-F]{4}:[0-9A-F]{4})");
  std::smatch ma, mb;
  // The matches keep iterators into these strings, so the strings must be named and outlive ma and
  // mb.
  const std::string ra = a.row(2), rb = b.row(2);
  ASSERT_TRUE(std::regex_match(ra, ma, form)) << ra;
  ASSERT_TRUE(std::regex_match(rb, mb, form)) << rb;
  EXPECT_NE(ma[1], mb[1]) << "two statements have two addresses";
  Session again(
      "x",
      [] {
        Single z;
        Single y = Single(1) / z;
        (void)y;
      },
      redirected());
  // Only the length is compared, because this statement has an address of its own; the address
  // text is nine characters wide for every place.
  EXPECT_EQ(again.row(2).size(), ra.size());
}

TEST(ConsoleStop, InteractiveStopWaitsForOneKey) {
  Session s("stop", [] {
    console_print_text("vorher");
    Single big = 3e38f;
    Single y = big * 2;
    (void)y;
  });
  EXPECT_EQ(s.row(1), "vorher");
  EXPECT_EQ(s.row(2).rfind("Überlauf in Modul STOP     an Adresse ", 0), 0u) << s.row(2);
  EXPECT_EQ(s.row(3), "");
  EXPECT_EQ(s.row(4), "Beliebige Taste zum Fortsetzen drücken");
  EXPECT_FALSE(s.ended());
  s.type("q");
  EXPECT_TRUE(s.ended());
  EXPECT_EQ(s.cursor_row(), 5);
}

TEST(ConsoleSound, TheBellWaitsForSilenceAndHoldsAMoment) {
  Session s("bell", [] {
    // 18.2 ticks of 1/18.2 s last one second, so the first bell comes at 1.0; it holds for a
    // quarter second, which puts the second at 1.25.
    console_sound(440, 18.2f);
    console_beep();
    console_beep();
  });
  ASSERT_EQ(s.bells().size(), 2u);
  EXPECT_NEAR(s.bells()[0], 1.0, 1e-6);
  EXPECT_NEAR(s.bells()[1], 1.25, 1e-6);
  ASSERT_EQ(s.tones().size(), 1u);
  EXPECT_EQ(s.tones()[0].frequency, 440);
}

TEST(ConsoleEnd, ProgramEndKeepsScreenAndColours) {
  Session s("end", [] {
    console_color(12, 1);
    // Clearing after the colour change gives the cells the new foreground: cell (25, 1), which
    // nothing prints on, shows 12.
    console_clear();
    console_print_text("bleibt");
    program_end();
  });
  EXPECT_TRUE(s.ended());
  EXPECT_EQ(s.row(1), "bleibt");
  EXPECT_EQ(s.cell(1, 1).fg, 12);
  EXPECT_EQ(s.cell(1, 1).bg, 1);
  EXPECT_EQ(s.cell(25, 1).bg, 0) << "row 25 is cleared on black";
  EXPECT_EQ(s.cell(25, 1).fg, 12);
}

}  // namespace
