// degstage: the common-emitter npn stage with an unbypassed emitter resistor. From supply
// voltage, wanted gain, minimum current gain and collector current it gives the collector,
// emitter and base-divider resistors with their powers, the input coupling capacitor, input and
// output resistance, the voltage swing and the transistor's power; a menu then offers a new
// design, the schematic with E6 values, and the exact gain with the output conductance.
#include "console/console.hpp"
#include "dialogue/dialogue.hpp"
#include "stages/common/stage_procedures.hpp"

namespace programs {

using namespace console;

namespace {

constexpr auto kTitle = "Emitterschaltung mit Gegenkopplung"_cp;
constexpr int kTitleRow = 3;
constexpr int kTitleColumn = 15;

// The schematic under the title, rows 7 to 18.
constexpr auto kBlankRow = "                                                              "_cp;
constexpr auto kSchematic8 = "                                     U+                       "_cp;
constexpr auto kSchematic9 = "                     ┌────────┬─────o                         "_cp;
constexpr auto kSchematic10 = "                     █ Ro     █ Rc                            "_cp;
constexpr auto kSchematic11 = "                     │        ├─────o                         "_cp;
constexpr auto kSchematic12 = "                 Ce  │       │C       Aus                     "_cp;
constexpr auto kSchematic13 = "               o─┤├──┼──────B│      o                         "_cp;
constexpr auto kSchematic14 = "            Ein      │       │E     │                         "_cp;
constexpr auto kSchematic15 = "               o     │        │     │  npn-Si-Transistor      "_cp;
constexpr auto kSchematic16 = "               │     █ Ru     █ Re  │                         "_cp;
constexpr auto kSchematic17 = "               ┴     ┴        ┴     ┴                         "_cp;

static_assert(kBlankRow.view().size() == 62 && kSchematic8.view().size() == 62 &&
              kSchematic9.view().size() == 62 && kSchematic10.view().size() == 62 &&
              kSchematic11.view().size() == 62 && kSchematic12.view().size() == 62 &&
              kSchematic13.view().size() == 62 && kSchematic14.view().size() == 62 &&
              kSchematic15.view().size() == 62 && kSchematic16.view().size() == 62 &&
              kSchematic17.view().size() == 62);

constexpr auto kAskSupply = "Wie hoch ist die Speisespannung in Volt"_cp;
constexpr auto kSupplyTooLow = "DIE SPANNUNG IST LEIDER ZU GERING"_cp;
constexpr auto kSupplyTooHigh = "DER TRANSISTOR KÖNNTE ZERSTÖRT WERDEN!"_cp;
constexpr auto kAskGain = "Wie hoch soll die Spannnungsverstärkung (max. 10) sein"_cp;
constexpr auto kGainHigh = "Nachher genaue Verstärkung ausrechnen!"_cp;
constexpr auto kGainBelowOne = "SIE WOLLEN ALSO DIE SPANNUNG VERMINDERN. DAS GEHT NICHT."_cp;
constexpr auto kAskBetaIntro =
    "Wie hoch ist der minimale Stromverstärkungsfaktor des Transistors"_cp;
constexpr auto kAskBeta = "(sollte zwischen 80 und 400 liegen)"_cp;
constexpr auto kAskCurrent = "Wie hoch soll der Kollektorgleichstrom (0.5-3 mA) in mA sein"_cp;
constexpr auto kCurrentHigh = "DER WERT SOLLTE KLEINER ALS 10 MA SEIN!"_cp;

constexpr auto kLabelRc = "Der Kollektorwid. hat"_cp;
constexpr auto kLabelRe = "Der Emitterwid. hat"_cp;
constexpr auto kLabelRo = "Der obere Basiswid. hat"_cp;
constexpr auto kLabelRu = "Der untere Basiswid. hat"_cp;
constexpr auto kKiloOhmLoad = "kΩ bei einer Bel. von"_cp;
constexpr auto kOhmLoad = "Ω bei einer Bel. von"_cp;
constexpr auto kMilliwatt = "mW"_cp;
constexpr auto kLabelCe = "Der Eingangs-Koppelkondensator muß min."_cp;
constexpr auto kNanofaradSize = "nF groß sein"_cp;
constexpr auto kCutoffNote = "bei einer unteren Grenzfrequenz von 50 Hz."_cp;
constexpr auto kLabelRin = "Der Eingangswiderstand beträgt"_cp;
constexpr auto kLabelRout = "Der Ausgangswiderstand beträgt"_cp;
constexpr auto kKiloOhm = "kΩ"_cp;
constexpr auto kLabelUo = "Die max. Ausgangsspannung beträgt"_cp;
constexpr auto kLabelUi = "Die max. Eingangsspannung beträgt"_cp;
constexpr auto kPeakOr = "Vs oder"_cp;
constexpr auto kEffective = "Veff"_cp;
constexpr auto kLabelPtr = "Die Transistor-Verlustleistung beträgt"_cp;
constexpr auto kInaccurate = "DIE GESAMTE BERECHNUNG WAR LEIDER UNGENAU"_cp;

constexpr auto kMenuLine = "Möchten Sie nochmal (1) oder das Programm beenden (2)"_cp;
constexpr auto kAskMenu = "oder das Schaltbild sehen (3) o. genaue Verstä. errechnen (4)"_cp;
constexpr auto kAskAfterSchematic = "Möchten Sie nochmal (1) oder das Programm beenden (2)"_cp;

// The schematic with E6 values; each labelled line gets its value and unit behind it.
constexpr auto kE6Supply = "   Bauteilewerte nach E6-Reihe             U+ ="_cp;
constexpr auto kE6Ro = "                     ┌────────┬─────o      Ro ="_cp;
constexpr auto kE6Rc = "                     █ Ro     █ Rc         Rc ="_cp;
constexpr auto kE6Ce = "                     │        ├─────o      Ce ="_cp;
constexpr auto kE6Line5 =
    "                 Ce  │       │C       Aus                            "_cp;
constexpr auto kE6Ru = "               o─┤├──┼──────B│      o      Ru ="_cp;
constexpr auto kE6Re = "            Ein      │       │E     │      Re ="_cp;
constexpr auto kE6Line8 =
    "               o     │        │     │          npn-Si-Transistor     "_cp;
constexpr auto kE6Beta = "               │     █ Ru     █ Re  │    ßmin ="_cp;
constexpr auto kE6Ic = "               ┴     ┴        ┴     ┴      Ic ="_cp;
constexpr auto kUnitVolt = "Volt          "_cp;
constexpr auto kUnitRo = "kΩ       "_cp;
constexpr auto kUnitRc = "kΩ        "_cp;
constexpr auto kUnitCe = "nF"_cp;
constexpr auto kUnitRu = "kΩ       "_cp;
constexpr auto kUnitRe = "kΩ        "_cp;
constexpr auto kUnitIc = "mA            "_cp;

static_assert(kE6Supply.view().size() == 47 && kE6Ro.view().size() == 47 &&
              kE6Rc.view().size() == 47 && kE6Ce.view().size() == 47 &&
              kE6Line5.view().size() == 69 && kE6Ru.view().size() == 47 &&
              kE6Re.view().size() == 47 && kE6Line8.view().size() == 69 &&
              kE6Beta.view().size() == 47 && kE6Ic.view().size() == 47);

constexpr auto kExactTitle = "Genaue Berechnung der Spannungs-VerstÄrkung"_cp;
constexpr auto kExactRule = "---------------------------------------------------------------"_cp;
static_assert(kExactRule.view().size() == 63);
constexpr auto kAskConductance = "Wie hoch ist der Ausgangsleitwert in µS (ca. 30)"_cp;
constexpr auto kLabelExactGain = "Die exakte Verstärkung beträgt"_cp;

enum class Next { new_pass, schematic, exact_gain, end };

struct Degstage {
  Single Ub;   // supply voltage, V
  Single Av;   // wanted voltage gain
  Single B;    // minimum current gain
  Single Ic;   // collector current, mA
  Single S;    // transconductance, mA/V
  Single re;   // dynamic emitter resistance, kOhm
  Single Rc;   // collector resistor, kOhm (also the output resistance)
  Single Re;   // emitter resistor, kOhm
  Single Rt;   // input resistance of the transistor with its emitter resistor, kOhm
  Single PRe;  // power in Re, mW
  Single UB;   // base voltage, V
  Single Iq;   // current through the lower base resistor, mA
  Single Ro;   // upper base resistor, kOhm
  Single PRo;  // mW
  Single Ru;   // lower base resistor, kOhm
  Single PRu;  // mW
  Single Rp;   // Ro parallel Ru, kOhm
  Single Rin;  // input resistance of the stage, kOhm
  Single Ce;   // input coupling capacitor, F
  Single Uo;   // largest output voltage (peak), V
  Single Ui;   // largest input voltage (effective), V
  Single Ptr;  // power in the transistor, mW
  Single M;    // main menu answer
  Single N;    // answer under the E6 schematic
  Single G;    // output conductance of the transistor, uS
  Single g;    // G in mS
  Single rce;  // output resistance of the transistor, kOhm
  Single Rl;   // Rc parallel rce, kOhm
  Single Ib;   // base current, mA
  Single Vx;   // exact voltage gain

