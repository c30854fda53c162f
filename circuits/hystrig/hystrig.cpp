// hystrig: the Schmitt trigger of two emitter-coupled npn transistors. From the supply voltage,
// the two thresholds, the largest input voltage and the wanted collector current of T2 it finds
// the common emitter resistor by a stepwise descent, then the collector and base resistors, the
// currents and the output levels, and can show them in the schematic.
#include <array>
#include <string_view>

#include "console/console.hpp"
#include "dialogue/dialogue.hpp"

namespace programs {

using namespace console;

namespace {

constexpr auto kTitle = "     BERECHNUNG EINES SCHMITT-TRIGGERS MIT ZWEI TRANSISTOREN"_cp;

constexpr auto kDrawing01 = "                                             U+   "_cp;
constexpr auto kDrawing02 = "                  ┌───────────────────┬──────+    "_cp;
constexpr auto kDrawing03 = "                  █ R1                █ R2        "_cp;
constexpr auto kDrawing04 = "                  │                   ├──────o    "_cp;
constexpr auto kDrawing05 = "                  │                  │C       Aus "_cp;
constexpr auto kDrawing06 = "                  ├──────█████──────B│  T2        "_cp;
constexpr auto kDrawing07 = "                 │C       R3         │E      o    "_cp;
constexpr auto kDrawing08 = "      o──█████──B│   T1               │      │    "_cp;
constexpr auto kDrawing09 = "   Ein    R4     │E                   │      │    "_cp;
constexpr auto kDrawing10 =
    "                  ├───────────────────┘      │    Schmitt-Trigger mit"_cp;
constexpr auto kDrawing11 =
    "      o           █ R5                       │    zwei Transistoren"_cp;
constexpr auto kDrawing12 = "      │           │      npn-Transistoren    │    "_cp;
constexpr auto kDrawing13 = "      ┴           ┴                          ┴    "_cp;
// Printed from first to last by show_start_screen, so the order here is the picture from top to
// bottom.
constexpr std::array<std::string_view, 13> kDrawing = {
    kDrawing01, kDrawing02, kDrawing03, kDrawing04, kDrawing05, kDrawing06, kDrawing07,
    kDrawing08, kDrawing09, kDrawing10, kDrawing11, kDrawing12, kDrawing13};

constexpr auto kLimits = " 45 V > U+ > Schwellwert EIN > 1 V > Schwellwert AUS > 0.9 V"_cp;
constexpr auto kLimitsNote = "  (Das Programm achtet auf die Einhaltung der Grenzwerte)"_cp;

// Long questions are split in two: the first half is printed as a plain line, and only the second
// half goes to the dialogue call that reads the answer.
constexpr auto kAskSupply1 = "Wie hoch ist die Speisespannung in Volt (Die Spannung muß sich"_cp;
constexpr auto kAskSupply2 = "zwischen 2 und 45 Volt bewegen)"_cp;
constexpr auto kSupplyTooHigh = "Die Spannung muß kleiner als 45 Volt sein!"_cp;
constexpr auto kSupplyTooLow = "Die Spannung muß mindestens 2 Volt betragen!"_cp;

constexpr auto kAskOn1 = "Wie hoch ist der Schwellwert EIN in Volt (Die Spannung muß kleiner"_cp;
constexpr auto kAskOn2 = "als die Speisespannung sein und mindestens 1 Volt haben)"_cp;
constexpr auto kOnTooLow = " Die Mindestspannung muß 1 Volt sein!"_cp;
constexpr auto kOnTooHigh = "Der Wert EIN muß kleiner als"_cp;

constexpr auto kAskOff1 = "Wie hoch ist der Schwellwert AUS in Volt (Die Spannung muß kleiner"_cp;
constexpr auto kAskOff2 = "als EIN sein und mindestens 0.9 Volt haben)"_cp;
constexpr auto kOffTooLow = "Die Mindestspannung muß 0.9 Volt sein"_cp;
constexpr auto kOffTooHigh = "Der Wert AUS muß kleiner als"_cp;
// Closes a sentence built around a value: with a supply of 12 the message reads "Der Wert EIN muß
// kleiner als 12 V sein!".
constexpr auto kVoltEnd = "V sein!"_cp;

constexpr auto kSummary = "                          ZUSAMMENFASSUNG"_cp;
constexpr auto kSummarySupply = "Speisespannung  in Volt:"_cp;
constexpr auto kSummaryOn = "Schwellwert EIN in Volt:"_cp;
constexpr auto kSummaryOff = "Schwellwert AUS in Volt:"_cp;
constexpr auto kAskOther = "Möchten Sie andere Werte eingeben? (j/n)"_cp;

constexpr auto kAskMaxInput = "Wie hoch ist die maximale Eingangsspannung in Volt"_cp;
constexpr auto kMaxInputTooLow = "Die max. Eingangssp. muß größer als"_cp;
constexpr auto kVoltEndLong = "Volt sein!"_cp;

constexpr auto kAskCurrent = "Wie groß soll der Wert des Kollektorstroms in mA sein"_cp;
constexpr auto kCurrentTooLow = "Ströme unter 0.6 mA sind zu klein!"_cp;
constexpr auto kCurrentTooHigh = "Ströme über 10 mA sind zu hoch!"_cp;

constexpr auto kWait = "                      B I T T E   W A R T E N  "_cp;
constexpr auto kWaitNote =
    "Es dauert nicht lange und es bimmelt wenn die Berechnung fertig ist."_cp;

constexpr auto kEmitterR = "Der gemeinsame Emitterwiderstand hat"_cp;
constexpr auto kCollectorR2 = "Der Kollektorwiderstand des 2. Transistors hat"_cp;
constexpr auto kCollectorI2 = "Der Kollektorstrom des 2. Transistors hat"_cp;
constexpr auto kPower2 = "Die Verlustleistung des 2. Transistors ist"_cp;
constexpr auto kCollectorR1 = "Der Kollektorwiderstand des 1. Transistors hat"_cp;
constexpr auto kCollectorI1 = "Der Kollektorstrom des 1. Transistors hat"_cp;
constexpr auto kPower1 = "Die Verlustleistung des 1. Transistors ist"_cp;
constexpr auto kOhm = "Ohm."_cp;
constexpr auto kAmpere = "A."_cp;
constexpr auto kWatt = "Watt."_cp;
constexpr auto kVolt = "Volt."_cp;

constexpr auto kCurrentTooSmall = "DER KOLLEKTORSTROM VON T1 IST ZU KLEIN!"_cp;
// The letters j, k and l offered in these three lines are the ones ask_what_to_raise compares
// against; change them together.
constexpr auto kAskRaise1 = "Möchten Sie den Kollektorstrom von T2 von Hand erhöhen (j)"_cp;
constexpr auto kAskRaise2 =
    "oder schrittweise erhöhen lassen bis Ic von T1 mind. 0.5 mA hat (k)"_cp;
constexpr auto kAskRaise3 = "oder möchten Sie den Wert so belassen wie er ist (l)"_cp;

constexpr auto kResultSupply = "Speisespannung in Volt:"_cp;
constexpr auto kResultOn = "Schwellwert EIN in Volt    :"_cp;
constexpr auto kResultOff = "Schwellwert AUS in Volt    :"_cp;
constexpr auto kHysteresis = "Die Schalthysterese beträgt"_cp;

constexpr auto kBaseR4 = "Der Basiswiderstand des 1. Transistors hat"_cp;
constexpr auto kBaseR3 = "Der Basiswiderstand des 2. Transistors hat"_cp;
constexpr auto kHigh = "Der HIGH-Pegel am Ausgang beträgt"_cp;
constexpr auto kLow = "Der LOW -Pegel am Ausgang beträgt"_cp;

constexpr auto kAskStart = "Möchten Sie zurück zum Programmanfang (j) o. aufhören (n)"_cp;
constexpr auto kAskSchematic = "oder das Schaltbild mit den Berechnungen sehen (s)"_cp;

// The schematic with values: lines that carry a value end in its label.
constexpr auto kSchTitle = "            S  C  H  M  I  T  T  -  T  R  I  G  G  E  R"_cp;
constexpr auto kSch3 = "                                               U+ ="_cp;
constexpr auto kSch4 = "                ┌───────────────────┬──────+   R1 ="_cp;
constexpr auto kSch5 = "                █ R1                █ R2       R2 ="_cp;
constexpr auto kSch6 = "                │                   ├──────o    "_cp;
constexpr auto kSch7 = "                │                  │C       Aus  HIGH ="_cp;
constexpr auto kSch8 = "                ├──────█████──────B│  T2          LOW ="_cp;
constexpr auto kSch9 = "               │C       R3         │E      o    "_cp;
constexpr auto kSch10 = "    o──█████──B│   T1               │      │    "_cp;
constexpr auto kSch11 = " Ein    R4     │E                   │      │   R3 ="_cp;
constexpr auto kSch12 = "                ├───────────────────┘      │   R4 ="_cp;
constexpr auto kSch13 = "    o           █ R5                       │    "_cp;
constexpr auto kSch14 = "    │           │      npn-Transistoren    │   R5 ="_cp;
constexpr auto kSch15 = "    ┴           ┴                          ┴    "_cp;
constexpr auto kSchMaxInput = " Maximale Eingangsspannung ="_cp;
constexpr auto kSchOn = " Schwellwert EIN ="_cp;
// Starts with the unit of the value before it, because the line carries two values: the EIN label,
// its number, this text, the AUS number and a last unit. kSchIc2 works the same way.
constexpr auto kSchOff = "Volt   Schwellwert AUS ="_cp;
constexpr auto kSchIc1 = " IcT1 ="_cp;
constexpr auto kSchIc2 = "mA    IcT2 ="_cp;
constexpr auto kSchVolt = "Volt"_cp;
constexpr auto kSchKiloOhm = "kΩ"_cp;
constexpr auto kSchOhm = "Ω"_cp;
constexpr auto kSchMilliAmpere = "mA"_cp;
constexpr auto kSchReminder = "DER KOLLEKTORSTROM VON T1 KANN ZU KLEIN SEIN!"_cp;

// All steps share these fields instead of passing values, so their order matters: the thresholds
// must be set before the descent, the descent before the base resistors, and those before the
// schematic, which only reads.
struct Hystrig {
  Single Uplus;       // supply voltage, V
  Single EIN;         // switch-on threshold, V
  Single AUS;         // switch-off threshold, V
  Single Uinmax;      // largest input voltage, V
  // In mA as typed, whereas IC1 and IC2 are in A; the descent scales it by 0.001 to compare.
  Single Ic;          // wanted collector current of T2, mA
  Single F;           // base-current factor
  Single R5;          // common emitter resistor, Ohm
  Single n;           // steps of the descent
  Single R2;          // collector resistor of T2, Ohm
  Single IC2;         // collector current of T2, A
  Single R1;          // collector resistor of T1, Ohm
  Single IC1;         // collector current of T1, A
  Single hysteresis;  // V
  Single f;           // frequency of the closing sweep, Hz
  Single R4;          // base resistor of T1, Ohm
  Single R3;          // base resistor of T2, Ohm
  Single URE;         // voltage across R5 while T2 conducts, V
  Single LOW;         // low output level, V
  // Outlives the question: a k left here makes design_pass keep raising the current after each
  // descent without asking again.
  Text choice;        // answer to the too-small-current question
  Text other;         // answer to the question for other values
  Text answer;        // answer to the closing questions

