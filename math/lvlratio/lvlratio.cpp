// lvlratio: a ratio of two voltages or two powers in decibels, and a gain in decibels back to
// the ratio of output to input.
#include "console/console.hpp"
#include "dialogue/dialogue.hpp"

namespace programs {

using namespace console;
using namespace dialogue;

namespace {

constexpr auto kTitle = "                    DEZIBEL-UMRECHNUNGS-PROGRAMM"_cp;
constexpr auto kTitleRule =
    "─────────────────────────────────────────────────────────────────────"_cp;
constexpr auto kAskKind = "Geht es um Spannungs- oder Leistungsverhältnisse (s/l)"_cp;
constexpr auto kMenu1 = "      (1)      Ich möchte das Ergebnis in dB haben."_cp;
constexpr auto kMenu2 = "      (2)      Ich möchte das Ergebnis als Verhältnis haben."_cp;
constexpr auto kAskDirection = "Geben Sie die entsprechende Ziffer ein"_cp;
constexpr auto kAskP1 = "Wie hoch ist die Eingangsleistung"_cp;
constexpr auto kAskP2 = "Wie hoch ist die Ausgangsleistung"_cp;
constexpr auto kLabelGp = "Die Leistungsverstärkung beträgt"_cp;
constexpr auto kAskU1 = "Wie hoch ist die Eingangsspannung"_cp;
constexpr auto kAskU2 = "Wie hoch ist die Ausgangsspannung"_cp;
constexpr auto kLabelGu = "Die Spannungsverstärkung beträgt"_cp;
constexpr auto kDecibel = "dB."_cp;
constexpr auto kAskAp = "Wie hoch ist die Leistungsverstärkung in dB"_cp;
constexpr auto kLabelRp = "Das Verhältnis Ausgangsleistung / Eingangsleistung ist"_cp;
constexpr auto kAskAu = "Wie hoch ist die Spannungsverstärkung in dB"_cp;
constexpr auto kLabelRu = "Das Verhältnis Ausgansgsspannung / Eingangsspanung ist"_cp;
constexpr auto kAgain = "Möchten Sie nochmal (1) oder Programm beenden (2)"_cp;

static_assert(kTitleRule.view().size() == 69);

struct Lvlratio {
  Text T;     // "l" for powers, anything else for voltages
  Single c;   // direction: 1 ratio to decibels, 2 decibels to ratio
  Single k;   // decibel factor
  Single M;   // log10 e as a single, slightly above the exact value
  Single U1;  // input voltage
  Single U2;  // output voltage
  Single P1;  // input power
  Single P2;  // output power
  Single Gu;  // voltage gain, dB
  Single Gp;  // power gain, dB
  Single Au;  // typed voltage gain, dB
  Single Ap;  // typed power gain, dB
  Single Ru;  // voltage ratio, output to input
  Single Rp;  // power ratio, output to input
  Single Z;   // closing answer

  void run() {
    console_clear();
    console_print_text_line(kTitle);
    for (;;) {
      choose_section();
      if (c == 2) {
        decibels_to_ratio();
      } else if (c == 1) {
        ratio_to_decibels();
      } else {
        program_end();
      }
      console_print_text_line();
      ask_number(kAgain, Z);
      if (Z == 2) {
        console_clear();
        program_end();
      }
    }
  }

  bool powers() const { return string_equal(T, "l"); }

  void choose_section() {
    console_print_text_line(kTitleRule);
    console_print_text_line();
    M = 0.4342945_s;
    ask_text(kAskKind, T);
    console_print_text_line();
    console_print_text_line(kMenu1);
    console_print_text_line(kMenu2);
    console_print_text_line();
    ask_number(kAskDirection, c);
    console_print_text_line();
    // Every answer but "l" asks for voltages, so it takes the voltage factor too.
    k = powers() ? 10 : 20;
  }

  void ratio_to_decibels() {
    if (powers()) {
      ask_number(kAskP1, P1);
      ask_number(kAskP2, P2);
      Gp = float_log(P2 / P1) * k * M;
      console_print_text_line();
      value_line(kLabelGp, Gp, kDecibel);
    } else {
      ask_number(kAskU1, U1);
      ask_number(kAskU2, U2);
      Gu = float_log(U2 / U1) * k * M;
      console_print_text_line();
      value_line(kLabelGu, Gu, kDecibel);
    }
  }

  void decibels_to_ratio() {
    if (powers()) {
      ask_number(kAskAp, Ap);
      Rp = float_exp(Ap / (M * k));
      console_print_text_line();
      value_line(kLabelRp, Rp);
    } else {
      ask_number(kAskAu, Au);
      Ru = float_exp(Au / (M * k));
      console_print_text_line();
      value_line(kLabelRu, Ru);
    }
  }
};

}  // namespace

void lvlratio_main() {
  Lvlratio program;
  program.run();
}

}  // namespace programs
