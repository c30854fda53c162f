// Fuzzes the splitting of an input line into fields and the number syntax of one field.
// The first byte chooses what the question reads (one to four fields, numbers or texts); the
// rest is the typed line. An accepted line has exactly one value per field, and no number
// accepted into a single or an integer is infinite or not a number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>
#include <vector>

#include "console/input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view line(reinterpret_cast<const char*>(data + 1), size - 1);

  const console::NumberField field = console::parse_number_field(line);
  if (field.valid && std::isnan(field.value)) std::abort();

  std::vector<console::FieldKind> kinds;
  const int count = 1 + (data[0] & 3);
  for (int i = 0; i < count; ++i) {
    const int kind = (data[0] >> (2 + 2 * i)) & 3;
    kinds.push_back(kind == 1   ? console::FieldKind::integer
                    : kind == 2 ? console::FieldKind::text
                                : console::FieldKind::single);
  }
  const auto result = console::split_fields(line, kinds);
  if (const auto* values = std::get_if<std::vector<console::FieldValue>>(&result)) {
    if (values->size() != kinds.size()) std::abort();
    for (std::size_t i = 0; i < values->size(); ++i) {
      const console::FieldValue& v = (*values)[i];
      const bool right_kind = (kinds[i] == console::FieldKind::single && v.index() == 0) ||
                              (kinds[i] == console::FieldKind::integer && v.index() == 1) ||
                              (kinds[i] == console::FieldKind::text && v.index() == 2);
      if (!right_kind) std::abort();
      if (const float* f = std::get_if<float>(&v); f && !std::isfinite(*f)) std::abort();
    }
  }
  return 0;
}
