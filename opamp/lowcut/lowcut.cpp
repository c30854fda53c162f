// lowcut: the third-order active high-pass filter with one operational amplifier and gain 1.
// From the lower cut-off frequency and one value for its three equal capacitors it gives the
// four resistors and the capacitors; the capacitor value alone can be changed and the results
// printed again below the old ones.
#include "opamp/filter_common/filter_common.hpp"

namespace programs {

using namespace console;

namespace {

using filters::Source;

constexpr auto kTitle = " BERECHNUNG EINES AKTIVEN HOCHPASSES 3. ORDNUNG MIT OPAMP, V=1    "_cp;
constexpr auto kAskFo = "        Wie hoch ist die untere Grenzfrequenz fo"_cp;
constexpr auto kAskC = "             Wie groß ist C (C=C1=C2=C3  C4=C/2)"_cp;
constexpr auto kAgain = "    Möchten Sie nochmal (j), beenden (n), nur c ändern (c)"_cp;

constexpr filters::Result kResistors[] = {
    {filters::kLabelR1, Source::factor_over_base, 0.00041_s, Here::current()},
    // Bits 39F66A56, one step above the single nearest to 0.00047.
    {filters::kLabelR2, Source::factor_over_base, 0.00047000003_s, Here::current()},
    {filters::kLabelR3, Source::factor_over_base, 0.00518_s, Here::current()},
    {filters::kLabelR4, Source::line_above, 0, Here::current()},
};

constexpr filters::Result kCapacitors[] = {
    {filters::kLabelC1, Source::component, 0, Here::current()},
    {filters::kLabelC2, Source::component, 0, Here::current()},
    {filters::kLabelC3, Source::component, 0, Here::current()},
    {filters::kLabelC4, Source::component_over, 2, Here::current()},
};

constexpr filters::FilterTwin kLowcut = {
    .accent = 3,
    .title = kTitle,
    .ask_cutoff = kAskFo,
    .ask_component = kAskC,
    .unit_factor = 1E-9_s,  // nF to F
    .first_group = kResistors,
    .second_group = kCapacitors,
    .again = kAgain,
    .reentry = "c",
};
static_assert(filters::fits(kLowcut));

}  // namespace

void lowcut_main() { filters::run(kLowcut); }

}  // namespace programs
