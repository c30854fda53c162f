// cestage: the common-emitter amplifier stage with base divider, emitter resistor and emitter
// capacitor. The simple design works from supply voltage, collector current and minimum current
// gain and shows its component values to two places or as E6/E12 standard values; when the
// transistor's h-parameters are known, a second path analyses the loaded stage with them.
#include <array>
#include <cstddef>
#include <string_view>

#include "console/console.hpp"
#include "dialogue/dialogue.hpp"
#include "stages/common/stage_procedures.hpp"

namespace programs {

using namespace console;

namespace {

// The text constants are printed by fixed rows and columns further down, so changing the length of
// one can move a value, a marker or a wipe.
constexpr auto kTitle = "BERECHNUNG EINER EMITTERSCHALTUNG"_cp;

// The stage drawing, rows 3 to 12; several lines end in blanks that wipe old values.
constexpr auto kDraw3 = "    untere Grenzfre-                 U+="_cp;
// The 22 trailing blanks cover the place behind "Ic=", and redrawing the row clears a value or
// marker there.
constexpr auto kDraw4 = "    quenz= 50 Hz     ┌─────────┬─────o  Ic=                      "_cp;
constexpr auto kDraw5 = "                     █ Ro      █ Rc     "_cp;
constexpr auto kDraw6 = "                     │         ├─────o  "_cp;
constexpr auto kDraw7 = "                Ck   │        │C       Aus "_cp;
constexpr auto kDraw8 = "               o─┤├──┼───────B│      o  "_cp;
constexpr auto kDraw9 = "            Ein      │    Ce  │E     │ npn-Silizium-Transistor"_cp;
constexpr auto kDraw10 = "               o     │    ┌┤├──┤     │ Beta min=                 "_cp;
constexpr auto kDraw11 = "               │     █ Ru │    █ Re  │ (minimaler Stromverstärkungs- "_cp;
constexpr auto kDraw12 = "               ┴     ┴    ┴    ┴     ┴ faktor)"_cp;

// The sizes count a box-drawing character or umlaut as one, as on the screen. The value positions
// depend on them, so a changed drawing line fails to compile until its width is corrected here.
static_assert(kDraw3.view().size() == 40 && kDraw4.view().size() == 65 &&
              kDraw5.view().size() == 40 && kDraw6.view().size() == 40 &&
              kDraw7.view().size() == 43 && kDraw8.view().size() == 40 &&
              kDraw9.view().size() == 62 && kDraw10.view().size() == 65 &&
              kDraw11.view().size() == 69 && kDraw12.view().size() == 46);

// The drawing rows that carry a value behind them.
constexpr auto kValueUb = "    untere Grenzfre-                 U+="_cp;
constexpr auto kValueIc = "    quenz= 50 Hz     ┌─────────┬─────o  Ic="_cp;
constexpr auto kValueB = "               o     │    ┌┤├──┤     │ Beta min="_cp;
// This row and the next repeat the left part of the drawing rows 5 and 6, so printing them from
// the left edge adds the value without damaging the picture.
constexpr auto kValueA = "                     █ Ro      █ Rc     Verst.faktor="_cp;
constexpr auto kValueURc = "                     │         ├─────o  max. Ausg.Sp.="_cp;
constexpr auto kVolt = "Volt"_cp;
constexpr auto kMilliAmpere = "mA"_cp;
constexpr auto kVoltPeak = "Vs"_cp;

// The markers in simple_path stand two columns behind these widths: 40 gives 42, 43 gives 45 and
// 48 gives 50. That is where the first digit is printed, after the blank in front of a positive
// number.
static_assert(kValueUb.view().size() == 40 && kValueIc.view().size() == 43 &&
              kValueB.view().size() == 48 && kValueA.view().size() == 53 &&
              kValueURc.view().size() == 54);

constexpr auto kAskHParameters =
    "║     Sind Ihnen die h-Parameter des Transistors bekannt (j/n)"_cp;

// Simple path.
constexpr auto kSimpleHeading =
    "Folgende Berechnung benötigt nur Speisespannung, ß min. und Ic."_cp;
constexpr auto kAskSupply = "Wie hoch ist die Speisespannung in Volt?"_cp;
constexpr auto kAskCurrent = "Wie hoch ist der Kollektorruhestrom in mA?"_cp;
constexpr auto kAskGain = "Wie hoch ist Beta min. des Transistors?"_cp;

// Result views.
constexpr auto kHeadingTwoPlaces =
    "Das auf zwei Stellen hinter dem Komma gerundete Rechenergebnis:"_cp;
constexpr auto kHeadingE6 = "BAUELEMENTE-WERTE NACH DER E6-REIHE"_cp;
constexpr auto kHeadingE12 = "BAUELEMENTE-WERTE NACH DER E12-REIHE"_cp;
constexpr auto kLabelRo = "Ro hat"_cp;
constexpr auto kLabelRu = "Ru hat"_cp;
constexpr auto kLabelRc = "Rc hat"_cp;
constexpr auto kLabelRe = "Re hat"_cp;
constexpr auto kLabelCk = "Ck hat"_cp;
constexpr auto kLabelCe = "Ce hat"_cp;
constexpr auto kLabelRin = "Der Eingangswid. hat"_cp;
constexpr auto kLabelRout = "Der Ausgangswid. hat"_cp;
constexpr auto kKiloOhm = "kΩ"_cp;
// The trailing blanks wipe the ends of longer texts from another view. The two-place view needs
// them most, because it prints over rows 16 to 18 without blanking them first.
constexpr auto kKiloOhm3 = "kΩ   "_cp;
constexpr auto kKiloOhm2 = "kΩ  "_cp;
constexpr auto kKiloOhm1 = "kΩ "_cp;
constexpr auto kMicroFarad = "µF"_cp;
constexpr auto kMicroFarad13 = "µF             "_cp;
constexpr auto kMicroFarad5 = "µF     "_cp;
constexpr auto kMicroFarad6 = "µF      "_cp;
constexpr int kSecondColumn = 40;

// Menu.
constexpr auto kMenu1 = "Möchten Sie die Bauteilewerte nach der E6-Reihe sehen (1)"_cp;
constexpr auto kMenu2 = "oder das Rechenergebnis (2) oder beenden (3) oder nochmal (4)"_cp;
constexpr auto kMenu3 = "oder die Werte nach der E12-Reihe haben (5)"_cp;

// h-parameter path; the questions bring their own "?" and blanks.
constexpr auto kHowLarge = "Wie groß ist..."_cp;
// The four h-parameter questions are padded to 51 characters, so their answers stand below one
// another; the three that follow share a width of 40.
constexpr auto kAskH11 = "...  der Kurzschlußeingangswiderstand (h11) in kΩ? "_cp;
constexpr auto kAskH12 = ".... die Leerlaufspannungsrückwirkung (h12) * E-4? "_cp;
constexpr auto kAskH21 = "...... die Kurzschlußstromverstärkung (h21)?       "_cp;
constexpr auto kAskH22 = "........ der Leerlaufausgangsleitwert (h22) in µS? "_cp;
constexpr auto kAskHIc = "........... der Kollektorstrom in mA?   "_cp;
constexpr auto kAskRg = ". der Generatorinnenwiderstand in kΩ?   "_cp;
constexpr auto kAskHUb = "........... die Speisespannung in Volt? "_cp;
constexpr auto kResultCk = "Koppelkondensator Ck in uF  "_cp;
constexpr auto kResultCe = "Emitterkondensator in uF    "_cp;
constexpr auto kResultRo = "Ro in kΩ                    "_cp;
constexpr auto kResultRu = "Ru in kΩ                    "_cp;
constexpr auto kResultRin = "Gesamteingangswid. in kΩ    "_cp;
constexpr auto kResultRout = "Gesamtausgangswid. in kΩ    "_cp;
constexpr auto kResultRe = "Emitterwiderstand in kΩ     "_cp;
constexpr auto kResultRL = "Kollektorwiderstand in kΩ   "_cp;
constexpr auto kResultRinT = "Transistoreingangswid. in kΩ"_cp;
constexpr auto kResultRoutT = "Transistorausgangswid. in kΩ"_cp;
constexpr auto kResultAv = "Spannungsverstärkung        "_cp;
constexpr auto kAgainOrEnd = "Möchten Sie nochmal (1) oder Programm beenden (2)"_cp;

// The common width of 28 puts the eleven results in one number column and leaves columns 29 to 45
// for the digits, in front of the side drawing at column 46.
static_assert(kResultCk.view().size() == 28 && kResultCe.view().size() == 28 &&
              kResultRo.view().size() == 28 && kResultRu.view().size() == 28 &&
              kResultRin.view().size() == 28 && kResultRout.view().size() == 28 &&
              kResultRe.view().size() == 28 && kResultRL.view().size() == 28 &&
              kResultRinT.view().size() == 28 && kResultRoutT.view().size() == 28 &&
              kResultAv.view().size() == 28);

// The narrow drawing beside the h-parameter results, 33 characters a line.
constexpr auto kSide0 = " untere Grenzfre-             U+ "_cp;
constexpr auto kSide1 = " quenz= 50 Hz  ┌─────────┬─────o "_cp;
constexpr auto kSide2 = "               █ Ro      █ Rc    "_cp;
constexpr auto kSide3 = "               │         ├─────o "_cp;
constexpr auto kSide4 = "          Ck   │        │C   Aus "_cp;
constexpr auto kSide5 = "         o─┤├──┼───────B│      o "_cp;
constexpr auto kSide6 = "      Ein      │    Ce  │E     │ "_cp;
constexpr auto kSide7 = "         o     │    ┌┤├──┤     │ "_cp;
constexpr auto kSide8 = "         │     █ Ru │    █ Re  │ "_cp;
constexpr auto kSide9 = "         ┴     ┴    ┴    ┴     ┴ "_cp;

// The menu answers.
constexpr Integer kShowE6 = 1;
constexpr Integer kShowTwoPlaces = 2;
constexpr Integer kEnd = 3;
constexpr Integer kAgain = 4;
constexpr Integer kShowE12 = 5;

// One object holds a whole run. A pass draws the stage, asks whether the h-parameters are known
// and takes one of two paths, which write their results into the same fields. The simple path
// stores its values and lets the menu show them in changing roundings; the other computes and
// prints once. The simple path keeps resistors in ohms, while RL, rinT, routT and Rout are in
// kilohms, so values have to be scaled where the two meet.
struct Cestage {
  // Inputs and design quantities, shared by both paths (V, mA, ohm, microfarad as noted).
  Single Ub;      // supply voltage, V
  Single Ic;      // quiescent collector current, mA
  // Entered within 70 to 500 on the simple path; the h-parameter path sets it to h21 without a
  // range check.
  Single B;       // minimum current gain
  Single gm;      // transconductance, mA/V
  Single Re;      // emitter resistor, ohm
  Single URc;     // voltage across the collector resistor, V
  Single Iq;      // base divider current, mA
  Single Rc;      // collector resistor, ohm
  Single Ro;      // upper base resistor, ohm
  Single Ru;      // lower base resistor, ohm
  Single A;       // voltage gain
  Single Ce;      // emitter capacitor, uF
  Single rbe;     // transistor input resistance, ohm
  Single Rp;      // Ro parallel Ru, ohm
  Single Rin;     // stage input resistance, ohm
  Single Ck;      // coupling capacitor, uF
  Text answer;    // h-parameters known?
  // The menu returns only with the answer 4, so a pass begins with 0 or 4 here, and both lead to
  // the two-place view.
  Integer k = 0;  // menu answer, also the view shown; kept across passes

