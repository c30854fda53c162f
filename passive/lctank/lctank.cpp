// lctank: coils and LC resonant circuits. The main menu leads to the winding data of a coil
// (a single-layer air coil found by a turn search, or a coil on a core from its AL value) and to
// the ideal resonant circuit (frequency, capacitance or inductance), from which the losses,
// voltages and currents of that circuit can be worked out. L, and for the loss screens f, L and
// C, carry over from one section to the next.
#include <initializer_list>
#include <string_view>

#include "console/console.hpp"
#include "dialogue/dialogue.hpp"

namespace programs {

using namespace console;
using dialogue::ask_number;
using dialogue::ask_text;
using dialogue::value_line;

namespace {

// The main menu and the end.
constexpr auto kTitleRule =
    "====================================================================="_cp;
constexpr auto kMenuTitle = "                 Schwingkreisberechnungsprogramm"_cp;
constexpr auto kMenuAsk = " Was möchten Sie berechnen?"_cp;
constexpr auto kMenuCoil = "     1   Wickeldaten einer Spule"_cp;
constexpr auto kMenuCircuit = "     2   Berechnungen am Parallel- und Serienschwingkreis"_cp;
constexpr auto kMenuCircuitNote =
    "         (im Anschluß daran können die Kreisverluste berechnet werden)"_cp;
constexpr auto kMenuEnd = "     3   Programm endgültig beenden"_cp;
constexpr auto kMenuNumber = " Geben Sie die entsprechende Nummer ein"_cp;
constexpr auto kEndBanner = "P R O G R A M M - E N D E"_cp;

// The coil screen.
constexpr auto kCoilTitle = "             Konstruktion und Berechnung von Spulen"_cp;
constexpr auto kAskL = "Geben Sie den Induktivitätswert in Henry ein"_cp;
constexpr auto kOfferL1 = "Möchten Sie den Induktivitätswert verwenden, den Sie im Abschnitt 2"_cp;
constexpr auto kOfferL2 = "soeben berechnet hatten (j/n)"_cp;
constexpr auto kUsedL = "Für die Berechnungen wird der Wert"_cp;
constexpr auto kUsedLUnit = "Henry verwendet."_cp;
constexpr auto kCoilAir = "   1   Berechnung einer einlagigen Luftspule   "_cp;
constexpr auto kCoilCore = "   2   Berechnug einer Spule mit Kern "_cp;
constexpr auto kCoilBack = "   3   Zum Programmanfang"_cp;
constexpr auto kCoilNumber = "Geben Sie die entsprechende Nummer ein"_cp;

// The air coil.
constexpr auto kAirRule =
    "------------ E I N L A G I G E   L U F T S P U L E ------------------"_cp;
constexpr auto kAskDi = "Geben Sie den Innendurchmesser (Spiralbohrer als Dorn) in mm an"_cp;
constexpr auto kAskDw = "Welchen Durchmesser in mm hat der Wickeldraht"_cp;
constexpr auto kWaitNotice = "Es kann leider manchmal etwas länger dauern."_cp;
constexpr auto kTooManyTurns1 =
    "Die Spule hat leider über 10000 Windungen. Es ist anzunehmen, daß "_cp;
constexpr auto kTooManyTurns2 = "Sie weder Zeit noch Lust haben, diese Spule zu wickeln."_cp;
constexpr auto kNoCoil = "Spule kann nicht berechnet werden."_cp;
constexpr auto kTurns = "Die Spule hat einlagig und eng gewickelt"_cp;
constexpr auto kTurnsUnit = "Windungen."_cp;
constexpr auto kLength = "Die Länge beträgt"_cp;
constexpr auto kMillimetres = "mm."_cp;
constexpr auto kThinner = "Der Bohrer hat nun einen Durchmesser"_cp;
constexpr auto kThinnerValue = "von"_cp;
constexpr auto kAskBackFromAir = "Möchten Sie zum Programmanfang (j/n)"_cp;

// The core coil.
constexpr auto kCoreTitle = "             BERECHNUNG EINER SPULE MIT MASSEN-KERN"_cp;
constexpr auto kAskKnowAL = "Kennen Sie den AL-Wert der Spule (j/n)"_cp;
constexpr auto kAskAL = "Wie groß ist der AL-Wert in µH/w²"_cp;
constexpr auto kSample1 = "Den AL-Wert kann man berechnen, wenn man die Windungszahl einer"_cp;
constexpr auto kSample2 = "Muster-Spule und den Induktivitätswert kennt."_cp;
constexpr auto kAskNs = "Wieviele Windungen hat die Muster-Spule"_cp;
constexpr auto kAskLs = "Welche Induktivität in Henry hat die Muster-Spule"_cp;
constexpr auto kAL = "Der AL-Wert beträgt"_cp;
constexpr auto kMicroUnit = "µH/w²."_cp;
constexpr auto kNanoUnit = "nH/w²."_cp;
constexpr auto kCoreTurns = "Die Spule hat"_cp;
constexpr auto kCoreTurnsAt = "Windungen bei"_cp;
constexpr auto kHenryEnd = "Henry."_cp;
constexpr auto kAskBackFromCore = "Möchten Sie zurück zum Anfang (j) oder alles beenden (n)"_cp;

// The resonant circuit.
constexpr auto kCircuitTitle = "         Berechnungen am Parallel- und Serienschwingkreis"_cp;
constexpr auto kCircuitKind = "PARALLEL/SERIEN-SCHWINGKREIS"_cp;
constexpr auto kAskWhat1 = "Möchten Sie die Frequenz, Kapazität oder Induktivitat"_cp;
constexpr auto kAskWhat2 = "berechnen (f/k/i)"_cp;
constexpr auto kFrequencyTitle = "FREQUENZ-BERECHNUNG"_cp;
constexpr auto kCapacitanceTitle = "KAPAZITÄTS-BERECHNUNG"_cp;
constexpr auto kInductanceTitle = "INDUKTIVITÄTS-BERECHNUNG"_cp;
// Equally long, so the "? " stands in one column.
constexpr auto kAskC = "Wie groß ist die Kapazität in Farad   "_cp;
constexpr auto kAskLCircuit = "Wie groß ist die Induktivität in Henry"_cp;
constexpr auto kAskF = "Wie hoch ist die Frequenz in Hz       "_cp;
constexpr auto kFrequency = "Die Resonanzfrequenz beträgt"_cp;
constexpr auto kCapacitance = "Die Kapazität beträgt"_cp;
constexpr auto kInductance = "Die Induktivität beträgt"_cp;
constexpr auto kHertz = "Hz"_cp;
constexpr auto kFarad = "Farad"_cp;
constexpr auto kHenry = "Henry"_cp;
constexpr auto kAskBack = "Möchten Sie zurück zum Programmanfang (j/n)"_cp;
constexpr auto kAskFurther1 = "Möchten Sie das Programm beenden (j) oder"_cp;
constexpr auto kAskFurther2 = "die Verluste des Kreises berechnen (n)"_cp;

// The losses.
constexpr auto kLossTitle = "VERLUSTE IM SCHWINGKREIS"_cp;
constexpr auto kLossNote1 =
    "Bisher wurden Berechnungen am idealen Schwingkreis vorgenommen. Jetzt"_cp;
constexpr auto kLossNote2 =
    "werden zusätzlich die Verluste berücksichtigt. Handelte es sich bei"_cp;
constexpr auto kAskLossKind =
    "obiger Berechnung um einen Parallel- oder Serienschwingkreis (p/s)"_cp;
constexpr auto kParallelTitle = "VERLUSTE IM PARALLEL-SCHWINGKREIS"_cp;
constexpr auto kSeriesTitle = "VERLUSTE IM SERIEN-SCHWINGKREIS"_cp;
constexpr auto kAskKnown = "Welche der folgenden Grössen ist Ihnen bekannt?"_cp;
constexpr auto kLossMenu1 = "       1  Bandbreite                4  Verlustfaktor"_cp;
constexpr auto kLossMenu2 = "       2  Güte                      5  Verlustwiderstand der Spule"_cp;
constexpr auto kLossMenu3 = "       3  Resonanzwiderstand        6  Programm beenden"_cp;
constexpr auto kLossNumber = "Geben Sie die entsprechende Nummer ein"_cp;
constexpr auto kAskB = "Geben Sie die Bandbreite in Hz ein"_cp;
constexpr auto kAskQ = "Geben Sie die Kreisgüte ein"_cp;
constexpr auto kAskR = "Geben Sie den Resonanzwiderstand des Kreises in Ohm ein"_cp;
constexpr auto kAskD = "Geben Sie den Verlustfaktor des Kreises an"_cp;
constexpr auto kAskLossR = "Geben Sie den Verlustwiderstand der Spule in Ohm ein"_cp;
constexpr auto kQ = "Die Güte ist"_cp;
constexpr auto kB = "Die Bandbreite beträgt"_cp;
constexpr auto kR = "Der Resonanzwiderstand des Kreises hat"_cp;
constexpr auto kD = "Der Verlustfaktor des Kreises beträgt"_cp;
constexpr auto kLossR = "Der Verlustwiderstand der Spule hat"_cp;
constexpr auto kOhm = "Ohm"_cp;
constexpr auto kAskWant1 = "Interessieren Sie sich für die Spannungen und Ströme"_cp;
constexpr auto kAskWantParallel = "im Parallelschwingkreis (j/n)"_cp;
constexpr auto kAskWantSeries = "im Serienschwingkreis (j/n)"_cp;
constexpr auto kAskU = "Welche Spannung in Volt liegt am Schwingkreis an"_cp;
constexpr auto kCurrentIn = "Dem Schwingkreis fließt ein Strom von"_cp;
constexpr auto kCurrentInUnit = "A zu."_cp;
constexpr auto kCurrentLC = "Durch Kondensator und Spule fließt ein Strom von"_cp;
constexpr auto kAmpere = "A"_cp;
constexpr auto kVoltageLC = "An Spule und Kondensator liegt jeweils ein Spannung"_cp;
constexpr auto kVoltageLCValue = "von"_cp;
constexpr auto kVoltageLCUnit = "Volt an."_cp;

// Where the dialogue goes after a screen.
enum class Next { main_menu, coil_screen, circuit_screen, closing_questions, loss_screen, end };

// One object holds the whole conversation. The screens do not call one another but return the Next
// value that run() acts on, so whatever a later screen needs has to be left in these fields.
struct Lctank {
  // Shared by the sections.
  Single L;  // inductance of the coil and of the circuit, H
  // Each of the three circuit calculations asks for two of f, L and C and works out the third. The
  // loss screens can be reached only after one of them has run, so they find all three filled and
  // matching.
  Single f;  // resonant frequency, Hz
  Single C;  // capacitance, F

