#include "console/input.hpp"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

namespace console {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Sign, digits with at most one point, and an exponent with E or D that has digits; nothing
// may follow.
NumberField decimal_field(std::string_view s) {
  std::size_t i = 0;
  std::string number;
  if (s[i] == '+' || s[i] == '-') number.push_back(s[i++]);
  bool digits = false, point = false;
  for (; i < s.size(); ++i) {
    if (is_digit(s[i])) {
      digits = true;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
    number.push_back(s[i]);
  }
  if (!digits) return {};
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    number.push_back('e');
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) number.push_back(s[i++]);
    const std::size_t first = i;
    for (; i < s.size() && is_digit(s[i]); ++i) number.push_back(s[i]);
    if (i == first) return {};
  }
  if (i != s.size()) return {};
  return {true, std::strtold(number.c_str(), nullptr)};
}

// A text field from `i` on: in double quotes up to the closing one (then only blanks up to the
// comma), otherwise up to the comma, trimmed. False if something follows the closing quote.
bool read_text_field(std::string_view line, std::size_t& i, std::vector<FieldValue>& values) {
  std::size_t j = i;
  while (j < line.size() && line[j] == ' ') ++j;
  if (j < line.size() && line[j] == '"') {
    const std::size_t close = line.find('"', j + 1);
    const std::size_t end = close == std::string_view::npos ? line.size() : close;
    values.emplace_back(Text(line.substr(j + 1, end - j - 1)));
    i = close == std::string_view::npos ? line.size() : close + 1;
    while (i < line.size() && line[i] == ' ') ++i;
    return i == line.size() || line[i] == ',';
  }
  const std::size_t comma = line.find(',', i);
  const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
  values.emplace_back(Text(trim(line.substr(i, end - i))));
  i = end;
  return true;
}

// A number rounded into its variable: to single, or to a 16-bit integer (to nearest, ties to
// even). A value that does not fit sets `overflow` and stands in as 0 or infinity.
FieldValue number_value(long double value, FieldKind kind, bool& overflow) {
  if (kind == FieldKind::single) {
    const float f = static_cast<float>(value);
    if (std::isinf(f) || std::isnan(f)) overflow = true;
    return f;
  }
  const long double r = std::nearbyint(value);
  if (!(r >= -32768.0L && r <= 32767.0L)) {
    overflow = true;
    return Integer{0};
  }
  return static_cast<Integer>(r);
}

}  // namespace

NumberField parse_number_field(std::string_view field) {
  const std::string_view s = trim(field);
  if (s.empty()) return {true, 0};
  if (s[0] != '&') return decimal_field(s);
  const RadixNumber radix = read_radix_number(s);
  // Too many digits overflow whatever follows them.
  if (radix.overflow) return {true, HUGE_VALL};
  if (!radix.any_digit || radix.length != s.size()) return {};
  return {true, static_cast<long double>(radix.value)};
}

std::variant<std::vector<FieldValue>, LineRefusal> split_fields(
    std::string_view line, const std::vector<FieldKind>& kinds) {
  std::vector<FieldValue> values;
  std::size_t i = 0;
  bool overflow = false;
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    if (k > 0) {
      if (i >= line.size()) return LineRefusal::redo;  // too few fields
      ++i;                                             // the comma
    }
    if (kinds[k] == FieldKind::text) {
      if (!read_text_field(line, i, values)) return LineRefusal::redo;
      continue;
    }
    const std::size_t comma = line.find(',', i);
    const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
    const NumberField field = parse_number_field(line.substr(i, end - i));
    i = end;
    if (!field.valid) return LineRefusal::redo;
    values.push_back(number_value(field.value, kinds[k], overflow));
  }
  if (i < line.size()) return LineRefusal::redo;  // too many fields
  if (overflow) return LineRefusal::overflow;
  return values;
}

namespace {

constexpr FieldKind kind_of(const Single*) { return FieldKind::single; }
constexpr FieldKind kind_of(const Integer*) { return FieldKind::integer; }
constexpr FieldKind kind_of(const Text*) { return FieldKind::text; }

// split_fields gives each field the value type of its kind, so each target finds its own.
struct Assign {
  const FieldValue& value;
  void operator()(Single* target) const { *target = Single(std::get<float>(value)); }
  void operator()(Integer* target) const { *target = std::get<Integer>(value); }
  void operator()(Text* target) const { *target = std::get<Text>(value); }
};

}  // namespace

FieldKind field_kind(const InputTarget& target) {
  return std::visit([](const auto* t) { return kind_of(t); }, target);
}

std::optional<LineRefusal> assign_fields(std::string_view line,
                                         const std::vector<InputTarget>& targets) {
  std::vector<FieldKind> kinds;
  kinds.reserve(targets.size());
  for (const InputTarget& target : targets) kinds.push_back(field_kind(target));
  auto result = split_fields(line, kinds);
  if (const auto* refusal = std::get_if<LineRefusal>(&result)) return *refusal;
  const auto& values = std::get<std::vector<FieldValue>>(result);
  for (std::size_t i = 0; i < targets.size(); ++i) std::visit(Assign{values[i]}, targets[i]);
  return std::nullopt;
}

}  // namespace console