  // h-parameter path.
  Single h11;  // kOhm
  Single h12;  // in units of 1E-4
  Single h21;
  Single h22;     // uS
  Single Rg;      // source resistance, kOhm
  Single RL;      // collector resistor as the load, kOhm
  Single rinT;    // loaded transistor input resistance, kOhm
  Single routT;   // transistor output resistance with Rg, kOhm
  Single Av;      // loaded transistor voltage gain (negative)
  Single S;       // slope h21 / h11, mA/V
  Single rin;     // rinT in ohm
  Single Rout;    // stage output resistance, kOhm
  Integer n = 0;  // closing answer

  // The loop has no exit of its own; the program is left through end_program, called from the menu
  // or from the end of the h-parameter path.
  void run() {
    for (;;) design_pass();
  }

  static void draw_stage_schematic(const Integer& row) {
    console_locate(row);
    for (std::string_view line :
         {kDraw3.view(), kDraw4.view(), kDraw5.view(), kDraw6.view(), kDraw7.view(), kDraw8.view(),
          kDraw9.view(), kDraw10.view(), kDraw11.view(), kDraw12.view()})
      console_print_text_line(line);
  }

  void design_pass() {
    console_clear();
    print_centered(1, kTitle);
    draw_stage_schematic(3);
    for (int row = 16; row <= 20; ++row) stages::blank_row(row);
    stages::draw_double_frame(19, stages::FrameRow::last_inner_line);
    console_locate(18);
    dialogue::ask_text(kAskHParameters, answer);
    // Only lower-case "j" or "h" leads to the h-parameter path; "J", "n" or an empty answer take
    // the simple design.
    if (string_equal(answer, "j") || string_equal(answer, "h")) {
      h_parameter_path();
    } else {
      simple_path();
    }
  }

