// shuntfb: the one-transistor stage with voltage feedback from the collector to the base. From
// the quiescent collector current, the supply voltage and the mean current gain it gives the
// feedback resistor, the collector resistor and an approximate gain; the gain of the transistor
// alone can be changed and the results printed again below the old ones.
#include "console/console.hpp"
#include "dialogue/dialogue.hpp"

namespace programs {

using namespace console;

namespace {

constexpr auto kTitle = "         Transistorverstaerker mit Spannungsgegenkopplung        "_cp;
constexpr auto kTitleRule = " --------------------------------------------------------------- "_cp;
constexpr auto kNote1 = " Die Schaltung besteht aus dem Kollektorwiderstand Rc, dem Transistor"_cp;
constexpr auto kNote2 = " T1 und dem Widerstand Rg, welcher zwischen C und E geschaltet wird."_cp;
constexpr auto kNote3 = " Alle Angaben in kOhm, Volt und mA. Ic darf zwis. 0.5 und 5 mA liegen."_cp;
constexpr auto kAskIc = "   Wie hoch waehlen Sie den Kollektorruhestrom Ic (mA)"_cp;
constexpr auto kAskUb = "     Wie hoch waehlen Sie die Speisespannung Ub (Volt)"_cp;
constexpr auto kAskB = " Wie hoch ist der mittlere Stromverstaerkungsfaktor von T1"_cp;
constexpr auto kLabelRg = "  Rg in kOhm.............................:"_cp;
constexpr auto kLabelRc = "  Rc in kOhm.............................:"_cp;
constexpr auto kLabelAv = "  Spannungsverstaerkung V (genaehert)......:"_cp;
constexpr auto kAgain = "    Moechten Sie nochmal (j), beenden (n), nur B aendern (b)"_cp;
constexpr auto kOnlyGain = "b";

struct Shuntfb {
  Single HG;   // background colour index
  Single Ic;   // quiescent collector current, mA
  Single Ub;   // supply voltage, V
  Single B;    // mean current gain
  Single UBE;  // base-emitter voltage, V
  Single Rc;   // collector resistor, kOhm
  Single IB;   // base current, mA
  Single Rg;   // feedback resistor, kOhm
  Single Av;   // approximate voltage gain
  Text answer;

  // The background is a number that becomes a colour index only where a colour is set; a
  // colour that fails stops at the caller's statement.
  void color(int fg, Here loc = Here::current()) {
    console_color(fg, float_to_integer(HG, loc), loc);
  }

  // "b" keeps the screen and every other input and asks for the gain alone.
  void run() {
    dialogue::run_passes_with_reentry([this] { start_pass(); }, [this] { finish_pass(); }, answer,
                                      kOnlyGain);
  }

  void start_pass() {
    HG = 8;
    color(14);
    console_clear();

    color(3);
    console_print_text_line();
    console_print_text_line(kTitle);
    console_print_text_line(kTitleRule);
    console_print_text_line(kNote1);
    console_print_text_line(kNote2);
    console_print_text_line(kNote3);

    color(14);
    console_print_text_line();

    dialogue::ask_number(kAskIc, Ic);
    dialogue::ask_number(kAskUb, Ub);
  }

  void finish_pass() {
    dialogue::ask_number(kAskB, B);

    UBE = 0.7_s;
    Rc = (0.5_s * Ub) / Ic;
    IB = Ic / B;
    Rg = ((Ub - UBE) - (IB + Ic) * Rc) / IB;
    Av = 20 * Ub;

    dialogue::star_rule(3, float_to_integer(HG));

    dialogue::value_line(kLabelRg, Rg);
    dialogue::value_line(kLabelRc, Rc);
    dialogue::value_line(kLabelAv, Av);

    color(3);
    console_print_text_line();
    dialogue::ask_text(kAgain, answer);
  }
};

}  // namespace

void shuntfb_main() {
  Shuntfb program;
  program.run();
}

}  // namespace programs