  Single choice;  // main menu
  Single sub;     // coil sub-menu
  Text use_L;     // answer to the offer of L

  // Air coil.
  Single Di;   // inner diameter, the drill used as mandrel, mm
  Single dw;   // wire diameter, mm
  Single Lu;   // wanted inductance, µH
  // The search works in centimetres while the questions and results are in millimetres; air_coil()
  // converts on the way in, and the output lines multiply by 10 on the way out.
  Single w;    // wire diameter, the pitch of the close winding, cm
  Single D;    // coil diameter in the search, cm
  // The search counts whole turns here, whereas core_coil() stores a square root that can have a
  // fraction. Since both use the field, air_coil() sets it to zero before it counts.
  Single N;    // turns (also of the core coil)
  Single len;  // winding length, cm
  Single Lc;   // inductance with N turns, µH
  Text back_from_air;

  // Core coil.
  Single AL;   // µH per turn²
  Single ALH;  // H per turn²
  Single Ns;   // turns of the sample coil
  Single Ls;   // inductance of the sample coil, H
  Single Lsu;  // the same in µH
  Text know_AL;
  Text back_from_core;

  // Resonant circuit.
  Text circuit_kind;
  Text back;
  Text further;

  // Losses; the parallel and the series screen each read their own answers and voltage.
  Single B;  // bandwidth, Hz
  // Q and R are more than results to print: the voltage and current questions that follow the loss
  // table calculate with them, so every branch of the row functions has to set both.
  Single Q;  // Q factor
  Single R;  // resonance resistance, Ohm
  Single d;  // loss factor
  Single r;  // loss resistance of the coil, Ohm
  Text loss_kind;
  Single known_parallel;
  Single known_series;
  Text want_parallel;
  Text want_series;
  Single U_parallel;  // V
  Single U_series;    // V
  Single I;           // current into the parallel circuit, A
  Single IL;          // current through its coil and capacitor, A
  Single UL;          // voltage across coil and capacitor of the series circuit, V

