// linsolv3: three linear equations with three variables, solved by determinants (Cramer's
// rule), each determinant formed by the rule of Sarrus.
#include <array>

#include "console/console.hpp"
#include "dialogue/dialogue.hpp"

namespace programs {

using namespace console;
using namespace dialogue;

namespace {

constexpr auto kTitle = " Lösung linearer Gleichungssysteme mit Determinanten (3 Gleichungen) "_cp;
constexpr auto kTitle2 = " nach SARRUS"_cp;
constexpr auto kNote = " (Zahlen ohne Leerzeichen durch Kommas getrennt eingeben)"_cp;
constexpr auto kEquation1 = "                1. Gleichung: a11 x1 + a12 x2 + a13 x3 = b1"_cp;
constexpr auto kAsk1 = " Eingabe: a11, a12, a13, b1"_cp;
constexpr auto kEquation2 = "                2. Gleichung: a21 x1 + a22 x2 + a23 x3 = b2"_cp;
constexpr auto kAsk2 = " Eingabe: a21, a22, a23, b2"_cp;
constexpr auto kEquation3 = "                3. Gleichung: a31 x1 + a32 x2 + a33 x3 = b3"_cp;
constexpr auto kAsk3 = " Eingabe: a31, a32, a33, b3"_cp;
constexpr auto kEchoHeading = " Zusammenfassung der Eingabe:"_cp;
constexpr auto kLabelD = " D :"_cp;
constexpr auto kLabelD1 = " D1:"_cp;
constexpr auto kLabelD2 = " D2:"_cp;
constexpr auto kLabelD3 = " D3:"_cp;
constexpr auto kSingular = " Berechnung kann nicht fortgesetzt werden, da D = 0"_cp;
constexpr auto kLabelX1 = "              x1 ="_cp;
constexpr auto kLabelX2 = "              x2 ="_cp;
constexpr auto kLabelX3 = "              x3 ="_cp;
constexpr auto kAgain = "                   Möchten Sie nochmal (j/n)"_cp;

// The three rows of a determinant's matrix, by reference to the stored inputs.
using Matrix = std::array<std::array<const Single*, 3>, 3>;

// The six stored products of one determinant.
struct Products {
  Single P1, P2, P3, P4, P5, P6;
};

// Each product is stored (rounded to single) before the sum is formed from the stored values.
// A product that fails stops at the caller's statement, so each determinant has its own address.
Extended sarrus(const Matrix& m, Products& p, Here loc = Here::current()) {
  const auto v = [&m](int r, int c) -> const Single& { return *m[r - 1][c - 1]; };
  p.P1 = Single(v(1, 1) * v(2, 2) * v(3, 3), loc);
  p.P2 = Single(v(1, 2) * v(2, 3) * v(3, 1), loc);
  p.P3 = Single(v(1, 3) * v(2, 1) * v(3, 2), loc);
  p.P4 = Single(v(3, 1) * v(2, 2) * v(1, 3), loc);
  p.P5 = Single(v(3, 2) * v(2, 3) * v(1, 1), loc);
  p.P6 = Single(v(3, 3) * v(2, 1) * v(1, 2), loc);
  return (p.P1 + p.P2) + (((p.P3 - p.P4) - p.P5) - p.P6);
}

struct Linsolv3 {
  Single a11, a12, a13, b1;
  Single a21, a22, a23, b2;
  Single a31, a32, a33, b3;
  Products PD, PD1, PD2, PD3;
  Single D, D1, D2, D3;
  Single x1, x2, x3;
  Text answer;

  void run() {
    run_passes([this] { design_pass(); }, answer, program_end);
  }

  void design_pass() {
    console_clear();
    console_print_text_line(kTitle);
    console_print_text_line(kTitle2);
    console_print_text_line(kNote);
    console_print_text_line();

    ask_equation(kEquation1, kAsk1, a11, a12, a13, b1);
    ask_equation(kEquation2, kAsk2, a21, a22, a23, b2);
    ask_equation(kEquation3, kAsk3, a31, a32, a33, b3);

    console_print_text_line();
    console_print_text_line(kEchoHeading);
    echo_equation(a11, a12, a13, b1);
    echo_equation(a21, a22, a23, b2);
    echo_equation(a31, a32, a33, b3);

    // Each determinant is printed before the products of the next one are formed.
    D = sarrus({{{&a11, &a12, &a13}, {&a21, &a22, &a23}, {&a31, &a32, &a33}}}, PD);
    console_print_text_line();
    value_line(kLabelD, D);
    D1 = sarrus({{{&b1, &a12, &a13}, {&b2, &a22, &a23}, {&b3, &a32, &a33}}}, PD1);
    value_line(kLabelD1, D1);
    D2 = sarrus({{{&a11, &b1, &a13}, {&a21, &b2, &a23}, {&a31, &b3, &a33}}}, PD2);
    value_line(kLabelD2, D2);
    D3 = sarrus({{{&a11, &a12, &b1}, {&a21, &a22, &b2}, {&a31, &a32, &b3}}}, PD3);
    value_line(kLabelD3, D3);

    if (D == 0) {
      console_print_text_line(kSingular);
    } else {
      x1 = D1 / D;
      x2 = D2 / D;
      x3 = D3 / D;
      console_print_text_line();
      value_line(kLabelX1, x1);
      value_line(kLabelX2, x2);
      value_line(kLabelX3, x3);
    }

    console_print_text_line();
    ask_text(kAgain, answer);
  }

  static void ask_equation(std::string_view equation, std::string_view question, Single& c1,
                           Single& c2, Single& c3, Single& rhs) {
    console_print_text_line(equation);
    console_input_begin(question);
    console_input_single(c1);
    console_input_single(c2);
    console_input_single(c3);
    console_input_single(rhs);
    console_input_end();
  }

  static void echo_equation(const Single& c1, const Single& c2, const Single& c3,
                            const Single& rhs) {
    console_print_single_zone(c1);
    console_print_single_zone(c2);
    console_print_single_zone(c3);
    console_print_single_line(rhs);
  }
};

}  // namespace

void linsolv3_main() {
  Linsolv3 program;
  program.run();
}

}  // namespace programs
