// Numbers as the programs compute them: single-precision storage, extended intermediates, and
// the arithmetic errors of the console (division by zero, overflow, illegal function call).
#pragma once

#include <cstdint>
#include <source_location>
#include <string_view>

#include "console/error_stop.hpp"
#include "console/text.hpp"

namespace console {

using Integer = std::int16_t;

// An intermediate result: 64-bit significand, rounded to nearest. A failed operation yields a
// value that carries its fault; the fault is raised where the value is stored or used, at that
// statement's address.
class Extended {
 public:
  constexpr Extended() = default;
  constexpr Extended(int v) : value_(v) {}
  constexpr Extended(float v) : value_(v) {}
  // A plain double literal would be a 64-bit constant by accident; say which one is meant:
  // 0.7_s (or 0.7f) for a single, wide(0.7) for a 64-bit constant.
  Extended(double) = delete;
  constexpr explicit Extended(long double v) : value_(v) {}

  static constexpr Extended failed(Fault fault) {
    Extended e;
    e.fault_ = fault;
    return e;
  }

  constexpr long double value() const { return value_; }
  constexpr Fault fault() const { return fault_; }
  constexpr bool ok() const { return fault_ == Fault::none; }

 private:
  long double value_ = 0;
  Fault fault_ = Fault::none;
};

// A 64-bit constant (such as pi in some formulas).
constexpr Extended wide(double v) { return Extended(static_cast<long double>(v)); }

// A stored single-precision value. Storing rounds to single, turns a result too small for single
// into 0, and stops with "Überlauf" beyond the single range.
class Single {
 public:
  constexpr Single() = default;
  constexpr Single(float v) : value_(v) {}
  constexpr Single(int v) : value_(static_cast<float>(v)) {}
  Single(Extended e, std::source_location loc = std::source_location::current());

  constexpr float value() const { return value_; }
  constexpr operator Extended() const { return Extended(value_); }