  static void print_centered(Integer row, std::string_view text) {
    stages::print_centered(row, Text(text));
  }

  // ---- Simple design ----

  void simple_path() {
    // Removes the frame and its question, since the heading and the three questions use the same
    // rows.
    for (int row = 14; row <= 20; ++row) stages::blank_row(row);

    stages::field_marker(3, 42);
    // The row is printed again after the marker was set. It is 40 characters wide, so the marker
    // in column 42 stays.
    console_locate(3);
    console_print_text_line(kDraw3);
    print_centered(14, kSimpleHeading);
    // The upper limit comes before the lower one in this call. The lower limits keep the supply,
    // current and gain above zero, and the design formulas divide by the last two.
    stages::read_number_in_range(45, 2, Ub, 16, Text(kAskSupply));
    console_locate(3);
    dialogue::value_line(kValueUb, Ub, kVolt);

    stages::field_marker(4, 45);
    stages::read_number_in_range(10, 0.005_s, Ic, 17, Text(kAskCurrent));
    console_locate(4);
    dialogue::value_line(kValueIc, Ic, kMilliAmpere);

    stages::field_marker(10, 50);
    stages::read_number_in_range(500, 70, B, 18, Text(kAskGain));
    console_locate(10);
    dialogue::value_line(kValueB, B);

    // Clears the current question on row 17 and the gain question's range hint on row 19 before
    // the results appear there.
    const Text blanks57 = string_spaces(57);
    console_locate(17);
    console_print_text_line(blanks57);
    console_locate(19);
    console_print_text_line(blanks57);

    // The design has to run before the menu, because the views read the fields it fills.
    design_and_drawing_results();
    menu();
  }

