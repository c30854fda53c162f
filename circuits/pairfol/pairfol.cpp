// pairfol: the emitter follower built from a Darlington pair with a base voltage divider. From
// the supply voltage, the collector current of the output transistor and both minimum current
// gains it gives the emitter resistor, the divider, the input resistances, the coupling
// capacitor for 30 Hz, the gain, the output resistance and the largest output voltage. On the
// way out it starts the separate drawing program through the command interpreter.
#include "console/console.hpp"
#include "dialogue/dialogue.hpp"

namespace programs {

using namespace console;

namespace {

constexpr auto kTitle = "          BERECHNUNG EINES EMITTERFOLGERS MIT DARLINGTON-TRANSISTOR  "_cp;
constexpr auto kTitleRule =
    "            ------------------------------------------------------ "_cp;
constexpr auto kAskUb = "                    Wie hoch ist die Speisespannung (Volt)"_cp;
constexpr auto kAskIc2 = "         Wie hoch soll der Kollektorstrom von T2 (mA) sein"_cp;
constexpr auto kAskB1 = "     Wie hoch ist der min. Stromverstaerkungsfaktor von T1"_cp;
constexpr auto kAskB2 = "     Wie hoch ist der min. Stromverstaerkungsfaktor von T2"_cp;
constexpr auto kAgain = "                   Möchten Sie nochmal (j/n)"_cp;
constexpr auto kFigureCommand = "cpfigure";

// Every label runs to the colon in column 63, so the numbers line up behind it.
constexpr auto kLabelRe = " Emitterwiderstand in kOhm....................................:"_cp;
constexpr auto kLabelIc1 = " Kollektorstrom von T1 in mA..................................:"_cp;
constexpr auto kLabelIb1 = " Basisstrom von von T1 in mA..................................:"_cp;
constexpr auto kLabelUb1 = " Basisspannung von T1 (in Ruhe) in Volt.......................:"_cp;
constexpr auto kLabelRbo = " Der obere Widerstand Rbo des Basisspannungsteilers in kOhm...:"_cp;
constexpr auto kLabelRbu = " Der untere Widerstand Rbu des Basisspannungsteilers in kOhm..:"_cp;
constexpr auto kLabelRp = " Die beiden Basisspannungsteilerwiderstaende parallel in kOhm.:"_cp;
constexpr auto kLabelRin0 = " Der differentielle Eingangswiderstand ohne Rbo//Rbu in kOhm..:"_cp;
constexpr auto kLabelRin = " Der diff. Eingangswiderstand mit Rbo//Rbu in kOhm............:"_cp;
constexpr auto kLabelCin = " Eingangskoppelkondensator in nF fuer fgu=30 Hz...............:"_cp;
constexpr auto kLabelAv = " Spannungsverstaerkung (dimensionslos)........................:"_cp;
constexpr auto kLabelRout = " ungefährer Ausgangswiderstand in Ohm.........................:"_cp;
constexpr auto kLabelUmax = " maximale Ausgangsspannnung in Volt Spitze....................:"_cp;

struct Pairfol {
  Single Ub;    // supply voltage, V
  Single Ic2;   // collector current of T2, mA
  Single B1;    // minimum current gain of T1
  Single B2;    // minimum current gain of T2
  Single UBE;   // base-emitter voltage of one transistor, V
  Single Re;    // emitter resistor, kOhm
  Single Rin0;  // input resistance at the base of T1 without the divider, kOhm
  Single Ic1;   // collector current of T1, mA
  Single Ib1;   // base current of T1, mA
  Single Iq;    // cross current of the divider, mA
  Single Ub1;   // base voltage of T1 at rest, V
  Single Rbo;   // upper divider resistor, kOhm
  Single Rbu;   // lower divider resistor, kOhm
  Single Rp;    // Rbo and Rbu in parallel, kOhm
  Single Rin;   // input resistance with the divider, kOhm
  Single Cin;   // input coupling capacitor for 30 Hz, nF
  Single S;     // transconductance of the pair, mA/V
  Single Av;    // voltage gain
  Single Rout;  // approximate output resistance, Ohm
  Single Umax;  // largest output voltage (peak), V
  Text answer;

  void run() {
    dialogue::run_passes([this] { design_pass(); }, answer, end);
  }

  // The drawing program is optional: whatever it does, or if it is missing, the end goes on
  // once the interpreter returns.
  [[noreturn]] static void end() {
    run_shell_command(kFigureCommand);
    dialogue::end_cleared();
  }

  void design_pass() {
    console_color(14, 9);
    console_clear();

    console_color(12, 9);
    console_print_text_line(kTitle);
    console_print_text_line(kTitleRule);

    console_color(14, 9);
    dialogue::ask_number(kAskUb, Ub);
    dialogue::ask_number(kAskIc2, Ic2);
    dialogue::ask_number(kAskB1, B1);
    dialogue::ask_number(kAskB2, B2);

    UBE = 0.7_s;
    Re = (0.5_s * Ub) / Ic2;
    Rin0 = (B1 * B2) * Re;
    Ic1 = Ic2 / B2;
    Ib1 = Ic1 / B1;
    Iq = 10 * Ib1;
    Ub1 = 2 * UBE + 0.5_s * Ub;
    Rbo = (Ub - Ub1) / (Iq + Ib1);
    Rbu = Ub1 / Iq;
    Rp = Rbo / (Rbo + Rbu) * Rbu;
    Rin = Rp / (Rp + Rin0) * Rin0;
    Cin = 10000 / (Rin * 2);
    S = (Ic1 + Ic2) * 40;
    Av = S / (S * Re + 1) * Re;
    Rout = (Rin / (B2 * B1) + 1 / S) * 1000;
    Umax = 0.5_s * Ub + (-1.7_s);

    dialogue::star_rule(12, 9);

    dialogue::value_line(kLabelRe, Re);
    dialogue::value_line(kLabelIc1, Ic1);
    dialogue::value_line(kLabelIb1, Ib1);
    dialogue::value_line(kLabelUb1, Ub1);
    dialogue::value_line(kLabelRbo, Rbo);
    dialogue::value_line(kLabelRbu, Rbu);
    dialogue::value_line(kLabelRp, Rp);
    dialogue::value_line(kLabelRin0, Rin0);
    dialogue::value_line(kLabelRin, Rin);
    dialogue::value_line(kLabelCin, Cin);
    dialogue::value_line(kLabelAv, Av);
    dialogue::value_line(kLabelRout, Rout);
    dialogue::value_line(kLabelUmax, Umax);

    console_color(12, 9);
    console_print_text_line();
    dialogue::ask_text(kAgain, answer);
  }
};

}  // namespace

void pairfol_main() {
  Pairfol program;
  program.run();
}

}  // namespace programs
