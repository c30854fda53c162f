// negamp: the inverting amplifier with one operational amplifier. From the wanted input
// resistance and gain it gives the feedback resistor, from the supply voltage the largest
// input and output voltage.
#include "console/console.hpp"
#include "dialogue/dialogue.hpp"

namespace programs {

using namespace console;

namespace {

constexpr auto kTitle = "  Berechnung eines invertierenden Verstärkers mit OP-AMP"_cp;
constexpr auto kTitleRule = "  ------------------------------------------------------"_cp;
constexpr auto kAskR1 = "  Wie hoch soll der Eingangswiderstand in kΩ sein"_cp;
constexpr auto kAskGain = "  Wie hoch soll die Spannungsverstärkung sein"_cp;
constexpr auto kLabelR1 = "  Der Widerstand am Eingang hat"_cp;
constexpr auto kLabelR2 = "  Der Gegenkopplungswiderstand hat"_cp;
constexpr auto kKiloOhm = "kΩ"_cp;
constexpr auto kAskSupply = "  Wie hoch ist die Versorgungspannung in Volt von Masse aus"_cp;
constexpr auto kLabelInput = "  Die maximale Eingangsspannung beträgt"_cp;
constexpr auto kUnitInput = "Vs ( Volt Spitze)"_cp;
constexpr auto kLabelOutput = "  Die maximale Ausgangsspannung beträgt"_cp;
constexpr auto kUnitOutput = "Vs (Volt Spitze)"_cp;
constexpr auto kAgain = "  Möchten Sie nochmal (j/n)"_cp;

struct Negamp {
  Single R1;   // input resistor, kOhm
  Single Av;   // voltage gain
  Single R2;   // feedback resistor, kOhm
  Single UB;   // supply voltage from ground, V
  Single UIN;  // largest input voltage (peak), V
  Text answer;

  void run() {
    dialogue::run_passes([this] { design_pass(); }, answer);
  }

  void design_pass() {
    console_color(15, 11);
    console_clear();

    console_color(14, 11);
    console_print_text_line();
    console_print_text_line(kTitle);
    console_print_text_line(kTitleRule);

    console_color(15, 11);
    console_print_text_line();
    dialogue::ask_number(kAskR1, R1);
    dialogue::ask_number(kAskGain, Av);

    R2 = R1 * Av - R1;

    console_print_text_line();
    console_color(15, 11);
    dialogue::value_line(kLabelR1, R1, kKiloOhm);
    dialogue::value_line(kLabelR2, R2, kKiloOhm);

    console_print_text_line();
    console_color(14, 11);
    dialogue::ask_number(kAskSupply, UB);

    UIN = UB / Av;

    console_color(15, 11);
    console_print_text_line();
    dialogue::value_line(kLabelInput, UIN, kUnitInput);
    dialogue::value_line(kLabelOutput, UB, kUnitOutput);

    console_color(15, 11);
    console_print_text_line();
    dialogue::ask_text(kAgain, answer);
  }
};

}  // namespace

void negamp_main() {
  Negamp program;
  program.run();
}

}  // namespace programs
