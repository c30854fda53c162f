// wyedelta: converts a resistor network between its star form (Rao, Rbo, Rco from the terminals
// to the centre) and its delta form (Rab, Rac, Rbc between the terminals), and shows both
// networks with the values written into them.
#include <array>
#include <string_view>

#include "console/console.hpp"
#include "dialogue/dialogue.hpp"

namespace programs {

using namespace console;
using namespace dialogue;

namespace {

constexpr auto kMenuTitle = "UMWANDLUNG STERN-DREIECK- ODER DREIECK-STERN-SCHALTUNG"_cp;
constexpr auto kMenuSubtitle = "(NETZUMWANDLUNG - TRANSFIGURATION)"_cp;
constexpr auto kMenuFrom = "Möchten Sie von"_cp;
constexpr auto kMenuStar = "        (1)  Stern nach Dreieck"_cp;
constexpr auto kMenuOr = "             oder"_cp;
constexpr auto kMenuDelta = "        (2)  Dreieck nach Stern"_cp;
constexpr auto kMenuConvert = "umrechnen."_cp;
constexpr auto kAskMenu = "Geben Sie die entsprechende Ziffer ein"_cp;
constexpr auto kMenuRefusal = "Sie sollen entweder 1 oder 2 eingeben - aber doch nicht"_cp;
constexpr auto kMenuRefusalEnd = "."_cp;
constexpr auto kMenuSigh = "Meine Güte - Das kann doch nicht so schwer sein."_cp;

constexpr auto kStarTitle = "UMRECHNUNG VON STERN NACH DREIECK"_cp;
constexpr auto kAskRao = "Wie groß ist Rao"_cp;
constexpr auto kAskRbo = "Wie groß ist Rbo"_cp;
constexpr auto kAskRco = "Wie groß ist Rco"_cp;
constexpr auto kStarRefusal = "SO GEHT ES LEIDER NICHT! JEDE ZAHL MUSS GRÖSSER ALS NULL SEIN."_cp;

constexpr auto kDeltaTitle = "UMRECHNUNG VON DREIECK NACH STERN"_cp;
constexpr auto kAskRab = "Wie groß ist Rab"_cp;
constexpr auto kAskRbc = "Wie groß ist Rbc"_cp;
constexpr auto kAskRac = "Wie groß ist Rac"_cp;
constexpr auto kDeltaRefusal =
    "SO GEHT DAS ABER LEIDER NICHT! JEDE ZAHL MUSS GRÖSSER ALS NULL SEIN"_cp;

constexpr auto kLabelRab = "Rab ="_cp;
constexpr auto kLabelRac = "Rac ="_cp;
constexpr auto kLabelRbc = "Rbc ="_cp;
constexpr auto kLabelRao = "Rao ="_cp;
constexpr auto kLabelRbo = "Rbo ="_cp;
constexpr auto kLabelRco = "Rco ="_cp;

constexpr auto kAskAgain =
    "Möchten Sie nochmal (1) o. das Programm beenden (2) o. umgekehrt rechnen (3)"_cp;

// The star network; the lines with a label of their own are the result versions.
constexpr auto kStar1 = "                          b                  "_cp;
constexpr auto kStar2 = "                            │                "_cp;
constexpr auto kStar3 = "                            █  Rbo           "_cp;
constexpr auto kStar4 = "                            █                "_cp;
constexpr auto kStar6 = "                ───███████──┴──███████───    "_cp;
constexpr auto kStar7 = "              a                            c "_cp;
constexpr auto kStar8 = "                     Rao         Rco         "_cp;
constexpr auto kStarRbo = "                            █  Rbo ="_cp;
constexpr auto kStarRao = "                     Rao ="_cp;
// Ends in a blank that the other result labels lack, so with the number's own sign place a value
// of 30 shows as "Rco =  30" with two blanks.
constexpr auto kStarRco = "                                  Rco = "_cp;

// kStar2 stands in twice, as the wire above and below the upright resistor. star_with_values()
// prints its rows separately, so a change to the shape has to be made in both places.
constexpr std::array<std::string_view, 8> kStarDrawing = {kStar1, kStar2, kStar3, kStar4,
                                                          kStar2, kStar6, kStar7, kStar8};

// The delta network, likewise. Its Rbc line has one blank more on the star-to-delta screen.
constexpr auto kDelta1 = "                            b"_cp;
constexpr auto kDelta2 = "                            │"_cp;
constexpr auto kDelta3 = "                      ┌─────┴─────┐"_cp;
constexpr auto kDelta4 = "                      █           █"_cp;
constexpr auto kDelta5 = "                Rab   █           █   Rbc"_cp;
constexpr auto kDelta6 = "                      │           │    "_cp;
constexpr auto kDelta7 = "                  a  ─┴──███████──┴─  c  "_cp;
constexpr auto kDelta8 = "                           Rac           "_cp;
constexpr auto kDeltaRbcAfterStar = "                      █           █     Rbc ="_cp;
constexpr auto kDeltaRbcAfterDelta = "                      █           █    Rbc ="_cp;
constexpr auto kDeltaRab = "            Rab ="_cp;
constexpr auto kDeltaRac = "                          Rac ="_cp;

constexpr std::array<std::string_view, 8> kDeltaDrawing = {kDelta1, kDelta2, kDelta3, kDelta4,
                                                           kDelta5, kDelta6, kDelta7, kDelta8};

enum class Direction { star_to_delta, delta_to_star };

// The resistors are members because the drawing routines read them directly instead of taking
// arguments: a network may be drawn only after its three values have been asked or computed. They
// keep their values between passes, but every pass asks for its three inputs again and overwrites
// the three results before showing them.
struct Wyedelta {
  Single W;  // answer of the section menu
  Single Rao;
  Single Rbo;
  Single Rco;
  Single Rab;
  Single Rac;
  Single Rbc;
  // Stored as a single, so the sum itself has to fit the single range even where the quotients
  // would.
  Single S;  // sum of the three delta resistors
  Single A;  // answer of the closing question

