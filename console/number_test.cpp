// The number format, single-precision storage with its arithmetic errors, integer conversion,
// statement addresses and the valuation of typed answers.
#include "console/number.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace console;

// The fault an action stops with, or Fault::none when it runs through.
Fault fault_of(const std::function<void()>& action) {
  // Only ErrorStop is turned into a result; another exception type passes through to GoogleTest,
  // so it can't be mistaken for one of the console's faults.
  try {
    action();
  } catch (const ErrorStop& stop) {
    return stop.fault;
  }
  return Fault::none;
}

// Counterpart of fault_of for tests that care where a stop happened. Running through is itself an
// error here. ADD_FAILURE records it without returning, which a function with a result needs, and
// the caller goes on with a value-initialized address.
StatementAddress address_of_stop(const std::function<void()>& action) {
  try {
    action();
  } catch (const ErrorStop& stop) {
    return stop.address;
  }
  ADD_FAILURE() << "no error stop";
  return {};
}

// One row of the format tables: the single to print and the whole expected text, with the sign
// place in front and the blank behind.
struct FormatCase {
  float value;
  const char* text;
};

TEST(NumberText, FixedNotation) {
  const FormatCase cases[] = {
      {0.0f, " 0 "},
      {1.0f, " 1 "},
      {0.05f, " .05 "},
      {0.5f, " .5 "},
      {1200.0f, " 1200 "},
      {4.7f, " 4.7 "},
      {-4.7f, "-4.7 "},
      {-0.25f, "-.25 "},
      {100.25f, " 100.25 "},
      {1.5f, " 1.5 "},
      {1234567.0f, " 1234567 "},
      {9999999.0f, " 9999999 "},
      {0.1234567f, " .1234567 "},
      {0.0000001f, " .0000001 "},
      {0.00001f, " .00001 "},  // its single lies just below, 9.9999997E-06, and carries up
      {0.01f, " .01 "},        // likewise 9.9999998E-03
      {0.000001f, " .000001 "},
      {-1234.5f, "-1234.5 "},
  };
  // EXPECT_EQ doesn't end the loop, so one run shows each row that differs; the streamed value
  // tells which.
  for (const FormatCase& c : cases) EXPECT_EQ(number_text(c.value), c.text) << c.value;
}

