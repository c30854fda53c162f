// buffstg: the emitter follower (common-collector stage) with one transistor and a base voltage
// divider. From the supply voltage, the minimum current gain and the collector current it gives
// the emitter resistor and the divider, then the gain and the input resistance without and,
// once the load is known, with the load.
#include "console/console.hpp"
#include "dialogue/dialogue.hpp"

namespace programs {

using namespace console;

namespace {

constexpr auto kTitle = " Berechnung eines Emitterfolgers (Kollektorschaltung)"_cp;
constexpr auto kAskUb = "        Wie hoch ist die Speisespannung in Volt"_cp;
constexpr auto kAskB = "              Wie hoch ist ßmin des Transistors"_cp;
constexpr auto kAskIc = " Wie hoch soll der Kollektorstrom (mA) betragen"_cp;
constexpr auto kLabelRE = "                           Der Emitterwiderstand hat"_cp;
constexpr auto kLabelR1 = "        Der obere Basisspannungsteilerwiderstand hat"_cp;
constexpr auto kLabelR2 = "       Der untere Basisspannungsteilerwiderstand hat"_cp;
constexpr auto kLabelAv = " Die Spannungsverstärkung ist"_cp;
constexpr auto kLabelRin = " Der Eingangswiderstand bei unbelastetem Ausgang hat"_cp;
constexpr auto kAskRL = " Wie groß ist der Lastwiderstand in kΩ"_cp;
constexpr auto kLabelRinL = " Der Eingangswiderstand bei belastetem Ausgang hat"_cp;
constexpr auto kKiloOhm = "kΩ"_cp;
constexpr auto kAgain = "  Möchten Sie nochmal (j/n)"_cp;

struct Buffstg {
  Single Ub;    // supply voltage, V
  Single B;     // minimum current gain
  Single Ic;    // collector current, mA
  Single UE;    // emitter voltage at rest, V
  Single IE;    // emitter current, mA
  Single RE;    // emitter resistor, kOhm
  Single UBB;   // base voltage at rest, V
  Single IB;    // base current, mA
  Single R1;    // upper divider resistor, kOhm
  Single R2;    // lower divider resistor, kOhm
  Single RBE;   // base-emitter resistance, kOhm
  Single N;     // numerator of the gain
  Single D;     // denominator of the gain
  Single Av;    // voltage gain
  Single Rp;    // R1 and R2 in parallel, kOhm
  Single Rt;    // resistance into the base, kOhm
  Single Rin;   // input resistance, output unloaded, kOhm
  Single RL;    // load resistor, kOhm
  Single REL;   // RE and RL in parallel, kOhm
  Single RtL;   // resistance into the base with the load, kOhm
  Single RinL;  // input resistance, output loaded, kOhm
  Text answer;

  void run() {
    dialogue::run_passes([this] { design_pass(); }, answer);
  }

  void design_pass() {
    console_color(0, 11);
    console_clear();
    console_print_text_line();
    console_print_text_line(kTitle);
    console_print_text_line();

    console_color(1, 11);
    dialogue::ask_number(kAskUb, Ub);
    dialogue::ask_number(kAskB, B);
    dialogue::ask_number(kAskIc, Ic);

    UE = Ub / 2 + (-0.2_s);
    IE = Ic / B + Ic;
    RE = UE / IE;
    UBB = UE + 0.6_s;
    IB = Ic / B;
    R1 = (Ub - UBB) / (IB * 6);
    R2 = UBB / (IB * 5);

    console_color(4, 11);
    console_print_text_line();
    dialogue::value_line(kLabelRE, RE, kKiloOhm);
    dialogue::value_line(kLabelR1, R1, kKiloOhm);
    dialogue::value_line(kLabelR2, R2, kKiloOhm);
    console_print_text_line();

    // IB stays in both numerator and denominator, uncancelled, as the gain is worked out.
    RBE = 0.04_s / IB;
    N = ((1 + B) * IB) * RE;
    D = ((1 + B) * RE + RBE) * IB;
    Av = N / D;

    dialogue::value_line(kLabelAv, Av);
    console_print_text_line();

    Rp = R1 / (R1 + R2) * R2;
    Rt = (1 + B) * RE + RBE;
    Rin = Rp / (Rp + Rt) * Rt;

    console_color(1, 11);
    dialogue::value_line(kLabelRin, Rin, kKiloOhm);

    dialogue::ask_number(kAskRL, RL);

    REL = RE / (RE + RL) * RL;
    RtL = (1 + B) * REL + RBE;
    RinL = Rp / (Rp + RtL) * RtL;

    dialogue::value_line(kLabelRinL, RinL, kKiloOhm);

    console_color(1, 11);
    console_print_text_line();
    dialogue::ask_text(kAgain, answer);
  }
};

}  // namespace

void buffstg_main() {
  Buffstg program;
  program.run();
}

}  // namespace programs