  void run() {
    // Each return from design_pass starts a new pass; the program is left only through
    // program_end.
    for (;;) design_pass();
  }

  // The limit is 0.5 mA, the figure named in kAskRaise2. Exactly 0.5 mA counts as enough.
  bool current_too_small() { return IC1 < 0.0005_s; }

  // One full design: collect the values, repeat the descent until T1 carries enough current or the
  // user accepts less, then show the rest. Returning means start again.
  void design_pass() {
    // Any value but k will do. A k from the previous pass would otherwise raise the new current
    // without asking.
    string_assign(choice, "a");
    show_start_screen();
    // Answering j to the summary asks for all three voltages again, in this order, because each
    // one is checked against the one before it.
    do {
      ask_supply();
      console_print_text_line();
      ask_on_threshold();
      console_print_text_line();
      ask_off_threshold();
      show_summary();
      dialogue::ask_text(kAskOther, other);
    } while (string_equal(other, "j"));

    hysteresis = EIN - AUS;
    ask_max_input();
    ask_current();

    // Left in two ways: IC1 reaches 0.5 mA, or the user answers l. Each other path changes Ic
    // first and then descends again.
    for (;;) {
      descend();
      show_first_results();
      // Automatic raising after an earlier k. With EIN 5, AUS 2 and Ic 1 mA, T1 gets only about
      // 0.3 mA. The answer k makes Ic 1.2 in ask_what_to_raise, and this branch goes on to 1.44
      // and 1.728, where IC1 passes 0.5 mA.
      if (string_equal(choice, "k") && current_too_small()) {
        Ic = Ic * 1.2_s;
        continue;
      }
      if (!current_too_small()) break;
      console_print_text_line();
      console_print_text_line(kCurrentTooSmall);
      console_beep();
      console_beep();
      console_beep();
      console_print_text_line();
      // After j the choice no longer matches k, so if the newly typed current is still too small
      // the warning and the question return.
      if (ask_what_to_raise()) break;
    }

    show_remaining_results();
    play_sweep();
    show_base_resistors_and_levels();

    console_print_text_line();
    console_print_text_line(kAskStart);
    dialogue::ask_text(kAskSchematic, answer);
    if (string_equal(answer, "j")) return;
    // Relies on program_end not returning; otherwise any other answer would run on into the
    // schematic.
    if (!string_equal(answer, "s")) program_end();

    show_schematic();
    dialogue::ask_text(kAskStart, answer);
    if (!string_equal(answer, "j")) program_end();
  }

