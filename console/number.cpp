#include "console/number.hpp"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace console {

namespace {

float store(long double v, const std::source_location& loc) {
  if (std::isnan(v)) raise_error(Fault::overflow, loc);
  const float f = static_cast<float>(v);
  if (std::isinf(f)) raise_error(Fault::overflow, loc);
  return f;
}

Extended check(long double v) {
  if (std::isnan(v) || std::isinf(v)) return Extended::failed(Fault::overflow);
  return Extended(v);
}

Fault first_fault(Extended a, Extended b) { return a.ok() ? b.fault() : a.fault(); }

void raise_carried(Extended a, Extended b) {
  if (!a.ok() || !b.ok()) raise_error_at_last_statement(first_fault(a, b));
}

void require(Extended x, const std::source_location& loc) {
  if (!x.ok()) raise_error(x.fault(), loc);
}

}  // namespace

Single::Single(Extended e, std::source_location loc) {
  note_statement(loc);
  if (!e.ok()) raise_error(e.fault(), loc);
  value_ = store(e.value(), loc);
}


Extended operator+(Extended a, Extended b) {
  if (!a.ok() || !b.ok()) return Extended::failed(first_fault(a, b));
  return check(a.value() + b.value());
}

Extended operator-(Extended a, Extended b) {
  if (!a.ok() || !b.ok()) return Extended::failed(first_fault(a, b));
  return check(a.value() - b.value());
}

Extended operator*(Extended a, Extended b) {
  if (!a.ok() || !b.ok()) return Extended::failed(first_fault(a, b));
  return check(a.value() * b.value());
}

Extended operator/(Extended a, Extended b) {
  if (!a.ok() || !b.ok()) return Extended::failed(first_fault(a, b));
  if (b.value() == 0)
    return Extended::failed(a.value() == 0 ? Fault::overflow : Fault::division_by_zero);
  return check(a.value() / b.value());
}

Extended operator-(Extended a) {
  if (!a.ok()) return a;
  return Extended(-a.value());
}

bool operator==(Extended a, Extended b) { raise_carried(a, b); return a.value() == b.value(); }
bool operator!=(Extended a, Extended b) { raise_carried(a, b); return a.value() != b.value(); }
bool operator<(Extended a, Extended b) { raise_carried(a, b); return a.value() < b.value(); }
bool operator<=(Extended a, Extended b) { raise_carried(a, b); return a.value() <= b.value(); }
bool operator>(Extended a, Extended b) { raise_carried(a, b); return a.value() > b.value(); }
bool operator>=(Extended a, Extended b) { raise_carried(a, b); return a.value() >= b.value(); }

int float_compare(Extended a, Extended b) {
  raise_carried(a, b);
  return a.value() < b.value() ? -1 : (a.value() > b.value() ? 1 : 0);
}

Single& operator+=(Single& a, Extended b) { return a = Single(Extended(a) + b); }
Single& operator-=(Single& a, Extended b) { return a = Single(Extended(a) - b); }
Single& operator*=(Single& a, Extended b) { return a = Single(Extended(a) * b); }
Single& operator/=(Single& a, Extended b) { return a = Single(Extended(a) / b); }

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

Extended float_sin(Extended x, std::source_location loc) {
  require(x, loc);
  return Extended(std::sin(x.value()));
}

