// vectconv: a plane vector from magnitude and angle to its two components, and from the two
// components back to magnitude and angle. It never clears the screen; its passes scroll.
#include "console/console.hpp"
#include "dialogue/dialogue.hpp"

namespace programs {

using namespace console;
using namespace dialogue;

namespace {

constexpr auto kTitleRule =
    "------------------------------------------------------------------------------"_cp;
constexpr auto kTitle = " UMWANDLUNG  POLAR -> RECHTWINKLIG  ODER  RECHTWINKLIG -> POLAR"_cp;
constexpr auto kMenu1 = " Berechnung von  POLAR -> RECHTWINKLIG  ( 1 )  "_cp;
constexpr auto kMenu2 = " Berechnung von  RECHTWINKLIG -> POLAR  ( 2 )"_cp;
constexpr auto kAskMenu = " Geben Sie die entsprechende Ziffer ein"_cp;

constexpr auto kPolarHeading = " Umwandlung von Polar auf Rechtwinklig       "_cp;
constexpr auto kAskMagnitude = " Wie groß ist der Betrag (Pfeillänge)"_cp;
constexpr auto kAskAngle = " Wie groß ist der Winkel in Grad (DEG)"_cp;
constexpr auto kLabelX = " X (Waagrechte):"_cp;
constexpr auto kLabelY = " Y (Senkrechte):"_cp;
constexpr auto kAgainPolar = " Nochmal (return:ja, n: nein)"_cp;

constexpr auto kRectangularHeading = " Umwandlung von Rechtwinklig auf Polar"_cp;
constexpr auto kAskX = " Wie groß ist x (Waagrechte)"_cp;
constexpr auto kAskY = " Wie groß ist y (Senkrechte)"_cp;
constexpr auto kLabelMagnitude = " Betrag (Pfeillänge):"_cp;
constexpr auto kLabelAngle = " Winkel in Grad (DEG):"_cp;
constexpr auto kAgainRectangular = " Nochmal (return: ja, n: nein)"_cp;

static_assert(kTitleRule.view().size() == 78 && kMenu1.view().size() == 47 &&
              kPolarHeading.view().size() == 45);

// Degrees to radians and back, formed from the 64-bit value of 3.1415927.
constexpr double kK1 = 3.1415927 / 180;
constexpr double kK2 = 180 / 3.1415927;

struct Vectconv {
  Single choice;
  Single r;  // magnitude
  Single w;  // angle, degrees
  Single a;  // angle, radians
  Single X;  // horizontal component
  Single Y;  // vertical component
  Single x;  // horizontal component, typed
  Single y;  // vertical component, typed
  Single R;  // magnitude
  Single q;  // y / x
  Single t;  // arc tangent of q, radians
  Single W;  // angle, degrees
  Text answer_polar;
  Text answer_rectangular;

  void run() {
    console_color(15, 0);
    console_print_text_line(string_spaces(59));
    console_print_text_line(kTitleRule);
    console_print_text_line(kTitle);
    console_print_text_line();
    for (;;) {
      console_color(14, 0);
      console_print_text_line(kMenu1);
      console_color(2, 0);
      console_print_text_line(kMenu2);
      console_print_text_line();
      console_color(7, 0);
      ask_number(kAskMenu, choice);
      if (choice == 1) {
        polar_to_rectangular();
      } else if (choice == 2) {
        rectangular_to_polar();
      } else {
        end_keeping_screen();
      }
    }
  }

  void polar_to_rectangular() {
    console_color(14, 0);
    console_print_text_line();
    console_print_text_line(kPolarHeading);
    ask_number(kAskMagnitude, r);
    ask_number(kAskAngle, w);
    a = w * wide(kK1);
    Y = float_sin(a) * r;
    X = float_cos(a) * r;
    value_line(kLabelX, X);
    value_line(kLabelY, Y);
    console_print_text_line();
    console_color(7, 0);
    ask_text(kAgainPolar, answer_polar);
    if (string_equal(answer_polar, "n")) end_keeping_screen();
  }

  void rectangular_to_polar() {
    console_color(2, 0);
    console_print_text_line();
    console_print_text_line(kRectangularHeading);
    ask_number(kAskX, x);
    ask_number(kAskY, y);
    R = float_sqrt(float_power(x, 2_s) + float_power(y, 2_s));
    angle_of_point();
    value_line(kLabelMagnitude, R);
    value_line(kLabelAngle, W);
    console_print_text_line();
    console_color(7, 0);
    ask_text(kAgainRectangular, answer_rectangular);
    if (string_equal(answer_rectangular, "n")) end_keeping_screen();
  }

  // The angle of the point (x, y), above -180 up to 180 degrees. The plain arc tangent of y / x
  // only covers the right half-plane: points left of the vertical axis are turned by half a
  // turn, and points on it (or with a quotient beyond the single range) lie at 90 or -90.
  void angle_of_point() {
    if (x == 0) {
      W = y > 0 ? 90 : (y < 0 ? -90 : 0);
      return;
    }
    const Extended quotient = y / x;
    if (!fits_single(quotient)) {
      W = y > 0 ? 90 : -90;
      return;
    }
    q = quotient;
    t = float_atn(q);
    W = t * wide(kK2);
    if (x < 0) W = y >= 0 ? W + 180_s : W - 180_s;
    // Just below the negative x-axis the sum rounds to -180, which is the point at 180.
    if (W == -180) W = 180;
  }
};

}  // namespace

void vectconv_main() {
  Vectconv program;
  program.run();
}

}  // namespace programs
