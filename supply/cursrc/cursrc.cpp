// cursrc: the constant-current source built from a fixed-voltage regulator IC. The regulator's
// output voltage lies across the series resistor Rs, which sets the current; the load gets what
// is left of the input voltage after that voltage and the regulator's smallest drop of 2 V.
#include "console/console.hpp"
#include "dialogue/dialogue.hpp"

namespace programs {

using namespace console;
using dialogue::ask_number;
using dialogue::ask_text;
using dialogue::value_line;

namespace {

constexpr auto kTitle = "            Konstantstromquelle mit Festspannungsregler-IC "_cp;
constexpr auto kTitleRule = " ----  --------------------------------------------------- "_cp;

constexpr auto kAskUE = "   Wie hoch ist die Eingangsspannung der gesam. Schaltung (V)"_cp;
constexpr auto kAskUA = " Wie hoch wäre die stabilisierte Ausgangsspannung des ICs (V)"_cp;
constexpr auto kAskIMAX = "          Wie hoch ist der maximale Ausgangstrom des ICs (mA)"_cp;
constexpr auto kAskIK = "   Wie hoch soll der Konstant-Strom der Stromquelle sein (mA)"_cp;

constexpr auto kLabelRS = " Serienwiderstand Rs in kOhm..................................:"_cp;
constexpr auto kLabelPRS = " Verlustleistung des Rs in mW.................................:"_cp;
constexpr auto kLabelUMIN = " minimale Eingangsspannung des ICs in Volt....................:"_cp;
constexpr auto kLabelPIC = " Verlustleistung des ICs in mW................................:"_cp;
constexpr auto kLabelRLMAX = " maximale Groesse des Lastwiderstands in kOhm.................:"_cp;

constexpr auto kAgain = "                   Möchten Sie nochmal (j/n)"_cp;

constexpr int kBlue = 9;
constexpr int kQuestions = 14;
constexpr int kHeadings = 12;

struct Cursrc {
  Single UE;     // input voltage of the whole circuit, V
  Single UA;     // stabilised output voltage of the regulator, V
  Single IMAX;   // largest output current of the regulator, mA
  Single IK;     // wanted constant current, mA
  Single UD;     // smallest voltage drop across the regulator, V
  Single RS;     // series resistor, kOhm
  Single PRS;    // power of the series resistor, mW
  Single UMIN;   // smallest input voltage of the regulator, V
  Single PIC;    // power of the regulator at its smallest drop, mW
  Single RLMAX;  // largest load resistance, kOhm
  Text answer;

  void run() {
    // The last sheet stays on the screen.
    dialogue::run_passes([this] { design_pass(); }, answer, dialogue::end_keeping_screen);
  }

  void design_pass() {
    console_color(kQuestions, kBlue);
    console_clear();

    console_color(kHeadings, kBlue);
    console_print_text_line();
    console_print_text_line(kTitle);
    console_print_text_line(kTitleRule);
    console_print_text_line();

    console_color(kQuestions, kBlue);
    ask_number(kAskUE, UE);
    ask_number(kAskUA, UA);
    ask_number(kAskIMAX, IMAX);
    ask_number(kAskIK, IK);

    UD = 2;
    RS = UA / IK;
    PRS = UA * IK;
    UMIN = UA + UD;
    PIC = 2 * IK;
    RLMAX = ((UE - UA) - UD) / IK;

    dialogue::star_rule(kHeadings, kBlue);

    value_line(kLabelRS, RS);
    value_line(kLabelPRS, PRS);
    value_line(kLabelUMIN, UMIN);
    value_line(kLabelPIC, PIC);
    value_line(kLabelRLMAX, RLMAX);

    console_color(kHeadings, kBlue);
    console_print_text_line();
    ask_text(kAgain, answer);
  }
};

}  // namespace

void cursrc_main() {
  Cursrc program;
  program.run();
}

}  // namespace programs
