// rtangle: the missing acute angle of a right triangle, 90 degrees minus the known one, with
// the known angle typed in decimal degrees or in degrees, minutes and seconds.
#include "console/console.hpp"
#include "dialogue/dialogue.hpp"

namespace programs {

using namespace console;
using namespace dialogue;

namespace {

constexpr auto kTitle = "Berechnung des fehlenden Winkels in einem rechtwinkligen Dreieck"_cp;
constexpr auto kMenuIntro = "Möchten Sie den bekannten Winkel in"_cp;
constexpr auto kMenu1 = "     1    dezimaler Schreibweise"_cp;
constexpr auto kMenuOr = "          oder"_cp;
constexpr auto kMenu2 = "     2    segagesimaler Schreibweise (Degree, DEG)"_cp;
constexpr auto kAskMenu = "eingeben? Geben Sie die entsprechende Ziffer ein"_cp;

constexpr auto kAskDecimal = "Wie groß ist der bekannte, spitze Winkel (dezimal)"_cp;
constexpr auto kDecimalTooLarge = "Der Winkel muß kleiner als 90 Grad sein"_cp;
constexpr auto kLabelConverted = "Das sind umgerechnet"_cp;
constexpr auto kLabelMissing = "Der gesuchte Winkel hat"_cp;
constexpr auto kDegrees = "Grad"_cp;
constexpr auto kLabelOr = "oder"_cp;
constexpr auto kMinutes = "Minuten"_cp;
constexpr auto kSeconds = "Sekunden."_cp;

constexpr auto kAskDms1 = "Geben Sie den Winkel in Grad, Minuten und Sekunden ein."_cp;
constexpr auto kAskDms2 = "(Dabei Grad, Minuten, Sekunden durch Komma trennen)."_cp;
constexpr auto kDegreesTooLarge = "Der Winkel muß kleiner als 90 Grad sein!"_cp;
constexpr auto kMinutesTooLarge = "Die Minutenangabe muß kleiner als 60 sein!"_cp;
constexpr auto kSecondsTooLarge = "Die Sekundenangabe muß kleiner als 60 sein!"_cp;
constexpr auto kCheck = "Zur Kontrolle: Sie haben"_cp;
constexpr auto kCheckSeconds = "Sekunden eingegeben."_cp;
constexpr auto kLabelDecimal = "               Das sind dezimal ausgedrückt"_cp;
constexpr auto kDegreesEnd = "Grad."_cp;

constexpr auto kAgain = "Möchten sie weitermachen (1) oder aussteigen (2)"_cp;

// The steps of one split of an angle into degrees, minutes and seconds.
struct Split {
  Single g, f, m, mm, r, s;

  void print(std::string_view label, const Single& x) {
    g = float_truncate(x);
    f = x - g;
    m = f * 60_s;
    mm = float_truncate(m);
    r = m - mm;
    s = r * 60_s;
    console_print_text(label);
    console_print_single(g);
    console_print_text(kDegrees);
    console_print_single(mm);
    console_print_text(kMinutes);
    // The seconds are rounded, not cut, and never carried into the minutes.
    console_print_integer(float_to_integer(s));
    console_print_text_line(kSeconds);
  }
};

struct Rtangle {
  Single choice;
  Single A;  // known angle, decimal degrees
  Single G;  // known angle: degrees
  Single M;  // minutes
  Single S;  // seconds
  Single D;  // known angle of the second section, decimal degrees
  Single B;  // missing angle, degrees
  Split known_split;
  Split missing_split;
  Split missing_dms_split;
  Single Z;

  void run() {
    for (;;) {
      show_menu();
      ask_number(kAskMenu, choice);
      console_clear();
      if (choice == 1) {
        decimal_section();
      } else if (choice == 2) {
        dms_section();
      } else if (choice == 3) {
        program_end();
      } else {
        continue;
      }
      console_print_text_line();
      ask_number(kAgain, Z);
      if (!(Z == 1)) program_end();
    }
  }

  static void show_menu() {
    console_clear();
    console_print_text_line(kTitle);
    console_print_text_line();
    console_print_text_line(kMenuIntro);
    console_print_text_line();
    console_print_text_line(kMenu1);
    console_print_text_line();
    console_print_text_line(kMenuOr);
    console_print_text_line();
    console_print_text_line(kMenu2);
    console_print_text_line();
  }

  void decimal_section() {
    for (;;) {
      ask_number(kAskDecimal, A);
      if (A < 90_s) break;
      console_print_text_line(kDecimalTooLarge);
    }
    known_split.print(kLabelConverted, A);
    B = 90_s - A;
    print_missing_angle();
    missing_split.print(kLabelOr, B);
  }

  void dms_section() {
    ask_dms_angle();
    console_print_text(kCheck);
    console_print_single(G);
    console_print_text(kDegrees);
    console_print_single(M);
    console_print_text(kMinutes);
    console_print_single(S);
    console_print_text_line(kCheckSeconds);
    D = (M / 60_s + G) + S / float_power(60_s, 2_s);
    value_line(kLabelDecimal, D, kDegreesEnd);
    B = 90_s - D;
    print_missing_angle();
    missing_dms_split.print(kLabelOr, B);
  }

  // Asks until the degrees, the minutes and the seconds are each below their limit; only the
  // first value that fails is named.
  void ask_dms_angle() {
    for (;;) {
      console_print_text_line(kAskDms1);
      console_input_begin(kAskDms2);
      console_input_single(G);
      console_input_single(M);
      console_input_single(S);
      console_input_end();
      console_print_text_line();
      if (G >= 90_s) {
        console_print_text_line(kDegreesTooLarge);
      } else if (M >= 60_s) {
        console_print_text_line(kMinutesTooLarge);
      } else if (S >= 60_s) {
        console_print_text_line(kSecondsTooLarge);
      } else {
        return;
      }
    }
  }

  void print_missing_angle() {
    console_print_text_line();
    value_line(kLabelMissing, B, kDegrees);
  }
};

}  // namespace

void rtangle_main() {
  Rtangle program;
  program.run();
}

}  // namespace programs
