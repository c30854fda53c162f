// Splitting an input line into the fields a question reads, and checking each one.
#pragma once

#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "console/number.hpp"
#include "console/text.hpp"

namespace console {

enum class FieldKind { single, integer, text };

enum class LineRefusal {
  redo,      // "Korrigieren Sie die Eingabe"
  overflow,  // "Überlauf"
};

using FieldValue = std::variant<float, Integer, Text>;

// The values of all fields, or why the line is refused.
std::variant<std::vector<FieldValue>, LineRefusal> split_fields(
    std::string_view line, const std::vector<FieldKind>& kinds);

// Where one field of a question goes. The kind of field it reads follows from the target.
using InputTarget = std::variant<Single*, Integer*, Text*>;
FieldKind field_kind(const InputTarget& target);

// Splits the line into the fields of the targets and, only once every field fits, assigns them
// all; otherwise assigns none and says why the line is refused.
std::optional<LineRefusal> assign_fields(std::string_view line,
                                         const std::vector<InputTarget>& targets);

// A number field: blanks, sign, digits, point, exponent with E or D; or &H / &O / & forms.
// Gives the value, or nothing if the field is no number. An empty field is 0.
struct NumberField {
  bool valid = false;
  long double value = 0;
};
NumberField parse_number_field(std::string_view field);

}  // namespace console