// These values break one of the two limits of fixed notation: 1E7 needs eight digits before the
// point, 0.01234567 eight places behind it. The exponent is written with its sign and two digits,
// and trailing zeros of the mantissa are dropped.
TEST(NumberText, ExponentNotation) {
  const FormatCase cases[] = {
      {1e7f, " 1E+07 "},
      {1e-8f, " 1E-08 "},  // the single is 9.99999994E-09: seven nines and a 9 carry over
      {1e-9f, " 1E-09 "},
      {1e11f, " 1E+11 "},
      {-1e7f, "-1E+07 "},
      {12345678.0f, " 1.234568E+07 "},
      {12345670.0f, " 1.234567E+07 "},
      {0.01234567f, " 1.234567E-02 "},  // the seventh digit lies in the eighth decimal place
      {0.00000015f, " 1.5E-07 "},
      {2.5e-8f, " 2.5E-08 "},
      {1.5e10f, " 1.5E+10 "},  // the single is 15000000512: the 5 is only the ninth digit
      {std::numeric_limits<float>::max(), " 3.402823E+38 "},
      {3.4e38f, " 3.4E+38 "},  // 3.39999995E+38: the 9 in the eighth digit carries up
      {-3.4e38f, "-3.4E+38 "},
      {std::numeric_limits<float>::min(), " 1.175494E-38 "},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45 "},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(number_text(c.value), c.text) << c.value;
}

TEST(NumberText, SeventhDigitRoundsOnTheTrueEighthDigit) {
  const FormatCase cases[] = {
      {1234567.5f, " 1234568 "},   // exact: a 5 in the eighth digit rounds up
      {123456.75f, " 123456.8 "},  // exact as well
      {-1234567.5f, "-1234568 "},
      {123456.7f, " 123456.7 "},  // 123456.703125
      // The single nearest 0.12345675 is 0.123456746...: its eighth digit is a 4, so it stays,
      // although the decimal it was written as would round up.
      {0.12345675f, " .1234567 "},
      {0.99999994f, " .9999999 "},  // 0.999999940...: the eighth digit is a 4
      {1.1f, " 1.1 "},              // 1.10000002...: trailing zeros of the seven dropped
      {0.1f, " .1 "},
      {0.3f, " .3 "},  // 0.300000012...
      {2.0f / 3.0f, " .6666667 "},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(number_text(c.value), c.text) << c.value;
}

TEST(NumberText, NegativeZeroHasNoSign) {
  EXPECT_EQ(number_text(-0.0f), " 0 ");
  EXPECT_EQ(number_text(Single(-0.0f)), " 0 ");
  // The product is a negative zero in the extended format, and storing it keeps the sign. This
  // checks a zero that came out of arithmetic, besides the two written as literals.
  const Single z = Extended(0) * Extended(-1.0f);
  EXPECT_EQ(number_text(z), " 0 ");
}

// The single nearest each power of ten. Most print as the power itself; some lie far enough
// below that the seventh digit stays a 9 (1E+28 is 9.99999929E+27), and the subnormal ones
// keep only a few bits of their decimal.
TEST(NumberText, EveryPowerOfTen) {
  // Subnormals are multiples of the smallest one, hence the odd texts at the start: 1e-44f is
  // stored as 7 times 1.401298E-45, which is 9.809089E-45. The table also pins both changes of
  // notation, between 1E-08 and .0000001 and between 1000000 and 1E+07.
  const FormatCase cases[] = {
      {1e-45f, " 1.401298E-45 "},
      {1e-44f, " 9.809089E-45 "},
      {1e-43f, " 9.949219E-44 "},
      {1e-42f, " 1.000527E-42 "},
      {1e-41f, " 9.999666E-42 "},
      {1e-40f, " 9.999946E-41 "},
      {1e-39f, " 1E-39 "},
      {1e-38f, " 9.999999E-39 "},
      {1e-37f, " 1E-37 "},
      {1e-36f, " 1E-36 "},
      {1e-35f, " 1E-35 "},
      {1e-34f, " 1E-34 "},
      {1e-33f, " 1E-33 "},
      {1e-32f, " 1E-32 "},
      {1e-31f, " 1E-31 "},
      {1e-30f, " 1E-30 "},
      {1e-29f, " 1E-29 "},
      {1e-28f, " 1E-28 "},
      {1e-27f, " 1E-27 "},
      {1e-26f, " 1E-26 "},
      {1e-25f, " 1E-25 "},
      {1e-24f, " 1E-24 "},
      {1e-23f, " 1E-23 "},
      {1e-22f, " 1E-22 "},
      {1e-21f, " 1E-21 "},
      {1e-20f, " 1E-20 "},
      {1e-19f, " 1E-19 "},
      {1e-18f, " 1E-18 "},
      {1e-17f, " 1E-17 "},
      {1e-16f, " 1E-16 "},
      {1e-15f, " 1E-15 "},
      {1e-14f, " 1E-14 "},
      {1e-13f, " 1E-13 "},
      {1e-12f, " 1E-12 "},
      {1e-11f, " 1E-11 "},
      {1e-10f, " 1E-10 "},
      {1e-9f, " 1E-09 "},
      {1e-8f, " 1E-08 "},
      {1e-7f, " .0000001 "},
      {1e-6f, " .000001 "},
      {1e-5f, " .00001 "},
      {1e-4f, " .0001 "},
      {1e-3f, " .001 "},
      {1e-2f, " .01 "},
      {1e-1f, " .1 "},
      {1e0f, " 1 "},
      {1e1f, " 10 "},
      {1e2f, " 100 "},
      {1e3f, " 1000 "},
      {1e4f, " 10000 "},
      {1e5f, " 100000 "},
      {1e6f, " 1000000 "},
      {1e7f, " 1E+07 "},
      {1e8f, " 1E+08 "},
      {1e9f, " 1E+09 "},
      {1e10f, " 1E+10 "},
      {1e11f, " 1E+11 "},
      {1e12f, " 1E+12 "},
      {1e13f, " 1E+13 "},
      {1e14f, " 1E+14 "},
      {1e15f, " 1E+15 "},
      {1e16f, " 1E+16 "},
      {1e17f, " 1E+17 "},
      {1e18f, " 1E+18 "},
      {1e19f, " 1E+19 "},
      {1e20f, " 1E+20 "},
      {1e21f, " 1E+21 "},
      {1e22f, " 1E+22 "},
      {1e23f, " 1E+23 "},
      {1e24f, " 1E+24 "},
      {1e25f, " 1E+25 "},
      {1e26f, " 1E+26 "},
      {1e27f, " 1E+27 "},
      {1e28f, " 9.999999E+27 "},
      {1e29f, " 1E+29 "},
      {1e30f, " 1E+30 "},
      {1e31f, " 1E+31 "},
      {1e32f, " 1E+32 "},
      {1e33f, " 1E+33 "},
      {1e34f, " 1E+34 "},
      {1e35f, " 1E+35 "},
      {1e36f, " 1E+36 "},
      {1e37f, " 1E+37 "},
      {1e38f, " 1E+38 "},

  };
  for (const FormatCase& c : cases) EXPECT_EQ(number_text(c.value), c.text) << c.value;
}

// Where the digits are found in different ways: the smallest and largest singles, the
// subnormals, the values around 1E-36 and 1E8, and a carry that changes the exponent.
TEST(NumberText, RangeEdges) {
  // The second argument of nextafter gives the direction, so these are the direct neighbours of a
  // power of ten. 16777217 lies midway between two singles and is stored as 16777216, whose eighth
  // digit 6 rounds the seventh up to 1.677722. Infinity and NaN have no digits and are expected as
  // 0.
  const FormatCase cases[] = {
      {std::nextafter(1e-36f, 0.0f), " 9.999999E-37 "},
      {1e-36f, " 1E-36 "},
      {std::nextafter(1e-36f, 1.0f), " 1E-36 "},
      {std::bit_cast<float>(0x007FFFFFu), " 1.175494E-38 "},  // the largest subnormal
      {std::bit_cast<float>(0x00000003u), " 4.203895E-45 "},
      {-std::numeric_limits<float>::denorm_min(), "-1.401298E-45 "},
      {std::nextafter(1e8f, 0.0f), " 9.999999E+07 "},  // 99999992
      {16777217.0f, " 1.677722E+07 "},                 // stored as 2^24
      {1.2345675e-20f, " 1.234567E-20 "},              // 1.23456747E-20: the eighth is a 4
      {-std::numeric_limits<float>::max(), "-3.402823E+38 "},
      {std::numeric_limits<float>::infinity(), " 0 "},
      {std::numeric_limits<float>::quiet_NaN(), " 0 "},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(number_text(c.value), c.text) << c.value;
}

// An independent reference: the exact decimal expansion of the single by schoolbook arithmetic
// on its digits, then the format's rules read off that expansion.
std::string reference_text(float value) {
  // Zero has no leading digit and the non-finite values no expansion, so both are answered before
  // frexp is used.
  if (value == 0 || !std::isfinite(value)) return " 0 ";
  int binary_exponent = 0;
  // frexp gives a fraction from 0.5 up to but not including 1. A single has at most 24 significant
  // bits, so scaling by 2^24 leaves an integer and the cast loses nothing. For 0.5 this gives m =
  // 8388608 and e = -24.
  const float fraction = std::frexp(std::fabs(value), &binary_exponent);
  auto m = static_cast<std::uint32_t>(std::ldexp(fraction, 24));
  int e = binary_exponent - 24;  // |value| = m * 2^e
  std::vector<int> digits;       // least significant first
  for (; m != 0; m /= 10) digits.push_back(static_cast<int>(m % 10));
  // Multiplies the whole digit list in place, lowest digit first, and appends what is left of the
  // carry as new leading digits. With 25 held as 5, 2 and the factor 5: 25 leaves 5 and carries 2,
  // 12 leaves 2 and carries 1, the 1 is appended, giving 125.
  auto times = [&digits](int factor) {
    int carry = 0;
    for (int& d : digits) {
      const int x = d * factor + carry;
      d = x % 10;
      carry = x / 10;
    }
    for (; carry != 0; carry /= 10) digits.push_back(carry % 10);
  };
  int ten_power = 0;  // |value| = digits * 10^ten_power
  for (; e > 0; --e) times(2);
  // A halving is written as times 5 and one power of ten less, since 1/2 = 5/10. That keeps the
  // digits integral and the expansion exact, where dividing would have to cut it off. At most one
  // of the two loops runs, as e has one sign.
  for (; e < 0; ++e, --ten_power) times(5);
  // For 0.5 the list ends up as 5 followed by 23 zeros with ten_power -24, so lead is 24 - 1 - 24
  // = -1: the first digit stands in the first decimal place.
  int lead = static_cast<int>(digits.size()) - 1 + ten_power;  // exponent of the first digit
  // Takes the first eight digits from the top of the list and fills up with zeros when the
  // expansion is shorter, so that eight always has its digits in the same places.
  long eight = 0;
  for (int i = 0; i < 8; ++i) {
    const int at = static_cast<int>(digits.size()) - 1 - i;
    eight = eight * 10 + (at >= 0 ? digits[static_cast<std::size_t>(at)] : 0);
  }
  // The eighth digit alone decides, since for rounding half up the digits after it can't change
  // the outcome.
  long seven = eight / 10 + (eight % 10 >= 5 ? 1 : 0);
  // Rounding up seven nines gives an eighth digit. The single nearest 0.00001 starts 99999997,
  // which rounds to 10000000; it becomes 1000000 and lead goes from -6 to -5, so the text is
  // .00001.
  if (seven == 10000000) {
    seven = 1000000;
    ++lead;
  }
  const std::string all = std::to_string(seven);
  // Both strings are needed: kept has the trailing zeros removed and sets the number of
  // significant digits, while all still has the zeros that belong before the point. For 1200, all
  // is 1200000 and kept is 12.
  std::string kept = all;
  while (kept.size() > 1 && kept.back() == '0') kept.pop_back();
  const int n = static_cast<int>(kept.size());
  std::string out(value < 0 ? "-" : " ");
  // n - 1 - lead is the number of decimal places fixed notation would need. 0.01234567 has n = 7
  // and lead = -2, which makes 8, so it goes to the exponent form; 0.05 has n = 1 and needs only
  // 2.
  if (lead <= 6 && n - 1 - lead <= 7) {
    if (lead >= 0) {
      // The integer part is cut from all, so 1200 with lead 3 keeps its two zeros. A point follows
      // only if kept has digits beyond that part.
      out += all.substr(0, static_cast<std::size_t>(lead + 1));
      if (n > lead + 1) out += "." + kept.substr(static_cast<std::size_t>(lead + 1));
    } else {
      // The zeros between the point and the first digit: lead -2, as in 0.05, needs one of them,
      // lead -1 none.
      out += "." + std::string(static_cast<std::size_t>(-lead - 1), '0') + kept;
    }
  } else {
    out += kept.substr(0, 1);
    if (n > 1) out += "." + kept.substr(1);
    out += lead < 0 ? "E-" : "E+";
    // Two digits are enough, because the exponents of finite singles run from -45 to 38.
    out += static_cast<char>('0' + std::abs(lead) / 10);
    out += static_cast<char>('0' + std::abs(lead) % 10);
  }
  return out + " ";
}

TEST(NumberText, AgreesWithTheExactExpansion) {
  // Collects boundary values, powers of ten and random bit patterns first, then compares
  // number_text with reference_text on all finite ones in a single loop.
  std::vector<float> values;
  // Adds the value with the singles next to it on both sides. At the ends of the range strtof may
  // have returned 0 or infinity; the neighbour then is the smallest subnormal or the largest
  // single, so the extremes get tested too.
  auto with_neighbours = [&values](float v) {
    values.push_back(std::nextafter(v, 0.0f));
    values.push_back(v);
    values.push_back(std::nextafter(v, std::numeric_limits<float>::infinity()));
  };
  // The fixed seed repeats the same values on each run with the same library, so a failure can be
  // reproduced. Another standard library may map the generator's output to other numbers.
  std::mt19937 random(7);
  // The singles on both sides of a decimal where the eighth digit turns from 4 to 5, in every
  // decade; and of every power of ten.
  std::uniform_int_distribution<int> seven_digits(1000000, 9999999);
  for (int decade = -45; decade <= 38; ++decade) {
    for (int i = 0; i < 24; ++i) {
      // Seven random digits with a 5 behind them, scaled so that the first digit has the exponent
      // decade. 1234567 in decade 0 gives "12345675e-7", which is 1.2345675. The nearest singles
      // fall just below or above such a decimal, where a wrong eighth digit would show.
      const std::string boundary =
          std::to_string(seven_digits(random)) + "5e" + std::to_string(decade - 7);
      with_neighbours(std::strtof(boundary.c_str(), nullptr));
    }
    with_neighbours(std::strtof(("1e" + std::to_string(decade)).c_str(), nullptr));
  }
  // Any bit pattern, subnormals included.
  std::uniform_int_distribution<std::uint32_t> any_bits;
  for (int i = 0; i < 20000; ++i) values.push_back(std::bit_cast<float>(any_bits(random)));
  // Bit patterns 1 to 0x007FFFFF are exactly the positive subnormals. Among the 20000 arbitrary
  // patterns only about one in 256 is subnormal, hence this extra share.
  std::uniform_int_distribution<std::uint32_t> subnormal_bits(1, 0x007FFFFFu);
  for (int i = 0; i < 500; ++i) values.push_back(std::bit_cast<float>(subnormal_bits(random)));
  int wrong = 0;
  for (float v : values) {
    // Arbitrary bit patterns include infinities and NaNs. Their text is pinned in the RangeEdges
    // table, so they are left out here.
    if (std::isinf(v) || std::isnan(v)) continue;
    // The count goes up for each mismatch, but only the first ten are described, which keeps a
    // general failure readable. The check after the loop still gives the total. Hexfloat shows the
    // exact single, since the decimal form beside it is rounded.
    if (number_text(v) != reference_text(v) && ++wrong <= 10) {
      ADD_FAILURE() << std::hexfloat << v << std::defaultfloat << " (" << v
                    << "): " << number_text(v) << " instead of " << reference_text(v);
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Integers share the sign place and the trailing blank with singles but not the limit of seven
// digits: 1234567890 is written in full.
TEST(NumberText, Integers) {
  EXPECT_EQ(integer_text(0), " 0 ");
  EXPECT_EQ(integer_text(5), " 5 ");
  EXPECT_EQ(integer_text(-7), "-7 ");
  EXPECT_EQ(integer_text(32767), " 32767 ");
  EXPECT_EQ(integer_text(-32768), "-32768 ");
  EXPECT_EQ(integer_text(1234567890), " 1234567890 ");
  // The lowest long has no positive counterpart, so the expected digits are built from the highest
  // one. That ends in 7 for both 32-bit and 64-bit longs, so adding 1 to the last digit gives 8
  // without a carry.
  EXPECT_EQ(integer_text(std::numeric_limits<long>::min()),
            "-" + std::to_string(std::numeric_limits<long>::max() / 10) +
                std::to_string(std::numeric_limits<long>::max() % 10 + 1) + " ");
}

TEST(SingleStorage, StoringRoundsToSingle) {
  const Single third = Extended(1) / Extended(3);
  EXPECT_EQ(third.value(), 1.0f / 3.0f);
  const Single tenth = wide(0.1);
  EXPECT_EQ(tenth.value(), 0.1f);
  // The parentheses are required: without them 0.7_s.value would be read as one malformed number
  // token.
  EXPECT_EQ((0.7_s).value(), 0.7f);
  EXPECT_EQ((3_s).value(), 3.0f);
}

TEST(SingleStorage, IntermediatesKeepMoreThanSinglePrecision) {
  // 2^24 + 1 is no single, but the sum is held exactly until it is stored.
  const Single big = 16777216.0f;
  // The whole chain stays in Extended and is rounded once, at the store, after the large part has
  // been subtracted again.
  const Single one = Extended(big) + Extended(1) - Extended(big);
  EXPECT_EQ(one.value(), 1.0f);
  // Stored in between, the 1 is lost.
  const Single sum = Extended(big) + Extended(1);
  // 16777217 lies midway between the singles 16777216 and 16777218 and was stored as the even one,
  // 16777216, so nothing is left after the subtraction.
  const Single zero = Extended(sum) - Extended(big);
  EXPECT_EQ(zero.value(), 0.0f);
}

TEST(SingleStorage, ArithmeticErrors) {
  // Each action must use its result, by a store, a comparison or a function call, because an
  // operator on Extended values only records a fault in its result and doesn't stop.
  struct Case {
    const char* name;
    std::function<void()> action;
    Fault fault;
  };
  const Single zero = 0;
  const Single big = 3e38f;
  const Case cases[] = {
      {"1/0",
       [&] {
         // The division returns a failed Extended; the stop comes from the Single constructor that
         // initializes s.
         Single s = Extended(1) / Extended(zero);
         (void)s;
       },
       Fault::division_by_zero},
      {"-1/0",
       [&] {
         Single s = Extended(-1) / Extended(zero);
         (void)s;
       },
       Fault::division_by_zero},
      {"0/0",
       [&] {
         // operator/ tells the two zero divisors apart by the dividend: 0/0 is an overflow, any
         // other finite value over 0 a division by zero.
         Single s = Extended(zero) / Extended(zero);
         (void)s;
       },
       Fault::overflow},
      {"beyond single at the store",
       [&] {
         // 3E39 fits the extended format easily, so the product itself is ok. Only rounding to
         // single makes it infinite, which the store reports.
         Single s = Extended(big) * Extended(10);
         (void)s;
       },
       Fault::overflow},
      {"negative beyond single",
       [&] {
         Single s = Extended(big) * Extended(-10);
         (void)s;
       },
       Fault::overflow},
      {"a fault carried through later operations",
       [&] {
         // Multiplying by 0 doesn't clear the fault: each operator hands on the failed operand's
         // fault without calculating, so the store at the end still sees the division by zero.
         Single s = (Extended(1) / Extended(zero)) * Extended(0) + Extended(2);
         (void)s;
       },
       Fault::division_by_zero},
      {"a faulty value compared", [&] { (void)(Extended(1) / Extended(zero) < Extended(1)); },
       Fault::division_by_zero},
      {"compound division",
       [&] {
         Single s = 1;
         s /= Extended(zero);
       },
       Fault::division_by_zero},
      {"sqrt of a negative", [] { (void)float_sqrt(Extended(-1)); }, Fault::illegal_function_call},
      {"log of 0", [] { (void)float_log(Extended(0)); }, Fault::illegal_function_call},
      {"log of a negative", [] { (void)float_log(Extended(-2)); }, Fault::illegal_function_call},
      {"negative base, non-integral power", [] { (void)float_power(Extended(-8), 0.5_s); },
       Fault::illegal_function_call},
      {"sine beyond 2^31 radians", [] { (void)float_sin(Extended(2147483904.0f)); },
       Fault::illegal_function_call},
      {"cosine beyond -2^31 radians", [] { (void)float_cos(Extended(-2147483904.0f)); },
       Fault::illegal_function_call},
      {"exp beyond the range",
       [] {
         // e^100 is about 2.7E+43, above the largest single of 3.402823E+38. The case holds
         // whether the stop comes from the function or from the store.
         Single s = float_exp(Extended(100));
         (void)s;
       },
       Fault::overflow},
      {"power beyond the range",
       [] {
         Single s = float_power(Extended(10), Extended(39));
         (void)s;
       },
       Fault::overflow},
  };
  for (const Case& c : cases) EXPECT_EQ(fault_of(c.action), c.fault) << c.name;
}

TEST(SingleStorage, ValidCasesRunThrough) {
  const Single tiny = 1e-30f;
  const Single underflow = Extended(tiny) * Extended(tiny);
  EXPECT_EQ(underflow.value(), 0.0f) << "too small for single becomes 0 without an error";
  EXPECT_EQ(Single(float_power(Extended(0), Extended(2))).value(), 0.0f);
  EXPECT_EQ(Single(float_power(Extended(0), 0.5_s)).value(), 0.0f);
  // A negative base is fine as long as the exponent is integral, and its parity sets the sign: -8
  // for the third power, 4 for the second.
  EXPECT_EQ(Single(float_power(Extended(-2), Extended(3))).value(), -8.0f);
  EXPECT_EQ(Single(float_power(Extended(-2), Extended(2))).value(), 4.0f);
  EXPECT_EQ(Single(float_power(Extended(2), Extended(-1))).value(), 0.5f);
  EXPECT_EQ(Single(float_sqrt(Extended(0))).value(), 0.0f);
  // 2^31 itself is still an angle the sine takes.
  EXPECT_EQ(Single(float_sin(Extended(2147483648.0f))).value(),
            static_cast<float>(std::sin(2147483648.0L)));
  EXPECT_EQ(Single(float_sqrt(Extended(2))).value(), std::sqrt(2.0f));
  EXPECT_EQ(Single(float_log(Extended(1))).value(), 0.0f);
  EXPECT_EQ(Single(float_exp(Extended(-200))).value(), 0.0f);
  // Floor and truncation differ only for negative non-integers, so -1.5 is the telling input:
  // floor goes down to -2, truncation towards zero to -1.
  EXPECT_EQ(Single(float_floor(-1.5_s)).value(), -2.0f);
  EXPECT_EQ(Single(float_truncate(-1.5_s)).value(), -1.0f);
  EXPECT_EQ(Single(float_abs(-1.5_s)).value(), 1.5f);
  EXPECT_EQ(float_compare(1_s, 2_s), -1);
  EXPECT_EQ(float_compare(2_s, 2_s), 0);
  EXPECT_EQ(float_compare(3_s, 2_s), 1);
  EXPECT_EQ(Single(3e38f).value(), 3e38f) << "the largest singles themselves store";
}

TEST(IntegerConversion, NearestWithTiesToEven) {
  // The halves matter most here: 0.5 and 2.5 go down to 0 and 2, 1.5 and 3.5 up to 2 and 4.
  // -32768.5 is still valid, because its tie goes to the even -32768.
  struct Case {
    float in;
    Integer out;
  };
  const Case cases[] = {
      {0.5f, 0},         {1.5f, 2},           {2.5f, 2},           {3.5f, 4},
      {-0.5f, 0},        {-1.5f, -2},         {-2.5f, -2},         {0.49f, 0},
      {0.51f, 1},        {-0.51f, -1},        {7.0f, 7},           {32767.0f, 32767},
      {32767.4f, 32767}, {-32768.0f, -32768}, {-32768.5f, -32768}, {-32767.5f, -32768},
      {32766.5f, 32766},
  };
  for (const Case& c : cases) EXPECT_EQ(float_to_integer(Extended(c.in)), c.out) << c.in;
  EXPECT_EQ(integer_to_float(-32768).value(), -32768.0f);
}

TEST(IntegerConversion, OutOfRangeIsOverflow) {
  // The range is checked on the rounded value. 32767.5 is a tie whose even neighbour is 32768, one
  // too many, whereas 32767.4 still converts. -32768.51 is just past the tie and rounds to -32769.
  const float cases[] = {32767.5f, 32768.0f, -32769.0f, -32768.51f, 1e10f, -1e10f};
  for (float v : cases)
    EXPECT_EQ(fault_of([v] { (void)float_to_integer(Extended(v)); }), Fault::overflow) << v;
  const Single zero = 0;
  EXPECT_EQ(fault_of([&] { (void)float_to_integer(Extended(1) / Extended(zero)); }),
            Fault::division_by_zero)
      << "a carried fault is reported as it is";
}

// Each of these is one statement on its own line.
void fail_first() { (void)float_sqrt(Extended(-1)); }
// The same expression as in fail_first, so only the place of the call differs. The default
// argument source_location::current() is evaluated where float_sqrt is called, which is why the
// two must stay on separate lines.
void fail_second() { (void)float_sqrt(Extended(-1)); }

TEST(ErrorAddress, SameStatementSameAddressOthersDiffer) {
  const StatementAddress a1 = address_of_stop(fail_first);
  const StatementAddress a2 = address_of_stop(fail_first);
  const StatementAddress b = address_of_stop(fail_second);
  EXPECT_EQ(address_text(a1), address_text(a2));
  EXPECT_NE(address_text(a1), address_text(b));
  const Single zero = 0;
  // Here the place comes from the Single constructor's default argument, at the line that
  // initializes s, not from a library function's.
  const StatementAddress c = address_of_stop([&] {
    Single s = Extended(1) / Extended(zero);
    (void)s;
  });
  EXPECT_NE(address_text(c), address_text(a1));
  EXPECT_NE(address_text(c), address_text(b));
}

// A compound assignment has no place of its own; its fault is reported at the latest checked
// statement before it, like a faulty comparison, so two such statements differ.
TEST(ErrorAddress, CompoundAssignmentReportsTheLatestStatement) {
  const Single zero = 0;
  Single x = 0;
  const StatementAddress a = address_of_stop([&] {
    // Assigning an Extended goes through the Single constructor, which notes this line as the
    // latest statement. The compound operators take no location argument, so the fault of the next
    // line is reported here.
    x = Extended(2) * Extended(1);
    x /= Extended(zero);
  });
  const StatementAddress b = address_of_stop([&] {
    x = Extended(3) * Extended(1);
    x /= Extended(zero);
  });
  EXPECT_NE(address_text(a), address_text(b)) << "two statements, two addresses";
  const StatementAddress c = address_of_stop([&] {
    x = Extended(4) * Extended(1);
    x /= Extended(1);  // runs through and leaves the latest place where it was
    (void)(Extended(1) / Extended(zero) < Extended(1));
  });
  EXPECT_NE(address_text(c), address_text(a));
  EXPECT_NE(address_text(c), address_text(b));
}

TEST(ErrorAddress, PrintedAsTwoGroupsOfFourUpperCaseHexDigits) {
  // Short groups are filled with zeros on the left, so 0x1F prints as 001F and the text is always
  // nine characters long.
  EXPECT_EQ(address_text({0x00AB, 0x1F}), "00AB:001F");
  EXPECT_EQ(address_text({0xFFFF, 0}), "FFFF:0000");
  EXPECT_TRUE(std::regex_match(address_text(address_of_stop(fail_first)),
                               std::regex("[0-9A-F]{4}:[0-9A-F]{4}")));
}

TEST(ErrorAddress, Messages) {
  EXPECT_EQ(fault_message(Fault::division_by_zero), "Division durch Null"_cp.view());
  EXPECT_EQ(fault_message(Fault::overflow), "Überlauf"_cp.view());
  EXPECT_EQ(fault_message(Fault::illegal_function_call), "Unzulässiger Funktionsaufruf"_cp.view());
  EXPECT_EQ(fault_message(Fault::type_mismatch), "Unverträgliche Datentypen"_cp.view());
}

TEST(StringToNumber, Valuation) {
  // The value is compared exactly. Decimal fractions that no binary format holds are therefore
  // written as a double cast to long double: a result formed with more precision would differ from
  // it.
  struct Case {
    const char* text;
    long double value;
  };
  // Blanks within a decimal number are skipped, and reading ends at the first character that
  // doesn't fit, so "1,5" is 1. An exponent without digits is ignored, D counts as E, and a text
  // with no number is 0 without a fault. The & forms follow read_radix_number and allow no blanks
  // inside.
  const Case cases[] = {
      {"12", 12},
      {"   12", 12},
      {"1 2", 12},
      {"- 5", -5},
      {"+3", 3},
      {"-2.5", -2.5L},
      {".5", 0.5L},
      {"1 . 5", 1.5L},
      {"12abc", 12},
      {"1.5.3", 1.5L},
      {"2E", 2},
      {"2E+", 2},
      {"1e1", 10},
      {"1E1", 10},
      {"1D2", 100},
      {"1d-2", static_cast<long double>(0.01)},
      {"1 E 2", 100},
      {"1.5E-3", static_cast<long double>(0.0015)},
      {"1,5", 1},
      {"0", 0},
      {"-0", 0},
      {"0.0", 0},
      {"&H10", 16},
      {"&h1f", 31},
      {"&O17", 15},
      {"&o17", 15},
      {"&17", 15},
      {"&HFFFF", -1},
      {"&H7FFF", 32767},
      {"&H8000", -32768},
      {"&H10000", 65536},
      {"&H1 0", 1},  // no blanks inside
      {"&19", 1},    // 9 is no octal digit
      {"1.5!", 1.5L},
      {"1.5#", 1.5L},
      {"12%", 12},
      {"-32768%", -32768},
      {"32767%", 32767},
      {"70000&", 70000},
      {"2147483647&", 2147483647},
      {"1E39", static_cast<long double>(1e39)},
      {"1E-50", static_cast<long double>(1e-50)},
      {"0.1", static_cast<long double>(0.1)},  // formed in double precision
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {".", 0},
      {"&H", 0},
      {"&", 0},
      {"   ", 0},
      {"E5", 0},
  };
  for (const Case& c : cases) {
    const Extended e = string_to_number(c.text);
    EXPECT_TRUE(e.ok()) << c.text;
    EXPECT_EQ(e.value(), c.value) << '"' << c.text << '"';
  }
}

TEST(StringToNumber, Errors) {
  // The mark % demands a 16-bit integer written without point or exponent, so even 1E2% is
  // refused, and & refuses a fraction or anything above 2147483647. 1E400 exceeds the double range
  // of about 1.8E308.
  struct Case {
    const char* text;
    Fault fault;
  };
  const Case cases[] = {
      {"1.5%", Fault::type_mismatch},   {"1E2%", Fault::type_mismatch},
      {"32768%", Fault::type_mismatch}, {"-32769%", Fault::type_mismatch},
      {"1.5&", Fault::type_mismatch},   {"2147483648&", Fault::type_mismatch},
      {"1E400", Fault::overflow},       {"-1E400", Fault::overflow},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fault_of([&] { (void)string_to_number(c.text); }), c.fault) << c.text;
}

TEST(StringToNumber, StoredIntoASingle) {
  // 1E39 is a valid double, as the valuation table shows, so the conversion succeeds and the stop
  // comes from storing it.
  EXPECT_EQ(fault_of([] {
              Single s = string_to_number("1E39");
              (void)s;
            }),
            Fault::overflow);
  const Single tiny = string_to_number("1E-50");
  EXPECT_EQ(tiny.value(), 0.0f);
  const Single tenth = string_to_number("0.1");
  EXPECT_EQ(tenth.value(), 0.1f);
}

TEST(RadixNumber, DigitsFoldIntoSixteenOrThirtyTwoBits) {
  // The fields after the text are the expected members of RadixNumber, with length counting "&"
  // and its letter even if no digit follows.
  struct Case {
    const char* text;
    std::size_t length;
    bool any_digit;
    bool overflow;
    std::int32_t value;
  };
  // The number of bits decides the width, not the number of digits. &H8000 needs 16 bits and
  // becomes 32768 - 65536 = -32768; &H10000 needs 17 and stays 65536. In octal the same border
  // lies between &O177777 and &O200000.
  const Case cases[] = {
      {"&H7FFF", 6, true, false, 32767},
      {"&H8000", 6, true, false, -32768},
      {"&HFFFF", 6, true, false, -1},
      {"&H0FFFF", 7, true, false, -1},  // leading zeros add no bits
      {"&H10000", 7, true, false, 65536},
      {"&H7FFFFFFF", 10, true, false, 2147483647},
      {"&H80000000", 10, true, false, -2147483647 - 1},
      {"&HFFFFFFFF", 10, true, false, -1},
      {"&H100000000", 11, true, true, 0},  // stops at the digit that overflows
      {"&HFFFFFFFFFG", 11, true, true, 0},
      {"&O177777", 8, true, false, -1},
      {"&O200000", 8, true, false, 65536},
      {"&37777777777", 12, true, false, -1},
      {"&O40000000000", 13, true, true, 0},
      {"&hfF", 4, true, false, 255},
      {"&o17", 4, true, false, 15},
      {"&19", 2, true, false, 1},  // 9 is no octal digit
      {"&Oa", 2, false, false, 0},
      {"&H1 0", 3, true, false, 1},
      {"&HG", 2, false, false, 0},
      {"&H", 2, false, false, 0},
      {"&", 1, false, false, 0},
  };
  for (const Case& c : cases) {
    const RadixNumber r = read_radix_number(c.text);
    EXPECT_EQ(r.any_digit, c.any_digit) << c.text;
    EXPECT_EQ(r.overflow, c.overflow) << c.text;
    // After an overflow only the two flags are checked; the length and value in those rows are not
    // compared.
    if (c.overflow) continue;
    EXPECT_EQ(r.length, c.length) << c.text;
    EXPECT_EQ(r.value, c.value) << c.text;
  }
}

}  // namespace
