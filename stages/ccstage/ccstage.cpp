// ccstage: the common-collector stage (emitter follower) with a base divider. From supply
// voltage, collector current and minimum current gain it gives the divider and emitter
// resistors, the dissipation, input and output resistance, the voltage swing, the gain and the
// input coupling capacitor, written into the drawing and into a two-column block below it.
#include "console/console.hpp"
#include "dialogue/dialogue.hpp"
#include "stages/common/stage_procedures.hpp"

namespace programs {

using namespace console;

namespace {

constexpr auto kTitle = "B E R E C H N U N G  E I N E R  K O L L E K T O R S C H A L T U N G"_cp;
constexpr auto kAskHeading = "Speisespannung, Kollektorstrom und Stromverstärkungsfaktor:"_cp;
constexpr auto kResultHeading = "Ein- und Ausgangswiderstände"_cp;

// The drawing, first row 2. The rows that end in a label get their value printed behind it.
constexpr auto kRow2 = "                                       "_cp;
constexpr auto kRowSupply = "                                     U+="_cp;
constexpr auto kRowPower = "         fu= 50 Hz   ┌────────┬─────o  Pv="_cp;
constexpr auto kRowCurrent = "                     █ Ro     │      Ic="_cp;
constexpr auto kRowUpper = "                     │        │      Ro="_cp;
constexpr auto kRowLower = "                 Ce  │       │C      Ru="_cp;
constexpr auto kRow8 = "               o─┤├──┼──────B│   npn-Si-Transistor"_cp;
constexpr auto kRowGain = "       Eingang       │       │E  ß min.="_cp;
constexpr auto kRowEmitter = "               o     │        ├─────o  Re="_cp;
constexpr auto kRow11 = "               │     █ Ru     █ Re  o                "_cp;
constexpr auto kRow12 = "               ┴     ┴        ┴     ┴                "_cp;

static_assert(kRow2.view().size() == 39 && kRowSupply.view().size() == 40 &&
              kRowPower.view().size() == 42 && kRowCurrent.view().size() == 40 &&
              kRowUpper.view().size() == 40 && kRowLower.view().size() == 40 &&
              kRow8.view().size() == 50 && kRowGain.view().size() == 40 &&
              kRowEmitter.view().size() == 42 && kRow11.view().size() == 53 &&
              kRow12.view().size() == 53);

// The blinking question mark at a field, with blanks that clear an older value behind it.
constexpr auto kMarkerSupply = "?                     "_cp;
constexpr auto kMarkerCurrent = "?                     "_cp;
constexpr auto kMarkerGain = "?                    "_cp;
constexpr int kMarkerColumn = 42;
constexpr int kMarkerColor = 28;  // light red, blinking

constexpr auto kAskSupply = "Wie hoch ist die Speisespannung in Volt?"_cp;
constexpr auto kAskCurrent = "Wie groß ist der Kollektorstr. in mA?"_cp;
constexpr auto kAskGain = "Wie hoch ist das minimale ß?"_cp;

constexpr auto kVolt = "Volt"_cp;
constexpr auto kMilliampere = "mA"_cp;
constexpr auto kMilliwatt = "mW"_cp;
constexpr auto kKiloOhm = "kΩ"_cp;
constexpr auto kOhm = "Ω"_cp;
constexpr auto kVoltPeak = "Vs"_cp;
// Cin = 1000 / (Rin * 200) with Rin in kilohms comes out in microfarads.
constexpr auto kMicrofarad = "µF"_cp;

constexpr auto kLabelRout = "Ausgangswiderstand:"_cp;
constexpr auto kLabelRin = "Eingangswiderstand:"_cp;
constexpr auto kLabelUmax = "max. Ausgangspannung:"_cp;
constexpr auto kLabelUinMax = "max. Eingangsspannung:"_cp;
constexpr auto kLabelGain = "Spannungsverstärkung:"_cp;
constexpr auto kLabelCin = "Eingangskondensator:"_cp;

constexpr auto kAgain = "Möchten Sie nochmal (j/n)"_cp;

constexpr int kRightColumn = 40;

// The range hint in cyan and the refusals in red, each followed by the normal colours.
constexpr stages::EntryColors kEntryColors{stages::Colors{3, 0}, stages::Colors{4, 0},
                                           stages::Colors{7, 0}};

struct Ccstage {
  // The entry limits and rows are handed to the shared procedures by reference.
  const Single supply_max = 45;
  const Single supply_min = 2;
  const Single current_max = 1000;
  const Single current_min = 0.05_s;
  const Single beta_max = 500;
  const Single beta_min = 70;
  const Single supply_row = 16;
  const Single current_row = 17;
  const Single beta_row = 18;
  const Integer title_row = 1;
  const Integer heading_row = 14;
  const Integer drawing_row = 2;
  const Integer farewell_row = 8;
  const Integer farewell_column = 2;

