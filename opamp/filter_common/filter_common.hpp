// The twin third-order active filters with one operational amplifier and gain 1: the high-pass
// from its lower cut-off and one value for its three equal capacitors, the low-pass from its
// upper cut-off and one value for its three equal resistors. One design pass serves both; a
// `FilterTwin` holds every point in which they part.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "console/console.hpp"

namespace filters {

using console::Here;
using console::Single;
using console::operator""_cp;

// The result labels: five blanks, the name, dots up to the colon in column 40.
inline constexpr auto kLabelR1 = "     R1................................:"_cp;
inline constexpr auto kLabelR2 = "     R2................................:"_cp;
inline constexpr auto kLabelR3 = "     R3................................:"_cp;
inline constexpr auto kLabelR4 = "     R4................................:"_cp;
inline constexpr auto kLabelR5 = "     R5................................:"_cp;
inline constexpr auto kLabelC1 = "     C1................................:"_cp;
inline constexpr auto kLabelC2 = "     C2................................:"_cp;
inline constexpr auto kLabelC3 = "     C3................................:"_cp;
inline constexpr auto kLabelC4 = "     C4................................:"_cp;

// How one result comes from the design base X and the typed component value.
enum class Source {
  factor_over_base,  // factor / X
  line_above,        // the value of the line before it
  component,         // the typed component value itself
  component_over,    // component value / factor
  component_times,   // component value · factor, worked out only behind its printed label
};

// `where` is the place of the result's row in its twin's table (Here::current() there): the
// statement at which a failing value of this result stops.
struct Result {
  std::string_view label;
  Source source;
  Single factor;
  Here where;
};

struct FilterTwin {
  int accent;  // colour of the title block, the StarRule and the AgainPrompt
  std::string_view title;
  std::string_view ask_cutoff;
  std::string_view ask_component;  // where a partial re-entry starts
  // X = ((2π · fo) · component) · unit_factor: the component value in farads or ohms.
  Single unit_factor;
  std::span<const Result> first_group;
  std::span<const Result> second_group;
  std::string_view again;
  std::string_view reentry;  // the answer that asks for the component value alone
};

inline constexpr std::size_t kMostResults = 9;

// A twin's table as the design pass can take it: room for every result, and a line that
// repeats the one above has one.
constexpr bool fits(const FilterTwin& twin) {
  if (twin.first_group.size() + twin.second_group.size() > kMostResults) return false;
  for (const auto group : {twin.first_group, twin.second_group})
    if (!group.empty() && group.front().source == Source::line_above) return false;
  return true;
}

// Runs design passes until the user ends the program.
void run(const FilterTwin& twin);

}  // namespace filters