  void design_and_drawing_results() {
    // With 12 V, 1 mA and a gain of 100, gm is 36.5 mA/V, Re 700 ohms, URc 5.5 V and Rc 5500 ohms.
    // The order matters, since later lines use gm, URc, Iq and the divider resistors.
    gm = 36.5_s * Ic;
    Re = 700 / Ic;
    URc = (Ub - 1) / 2;
    // Ic / B is the base current, and the divider carries ten times as much: 0.1 mA for 1 mA and a
    // gain of 100.
    Iq = Ic * 10 / B;
    Rc = URc * 1000 / Ic;
    // The base node lies at 1400 mV. Ro drops the rest of the supply and carries the base current
    // besides the divider current, hence the factor 1.1. In the example Ro is 10600 / 0.11 = 96364
    // ohms and Ru 1400 / 0.1 = 14000 ohms.
    Ro = (1000 * Ub - 1400) / (1.1_s * Iq);
    Ru = 1400 / Iq;
    // This equals gm * Rc with the collector current cancelled, so the gain depends on the supply
    // alone: 36.5 * 5.5 = 200.75 at 12 V.
    A = 36.5_s * URc;
    Ce = gm * 1000 / 200;
    rbe = B * 1000 / gm;
    // Parallel resistances are formed as x / (x + y) * y, dividing first. The example gives Rp of
    // about 12224 ohms, Rin about 2238 ohms and Ck about 2.23 microfarads.
    Rp = Ro / (Ro + Ru) * Ru;
    Rin = rbe / (rbe + Rp) * Rp;
    Ck = 1000 / (Rin * 0.2_s);

    Single rounded;
    stages::round_two_places(A, rounded);
    // One positioning serves both values: the first line ends its row, so the voltage lands on row
    // 6.
    console_locate(5);
    dialogue::value_line(kValueA, rounded);
    stages::round_two_places(URc, rounded);
    dialogue::value_line(kValueURc, rounded, kVoltPeak);
  }