  // The loop has no exit of its own. The program leaves through end_banner() or through
  // program_end() inside a screen, so a new Next value needs a case here, or the loop would spin
  // without doing anything.
  void run() {
    Next next = Next::main_menu;
    for (;;) {
      switch (next) {
        case Next::main_menu: next = main_menu(); break;
        case Next::coil_screen: next = coil_screen(); break;
        case Next::circuit_screen: next = circuit_screen(); break;
        case Next::closing_questions: next = closing_questions(); break;
        case Next::loss_screen: next = loss_screen(); break;
        // No break is needed, because end_banner() is declared as not returning.
        case Next::end: end_banner();
      }
    }
  }

  // ---- Main menu and end --------------------------------------------------------------------

  Next main_menu() {
    console_clear();
    console_print_text_line(kMenuTitle);
    console_print_text_line(kTitleRule);
    console_print_text_line(kMenuAsk);
    console_print_text_line();
    console_print_text_line(kMenuCoil);
    console_print_text_line();
    console_print_text_line(kMenuCircuit);
    console_print_text_line(kMenuCircuitNote);
    console_print_text_line();
    console_print_text_line(kMenuEnd);
    console_print_text_line();
    ask_number(kMenuNumber, choice);
    if (choice == 1_s) return Next::coil_screen;
    if (choice == 2_s) return Next::circuit_screen;
    if (choice == 3_s) return Next::end;
    // An unlisted number, or a fraction such as 1.5, simply draws the menu again. The coil menu
    // treats such input differently and ends the program.
    return Next::main_menu;
  }

