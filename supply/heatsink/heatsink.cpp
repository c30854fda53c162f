// heatsink: the cooling of a power semiconductor. From the power, the highest junction and
// ambient temperatures, the junction-to-case resistance and the housing it gives the largest
// thermal resistance the heat sink may have, and on request the size of a flat cooling plate
// of a chosen material, mounting and finish.
#include "console/console.hpp"
#include "dialogue/dialogue.hpp"

namespace programs {

using namespace console;
using dialogue::ask_number;
using dialogue::ask_text;
using dialogue::value_line;

namespace {

constexpr auto kTitle = "BERECHNUNG VON KÜHLKÖRPERN UND KÜHLFLÄCHEN FÜR HALBLEITER"_cp;
constexpr auto kAskPower = "Wie hoch ist die Verlustleistung des Halbleiters in Watt"_cp;
constexpr auto kAskJunction1 =
    "Wie hoch ist die max. Sperrschichttemperatur in Celsius (bei Germanium"_cp;
constexpr auto kAskJunction2 = "sind es um die 75 Grad und bei Silizium um die 150 Grad)."_cp;
constexpr auto kAskAmbient = "Wie hoch ist die max. Umgebungstemperatur in Celsius"_cp;
constexpr auto kAskJunctionCase1 = "Wie hoch ist der Wärmewiderstand zwischen Sperrschicht"_cp;
constexpr auto kAskJunctionCase2 = "und Gehäuse in Kelvin/Watt (siehe Datenblatt - oft 1-3)"_cp;

constexpr auto kHousing1 = " In welchem Gehäuse befindet sich der Halbleiter?                 "_cp;
constexpr auto kHousing2 = "                                                                  "_cp;
constexpr auto kHousing3 = " 1 = TO-3       2 = TO-41       3 = SOT-9       4 = SOT-32        "_cp;
constexpr auto kHousing4 = " 5 = TOP-66     6 = TO-220AB    4 = TO-220      7 = keine Ahnung  "_cp;
constexpr auto kHousingAsk =
    "                          Geben Sie die entsprechende Nummer ein: "_cp;
static_assert(kHousing1.size == 66 && kHousing2.size == 66 && kHousing3.size == 66 &&
              kHousing4.size == 66 && kHousingAsk.size == 66);
constexpr auto kAskCaseSink = "Wie groß ist der Wärmewid. Gehäuse - Kühlkö. in K/W"_cp;

constexpr auto kNoSinkEnough = "IN DIESEM FALL REICHT EIN KÜHLKÖRPER NICHT MEHR AUS"_cp;
constexpr auto kAskNewPower = "Wie hoch soll nun die Verlustleistung in Watt betragen"_cp;
constexpr auto kSinkLabel = "Der Wärmewid. des Kühlblechs/körpers darf max."_cp;
constexpr auto kSinkUnit = "K/W betragen."_cp;
constexpr auto kAskPlate1 =
    "Möchten Sie nun die Größe des Chassis-Blechs bestimmen (j) oder die"_cp;
constexpr auto kAskPlate2 = "Verlustleistung ändern (p) oder aufhören (n)"_cp;

// The heading is wider than the screen: its last 8 blanks run into the next row.
constexpr auto kMaterial1 =
    " Aus welchem Material besteht Ihr Kühlblech?                                            "_cp;
constexpr auto kMaterial2 = "                                                    "_cp;
constexpr auto kMaterial3 = "         1  Aluminium                   2  Kupfer   "_cp;
constexpr auto kMaterial4 = "         3  Messing                     4  Stahl    "_cp;
constexpr auto kMaterialAsk = "            Geben Sie die entsprechende Nummer ein: "_cp;
static_assert(kMaterial1.size == 88 && kMaterial2.size == 52 && kMaterial3.size == 52 &&
              kMaterial4.size == 52 && kMaterialAsk.size == 52);

constexpr auto kAskOrientation = "Ist das Blech senkrecht oder waagrecht angebracht (s/w)"_cp;
constexpr auto kAskFinish = "Ist das Blech blank oder geschwärzt (b/g)"_cp;
constexpr auto kAskThickness = "Welche Dicke hat das Blech in mm"_cp;
constexpr auto kNoPlateEnough = "Ein Blech reicht leider nicht aus"_cp;
constexpr auto kAreaLabel = "Die Fläche des Bleches beträgt"_cp;
constexpr auto kAreaUnit = "Quadratzentimeter."_cp;
constexpr auto kEdgeLabel = "Das entspricht einem Quadrat von"_cp;
constexpr auto kEdgeUnit = "cm Kantenlänge."_cp;
constexpr auto kAskFinal =
    "Möchten Sie zum Anfang (1), beenden (2) o. nochmal Blech berechnen (3)"_cp;

struct Heatsink {
  Single P;          // power dissipation, W
  Single Tj;         // highest junction temperature, °C
  Single Ta;         // highest ambient temperature, °C
  Single RthJC;      // junction to case, K/W
  Single H;          // housing number
  Single RthCS;      // case to heat sink, K/W
  Single RthTotal;   // total permitted, K/W
  Single RthSA;      // largest permitted for the heat sink, K/W
  Text answer;       // to the plate question
  Single M;          // material number
  Single lambda;     // thermal conductivity of the plate, W/(K·cm)
  Text orientation;  // "s" vertical, "w" horizontal
  Text finish;       // "b" bright, "g" blackened
  Single c;          // mounting and finish factor
  Single d;          // plate thickness, mm
  Single X;          // area-independent part of the plate's resistance, K/W
  Single A;          // plate area, cm²
  Single Z;          // answer to the final menu