  void run() {
    for (;;) {
      design_pass();
      Next next = main_menu();
      for (;;) {
        if (next == Next::schematic)
          next = show_e6_schematic();
        else if (next == Next::exact_gain)
          next = exact_gain();
        else
          break;
      }
      if (next == Next::end) program_end();
    }
  }

  void design_pass() {
    show_title_and_schematic();
    ask_supply();
    ask_gain();
    ask_current_gain();
    ask_collector_current();
    compute_collector_resistor();
    console_clear();
    show_collector_and_emitter_resistors();
    console_print_text_line();
    show_base_divider();
    console_print_text_line();
    show_coupling_capacitor();
    console_print_text_line();
    show_input_and_output_resistance();
    console_print_text_line();
    show_voltage_swing();
    console_print_text_line();
    show_transistor_power();
    warn_if_inaccurate();
  }

  void show_title_and_schematic() {
    console_clear();
    stages::draw_double_frame(1, stages::FrameRow::top_border);
    console_locate(kTitleRow, kTitleColumn);
    console_print_text_line(kTitle);
    for (int i = 0; i < 3; ++i) console_print_text_line();

    console_color(4, 7);
    for (std::string_view line :
         {kBlankRow.view(), kSchematic8.view(), kSchematic9.view(), kSchematic10.view(),
          kSchematic11.view(), kSchematic12.view(), kSchematic13.view(), kSchematic14.view(),
          kSchematic15.view(), kSchematic16.view(), kSchematic17.view(), kBlankRow.view()})
      console_print_text_line(line);
    console_color(7, 0);
    console_print_text_line();
  }