  // The attribute holds only as long as program_end() does not return. Choices that lead to
  // Next::end show this banner; the screens that call program_end() directly end without it.
  [[noreturn]] static void end_banner() {
    console_print_text_line();
    console_print_text_line(kEndBanner);
    program_end();
  }

  // ---- Coils --------------------------------------------------------------------------------

  Next coil_screen() {
    console_clear();
    console_print_text_line(kCoilTitle);
    console_print_text_line(kTitleRule);
    console_print_text_line();
    // Zero stands for "no inductance yet", so a new Single has to compare equal to zero. Any other
    // value is offered for reuse, whether it was calculated in the circuit section, typed there or
    // typed on this screen earlier.
    if (L == 0_s) {
      ask_number(kAskL, L);
    } else {
      console_print_text_line(kOfferL1);
      ask_text(kOfferL2, use_L);
      // The comparison is with the small letters j and n; any other answer, an empty line
      // included, ends the program.
      if (string_equal(use_L, "j")) {
        value_line(kUsedL, L, kUsedLUnit);
      } else if (string_equal(use_L, "n")) {
        ask_number(kAskL, L);
      } else {
        program_end();
      }
    }
    console_print_text_line();
    console_print_text_line(kCoilAir);
    console_print_text_line(kCoilCore);
    console_print_text_line(kCoilBack);
    console_print_text_line();
    ask_number(kCoilNumber, sub);
    if (sub == 1_s) return air_coil();
    if (sub == 2_s) return core_coil();
    if (sub == 3_s) return Next::main_menu;
    // Reached with any number other than 1, 2 or 3. The function has no return value to give here,
    // so it relies on program_end() not coming back.
    program_end();
  }

  Next air_coil() {
    console_print_text_line();
    console_print_text_line(kAirRule);
    console_print_text_line();
    ask_number(kAskDi, Di);
    ask_number(kAskDw, dw);
    // The inductance formula of the search wants µH and centimetres. For example, 0.000001 H
    // becomes 1 µH, a wire of 0.5 mm a pitch of 0.05 cm, and a drill of 5 mm a diameter of 0.5 cm.
    Lu = L * 1000000_s;
    w = dw / 10_s;
    D = Di / 10_s;
    N = 0_s;
    coil_turn_search();
    // The question follows every outcome of the search, also when it gave up without a coil.
    ask_text(kAskBackFromAir, back_from_air);
    if (string_equal(back_from_air, "j")) return Next::main_menu;
    if (string_equal(back_from_air, "n")) return Next::coil_screen;
    program_end();
  }