  using Rounding = void (*)(const Single&, Single&);

  // One view row: label, number and unit on the left, the same from column 40.
  static void view_row(std::string_view label1, Rounding round1, const Single& value1,
                       std::string_view unit1, std::string_view label2, Rounding round2,
                       const Single& value2, std::string_view unit2) {
    // Rounding goes into local copies, so the stored design values stay exact and the next view
    // can round them in another way.
    Single result1;
    Single result2;
    console_print_text(label1);
    round1(value1, result1);
    console_print_single(result1);
    console_print_text(unit1);
    round2(value2, result2);
    console_tab(kSecondColumn);
    dialogue::value_line(label2, result2, unit2);
  }

  // Shows the view selected by k, asks for the next choice and repeats until the answer is 3 or 4.
  // Answer 4 returns through simple_path to the pass loop, which clears the screen and starts
  // over.
  void menu() {
    for (;;) {
      if (k == kShowE6) {
        e6_view();
      } else if (k == kShowE12) {
        e12_view();
      } else {
        // Catches 2 as well as 0 and 4, the values k can hold when a pass enters the menu.
        two_place_view();
      }

      stages::blank_row(22);
      stages::blank_row(23);
      console_locate(21);
      console_print_text_line(kMenu1);
      console_locate(22);
      console_print_text_line(kMenu2);
      for (;;) {
        // Blanked within the loop, so that a rejected answer does not stay behind the repeated
        // question.
        stages::blank_row(23);
        console_locate(23);
        dialogue::ask_integer(kMenu3, k);
        // A number outside 1 to 5, such as 7, is asked for again without a message, and the view
        // above stays as it is.
        if (k == kShowE6 || k == kShowE12 || k == kShowTwoPlaces || k == kEnd || k == kAgain) break;
      }
      if (k == kEnd) end_program();
      if (k == kAgain) return;
      // The inputs have not changed, so the same values come out again; the call also reprints the
      // gain and voltage rows of the drawing.
      design_and_drawing_results();
    }
  }

  void two_place_view() {
    const Rounding two = stages::round_two_places;
    // The headings differ in length and are centred, so a shorter one would leave the ends of a
    // longer one visible.
    stages::blank_row(14);
    print_centered(14, kHeadingTwoPlaces);
    // The fields are in ohms and the labels say kilohms, so scaling has to come before rounding:
    // 96364 ohms becomes 96.36.
    const Single ro = Ro / 1000;
    const Single ru = Ru / 1000;
    const Single rc = Rc / 1000;
    const Single re = Re / 1000;
    console_locate(16);
    view_row(kLabelRo, two, ro, kKiloOhm, kLabelRu, two, ru, kKiloOhm3);
    view_row(kLabelRc, two, rc, kKiloOhm, kLabelRe, two, re, kKiloOhm3);
    view_row(kLabelCk, two, Ck, kMicroFarad, kLabelCe, two, Ce, kMicroFarad13);

    Single rounded;
    const Single rin_k = Rin / 1000;
    two(rin_k, rounded);
    console_locate(19);
    dialogue::value_line(kLabelRin, rounded, kKiloOhm);
    // The output resistance of the simple design is taken as Rc itself, so this value matches the
    // Rc shown above.
    const Single rout_k = Rc / 1000;
    two(rout_k, rounded);
    // The left item has already ended its line, so the cursor has to be put back on row 19 for the
    // right one.
    console_locate(19, kSecondColumn);
    dialogue::value_line(kLabelRout, rounded, kKiloOhm);
  }

