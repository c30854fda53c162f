// Texts as the user sees them: code page 437 bytes, one byte per character.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

namespace console {

using Text = std::string;  // CP437 bytes

namespace cp437 {

// Unicode code point of every CP437 byte (the glyph a PC screen shows).
inline constexpr std::array<char32_t, 256> kGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0};

// The CP437 byte for a code point, or -1. Control characters below 0x20 map to themselves
// (they are keys and line ends, not the PC's pictures), and a few look-alikes are accepted
// (Greek mu and beta, the ohm sign) because keyboards and editors produce them.
constexpr int from_unicode(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  switch (c) {
    case 0x03BC: return 0xE6;  // Greek small mu
    case 0x03B2: return 0xE1;  // Greek small beta
    case 0x2126: return 0xEA;  // ohm sign
    default: break;
  }
  for (int i = 0x80; i < 256; ++i)
    if (kGlyphs[static_cast<std::size_t>(i)] == c) return i;
  return -1;
}

// Decodes one UTF-8 sequence at s[i]; returns the code point and advances i.
// Invalid bytes give U+FFFD and advance by one.
constexpr char32_t decode_utf8(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  auto cont = [&](std::size_t k) -> int {
    if (i + k >= s.size()) return -1;
    const auto b = static_cast<unsigned char>(s[i + k]);
    return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1;
  };
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  if ((b0 & 0xE0) == 0xC0) {
    const int c1 = cont(1);
    if (c1 >= 0) {
      i += 2;
      return static_cast<char32_t>(((b0 & 0x1F) << 6) | c1);
    }
  } else if ((b0 & 0xF0) == 0xE0) {
    const int c1 = cont(1), c2 = c1 >= 0 ? cont(2) : -1;
    if (c2 >= 0) {
      i += 3;
      return static_cast<char32_t>(((b0 & 0x0F) << 12) | (c1 << 6) | c2);
    }
  } else if ((b0 & 0xF8) == 0xF0) {
    const int c1 = cont(1), c2 = c1 >= 0 ? cont(2) : -1, c3 = c2 >= 0 ? cont(3) : -1;
    if (c3 >= 0) {
      i += 4;
      return static_cast<char32_t>(((b0 & 0x07) << 18) | (c1 << 12) | (c2 << 6) | c3);
    }
  }
  ++i;
  return 0xFFFD;
}

template <std::size_t N>
struct Utf8Literal {
  char data[N]{};
  constexpr Utf8Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) data[i] = s[i];
  }
};

// A text literal converted to CP437 while compiling.
template <std::size_t N>
struct Literal {
  char bytes[N]{};
  std::size_t size = 0;
  constexpr operator std::string_view() const { return {bytes, size}; }
  operator Text() const { return Text(bytes, size); }
  constexpr std::string_view view() const { return {bytes, size}; }
};

template <Utf8Literal S>
consteval auto convert() {
  Literal<sizeof(S.data)> out{};
  std::string_view in(S.data, sizeof(S.data) - 1);
  std::size_t i = 0;
  while (i < in.size()) {
    const int b = from_unicode(decode_utf8(in, i));
    if (b < 0) throw "character has no code page 437 form";
    out.bytes[out.size++] = static_cast<char>(b);
  }
  return out;
}

}  // namespace cp437

// "Verstärker"_cp is the CP437 text of the literal; a character without a CP437 form does not
// compile.
template <cp437::Utf8Literal S>
consteval auto operator""_cp() {
  return cp437::convert<S>();
}

// Run-time conversions for the terminal: typed UTF-8 in, screen bytes out.
Text utf8_to_cp437(std::string_view utf8);  // unknown characters become '?'
std::string cp437_to_utf8(std::string_view text);
void append_utf8(std::string& out, unsigned char cp437_byte);

// The text operations the programs call by name.
bool string_equal(std::string_view a, std::string_view b);
int string_length(std::string_view s);
Text string_spaces(int n, std::source_location loc = std::source_location::current());
Text string_concat(std::string_view a, std::string_view b);
void string_assign(Text& target, std::string_view source);
Text string_upper(std::string_view s);

}  // namespace console