  // Adds one close-wound turn a step until the coil reaches the wanted inductance and is at
  // least 0.3 times as long as its diameter; a coil that is still too short goes on, turn by
  // turn, on a mandrel 0.5 mm thinner. Every step raises N, so the turn limit ends the search
  // at step 10001 at the latest.
  void coil_turn_search() {
    // Remembers that the diameter no longer is the one the user entered, so that the new drill
    // size is printed with the result.
    bool made_thinner = false;
    for (;;) {
      N = N + 1_s;
      // N passes 500 once in a search, so the notice appears a single time, and not at all for
      // smaller coils.
      if (N == 500_s) console_print_text_line(kWaitNotice);
      len = N * w;
      // This is N² * D² / (100 * len + 45 * D), in µH with lengths in cm. With D = 0.5 and a pitch
      // of 0.05, 23 turns give 132.25 / 137.5 = 0.96 and 24 turns 144 / 142.5 = 1.01, so a wanted
      // 1 µH ends at 24 turns, 12 mm long. The order of the operations decides the rounding in
      // single precision.
      Lc = (((N / (100_s * len + 45_s * D)) * N) * D) * D;
      // The limit has to be tested before the inductance, because the continue below would
      // otherwise skip it for as long as the coil is too small. A coil of exactly 10000 turns is
      // still accepted.
      if (N > 10000_s) {
        console_print_text_line(kTooManyTurns1);
        console_print_text_line(kTooManyTurns2);
        return;
      }
      if (Lc < Lu) continue;
      // With D = 2 and len = 0.5 the limit is 0.6, so the coil is too short and D drops to 1.95. A
      // smaller diameter also lowers the inductance, so the loop goes on and tests both conditions
      // again with one more turn.
      if (0.3_s * D > len) {
        D = D + (-0.05_s);
        made_thinner = true;
        // The mandrel has been thinned away to nothing. The test comes before the next step, so
        // the formula is not worked out with a diameter that this shrinking has brought to zero or
        // below.
        if (D <= 0_s) {
          console_print_text_line(kNoCoil);
          return;
        }
        continue;
      }
      // Reached only when the inductance and the length are both sufficient in the same step, so
      // N, len and D belong together in the output.
      break;
    }
    completion_signal();
    console_print_text_line();
    value_line(kTurns, N, kTurnsUnit);
    value_line(kLength, len * 10_s, kMillimetres);
    if (made_thinner) {
      console_print_text_line(kThinner);
      value_line(kThinnerValue, D * 10_s, kMillimetres);
    }
    console_print_text_line();
  }

  // Sounds for a coil that was found; both ways of giving up return before the call.
  static void completion_signal() {
    for (const int frequency : {1000, 1500, 1000, 1500, 1000}) console_sound(frequency, 1_s);
  }

  Next core_coil() {
    // Any answer but j or n clears the screen and asks again, where the other screens end the
    // program or take the answer for one of the two. Both breaks leave the loop with AL set,
    // either typed in or derived from the sample coil.
    for (;;) {
      console_clear();
      console_print_text_line(kCoreTitle);
      console_print_text_line();
      ask_text(kAskKnowAL, know_AL);
      if (string_equal(know_AL, "j")) {
        ask_number(kAskAL, AL);
        break;
      }
      if (string_equal(know_AL, "n")) {
        al_from_sample_coil();
        break;
      }
    }
    // Turns AL from µH to H per turn², to match L in henry. With AL = 0.1 and L = 0.001 H, ALH is
    // 0.0000001, the quotient 10000 and N = 100. N is not rounded to whole turns.
    ALH = AL / wide(1000000);
    N = float_sqrt(L / ALH);
    console_print_text_line();
    value_line(kCoreTurns, N, kCoreTurnsAt, L, kHenryEnd);
    console_print_text_line();
    ask_text(kAskBackFromCore, back_from_core);
    if (string_equal(back_from_core, "j")) return Next::main_menu;
    // A plain n ends with the banner, while any answer other than j or n ends without it.
    if (string_equal(back_from_core, "n")) return Next::end;
    program_end();
  }

