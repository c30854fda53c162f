// highcut: the third-order active low-pass filter with one operational amplifier and gain 1.
// From the upper cut-off frequency and one value for its three equal resistors it gives the
// resistors and the three capacitors; the resistor value alone can be changed and the results
// printed again below the old ones.
#include "opamp/filter_common/filter_common.hpp"

namespace programs {

using namespace console;

namespace {

using filters::Source;

constexpr auto kTitle = " BERECHNUNG EINES AKTIVEN TIEFPASSES 3. ORDNUNG MIT OPAMP, V=1    "_cp;
constexpr auto kAskFo = "        Wie hoch ist die obere Grenzfrequenz fo"_cp;
constexpr auto kAskR = "                        Wie groß ist R=R1=R2=R3"_cp;
constexpr auto kAgain = "    Möchten Sie nochmal (j), beenden (n), nur R ändern (r)"_cp;

constexpr filters::Result kResistors[] = {
    {filters::kLabelR1, Source::component, 0, Here::current()},
    {filters::kLabelR2, Source::component, 0, Here::current()},
    {filters::kLabelR3, Source::component, 0, Here::current()},
    {filters::kLabelR4, Source::component_times, 2, Here::current()},
    {filters::kLabelR5, Source::component_times, 3, Here::current()},
};

// The factors of C1 and C2 are the singles 4F120809 and 4EFB8816, one step away from the
// singles nearest to 2.45E9 and 2.11E9.
constexpr filters::Result kCapacitors[] = {
    {filters::kLabelC1, Source::factor_over_base, 2450000128_s, Here::current()},
    {filters::kLabelC2, Source::factor_over_base, 2109999872_s, Here::current()},
    {filters::kLabelC3, Source::factor_over_base, 190000000_s, Here::current()},
};

constexpr filters::FilterTwin kHighcut = {
    .accent = 6,
    .title = kTitle,
    .ask_cutoff = kAskFo,
    .ask_component = kAskR,
    .unit_factor = 1000_s,  // kOhm to Ohm
    .first_group = kResistors,
    .second_group = kCapacitors,
    .again = kAgain,
    .reentry = "r",
};
static_assert(filters::fits(kHighcut));

}  // namespace

void highcut_main() { filters::run(kHighcut); }

}  // namespace programs