  void show_start_screen() {
    console_clear();
    console_print_text_line(kTitle);
    console_print_text_line();
    for (const auto& line : kDrawing) console_print_text_line(line);
    console_print_text_line();
    console_print_text_line(kLimits);
    console_print_text_line(kLimitsNote);
    console_print_text_line();
  }

  // Asks until the value lies from 2 to 45 V, both ends accepted.
  void ask_supply() {
    for (;;) {
      console_print_text_line(kAskSupply1);
      dialogue::ask_number(kAskSupply2, Uplus);
      if (Uplus > 45_s) {
        console_print_text_line(kSupplyTooHigh);
      } else if (Uplus < 2_s) {
        console_print_text_line(kSupplyTooLow);
      } else {
        return;
      }
    }
  }

  // Needs Uplus already set. EIN of at least 1 keeps the divisor EIN - 0.7 in descend at 0.3 or
  // more, and EIN below Uplus makes R2 come out positive. A value equal to the supply is refused.
  void ask_on_threshold() {
    for (;;) {
      console_print_text_line(kAskOn1);
      dialogue::ask_number(kAskOn2, EIN);
      if (EIN < 1_s) {
        console_print_text_line(kOnTooLow);
      } else if (Uplus <= EIN) {
        dialogue::value_line(kOnTooHigh, Uplus, kVoltEnd);
      } else {
        return;
      }
    }
  }