  // The loop has no break or return; answer 2 leaves it through program_end(). The menu picks only
  // the first direction, and each later pass starts from the closing question.
  void run() {
    Direction direction = section_menu();
    for (;;) {
      if (direction == Direction::star_to_delta) {
        star_to_delta();
      } else {
        delta_to_star();
      }
      console_print_text_line();
      ask_number(kAskAgain, A);
      if (A == 2_s) program_end();
      // Every answer other than 2 and 3, including 0, 5 or 1.5, leaves the direction as it is and
      // so repeats the same conversion.
      if (A == 3_s) direction = other(direction);
    }
  }

  static Direction other(Direction direction) {
    return direction == Direction::star_to_delta ? Direction::delta_to_star
                                                 : Direction::star_to_delta;
  }

  // Shown once per run; the closing question picks every later direction.
  Direction section_menu() {
    console_clear();
    console_print_text_line(kMenuTitle);
    console_print_text_line(kMenuSubtitle);
    console_print_text_line();
    console_print_text_line();
    console_print_text_line(kMenuFrom);
    console_print_text_line();
    console_print_text_line(kMenuStar);
    console_print_text_line();
    console_print_text_line(kMenuOr);
    console_print_text_line();
    console_print_text_line(kMenuDelta);
    console_print_text_line();
    console_print_text_line();
    console_print_text_line(kMenuConvert);
    console_print_text_line();
    console_print_text_line();
    for (;;) {
      // W is a number rather than a digit, so 1.5 reaches the comparisons and is refused because
      // it equals neither 1 nor 2.
      ask_number(kAskMenu, W);
      console_print_text_line();
      if (W == 1_s) return Direction::star_to_delta;
      if (W == 2_s) return Direction::delta_to_star;
      console_beep();
      // The number brings its own sign place and trailing blank, so the answer 3 reads "nicht 3 ."
      // without blanks in the texts.
      value_line(kMenuRefusal, W, kMenuRefusalEnd);
      console_beep();
      console_print_text_line(kMenuSigh);
    }
  }

  // The refusal of a value not above zero; the message follows the third tone at once, while
  // that tone still sounds.
  static void refuse(std::string_view message) {
    console_sound(200, 2);
    console_sound(400, 2);
    console_sound(800, 2);
    console_print_text_line(message);
  }