Extended float_cos(Extended x, std::source_location loc) {
  require(x, loc);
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

Text number_text(Single value) { return number_text(value.value()); }

Text number_text(float value) {
  if (value == 0 || std::isnan(value) || std::isinf(value)) return " 0 ";
  Text out(value < 0 ? "-" : " ");
  // The exact decimal digits of the stored value, so that "a 5 in the next digit rounds up"
  // looks at the true eighth digit.
  // Seventeen digits decide the eighth unless a carry could have run into it from beyond the
  // seventeenth (digits nine to seventeen all 9 or all 0); only then are more digits needed.
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.16e", static_cast<double>(std::fabs(value)));
  {
    const std::string_view tail(buf + 9, 8);
    if (tail.find_first_not_of('9') == std::string_view::npos ||
        tail.find_first_not_of('0') == std::string_view::npos)
      std::snprintf(buf, sizeof buf, "%.60e", static_cast<double>(std::fabs(value)));
  }
  std::string digits;
  digits.push_back(buf[0]);
  for (int i = 2; i < 9; ++i) digits.push_back(buf[i]);  // 8 significant digits in all
  int exponent = std::atoi(std::strchr(buf, 'e') + 1);
  const bool round_up = digits[7] >= '5';
  digits.resize(7);
  if (round_up) {
    int i = 6;
    while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) {
      digits.insert(digits.begin(), '1');
      digits.resize(7);
      ++exponent;
    } else {
      ++digits[static_cast<std::size_t>(i)];
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int n = static_cast<int>(digits.size());
  if (exponent <= 6 && n - 1 - exponent <= 7) {
    if (exponent >= 0) {
      for (int i = 0; i <= exponent; ++i) out.push_back(i < n ? digits[static_cast<std::size_t>(i)] : '0');
      if (n > exponent + 1) {
        out.push_back('.');
        out.append(digits, static_cast<std::size_t>(exponent + 1), std::string::npos);
      }
    } else {
      out.push_back('.');
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out.append(digits);
    }
  } else {
    out.push_back(digits[0]);
    if (n > 1) {
      out.push_back('.');
      out.append(digits, 1, std::string::npos);
    }
    char ebuf[16];
    std::snprintf(ebuf, sizeof ebuf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out.append(ebuf);
  }
  out.push_back(' ');
  return out;
}

Text integer_text(long value) {
  Text out(value < 0 ? "-" : " ");
  out.append(std::to_string(value < 0 ? -value : value));
  out.push_back(' ');
  return out;
}

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

}  // namespace

Extended string_to_number(std::string_view s, std::source_location loc) {
  note_statement(loc);
  std::size_t i = 0;
  while (i < s.size() && is_blank(s[i])) ++i;
  if (i < s.size() && s[i] == '&') {
    ++i;
    int base = 8;
    if (i < s.size() && (s[i] == 'H' || s[i] == 'h')) base = 16, ++i;
    else if (i < s.size() && (s[i] == 'O' || s[i] == 'o')) ++i;
    unsigned long long v = 0;
    bool any = false;
    while (i < s.size() && digit_value(s[i]) < base) {
      v = v * static_cast<unsigned>(base) + static_cast<unsigned>(digit_value(s[i]));
      if (v > 0xFFFFFFFFull) raise_error(Fault::overflow, loc);
      any = true;
      ++i;
    }
    if (!any) return Extended(0.0L);
    // Up to 16 bits the digits form a 16-bit integer, beyond that a 32-bit one (&HFFFF is -1).
    long long value = v <= 0xFFFFull ? static_cast<std::int16_t>(static_cast<std::uint16_t>(v))
                                     : static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    return Extended(static_cast<long double>(value));
  }
  std::string number;
  bool any_digit = false, point = false, has_exponent = false;
  auto skip_blanks = [&] { while (i < s.size() && is_blank(s[i])) ++i; };
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) number.push_back(s[i++]);
  for (;;) {
    skip_blanks();
    if (i >= s.size()) break;
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      number.push_back(c);
      any_digit = true;
      ++i;
    } else if (c == '.' && !point) {
      number.push_back(c);
      point = true;
      ++i;
    } else {
      break;
    }
  }
  if (!any_digit) return Extended(0.0L);
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    while (j < s.size() && is_blank(s[j])) ++j;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent.push_back(s[j++]);
    bool exponent_digit = false;
    for (;;) {
      while (j < s.size() && is_blank(s[j])) ++j;
      if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
        exponent.push_back(s[j++]);
        exponent_digit = true;
      } else {
        break;
      }
    }
    has_exponent = true;
    i = j;
    if (exponent_digit) number.append(exponent);
  }
  const double value = std::strtod(number.c_str(), nullptr);
  if (std::isinf(value)) raise_error(Fault::overflow, loc);
  skip_blanks();
  if (i < s.size() && (s[i] == '%' || s[i] == '&')) {
    const bool whole = !point && !has_exponent;
    const double limit_low = s[i] == '%' ? -32768.0 : -2147483648.0;
    const double limit_high = s[i] == '%' ? 32767.0 : 2147483647.0;
    if (!whole || value < limit_low || value > limit_high)
      raise_error(Fault::type_mismatch, loc);
  }
  return Extended(static_cast<long double>(value));
}

}  // namespace console