  void run() {
    for (;;) design_pass();
  }

  // Returns when the final menu asks for a new pass; every other end of it ends the program.
  void design_pass() {
    ask_semiconductor();
    ask_housing();
    sink_step();
    for (;;) {
      console_print_text_line();
      console_print_text_line(kAskPlate1);
      ask_text(kAskPlate2, answer);
      if (string_equal(answer, "n")) break;
      if (string_equal(answer, "p")) {
        ask_number(kAskNewPower, P);
        sink_step();
        continue;
      }
      plate_sheet();
      break;
    }
    for (;;) {
      console_print_text_line();
      ask_number(kAskFinal, Z);
      if (Z == 1_s) return;
      if (!(Z == 3_s)) program_end();
      plate_sheet();
    }
  }

  void ask_semiconductor() {
    console_clear();
    console_print_text_line(kTitle);
    console_print_text_line();
    ask_number(kAskPower, P);
    console_print_text_line();
    console_print_text_line(kAskJunction1);
    ask_number(kAskJunction2, Tj);
    console_print_text_line();
    ask_number(kAskAmbient, Ta);
    console_print_text_line();
    console_print_text_line(kAskJunctionCase1);
    ask_number(kAskJunctionCase2, RthJC);
  }

  void ask_housing() {
    console_print_text_line();
    console_color(0, 15);
    console_print_text_line(kHousing1);
    console_print_text_line(kHousing2);
    console_print_text_line(kHousing3);
    console_print_text_line(kHousing4);
    console_print_text_line(kHousing2);
    ask_number(kHousingAsk, H, false);
    console_color(7, 0);
    // An unlisted number keeps the last value.
    if (H == 1_s) RthCS = 0.6_s;
    if (H == 2_s) RthCS = 0.6_s;
    if (H == 3_s) RthCS = 1.5_s;
    if (H == 4_s) RthCS = 6_s;
    if (H == 5_s) RthCS = 2_s;
    if (H == 6_s) RthCS = 2_s;
    if (H == 7_s) ask_number(kAskCaseSink, RthCS);
    console_print_text_line();
  }

  // Asks for a new power until the heat sink is left a positive resistance.
  void sink_step() {
    for (;;) {
      RthTotal = (Tj - Ta) / P;
      RthSA = (RthTotal - RthJC) - RthCS;
      if (!(RthSA <= 0_s)) break;
      console_print_text_line(kNoSinkEnough);
      ask_number(kAskNewPower, P);
    }
    value_line(kSinkLabel, RthSA, kSinkUnit);
  }

  void plate_sheet() {
    console_print_text_line();
    console_color(0, 15);
    console_print_text_line(kMaterial1);
    console_print_text_line(kMaterial2);
    console_print_text_line(kMaterial3);
    console_print_text_line(kMaterial4);
    console_print_text_line(kMaterial2);
    ask_number(kMaterialAsk, M, false);
    console_color(7, 0);
    console_print_text_line();
    // An unlisted number keeps the last value.
    if (M == 1_s) lambda = 2.1_s;
    if (M == 2_s) lambda = 3.8_s;
    if (M == 3_s) lambda = 1.1_s;
    if (M == 4_s) lambda = 0.46_s;

    console_print_text_line();
    ask_text(kAskOrientation, orientation);
    ask_text(kAskFinish, finish);
    // A pair that matches no row keeps the last factor.
    if (string_equal(orientation, "s") && string_equal(finish, "b")) c = 0.85_s;
    if (string_equal(orientation, "s") && string_equal(finish, "g")) c = 0.43_s;
    if (string_equal(orientation, "w") && string_equal(finish, "b")) c = 1_s;
    if (string_equal(orientation, "w") && string_equal(finish, "g")) c = 0.5_s;

    console_print_text_line();
    ask_number(kAskThickness, d);

    X = (float_power(c, 0.25_s) / float_sqrt(lambda * d)) * 3.3_s;
    A = (650_s / (RthSA - X)) * c;
    console_print_text_line();
    if (A <= 0_s) {
      console_print_text_line(kNoPlateEnough);
      return;
    }
    value_line(kAreaLabel, A, kAreaUnit);
    value_line(kEdgeLabel, float_sqrt(A), kEdgeUnit);
  }
};

}  // namespace

void heatsink_main() {
  Heatsink program;
  program.run();
}

}  // namespace programs
