/*
 * Converts between UTF-8 and CP437 text and supplies the string operations that work on the
 * latter. CP437 holds one byte per character, so lengths and padding can be counted in bytes. Both
 * directions go character by character, through from_unicode one way and the glyph table the
 * other.
 */
#include "console/text.hpp"

#include "console/error_stop.hpp"

namespace console {

Text utf8_to_cp437(std::string_view utf8) {
  Text out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const int b = cp437::from_unicode(cp437::decode_utf8(utf8, i));
    out.push_back(static_cast<char>(b < 0 ? '?' : b));
  }
  return out;
}

// Encodes the glyph in one to three bytes: 0x84 is U+00E4 and becomes C3 A4.
void append_utf8(std::string& out, unsigned char byte) {
  const char32_t c = cp437::kGlyphs[byte];
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string cp437_to_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char ch : text) append_utf8(out, static_cast<unsigned char>(ch));
  return out;
}

bool string_equal(std::string_view a, std::string_view b) { return a == b; }

int string_length(std::string_view s) { return static_cast<int>(s.size()); }

Text string_spaces(int n, std::source_location loc) {
  // Checked before the cast, which would turn a negative count into a huge size.
  if (n < 0) raise_error(Fault::illegal_function_call, loc);
  return Text(static_cast<std::size_t>(n), ' ');
}

Text string_concat(std::string_view a, std::string_view b) {
  Text out(a);
  out.append(b);
  return out;
}

void string_assign(Text& target, std::string_view source) { target.assign(source); }

// Changes a to z alone; CP437 umlauts stay as they are.
Text string_upper(std::string_view s) {
  Text out(s);
  for (char& ch : out)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return out;
}

}  // namespace console