  // Needs EIN already set. AUS of at least 0.9 keeps AUS - 0.7 positive for R1, and AUS below EIN
  // makes the current of T1 smaller than that of T2.
  void ask_off_threshold() {
    for (;;) {
      console_print_text_line(kAskOff1);
      dialogue::ask_number(kAskOff2, AUS);
      if (AUS < 0.9_s) {
        console_print_text_line(kOffTooLow);
      } else if (EIN <= AUS) {
        dialogue::value_line(kOffTooHigh, EIN, kVoltEnd);
      } else {
        return;
      }
    }
  }

  void show_summary() {
    console_print_text_line();
    console_print_text_line(kSummary);
    console_print_text_line();
    dialogue::value_line(kSummarySupply, Uplus);
    dialogue::value_line(kSummaryOn, EIN);
    dialogue::value_line(kSummaryOff, AUS);
    console_print_text_line();
  }

  void ask_max_input() {
    for (;;) {
      console_print_text_line();
      dialogue::ask_number(kAskMaxInput, Uinmax);
      // Strictly greater: R5 * IC2 is about EIN - 0.7, so the voltage left for R4 is about Uinmax
      // - EIN and must not be zero or negative.
      if (Uinmax > EIN) return;
      dialogue::value_line(kMaxInputTooLow, EIN, kVoltEndLong);
    }
  }