 private:
  float value_ = 0;
};

inline Single::Single(Extended e, std::source_location loc) {
  note_statement(loc);
  if (!e.ok()) raise_error(e.fault(), loc);
  const float f = static_cast<float>(e.value());
  // NaN, or beyond the single range once rounded: "Überlauf". Too small rounds to 0.
  if (e.value() != e.value() || f - f != 0) raise_error(Fault::overflow, loc);
  value_ = f;
}

// 1.5_s is the single nearest to the decimal 1.5, made while compiling.
constexpr Single operator""_s(long double literal) { return Single(static_cast<float>(literal)); }
constexpr Single operator""_s(unsigned long long literal) {
  return Single(static_cast<float>(literal));
}

// The arithmetic is defined here, inline: a long search evaluates its formulas thousands of
// times, and an out-of-line call per operation would cost more than the operation itself.
namespace detail {
constexpr Extended checked(long double v) {
  // NaN or infinity: the result is beyond every range.
  if (v != v || v - v != 0) return Extended::failed(Fault::overflow);
  return Extended(v);
}
constexpr Extended first_failed(Extended a, Extended b) {
  return Extended::failed(a.ok() ? b.fault() : a.fault());
}
}  // namespace detail

constexpr Extended operator+(Extended a, Extended b) {
  if (!a.ok() || !b.ok()) return detail::first_failed(a, b);
  return detail::checked(a.value() + b.value());
}
constexpr Extended operator-(Extended a, Extended b) {
  if (!a.ok() || !b.ok()) return detail::first_failed(a, b);
  return detail::checked(a.value() - b.value());
}
constexpr Extended operator*(Extended a, Extended b) {
  if (!a.ok() || !b.ok()) return detail::first_failed(a, b);
  return detail::checked(a.value() * b.value());
}
constexpr Extended operator/(Extended a, Extended b) {
  if (!a.ok() || !b.ok()) return detail::first_failed(a, b);
  if (b.value() == 0)
    return Extended::failed(a.value() == 0 ? Fault::overflow : Fault::division_by_zero);
  return detail::checked(a.value() / b.value());
}
constexpr Extended operator-(Extended a) {
  if (!a.ok()) return a;
  return Extended(-a.value());
}

// Comparisons raise a carried fault (at the latest stored statement's address).
namespace detail {
[[noreturn]] void raise_carried(Extended a, Extended b);
inline void require_both(Extended a, Extended b) {
  if (!a.ok() || !b.ok()) raise_carried(a, b);
}
}  // namespace detail

inline bool operator==(Extended a, Extended b) {
  detail::require_both(a, b);
  return a.value() == b.value();
}
inline bool operator!=(Extended a, Extended b) {
  detail::require_both(a, b);
  return a.value() != b.value();
}
inline bool operator<(Extended a, Extended b) {
  detail::require_both(a, b);
  return a.value() < b.value();
}
inline bool operator<=(Extended a, Extended b) {
  detail::require_both(a, b);
  return a.value() <= b.value();
}
inline bool operator>(Extended a, Extended b) {
  detail::require_both(a, b);
  return a.value() > b.value();
}
inline bool operator>=(Extended a, Extended b) {
  detail::require_both(a, b);
  return a.value() >= b.value();
}

// -1, 0 or 1 as a is below, equal to or above b.
int float_compare(Extended a, Extended b);

Single& operator+=(Single& a, Extended b);
Single& operator-=(Single& a, Extended b);
Single& operator*=(Single& a, Extended b);
Single& operator/=(Single& a, Extended b);

// Library functions; invalid arguments stop with "Unzulässiger Funktionsaufruf".
Extended float_sqrt(Extended x, std::source_location loc = std::source_location::current());
Extended float_power(Extended x, Extended y,
                     std::source_location loc = std::source_location::current());
Extended float_sin(Extended x, std::source_location loc = std::source_location::current());
Extended float_cos(Extended x, std::source_location loc = std::source_location::current());
Extended float_atn(Extended x, std::source_location loc = std::source_location::current());
Extended float_log(Extended x, std::source_location loc = std::source_location::current());
Extended float_exp(Extended x, std::source_location loc = std::source_location::current());
Extended float_floor(Extended x, std::source_location loc = std::source_location::current());
Extended float_truncate(Extended x, std::source_location loc = std::source_location::current());
Extended float_abs(Extended x, std::source_location loc = std::source_location::current());

// Whether the value can be stored as a single without "Überlauf" (a failed value cannot).
bool fits_single(Extended x);

// To a 16-bit integer, to nearest with ties to even; out of range "Überlauf".
Integer float_to_integer(Extended x, std::source_location loc = std::source_location::current());
Single integer_to_float(Integer i);

// The console number format: sign place, at most 7 significant digits, one blank behind.
Text number_text(float value);
Text number_text(Single value);
// The same in a buffer of its own, for printing without making a Text. At most a sign, seven
// digits, a point, four places of exponent and the blank; the room behind lets the digits be
// copied in fixed-size pieces.
struct NumberChars {
  char chars[24];
  std::size_t size = 0;
  std::string_view view() const { return {chars, size}; }
};
NumberChars number_chars(float value);
Text integer_text(long value);

// The &H (hexadecimal), &O or & (octal) form at the front of a text that starts with "&": the
// digits up to the first character that is none. Digits that need at most 16 bits form a 16-bit
// integer (&HFFFF is -1), more a 32-bit one; beyond 32 bits reading stops at once.
struct RadixNumber {
  std::size_t length = 0;  // the characters read, "&" and its letter included
  bool any_digit = false;
  bool overflow = false;
  std::int32_t value = 0;
};
RadixNumber read_radix_number(std::string_view text);

// The value of a text by the valuation rules of range-limited entry (double precision).
// Stops with "Überlauf" beyond the double range and "Unverträgliche Datentypen" for a type mark
// that does not fit the number.
Extended string_to_number(std::string_view text,
                          std::source_location loc = std::source_location::current());

}  // namespace console