  void ask_supply() {
    for (;;) {
      dialogue::ask_number(kAskSupply, Ub);
      if (Ub >= 2) break;
      console_print_text_line(kSupplyTooLow);
    }
    if (Ub > 35) console_print_text_line(kSupplyTooHigh);
  }

  void ask_gain() {
    for (;;) {
      dialogue::ask_number(kAskGain, Av);
      if (Av > 5) console_print_text_line(kGainHigh);
      if (Av >= 1) break;
      console_print_text_line(kGainBelowOne);
    }
  }

  void ask_current_gain() {
    console_print_text_line(kAskBetaIntro);
    dialogue::ask_number(kAskBeta, B);
  }

  void ask_collector_current() {
    dialogue::ask_number(kAskCurrent, Ic);
    if (Ic > 10) console_print_text_line(kCurrentHigh);
  }

  void compute_collector_resistor() {
    S = 40 * Ic;
    re = 1 / S;
    Rc = 0.5_s / ((Av + 1) * Ic) * Ub * Av;
  }

  void show_collector_and_emitter_resistors() {
    dialogue::value_line(kLabelRc, Rc, kKiloOhmLoad, Rc * Ic * Ic, kMilliwatt);

    Re = Rc / Av;
    Rt = (re + Re) * B;
    PRe = (Ic / B + Ic) * (Ic / B + Ic) * Re;
    dialogue::value_line(kLabelRe, Re * 1000, kOhmLoad, PRe, kMilliwatt);
  }