  void al_from_sample_coil() {
    console_print_text_line();
    console_print_text_line(kSample1);
    console_print_text_line(kSample2);
    console_print_text_line();
    ask_number(kAskNs, Ns);
    ask_number(kAskLs, Ls);
    Lsu = Ls * wide(1000000);
    // Inductance grows with the square of the turns, hence the division by Ns twice. A sample of
    // 100 turns with 0.001 H has 1000 µH, which gives 0.1 µH or 100 nH per turn².
    AL = Lsu / (Ns * Ns);
    console_print_text_line();
    value_line(kAL, AL, kMicroUnit);
    value_line(kAL, AL * 1000_s, kNanoUnit);
  }

  // ---- Resonant circuit: f = 1 / (2π √(L C)) ------------------------------------------------

  Next circuit_screen() {
    console_clear();
    console_print_text_line(kCircuitTitle);
    console_print_text_line(kTitleRule);
    console_print_text_line(kCircuitKind);
    console_print_text_line(kAskWhat1);
    ask_text(kAskWhat2, circuit_kind);
    console_print_text_line();
    if (string_equal(circuit_kind, "f")) {
      frequency();
    } else if (string_equal(circuit_kind, "k")) {
      capacitance();
    } else if (string_equal(circuit_kind, "i")) {
      inductance();
    } else {
      program_end();
    }
    return Next::closing_questions;
  }

  void frequency() {
    console_print_text_line(kFrequencyTitle);
    ask_number(kAskC, C);
    ask_number(kAskLCircuit, L);
    // The factor is 1 / (2π), so the root is all that is left to divide by. With C = 1E-10 F and L
    // = 1E-4 H the root is 1E-7 and f about 1591549 Hz.
    f = wide(0.15915494074072684) / float_sqrt(C * L);
    console_print_text_line();
    value_line(kFrequency, f, kHertz);
    console_print_text_line();
  }

  void capacitance() {
    console_print_text_line(kCapacitanceTitle);
    ask_number(kAskF, f);
    ask_number(kAskLCircuit, L);
    // The resonance formula solved for C: 1 / (L * (2πf)²). For f = 1591549 Hz, 2πf is about 1E7
    // and its square 1E14; with L = 1E-4 H this gives 1E-10 F, the reverse of the example in
    // frequency().
    C = wide(1) / (L * float_power((f * 2_s) * wide(3.1415927), wide(2)));
    console_print_text_line();
    value_line(kCapacitance, C, kFarad);
    console_print_text_line();
  }

  void inductance() {
    console_print_text_line(kInductanceTitle);
    ask_number(kAskF, f);
    ask_number(kAskC, C);
    // The same formula with L and C exchanged. The result goes into the shared L, so the coil
    // screen can offer it afterwards.
    L = wide(1) / (C * float_power((f * 2_s) * wide(3.1415927), wide(2)));
    console_print_text_line();
    value_line(kInductance, L, kHenry);
    console_print_text_line();
  }

  Next closing_questions() {
    console_print_text_line();
    ask_text(kAskBack, back);
    // Only j leads back to the menu; every other answer moves on to the second question.
    if (string_equal(back, "j")) return Next::main_menu;
    console_print_text_line(kAskFurther1);
    ask_text(kAskFurther2, further);
    if (string_equal(further, "j")) return Next::end;
    // The n offered in the question is not tested: anything but j goes on to the losses. Both loss
    // calculations return to these questions, so several known quantities can be tried on the same
    // circuit.
    return Next::loss_screen;
  }

  // ---- Losses, voltages and currents --------------------------------------------------------

  Next loss_screen() {
    console_clear();
    console_print_text_line(kLossTitle);
    console_print_text_line();
    console_print_text_line(kLossNote1);
    console_print_text_line(kLossNote2);
    ask_text(kAskLossKind, loss_kind);
    if (string_equal(loss_kind, "p")) return parallel_losses();
    if (string_equal(loss_kind, "s")) return series_losses();
    // The program ends here without the banner if the answer is neither p nor s.
    program_end();
  }