  // The E6 and E12 views differ in the rounding, the trailing blanks of the units and the way
  // Ru is scaled (the E12 view multiplies by 0.001, which rounds differently from / 1000).
  void e_series_view(std::string_view heading, Rounding round, const Single& ru,
                     std::string_view unit_kilo_ohm, std::string_view unit_ck,
                     std::string_view unit_ce) {
    // Row 19 is not blanked, so the input and output resistances of the two-place view stay on the
    // screen below the standard values.
    for (int row : {16, 17, 18, 14}) stages::blank_row(row);
    print_centered(14, heading);
    const Single ro = Ro / 1000;
    const Single rc = Rc / 1000;
    const Single re = Re / 1000;
    console_locate(16);
    view_row(kLabelRo, round, ro, kKiloOhm, kLabelRu, round, ru, unit_kilo_ohm);
    view_row(kLabelRc, round, rc, kKiloOhm, kLabelRe, round, re, unit_kilo_ohm);
    view_row(kLabelCk, round, Ck, unit_ck, kLabelCe, round, Ce, unit_ce);
  }

  void e6_view() {
    const Single ru = Ru / 1000;
    e_series_view(kHeadingE6, stages::round_to_e6, ru, kKiloOhm2, kMicroFarad, kMicroFarad);
  }

  void e12_view() {
    const Single ru = Ru * 0.001_s;
    e_series_view(kHeadingE12, stages::round_to_e12, ru, kKiloOhm1, kMicroFarad5, kMicroFarad6);
  }

  // Both callers rely on this not returning: the menu would otherwise go on to draw another view
  // after the answer 3.
  [[noreturn]] static void end_program() {
    console_clear();
    stages::draw_farewell_box(8, 2, stages::FarewellEnd::picture_only);
    program_end();
  }

  // ---- h-parameter path ----

  void analyze_h_parameters(const Single& h11_, const Single& h12_, const Single& h21_,
                            const Single& h22_, const Single& Rg_, const Single& RL_) {
    // Microsiemens become millisiemens, the counterpart of kilohms, so that h11_ * g and RL_ * g
    // carry no unit. With h11 = 4.5, h12 = 2, h21 = 330 and h22 = 30, g is 0.03, r is 0.0002 and
    // dh is 0.135 - 0.066 = 0.069.
    const Single g = h22_ / 1000;
    const Single r = h12_ / 10000;
    const Single dh = h11_ * g - h21_ * r;
    // With RL = 2.75 and Rg = 1 the example gives rinT = 4.69 / 1.0825 = 4.33 kilohms, routT = 5.5
    // / 0.099 = 55.56 kilohms and Av of about -193.5. The minus sign stands for the inverted
    // output of the emitter stage. The parameters are references to fields, so writing to an input
    // field here would change the lines after it.
    rinT = (RL_ * dh + h11_) / (RL_ * g + 1);
    routT = (Rg_ + h11_) / (Rg_ * g + dh);
    Av = -Extended(h21_) / (RL_ * dh + h11_) * RL_;
    S = h21_ / h11_;
  }