  Single U_plus;    // supply voltage, V
  Single Ic;        // collector current, mA
  Single beta;      // minimum current gain
  Single UBE;       // base-emitter voltage, V
  Single UB;        // base voltage, V
  Single Ro;        // upper base resistor, kOhm
  Single Ru;        // lower base resistor, kOhm
  Single Pv;        // transistor dissipation, mW
  Single IE;        // emitter current, mA
  Single Re;        // emitter resistor, kOhm
  Single S;         // transconductance, mA/V
  Single re;        // internal emitter resistance, kOhm
  Single beta_Re;   // emitter resistor as seen at the base, kOhm
  Single Rp;        // Ro parallel Ru, kOhm
  Single Rin;       // input resistance, kOhm
  Single Rout;      // output resistance, kOhm
  Single Rout_ohm;  // output resistance, Ohm
  Single Cin;       // input coupling capacitor, uF
  Single Umax;      // largest output voltage (peak), V
  Single gain;      // voltage gain
  Single Uin_max;   // largest input voltage (peak), V
  Single shown;     // a value as rounded for the screen
  Text answer;

  void run() {
    for (;;) {
      design_pass();
      if (string_equal(answer, "n")) break;
    }
    console_color(14, 0);
    console_clear();
    stages::draw_farewell_box(farewell_row, farewell_column,
                              stages::FarewellEnd::empty_line_in_normal_colours);
    program_end();
  }

  // A drawing row that carries a value, printed again from column 1 with the value behind it;
  // the same for the left-hand items of the result block.
  static void value_row(int row, std::string_view label, const Single& value,
                        std::string_view unit) {
    console_locate(row, 1);
    dialogue::value_line(label, value, unit);
  }

  // A right-hand item of the result block, from column 40 of its row.
  static void right_item(int row, std::string_view label, const Single& value,
                         std::string_view unit = {}) {
    console_locate(row, 1);
    console_tab(kRightColumn);
    dialogue::value_line(label, value, unit);
  }

  void draw_follower_schematic(const Integer& first_row) {
    console_locate(first_row);
    for (std::string_view line :
         {kRow2.view(), kRowSupply.view(), kRowPower.view(), kRowCurrent.view(), kRowUpper.view(),
          kRowLower.view(), kRow8.view(), kRowGain.view(), kRowEmitter.view(), kRow11.view(),
          kRow12.view()})
      console_print_text_line(line);
    console_print_text_line();
  }

  void design_pass() {
    show_title_and_drawing();
    ask_supply();
    ask_current();
    ask_gain();
    compute_divider();
    show_power_and_divider();
    compute_emitter_resistor();
    show_emitter_resistor();
    // The range hint of the last question.
    stages::blank_row(19);
    compute_small_signal_values();
    show_result_block();
    show_e12_divider();
    console_locate(20, 1);
    dialogue::ask_text(kAgain, answer);
  }

  void show_title_and_drawing() {
    console_clear();
    console_color(9, 0);
    stages::print_centered(title_row, kTitle);
    console_color(7, 0);
    draw_follower_schematic(drawing_row);
    stages::print_centered(heading_row, kAskHeading);
  }