  // Prints the list shared by both kinds of circuit. The number is read by the caller, since each
  // kind keeps its own answer field.
  static void loss_menu(std::string_view title) {
    console_clear();
    console_print_text_line(title);
    console_print_text_line();
    console_print_text_line(kAskKnown);
    console_print_text_line();
    console_print_text_line(kLossMenu1);
    console_print_text_line(kLossMenu2);
    console_print_text_line(kLossMenu3);
    console_print_text_line();
  }

  Next parallel_losses() {
    loss_menu(kParallelTitle);
    ask_number(kLossNumber, known_parallel);
    // The 6 must be caught before parallel_row(), which would take it for an unlisted number and
    // ask for the bandwidth.
    if (known_parallel == 6_s) return Next::end;
    parallel_row(known_parallel);
    console_print_text_line();
    console_print_text_line(kAskWant1);
    ask_text(kAskWantParallel, want_parallel);
    // Only n declines; any other answer goes on to the voltage.
    if (string_equal(want_parallel, "n")) return Next::closing_questions;
    console_print_text_line();
    ask_number(kAskU, U_parallel);
    console_print_text_line();
    // R and Q come from the parallel_row() call above, whichever quantity was known. With 10 V, R
    // = 100000 Ohm and Q = 100, the supply gives 0.0001 A, while Q times as much, 0.01 A,
    // circulates in coil and capacitor.
    I = U_parallel / R;
    IL = Q * I;
    value_line(kCurrentIn, I, kCurrentInUnit);
    value_line(kCurrentLC, IL, kAmpere);
    return Next::closing_questions;
  }

  Next series_losses() {
    loss_menu(kSeriesTitle);
    ask_number(kLossNumber, known_series);
    console_print_text_line();
    // As in the parallel screen, the 6 has to be handled before the row function, whose last
    // branch would treat it as a bandwidth.
    if (known_series == 6_s) return Next::end;
    series_row(known_series);
    console_print_text_line();
    console_print_text_line(kAskWant1);
    ask_text(kAskWantSeries, want_series);
    if (string_equal(want_series, "n")) return Next::closing_questions;
    console_print_text_line();
    ask_number(kAskU, U_series);
    console_print_text_line();
    // In series the voltage rises by the factor Q where in parallel it is the current: 1 V at Q =
    // 100 puts 100 V across the coil and the capacitor each.
    UL = Q * U_series;
    console_print_text_line(kVoltageLC);
    value_line(kVoltageLCValue, UL, kVoltageLCUnit);
    return Next::closing_questions;
  }

  // One known quantity gives the other four, each stored before the next formula; an unlisted
  // number counts as the bandwidth.
  void parallel_row(Single known) {
    if (known == 2_s) {
      ask_number(kAskQ, Q);
      // With f = 1591549 Hz, L = 1E-4 H and C = 1E-10 F, 2πfL is 1000 Ohm. Q = 100 then gives B =
      // 15915.49 Hz, d = 0.01, R = 100000 Ohm and r = 1E-4 / (1E-10 * 100000) = 10 Ohm. R has to
      // come before r, which is derived from it.
      B = f / Q;
      d = 1_s / Q;
      R = ((f * L) * Q) * wide(6.2831854);
      r = L / (C * R);
      console_print_text_line();
      print_losses({Quantity::B, Quantity::R, Quantity::d, Quantity::r});
    } else if (known == 3_s) {
      ask_number(kAskR, R);
      // R is Q times 2πfL in the parallel circuit, so dividing by that reactance gives Q: 100000 /
      // 1000 = 100. B and d then follow from Q.
      Q = R / ((L * f) * wide(6.2831854));
      B = f / Q;
      d = 1_s / Q;
      r = L / (C * R);
      console_print_text_line();
      print_losses({Quantity::Q, Quantity::B, Quantity::d, Quantity::r});
    } else if (known == 4_s) {
      ask_number(kAskD, d);
      // Loss factor and Q are reciprocals; 0.01 gives 100. The typed d stays as it is and is not
      // listed again.
      Q = 1_s / d;
      B = f / Q;
      R = ((f * L) * Q) * wide(6.2831854);
      r = L / (C * R);
      console_print_text_line();
      print_losses({Quantity::Q, Quantity::B, Quantity::r, Quantity::R});
    } else if (known == 5_s) {
      ask_number(kAskLossR, r);
      // The relation between R and r works in both directions: 10 Ohm leads back to 1E-4 / (1E-10
      // * 10) = 100000 Ohm. Q needs this R, so the order cannot be changed.
      R = L / (C * r);
      Q = R / ((L * f) * wide(6.2831854));
      B = f / Q;
      d = 1_s / Q;
      console_print_text_line();
      print_losses({Quantity::Q, Quantity::B, Quantity::R, Quantity::d});
    } else {
      ask_number(kAskB, B);
      // Bandwidth is the resonant frequency divided by Q, so 1591549 / 15915.49 gives Q = 100,
      // from which the rest is worked out.
      Q = f / B;
      d = 1_s / Q;
      R = ((f * L) * Q) * wide(6.2831854);
      r = L / (C * R);
      console_print_text_line();
      print_losses({Quantity::Q, Quantity::R, Quantity::d, Quantity::r});
    }
  }