  // Accepts 0.6 to 10 mA, both ends included. It also serves the j answer in ask_what_to_raise, so
  // a current raised by hand keeps the same limits.
  void ask_current() {
    for (;;) {
      console_print_text_line();
      dialogue::ask_number(kAskCurrent, Ic);
      if (Ic < 0.6_s) {
        console_print_text_line(kCurrentTooLow);
      } else if (Ic > 10_s) {
        console_print_text_line(kCurrentTooHigh);
      } else {
        return;
      }
    }
  }

  // Lowers R5 by 1 % and 1 Ohm a step until T2, saturated, carries more than the wanted
  // current. Each step shows its values on one line rewritten in place; the prints bring the
  // screen to the terminal at a bounded rate, so nothing else is done per step.
  void descend() {
    // Set here but used only by show_base_resistors_and_levels, which therefore needs a descent
    // before it.
    F = 2.5_s;
    R5 = 50000_s;
    n = 0;
    console_clear();
    console_print_text_line(kWait);
    console_print_text_line();
    console_print_text_line(kWaitNote);
    // The test comes after the step, so at least one step is taken. As IC2 works out to (EIN -
    // 0.7) / R5, it grows while R5 falls: with EIN 5 and Ic 1 mA the loop stops at the first R5
    // below 4.3 / 0.001 = 4300 Ohm.
    do {
      n = n + 1_s;
      // The first step gives 50000 - 500 - 1 = 49499 Ohm. The fixed 1 Ohm keeps the value falling
      // at a useful rate when 1 % has become small.
      R5 = (R5 - 0.01_s * R5) - 1_s;
      // Chooses R2 so that R5 gets EIN - 0.7 V of the Uplus - 0.2 V across both resistors. For 12
      // V and EIN 5 that is 11.8 / 4.3 - 1, so R2 is about 1.744 times R5.
      R2 = ((Uplus - 0.2_s) / (EIN - 0.7_s) - 1_s) * R5;
      IC2 = (Uplus - 0.2_s) / (R2 + R5);
      console_locate(4, 3);
      console_print_single_zone(R5);
      console_print_single_zone(R2);
      console_print_single_zone(IC2);
      console_print_single_line(n);
    } while (!(Ic * 0.001_s < IC2));
    // Same divider with AUS in place of EIN. It depends only on the final R5, so it is worked out
    // once after the loop. IC1 comes to (AUS - 0.7) / R5, which is why a larger Ic, and so a
    // smaller R5, raises it too.
    R1 = ((Uplus - 0.2_s) / (AUS - 0.7_s) - 1_s) * R5;
    IC1 = (Uplus - 0.2_s) / (R5 + R1);
  }

  void show_first_results() {
    console_clear();
    dialogue::value_line(kEmitterR, R5, kOhm);
    console_print_text_line();
    dialogue::value_line(kCollectorR2, R2, kOhm);
    dialogue::value_line(kCollectorI2, IC2, kAmpere);
    // The 0.2 V is the same drop across the conducting transistor that descend subtracts from the
    // supply: 1 mA gives 0.0002 W.
    dialogue::value_line(kPower2, IC2 * 0.2_s, kWatt);
    console_print_text_line();
    dialogue::value_line(kCollectorR1, R1, kOhm);
    dialogue::value_line(kCollectorI1, IC1, kAmpere);
  }

  // The question after the warning; true when the values are to stay as they are, false when
  // a new descent is to run (with a typed or a raised current).
  bool ask_what_to_raise() {
    for (;;) {
      console_print_text_line(kAskRaise1);
      console_print_text_line(kAskRaise2);
      // Stored in the field because design_pass reads it after the next descent. An answer other
      // than j, k or l repeats the whole question.
      dialogue::ask_text(kAskRaise3, choice);
      if (string_equal(choice, "j")) {
        ask_current();
        return false;
      }
      if (string_equal(choice, "k")) {
        // The first raise has to happen here, since design_pass tested the choice before this
        // question was asked.
        Ic = Ic * 1.2_s;
        return false;
      }
      if (string_equal(choice, "l")) return true;
    }
  }