  void show_base_divider() {
    UB = (Ic / B + Ic) * Re + 0.7_s;
    Iq = 10 * Ic / B;
    Ro = (Ub - UB) / (Ic * 11) * B;
    PRo = Ro * Iq * Iq;
    dialogue::value_line(kLabelRo, Ro, kKiloOhmLoad, PRo, kMilliwatt);

    Ru = UB / Iq;
    PRu = Ru * Iq * Iq;
    dialogue::value_line(kLabelRu, Ru, kKiloOhmLoad, PRu, kMilliwatt);
  }

  void show_coupling_capacitor() {
    Rp = Ro / (Ro + Ru) * Ru;
    Rin = Rt / (Rt + Rp) * Rp;
    // 200 rather than 2 pi 50: the capacitor comes out a little larger, on the safe side.
    Ce = 0.001_s / (Rin * 200);
    dialogue::value_line(kLabelCe, Ce * 1000000000, kNanofaradSize);
    console_print_text_line(kCutoffNote);
  }

  void show_input_and_output_resistance() {
    dialogue::value_line(kLabelRin, Rin, kKiloOhm);
    dialogue::value_line(kLabelRout, Rc, kKiloOhm);
  }

  void show_voltage_swing() {
    Uo = Rc * Ic;
    Ui = Uo * 0.7_s / Av;
    dialogue::value_line(kLabelUo, Uo, kPeakOr, Uo * 0.7_s, kEffective);
    dialogue::value_line(kLabelUi, Uo / Av, kPeakOr, Ui, kEffective);
  }

  void show_transistor_power() {
    Ptr = 0.5_s * Ic * Ub;
    dialogue::value_line(kLabelPtr, Ptr, kMilliwatt);
  }

  // re / Re is about (Av + 1) / (20 Ub): the small-signal approximation no longer holds.
  void warn_if_inaccurate() {
    if (re / Re > 0.15_s) console_print_text_line(kInaccurate);
  }

  Next main_menu() {
    console_print_text_line();
    console_print_text_line(kMenuLine);
    dialogue::ask_number(kAskMenu, M);
    if (M == 1) return Next::new_pass;
    if (M == 3) return Next::schematic;
    if (M == 4) return Next::exact_gain;
    return Next::end;
  }

  // The E6 value for one line; a quantity of 0 shows as 0 rather than as an older value.
  static Single e6_of(const Single& value) {
    Single result = 0;
    stages::round_to_e6(value, result);
    return result;
  }

  Next show_e6_schematic() {
    console_print_text_line();
    console_print_text_line();
    dialogue::value_line(kE6Supply, Ub, kUnitVolt);
    dialogue::value_line(kE6Ro, e6_of(Ro), kUnitRo);
    dialogue::value_line(kE6Rc, e6_of(Rc), kUnitRc);
    const Single nanofarad = Ce * 1000000000;
    dialogue::value_line(kE6Ce, e6_of(nanofarad), kUnitCe);
    console_print_text_line(kE6Line5);
    dialogue::value_line(kE6Ru, e6_of(Ru), kUnitRu);
    dialogue::value_line(kE6Re, e6_of(Re), kUnitRe);
    console_print_text_line(kE6Line8);
    dialogue::value_line(kE6Beta, B);
    dialogue::value_line(kE6Ic, Ic, kUnitIc);

    console_color(7, 0);
    console_print_text_line();
    console_print_text_line();
    dialogue::ask_number(kAskAfterSchematic, N);
    if (N == 3) return Next::exact_gain;
    if (N == 1) return Next::new_pass;
    return Next::end;
  }

  Next exact_gain() {
    console_clear();
    console_print_text_line(string_upper(kExactTitle));
    console_print_text_line(kExactRule);
    dialogue::ask_number(kAskConductance, G);

    g = G / 1000;
    rce = 1 / g;
    Rl = Rc / (Rc + rce) * rce;
    const Single collector_swing = Ic * Rl;
    Ib = Ic / B;
    const Single base_term = 0.04_s / Ib;
    const Single input_term = (B * Re + base_term) * Ib;
    Vx = collector_swing / input_term;

    console_print_text_line();
    dialogue::value_line(kLabelExactGain, Vx);
    return main_menu();
  }
};

}  // namespace

void degstage_main() {
  Degstage program;
  program.run();
}

}  // namespace programs