  // In the series circuit the resonance resistance is the coil's loss resistance; C plays no
  // part.
  void series_row(Single known) {
    if (known == 2_s) {
      ask_number(kAskQ, Q);
      B = f / Q;
      d = 1_s / Q;
      // Here the reactance is divided by Q, not multiplied as in the parallel circuit: 1000 / 100
      // = 10 Ohm, compared with 100000 Ohm there.
      R = ((f * L) / Q) * wide(6.2831854);
      r = R;
      console_print_text_line();
      print_losses({Quantity::B, Quantity::R, Quantity::d, Quantity::r});
    } else if (known == 3_s) {
      ask_number(kAskR, R);
      r = R;
      // The reverse of the formula for R: a resistance of 10 Ohm against a reactance of 1000 Ohm
      // gives Q = 100.
      Q = ((f * L) / R) * wide(6.2831854);
      B = f / Q;
      d = 1_s / Q;
      console_print_text_line();
      print_losses({Quantity::Q, Quantity::B, Quantity::d, Quantity::r});
    } else if (known == 4_s) {
      ask_number(kAskD, d);
      Q = 1_s / d;
      B = f / Q;
      R = ((f * L) / Q) * wide(6.2831854);
      r = R;
      console_print_text_line();
      print_losses({Quantity::Q, Quantity::B, Quantity::r, Quantity::R});
    } else if (known == 5_s) {
      ask_number(kAskLossR, r);
      // R is set from the typed r first because the formula for Q reads R.
      R = r;
      Q = ((f * L) / R) * wide(6.2831854);
      B = f / Q;
      d = 1_s / Q;
      console_print_text_line();
      print_losses({Quantity::Q, Quantity::B, Quantity::R, Quantity::d});
    } else {
      ask_number(kAskB, B);
      // Numbers such as 1, 0 or 7 all end up here, because the branches above test for 2 to 5
      // alone.
      Q = f / B;
      d = 1_s / Q;
      R = ((f * L) / Q) * wide(6.2831854);
      r = R;
      console_print_text_line();
      print_losses({Quantity::Q, Quantity::R, Quantity::d, Quantity::r});
    }
  }

  // The enumerators bear the names of the fields they select and, being scoped, do not clash with
  // them. The type has to stand before print_losses(), whose parameter list uses it; the function
  // bodies further up may name it regardless.
  enum class Quantity { B, Q, R, d, r };

  // Prints the fields in the order given, so it has to be called after the last formula. Each
  // caller passes four quantities and leaves out the one the user has just typed. Q and d are
  // plain ratios and get no unit.
  void print_losses(std::initializer_list<Quantity> order) const {
    for (const Quantity q : order) {
      switch (q) {
        case Quantity::Q: value_line(kQ, Q); break;
        case Quantity::B: value_line(kB, B, kHertz); break;
        case Quantity::R: value_line(kR, R, kOhm); break;
        case Quantity::d: value_line(kD, d); break;
        case Quantity::r: value_line(kLossR, r, kOhm); break;
      }
    }
  }
};

}  // namespace

void lctank_main() {
  // All values live in this local object, so nothing is carried over from one call of the program
  // to another.
  Lctank program;
  program.run();
}

}  // namespace programs