  void star_to_delta() {
    console_clear();
    console_print_text_line(kStarTitle);
    for (const auto& line : kStarDrawing) console_print_text_line(line);
    console_print_text_line();
    console_print_text_line();
    for (;;) {
      ask_number(kAskRao, Rao);
      ask_number(kAskRbo, Rbo);
      ask_number(kAskRco, Rco);
      // Tested only after all three answers, so one bad value costs the whole round. Past this
      // point each resistor is above zero, which the divisions below rely on.
      if (!(Rao <= 0_s || Rbo <= 0_s || Rco <= 0_s)) break;
      refuse(kStarRefusal);
    }
    console_clear();
    console_print_text_line(kStarTitle);
    // Drawn before the computation: if a result overflows, the typed values are already on the
    // screen.
    star_with_values();

    // Each delta resistor is the product of the two star resistors at its terminals over the
    // third, plus both of them. With 10, 20 and 30: Rab = 200 / 30 + 10 + 20 = 36.66667, Rac = 300
    // / 20 + 10 + 30 = 55, Rbc = 600 / 10 + 20 + 30 = 110. The product may exceed the single range
    // as long as the result fits: 1E+20 three times gives products of 1E+40 but results of 3E+20.
    Rab = ((Rao * Rbo) / Rco + Rao) + Rbo;
    Rac = ((Rao * Rco) / Rbo + Rao) + Rco;
    Rbc = ((Rbo * Rco) / Rao + Rbo) + Rco;

    value_line(kLabelRab, Rab);
    value_line(kLabelRac, Rac);
    value_line(kLabelRbc, Rbc);
    delta_with_values(kDeltaRbcAfterStar);
  }

  void delta_to_star() {
    console_clear();
    console_print_text_line(kDeltaTitle);
    for (const auto& line : kDeltaDrawing) console_print_text_line(line);
    for (;;) {
      // Asked in the order Rab, Rbc, Rac, whereas results are listed as Rab, Rac, Rbc.
      ask_number(kAskRab, Rab);
      ask_number(kAskRbc, Rbc);
      ask_number(kAskRac, Rac);
      if (!(Rab <= 0_s || Rbc <= 0_s || Rac <= 0_s)) break;
      refuse(kDeltaRefusal);
    }
    console_clear();
    console_print_text_line(kDeltaTitle);
    delta_with_values(kDeltaRbcAfterDelta);

    // Each star resistor is the product of the two delta resistors meeting at its terminal,
    // divided by the sum of all three. With Rab 3.5, Rbc 14 and Rac 7, S is 24.5, so Rao = 24.5 /
    // 24.5 = 1, Rbo = 49 / 24.5 = 2 and Rco = 98 / 24.5 = 4.
    S = (Rab + Rbc) + Rac;
    Rao = (Rab * Rac) / S;
    Rbo = (Rbc * Rab) / S;
    Rco = (Rbc * Rac) / S;

    value_line(kLabelRao, Rao);
    value_line(kLabelRbo, Rbo);
    value_line(kLabelRco, Rco);
    star_with_values();
  }

  // Nine rows: the value behind "Rbo =" leaves too little room for the next drawing line,
  // which therefore starts a row of its own.
  void star_with_values() {
    console_print_text_line(kStar1);
    console_print_text_line(kStar2);
    value_line(kStarRbo, Rbo, kStar4);
    console_print_text_line(kStar2);
    console_print_text_line(kStar6);
    console_print_text_line(kStar7);
    value_line(kStarRao, Rao);
    value_line(kStarRco, Rco);
  }

  // Prints nine rows like star_with_values(). With the title, three result lines, an empty line
  // and the closing question, a finished screen fills exactly 24 rows, so one more row here would
  // scroll the title away.
  void delta_with_values(std::string_view rbc_line) {
    console_print_text_line(kDelta1);
    console_print_text_line(kDelta2);
    console_print_text_line(kDelta3);
    console_print_text_line(kDelta4);
    value_line(rbc_line, Rbc);
    console_print_text_line(kDelta6);
    console_print_text_line(kDelta7);
    value_line(kDeltaRab, Rab);
    value_line(kDeltaRac, Rac);
  }
};

}  // namespace

void wyedelta_main() {
  Wyedelta program;
  program.run();
}

}  // namespace programs