  void ask_supply() {
    stages::field_marker(3, kMarkerColumn, kMarkerSupply, kMarkerColor);
    stages::read_number_in_range(supply_max, supply_min, U_plus, supply_row, kAskSupply,
                                 kEntryColors);
    value_row(3, kRowSupply, U_plus, kVolt);
  }

  void ask_current() {
    stages::field_marker(5, kMarkerColumn, kMarkerCurrent, kMarkerColor);
    stages::read_number_in_range(current_max, current_min, Ic, current_row, kAskCurrent,
                                 kEntryColors);
    value_row(5, kRowCurrent, Ic, kMilliampere);
  }

  void ask_gain() {
    stages::field_marker(9, kMarkerColumn, kMarkerGain, kMarkerColor);
    stages::read_number_in_range(beta_max, beta_min, beta, beta_row, kAskGain, kEntryColors);
    console_locate(9, 1);
    console_print_text(kRowGain);
    console_print_single(beta);
  }

  // The division comes before the multiplication by the gain, as the stage was designed.
  void compute_divider() {
    UBE = 0.65_s;
    UB = 0.5_s * U_plus + UBE;
    Ro = (U_plus - UB) / (Ic * 11) * beta;
    Ru = UB / (Ic * 10) * beta;
    Pv = 0.5_s * U_plus * Ic;
  }

  void show_power_and_divider() {
    stages::round_two_places(Pv, shown);
    value_row(4, kRowPower, shown, kMilliwatt);
    stages::round_two_places(Ro, shown);
    value_row(6, kRowUpper, shown, kKiloOhm);
    stages::round_two_places(Ru, shown);
    value_row(7, kRowLower, shown, kKiloOhm);
  }

  void compute_emitter_resistor() {
    IE = Ic / beta + Ic;
    Re = 0.5_s * U_plus / IE;
  }

  void show_emitter_resistor() {
    stages::round_to_e12(Re, shown);
    value_row(10, kRowEmitter, shown, kKiloOhm);
  }

  // Parallel connections as x / (x + y) * y; Re stays unrounded from here on.
  void compute_small_signal_values() {
    S = 36.5_s * Ic;
    re = 1 / (Ic * 36.5_s);
    beta_Re = beta * Re;
    Rp = Ro / (Ro + Ru) * Ru;
    Rin = Rp / (Rp + beta_Re) * beta_Re;
    Rout = Re / (Re + re) * re;
    Cin = 1000 / (Rin * 200);
    Umax = 0.5_s * U_plus + (-0.3_s);
    gain = Re / (1 / S + Re);
    Uin_max = gain * Umax;
  }

  // Each row: the right-hand item first, then the left-hand one from column 1.
  void show_result_block() {
    for (int row = 14; row <= 20; ++row) stages::blank_row(row);

    console_color(14, 0);
    stages::print_centered(heading_row, kResultHeading);

    Rout_ohm = Rout * 1000;
    stages::round_two_places(Rout_ohm, shown);
    right_item(16, kLabelRout, shown, kOhm);
    stages::round_two_places(Rin, shown);
    value_row(16, kLabelRin, shown, kKiloOhm);

    stages::round_two_places(Umax, shown);
    right_item(17, kLabelUmax, shown, kVoltPeak);
    stages::round_two_places(Uin_max, shown);
    value_row(17, kLabelUinMax, shown, kVoltPeak);

    right_item(18, kLabelGain, gain);
    stages::round_to_e6(Cin, shown);
    value_row(18, kLabelCin, shown, kMicrofarad);
  }

  // The two-place divider values give way to their E12 values.
  void show_e12_divider() {
    stages::blank_row(6);
    stages::blank_row(7);
    console_color(7, 0);
    stages::round_to_e12(Ro, shown);
    value_row(6, kRowUpper, shown, kKiloOhm);
    stages::round_to_e12(Ru, shown);
    value_row(7, kRowLower, shown, kKiloOhm);
  }
};

}  // namespace

void ccstage_main() {
  Ccstage program;
  program.run();
}

}  // namespace programs
