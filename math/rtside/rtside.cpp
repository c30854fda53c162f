// rtside: the missing side of a right triangle by the theorem of Pythagoras: the hypotenuse from
// the two legs, or the missing leg from the known leg and the hypotenuse.
#include "console/console.hpp"
#include "dialogue/dialogue.hpp"

namespace programs {

using namespace console;
using namespace dialogue;

namespace {

constexpr auto kTitle = "PYTHAGORAS-PROGRAMM"_cp;
constexpr auto kSubtitle =
    "Dieses Programm berechnet die fehlende Seite eines rechtwinkligen Dreiecks"_cp;
constexpr auto kMenuHeading = "Was möchten Sie berechnen?"_cp;
constexpr auto kMenu1 = "    (1)    Die Hypothenuse"_cp;
constexpr auto kMenu2 = "    (2)    Ein Kathete"_cp;
constexpr auto kMenu3 = "    (3)    Programm beenden"_cp;
constexpr auto kAskMenu = "Geben Sie die entsprechende Nummer ein"_cp;
constexpr auto kConfirmLegs = "Sie kennen demnach die Längen der beiden Katheten (j/n)"_cp;
constexpr auto kAskLegA = "Wie lang ist die Kathete a"_cp;
constexpr auto kAskLegB = "Wie lang ist die Kathete b"_cp;
constexpr auto kLabelHypotenuse = "Die Hypothenuse beträgt"_cp;
constexpr auto kConfirmLegAndHypotenuse =
    "Sie kennen demnach die Länge einer Kathete und der Hypothenuse (j/n)"_cp;
constexpr auto kAskLeg = "Wie lang ist die Kathete"_cp;
constexpr auto kAskHypotenuse = "Wie lang ist die Hypothenuse"_cp;
constexpr auto kRefusal = "Die Hypothenuse wäre kürzer als die Kathete. Das kann nicht sein."_cp;
constexpr auto kLabelLeg = "Die unbekannte Kathete beträgt"_cp;
constexpr auto kAgain = "Möchten Sie das Programm beenden (j/n)"_cp;

struct Rtside {
  Single choice;
  Single a;  // leg a
  Single b;  // leg b
  Single c;  // hypotenuse, computed
  Single k;  // known leg; the missing leg replaces it
  Single h;  // hypotenuse, typed
  Text confirm_legs;
  Text confirm_leg_and_hypotenuse;
  Text answer;

  void run() {
    for (;;) {
      show_menu();
      ask_number(kAskMenu, choice);
      console_print_text_line();
      if (choice == 1) {
        if (!hypotenuse_section()) continue;
      } else if (choice == 2) {
        if (!leg_section()) continue;
      } else {
        program_end();
      }
      console_print_text_line();
      ask_text(kAgain, answer);
      // The question asks whether to end: "n" goes on, every other answer ends.
      if (!string_equal(answer, "n")) program_end();
    }
  }

  static void show_menu() {
    console_clear();
    console_print_text_line(kTitle);
    console_print_text_line(kSubtitle);
    console_print_text_line();
    console_print_text_line(kMenuHeading);
    console_print_text_line();
    console_print_text_line(kMenu1);
    console_print_text_line(kMenu2);
    console_print_text_line(kMenu3);
    console_print_text_line();
  }

  // False when the confirmation is not exactly "j": the next pass starts.
  bool hypotenuse_section() {
    ask_text(kConfirmLegs, confirm_legs);
    if (!string_equal(confirm_legs, "j")) return false;
    console_print_text_line();
    ask_number(kAskLegA, a);
    ask_number(kAskLegB, b);
    console_print_text_line();
    // Only c is stored: squares beyond the single range do no harm while c fits.
    c = float_sqrt(float_power(a, 2_s) + float_power(b, 2_s));
    value_line(kLabelHypotenuse, c);
    return true;
  }

  bool leg_section() {
    ask_text(kConfirmLegAndHypotenuse, confirm_leg_and_hypotenuse);
    if (!string_equal(confirm_leg_and_hypotenuse, "j")) return false;
    for (;;) {
      console_print_text_line();
      ask_number(kAskLeg, k);
      ask_number(kAskHypotenuse, h);
      console_print_text_line();
      if (!(h < k)) break;
      console_print_text_line(kRefusal);
    }
    k = float_sqrt(float_power(h, 2_s) - float_power(k, 2_s));
    value_line(kLabelLeg, k);
    return true;
  }
};

}  // namespace

void rtside_main() {
  Rtside program;
  program.run();
}

}  // namespace programs
