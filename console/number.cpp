#include "console/number.hpp"

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace console {

namespace {

void require(Extended x, const std::source_location& loc) {
  if (!x.ok()) raise_error(x.fault(), loc);
}

}  // namespace

bool fits_single(Extended x) {
  return x.ok() && !std::isnan(x.value()) && !std::isinf(static_cast<float>(x.value()));
}

namespace detail {
void raise_carried(Extended a, Extended b) {
  raise_error_at_last_statement(first_failed(a, b).fault());
}
}  // namespace detail

int float_compare(Extended a, Extended b) {
  detail::require_both(a, b);
  return a.value() < b.value() ? -1 : (a.value() > b.value() ? 1 : 0);
}

namespace {

// An operator has no source place of its own: a compound assignment stores like any other
// statement but reports its fault at the latest checked statement, and leaves that place as it
// was (noting its own place here would give every compound assignment the same address).
Single& store_at_last_statement(Single& target, Extended e) {
  if (!e.ok()) raise_error_at_last_statement(e.fault());
  const float f = std::isnan(e.value()) ? HUGE_VALF : static_cast<float>(e.value());
  if (std::isinf(f)) raise_error_at_last_statement(Fault::overflow);
  return target = Single(f);
}

}  // namespace

Single& operator+=(Single& a, Extended b) { return store_at_last_statement(a, Extended(a) + b); }
Single& operator-=(Single& a, Extended b) { return store_at_last_statement(a, Extended(a) - b); }
Single& operator*=(Single& a, Extended b) { return store_at_last_statement(a, Extended(a) * b); }
Single& operator/=(Single& a, Extended b) { return store_at_last_statement(a, Extended(a) / b); }

Extended float_sqrt(Extended x, std::source_location loc) {
  require(x, loc);
  if (x.value() < 0) raise_error(Fault::illegal_function_call, loc);
  return Extended(std::sqrt(x.value()));
}

Extended float_power(Extended x, Extended y, std::source_location loc) {
  require(x, loc);
  require(y, loc);
  const long double b = x.value(), e = y.value();
  if (b == 0) {
    if (e > 0) return Extended(0.0L);
    if (e == 0) return Extended(1.0L);
    raise_error(Fault::division_by_zero, loc);
  }
  if (b < 0 && e != std::trunc(e)) raise_error(Fault::illegal_function_call, loc);
  const long double r = std::pow(b, e);
  if (std::isinf(r) || std::isnan(r)) raise_error(Fault::overflow, loc);
  return Extended(r);
}

namespace {
// The console's sine and cosine reduce their argument in a 32-bit integer range; beyond it they
// refuse instead of returning a meaningless value.
constexpr long double kLargestAngle = 2147483648.0L;
}  // namespace

Extended float_sin(Extended x, std::source_location loc) {
  require(x, loc);
  if (std::fabs(x.value()) > kLargestAngle) raise_error(Fault::illegal_function_call, loc);
  return Extended(std::sin(x.value()));
}

Extended float_cos(Extended x, std::source_location loc) {
  require(x, loc);
  if (std::fabs(x.value()) > kLargestAngle) raise_error(Fault::illegal_function_call, loc);
  return Extended(std::cos(x.value()));
}

Extended float_atn(Extended x, std::source_location loc) {
  require(x, loc);
  return Extended(std::atan(x.value()));
}

Extended float_log(Extended x, std::source_location loc) {
  require(x, loc);
  if (x.value() <= 0) raise_error(Fault::illegal_function_call, loc);
  return Extended(std::log(x.value()));
}

Extended float_exp(Extended x, std::source_location loc) {
  require(x, loc);
  const long double r = std::exp(x.value());
  if (std::isinf(r)) raise_error(Fault::overflow, loc);
  return Extended(r);
}

Extended float_floor(Extended x, std::source_location loc) {
  require(x, loc);
  return Extended(std::floor(x.value()));
}

Extended float_truncate(Extended x, std::source_location loc) {
  require(x, loc);
  return Extended(std::trunc(x.value()));
}

Extended float_abs(Extended x, std::source_location loc) {
  require(x, loc);
  return Extended(std::fabs(x.value()));
}

Integer float_to_integer(Extended x, std::source_location loc) {
  note_statement(loc);
  require(x, loc);
  const long double r = std::nearbyint(x.value());  // default mode: to nearest, ties to even
  if (!(r >= -32768.0L && r <= 32767.0L)) raise_error(Fault::overflow, loc);
  return static_cast<Integer>(r);
}

Single integer_to_float(Integer i) { return Single(static_cast<int>(i)); }

namespace {

// "00" to "99": the digits are written two per division.
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

using Wide = unsigned __int128;

// 5^0 to 5^44: times a 24-bit significand they still fit 128 bits.
constexpr auto kPow5 = [] {
  std::array<Wide, 45> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 5;
  return p;
}();

Wide shifted(Wide n, int s) {
  if (s >= 0) return n << s;
  return s > -128 ? n >> -s : 0;
}

// floor(m · 2^e · 10^p), exactly, for a significand m below 2^24 and p from -44 to 44. The
// power of ten is a power of two and one of five; dividing by them one after the other, each
// division rounded down, rounds the whole down.
Wide scaled(std::uint32_t m, int e, int p) {
  if (p >= 0) return shifted(Wide{m} * kPow5[static_cast<std::size_t>(p)], e + p);
  return shifted(Wide{m}, e + p) / kPow5[static_cast<std::size_t>(-p)];
}

// The first eight significant digits of a positive float, exactly (truncated), as a number
// from 10000000 to 99999999, and the decimal exponent of the first digit.
std::uint64_t eight_digits(float v, int& exponent) {
  // From 1E-36 up, a single scaled to eight whole digits stays within 128 bits.
  if (v >= 1e-36f) {
    const auto bits = std::bit_cast<std::uint32_t>(v);
    const int biased = static_cast<int>(bits >> 23);
    const std::uint32_t m = (bits & 0x7FFFFFu) | 0x800000u;
    // The binary exponent places the first digit to within a place or two (1233 / 4096 lies
    // just below log10 2); the scaled digits settle it.
    int k = ((biased - 127) * 1233) >> 12;
    for (;;) {
      const Wide d = scaled(m, biased - 150, 7 - k);
      if (d < 10000000u) {
        --k;
      } else if (d > 99999999u) {
        ++k;
      } else {
        exponent = k;
        return static_cast<std::uint64_t>(d);
      }
    }
  }
  // Tiny values: the exact expansion from the C library.
  char buf[128];
  std::snprintf(buf, sizeof buf, "%.70e", static_cast<double>(v));
  std::uint64_t d = static_cast<std::uint64_t>(buf[0] - '0');
  for (int i = 2; i < 9; ++i) d = d * 10 + static_cast<std::uint64_t>(buf[i] - '0');
  exponent = std::atoi(std::strchr(buf, 'e') + 1);
  return d;
}

// Seven significant digits of a positive float, a 5 in the eighth rounding up: their
// characters, how many count once trailing zeros are dropped, and the decimal exponent of the
// first. The room behind the seven lets them be copied seven bytes at a time.
struct SevenDigits {
  char chars[14]{};
  int count = 7;
  int exponent = 0;
};

SevenDigits seven_digits(float magnitude) {
  SevenDigits out;
  std::uint64_t d = eight_digits(magnitude, out.exponent);
  d = d / 10 + (d % 10 >= 5 ? 1 : 0);
  if (d == 10000000u) {
    d = 1000000u;
    ++out.exponent;
  }
  auto seven = static_cast<std::uint32_t>(d);
  for (int i = 5; i > 0; i -= 2, seven /= 100) {
    const char* pair = &kDigitPairs[2 * (seven % 100)];
    out.chars[i] = pair[0];
    out.chars[i + 1] = pair[1];
  }
  out.chars[0] = static_cast<char>('0' + seven);
  while (out.count > 1 && out.chars[out.count - 1] == '0') --out.count;
  return out;
}

// Up to seven digits; source and destination both have room for seven.
char* put_digits(char* p, const char* from, int count) {
  std::memcpy(p, from, 7);
  return p + count;
}

// Whole places, then a point and the significant decimal places; below 1 no leading zero.
char* put_fixed(char* p, const SevenDigits& d) {
  if (d.exponent < 0) {
    *p++ = '.';
    for (int i = 0; i < -d.exponent - 1; ++i) *p++ = '0';
    return put_digits(p, d.chars, d.count);
  }
  // The whole places come from all seven digits: those dropped as trailing zeros are zeros.
  p = put_digits(p, d.chars, d.exponent + 1);
  if (d.count > d.exponent + 1) {
    *p++ = '.';
    p = put_digits(p, d.chars + d.exponent + 1, d.count - d.exponent - 1);
  }
  return p;
}

// The first digit, a point and the others, then "E", the sign and two exponent digits.
char* put_exponent_form(char* p, const SevenDigits& d) {
  *p++ = d.chars[0];
  if (d.count > 1) {
    *p++ = '.';
    p = put_digits(p, d.chars + 1, d.count - 1);
  }
  // A single's decimal exponent lies between -45 and 38: two digits always do.
  const int e = std::abs(d.exponent);
  *p++ = 'E';
  *p++ = d.exponent < 0 ? '-' : '+';
  *p++ = static_cast<char>('0' + e / 10);
  *p++ = static_cast<char>('0' + e % 10);
  return p;
}

}  // namespace

NumberChars number_chars(float value) {
  NumberChars out;
  if (value == 0 || std::isnan(value) || std::isinf(value)) {
    out.size = 3;
    std::memcpy(out.chars, " 0 ", 3);
    return out;
  }
  const SevenDigits d = seven_digits(std::fabs(value));
  char* p = out.chars;
  *p++ = value < 0 ? '-' : ' ';
  const bool fixed = d.exponent <= 6 && d.count - 1 - d.exponent <= 7;
  p = fixed ? put_fixed(p, d) : put_exponent_form(p, d);
  *p++ = ' ';
  out.size = static_cast<std::size_t>(p - out.chars);
  return out;
}

Text number_text(float value) { return Text(number_chars(value).view()); }
Text number_text(Single value) { return number_text(value.value()); }

Text integer_text(long value) {
  Text out(value < 0 ? "-" : " ");
  // The magnitude in unsigned arithmetic: negating the most negative long would overflow.
  const unsigned long magnitude =
      value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  out.append(std::to_string(magnitude));
  out.push_back(' ');
  return out;
}

namespace {

// The value of a hexadecimal or octal digit, or 99 for a character that is none.
int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

}  // namespace

RadixNumber read_radix_number(std::string_view text) {
  RadixNumber out;
  std::size_t i = 1;  // behind the "&"
  int base = 8;
  if (i < text.size() && (text[i] == 'H' || text[i] == 'h'))
    base = 16, ++i;
  else if (i < text.size() && (text[i] == 'O' || text[i] == 'o'))
    ++i;
  std::uint64_t v = 0;
  for (; i < text.size() && digit_value(text[i]) < base; ++i) {
    v = v * static_cast<unsigned>(base) + static_cast<unsigned>(digit_value(text[i]));
    out.any_digit = true;
    if (v > 0xFFFFFFFFu) {
      out.overflow = true;
      break;
    }
  }
  out.length = i;
  // Up to 16 bits the digits form a 16-bit integer, beyond that a 32-bit one (&HFFFF is -1).
  out.value = v <= 0xFFFFu ? static_cast<std::int16_t>(static_cast<std::uint16_t>(v))
                           : static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  return out;
}

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// A typed answer read from the front; blanks between the characters of a decimal number do
// not count.
struct AnswerScan {
  std::string_view s;
  std::size_t i = 0;

  bool more() const { return i < s.size(); }
  char next() const { return s[i]; }
  bool next_is_digit() const { return more() && next() >= '0' && next() <= '9'; }
  void skip_blanks() {
    while (more() && is_blank(next())) ++i;
  }
};

// The decimal form as the C library reads it, and what the type marks need to know of it.
struct DecimalText {
  std::string text;
  bool any_digit = false;
  bool whole = true;  // no point and no exponent
};

// An optional sign, then digits with at most one point, blanks skipped between them.
void read_mantissa(AnswerScan& in, DecimalText& d) {
  if (in.more() && (in.next() == '+' || in.next() == '-')) d.text.push_back(in.s[in.i++]);
  for (;;) {
    in.skip_blanks();
    if (in.next_is_digit()) {
      d.any_digit = true;
    } else if (in.more() && in.next() == '.' && d.whole) {
      d.whole = false;
    } else {
      return;
    }
    d.text.push_back(in.s[in.i++]);
  }
}

// "E" or "D", an optional sign and digits, blanks skipped between them. An exponent without a
// digit is read but adds nothing to the value (2E is 2); it still makes the number not whole.
void read_exponent(AnswerScan& in, DecimalText& d) {
  if (!in.more()) return;
  const char letter = in.next();
  if (letter != 'E' && letter != 'e' && letter != 'D' && letter != 'd') return;
  ++in.i;
  d.whole = false;
  std::string exponent = "e";
  in.skip_blanks();
  if (in.more() && (in.next() == '+' || in.next() == '-')) exponent.push_back(in.s[in.i++]);
  bool any_digit = false;
  for (;;) {
    in.skip_blanks();
    if (!in.next_is_digit()) break;
    exponent.push_back(in.s[in.i++]);
    any_digit = true;
  }
  if (any_digit) d.text.append(exponent);
}

// "%" and "&" behind a number ask for a whole number within 16 or 32 bits.
void check_type_mark(char mark, const DecimalText& d, double value,
                     const std::source_location& loc) {
  if (mark != '%' && mark != '&') return;
  const double low = mark == '%' ? -32768.0 : -2147483648.0;
  const double high = mark == '%' ? 32767.0 : 2147483647.0;
  if (!d.whole || value < low || value > high) raise_error(Fault::type_mismatch, loc);
}

}  // namespace

Extended string_to_number(std::string_view s, std::source_location loc) {
  note_statement(loc);
  AnswerScan in{s};
  in.skip_blanks();
  if (in.more() && in.next() == '&') {
    const RadixNumber radix = read_radix_number(s.substr(in.i));
    if (radix.overflow) raise_error(Fault::overflow, loc);
    return Extended(static_cast<long double>(radix.value));
  }
  DecimalText d;
  read_mantissa(in, d);
  if (!d.any_digit) return Extended(0.0L);
  read_exponent(in, d);
  const double value = std::strtod(d.text.c_str(), nullptr);
  if (std::isinf(value)) raise_error(Fault::overflow, loc);
  in.skip_blanks();
  if (in.more()) check_type_mark(in.next(), d, value, loc);
  return Extended(static_cast<long double>(value));
}

}  // namespace console
