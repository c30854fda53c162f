#include "opamp/filter_common/filter_common.hpp"

#include <array>

#include "dialogue/dialogue.hpp"

namespace filters {

using namespace console;

namespace {

constexpr auto kTitleRule = " --------------------------------------------------------------- "_cp;
constexpr auto kNote1 = " ALLE ANGABEN IN kOhm, nF und Hz, Flankensteilheit 18 dB/Oktave."_cp;
constexpr auto kNote2 = " Die Widerstände sollten zwischen 1 und 50 kOhm liegen. fo ist der"_cp;
constexpr auto kNote3 = " Wert, bei dem die Ausgangsspann. um -3 dB (*0.707) gefallen ist."_cp;

// Bits 40C90FDB, one step above the single nearest to 6.283185.
constexpr Single kTwoPi = 6.2831855_s;

struct FilterDesign {
  explicit FilterDesign(const FilterTwin& t) : twin(t) {}

  const FilterTwin& twin;
  Single HG;         // background colour index
  Single fo;         // cut-off frequency, Hz
  Single component;  // C in nF or R in kOhm, the value of the three equal parts
  Single X;          // design base
  std::array<Single, kMostResults> value;  // the results, first group then second
  Text answer;

  // The background is a number that becomes a colour index only where a colour is set; a
  // colour that fails stops at the caller's statement.
  void color(int fg, Here loc = Here::current()) {
    console_color(fg, float_to_integer(HG, loc), loc);
  }

  // The re-entry keeps the screen, fo and the colours and asks for the component alone.
  void run() {
    dialogue::run_passes_with_reentry([this] { start_pass(); }, [this] { finish_pass(); }, answer,
                                      twin.reentry);
  }

  void start_pass() {
    HG = 8;
    color(14);
    console_clear();

    color(twin.accent);
    console_print_text_line();
    console_print_text_line(twin.title);
    console_print_text_line(kTitleRule);
    console_print_text_line(kNote1);
    console_print_text_line(kNote2);
    console_print_text_line(kNote3);

    color(14);
    console_print_text_line();

    dialogue::ask_number(twin.ask_cutoff, fo);
  }

  void finish_pass() {
    dialogue::ask_number(twin.ask_component, component);
    design();

    dialogue::star_rule(twin.accent, float_to_integer(HG));
    print_group(twin.first_group, 0);
    console_print_text_line();
    print_group(twin.second_group, twin.first_group.size());

    color(twin.accent);
    console_print_text_line();
    dialogue::ask_text(twin.again, answer);
  }

  // Every result but the products of the component value is stored before anything is
  // printed, so a failed division stops the pass before its StarRule.
  void design() {
    X = ((kTwoPi * fo) * component) * twin.unit_factor;
    std::size_t i = 0;
    for (const auto group : {twin.first_group, twin.second_group}) {
      for (const Result& result : group) {
        if (result.source != Source::component_times)
          value[i] = Single(derive(result, i), result.where);
        ++i;
      }
    }
  }

  Extended derive(const Result& result, std::size_t i) const {
    switch (result.source) {
      case Source::factor_over_base: return result.factor / X;
      case Source::line_above: return value[i - 1];
      case Source::component: return component;
      case Source::component_over: return component / result.factor;
      case Source::component_times: return component * result.factor;
    }
    return {};
  }

  // A product of the component value is worked out inside its print statement, behind the
  // label, and is kept nowhere.
  void print_group(std::span<const Result> group, std::size_t first) {
    for (std::size_t k = 0; k < group.size(); ++k) {
      const Result& result = group[k];
      const std::size_t i = first + k;
      if (result.source == Source::component_times)
        dialogue::value_line(result.label, derive(result, i), {}, result.where);
      else
        dialogue::value_line(result.label, value[i], {}, result.where);
    }
  }
};

}  // namespace

void run(const FilterTwin& twin) {
  FilterDesign design(twin);
  design.run();
}

}  // namespace filters
