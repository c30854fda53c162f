// shuntreg: the Zener-diode shunt stabiliser, a series resistor from the input to the output and
// the Zener diode from the output to ground. From the Zener voltage, the largest load current,
// the smallest Zener current, the input voltage and the diode's internal resistance it gives the
// largest series resistor, its power, the diode's power at full load and at no load, and the
// stabilisation factor.
#include "console/console.hpp"
#include "dialogue/dialogue.hpp"

namespace programs {

using namespace console;
using dialogue::ask_number;
using dialogue::value_line;

namespace {

constexpr auto kTitle = "SPANNUNGS-STABILISIERUNG MIT ZENER-DIODE"_cp;
constexpr auto kSubtitle = "(Grundschaltung aus Z-Diode und Vorwiderstand)"_cp;

constexpr auto kAskUZ = "Wie groß ist die Zener-Spannung (Ausgangsspannung) in Volt"_cp;
constexpr auto kAskIL = "Wie groß ist der maximale Laststrom in mA"_cp;
constexpr auto kAskIZ = "Wie groß ist der minimale Zener-Strom in mA"_cp;
constexpr auto kZenerCurrentLow = "Iz sollte mindestens 1 mA betragen"_cp;
constexpr auto kAskUE = "Wie hoch ist die Eingangsspannung in Volt"_cp;
constexpr auto kVoltageLow = "Die Spannung ist zu klein"_cp;
constexpr auto kAskRZ = "Wie hoch ist der Innenwiderstand der Zener-Diode in Ohm"_cp;

constexpr auto kLabelRV = "Der größtmögliche Vorwiderstand beträgt"_cp;
constexpr auto kUnitRV = "Ohm"_cp;
constexpr auto kLabelPV = "bei einer maximalen Belastung von"_cp;
constexpr auto kUnitPV = "Watt."_cp;
constexpr auto kLabelPZ = "Die Zener-Diode ist dann mit"_cp;
constexpr auto kUnitPZ = "Watt belastet."_cp;
constexpr auto kLabelS = "Der Siebfaktor beträgt dann"_cp;
constexpr auto kLabelP0 = "Im Leerlauf ist die Zener-Diode mit max."_cp;
constexpr auto kUnitP0 = "Watt"_cp;
constexpr auto kLabelI0 = "bei"_cp;
constexpr auto kUnitI0 = "A belastet."_cp;
constexpr auto kFactorLow = "DER VORWIDERSTAND IST FÜR EINE GUTE STABILISIERUNG ZU KLEIN"_cp;

constexpr auto kAgain = "Möchten Sie nochmal (1) oder das Programm beenden (2)"_cp;
constexpr auto kEnd = "Programm-Ende"_cp;

struct Shuntreg {
  Single UZ;   // Zener voltage, the output voltage, V
  Single IL;   // largest load current, mA
  Single IZ;   // smallest Zener current, mA
  Single UE;   // input voltage, V
  Single RZ;   // internal resistance of the Zener diode, Ohm
  Single IZA;  // IZ in A
  Single ILA;  // IL in A
  Single RV;   // largest series resistor, Ohm
  Single PV;   // power of the series resistor, W
  Single I0;   // diode current at no load, A
  Single P0;   // diode power at no load, W
  Single S;    // stabilisation factor
  Single Z;    // answer of the closing question

  void run() {
    for (;;) {
      design_pass();
      if (Z != 1) {
        console_print_text_line();
        console_print_text_line(kEnd);
        program_end();
      }
    }
  }

  static void notice(std::string_view message) {
    console_print_text_line();
    console_beep();
    console_print_text_line(message);
    console_print_text_line();
  }

  void design_pass() {
    console_clear();
    console_print_text_line(kTitle);
    console_print_text_line(kSubtitle);

    ask_number(kAskUZ, UZ);
    ask_number(kAskIL, IL);
    ask_number(kAskIZ, IZ);
    if (IZ < 1) notice(kZenerCurrentLow);
    for (;;) {
      ask_number(kAskUE, UE);
      if (UE > UZ) break;
      notice(kVoltageLow);
    }
    ask_number(kAskRZ, RZ);
    console_print_text_line();

    IZA = IZ / 1000;
    ILA = IL / 1000;
    RV = (UE - UZ) / (IZA + ILA);
    PV = (UE - UZ) * (IZA + ILA);
    I0 = (UE - UZ) / RV;
    P0 = I0 * UZ;
    S = (RV - RZ) / RZ;

    value_line(kLabelRV, RV, kUnitRV);
    value_line(kLabelPV, PV, kUnitPV);
    console_print_text_line();
    value_line(kLabelPZ, IZA * UZ, kUnitPZ);
    value_line(kLabelS, S);
    console_print_text_line();
    value_line(kLabelP0, P0, kUnitP0);
    value_line(kLabelI0, I0, kUnitI0);
    console_print_text_line();

    if (S < 10) {
      console_print_text_line(kFactorLow);
      console_print_text_line();
      console_beep();
    }

    ask_number(kAgain, Z);
  }
};

}  // namespace

void shuntreg_main() {
  Shuntreg program;
  program.run();
}

}  // namespace programs