  void show_remaining_results() {
    // Continues the screen begun by show_first_results, which stops at the current of T1 so that
    // the warning can follow it.
    dialogue::value_line(kPower1, IC1 * 0.2_s, kWatt);
    console_print_text_line();
    dialogue::value_line(kResultSupply, Uplus);
    dialogue::value_line(kResultOn, EIN);
    dialogue::value_line(kResultOff, AUS);
    hysteresis = EIN - AUS;
    dialogue::value_line(kHysteresis, hysteresis, kVolt);
    console_print_text_line();
  }

  // The rising sweep that tells the search is done: 10 % higher each tone, one tick each.
  void play_sweep() {
    // The factor 1.1 is applied before each tone, so the first is about 40.7 Hz. The limit is
    // tested after sounding, so the last of the 47 tones lies above it, at about 3263 Hz.
    f = 37_s;
    do {
      f = f * 0.1_s + f;
      console_sound(float_to_integer(f), 1);
    } while (!(f > 3000_s));
  }

  void show_base_resistors_and_levels() {
    // With EIN 5 and Uinmax 10, R5 * IC2 is 4.3 V, leaving 10 - 0.7 - 4.3 = 5 V across R4;
    // dividing by F times IC1 gives the resistance. R3 follows the same pattern from the supply,
    // with the R5 voltage while T1 conducts and with IC2.
    R4 = ((Uinmax - 0.7_s) - R5 * IC2) / (IC1 * F);
    R3 = ((Uplus - 0.7_s) - R5 * IC1) / (IC2 * F);
    console_print_text_line();
    dialogue::value_line(kBaseR4, R4, kOhm);
    dialogue::value_line(kBaseR3, R3, kOhm);
    // About EIN - 0.7, so LOW is about EIN - 0.5: 4.5 V for EIN 5. The high level is simply the
    // supply. LOW is kept in a field because the schematic prints it again.
    URE = R5 * IC2;
    LOW = URE + 0.2_s;
    dialogue::value_line(kHigh, Uplus, kVolt);
    dialogue::value_line(kLow, LOW, kVolt);
  }

  // Computes nothing new, only converts units: R1 to R4 are shown in kOhm, R5 stays in Ohm, and
  // the currents go from A to mA.
  void show_schematic() {
    console_clear();
    console_print_text_line(kSchTitle);
    console_print_text_line();
    dialogue::value_line(kSch3, Uplus, kSchVolt);
    dialogue::value_line(kSch4, R1 / 1000_s, kSchKiloOhm);
    dialogue::value_line(kSch5, R2 / 1000_s, kSchKiloOhm);
    console_print_text_line(kSch6);
    dialogue::value_line(kSch7, Uplus, kSchVolt);
    dialogue::value_line(kSch8, LOW, kSchVolt);
    console_print_text_line(kSch9);
    console_print_text_line(kSch10);
    dialogue::value_line(kSch11, R3 / 1000_s, kSchKiloOhm);
    dialogue::value_line(kSch12, R4 / 1000_s, kSchKiloOhm);
    console_print_text_line(kSch13);
    dialogue::value_line(kSch14, R5, kSchOhm);
    console_print_text_line(kSch15);
    dialogue::value_line(kSchMaxInput, Uinmax, kSchVolt);
    dialogue::value_line(kSchOn, EIN, kSchOff, AUS, kSchVolt);
    dialogue::value_line(kSchIc1, IC1 * 1000_s, kSchIc2, IC2 * 1000_s, kSchMilliAmpere);
    console_print_text_line();
    // Can only apply after the answer l, as the loop in design_pass otherwise ends with enough
    // current.
    if (current_too_small()) console_print_text_line(kSchReminder);
    console_print_text_line();
  }
};

}  // namespace

void hystrig_main() {
  Hystrig program;
  program.run();
}

}  // namespace programs