  static void draw_side_schematic(const Integer& row, const Integer& column) {
    static constexpr std::array<std::string_view, 10> kSideDrawing = {
        kSide0, kSide1, kSide2, kSide3, kSide4, kSide5, kSide6, kSide7, kSide8, kSide9};
    for (int i = 0; i <= 9; ++i) {
      // The position is set for each line, because ending a line sends the cursor back to the left
      // edge, where the results stand.
      console_locate(row + i, column);
      console_print_text_line(kSideDrawing[static_cast<std::size_t>(i)]);
    }
  }

  // The label stands before the rounding, which can overflow on this path's unchecked inputs.
  static void two_place_line(std::string_view label, const Single& value) {
    Single rounded;
    console_print_text(label);
    stages::round_two_places(value, rounded);
    console_print_single_line(rounded);
  }

  void h_parameter_path() {
    // Removes the frame and its question before the h-parameter questions are written over these
    // rows.
    for (int row = 16; row <= 20; ++row) stages::blank_row(row);
    console_locate(16);
    console_print_text_line(kHowLarge);
    dialogue::ask_number(kAskH11, h11, false);
    dialogue::ask_number(kAskH12, h12, false);
    dialogue::ask_number(kAskH21, h21, false);
    dialogue::ask_number(kAskH22, h22, false);
    console_print_text_line();
    console_print_text_line(kHowLarge);
    dialogue::ask_number(kAskHIc, Ic, false);
    dialogue::ask_number(kAskRg, Rg, false);
    dialogue::ask_number(kAskHUb, Ub, false);

    Re = 700 / Ic;
    URc = (Ub - 1) / 2;
    // Volts divided by milliamperes give kilohms, the unit analyze_h_parameters needs together
    // with h11 and Rg. At 12 V and 2 mA, RL is 5.5 / 2 = 2.75.
    RL = URc / Ic;
    // Has to follow RL and precede Ce, rin and Rout, which use the S, rinT and routT it sets.
    analyze_h_parameters(h11, h12, h21, h22, Rg, RL);
    // h21 takes the place of the entered minimum gain, so the divider formulas are the same as on
    // the simple path.
    B = h21;
    Iq = Ic * 10 / B;
    Ro = (1000 * Ub - 1400) / (1.1_s * Iq);
    Ru = 1400 / Iq;
    Ce = S * 1000 / 200;
    // Rp is in ohms, so the transistor input resistance is brought to ohms before the two are
    // combined.
    rin = rinT * 1000;
    Rp = Ro / (Ro + Ru) * Ru;
    Rin = rin / (rin + Rp) * Rp;
    Ck = 1000 / (Rin * 0.2_s);
    // Both values are in kilohms here, so Rout is printed without scaling: 2.75 parallel 55.56
    // gives 2.62.
    Rout = RL / (RL + routT) * routT;

    console_print_text_line();
    const Single ro_k = Ro / 1000;
    const Single ru_k = Ru / 1000;
    const Single rin_k = Rin / 1000;
    const Single re_k = Re / 1000;
    // Av is negative; the sign is turned so that the result list shows the amount of the gain.
    const Single gain = -Extended(Av);
    two_place_line(kResultCk, Ck);
    two_place_line(kResultCe, Ce);
    two_place_line(kResultRo, ro_k);
    two_place_line(kResultRu, ru_k);
    two_place_line(kResultRin, rin_k);
    two_place_line(kResultRout, Rout);
    two_place_line(kResultRe, re_k);
    two_place_line(kResultRL, RL);
    two_place_line(kResultRinT, rinT);
    two_place_line(kResultRoutT, routT);
    two_place_line(kResultAv, gain);

    // Drawn after the results, because the 22 lines printed from row 16 on run past row 25 and
    // scroll the page; a drawing made earlier would have moved up with it.
    draw_side_schematic(12, 46);
    console_locate(25, 1);
    dialogue::ask_integer(kAgainOrEnd, n);
    // Any answer other than 2 returns to the loop and starts a new pass, not just the offered 1.
    if (n == 2) end_program();
  }
};

}  // namespace

// The object lives for the whole run, since run does not return normally; the fresh k and n make a
// new start open with the two-place view.
void cestage_main() {
  Cestage program;
  program.run();
}

}  // namespace programs
