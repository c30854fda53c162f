#include "console/key_decoder.hpp"

#include <charconv>
#include <vector>

#include "console/text.hpp"

namespace console {

namespace {

constexpr char kEsc = '\x1b';
// Longer than any key sequence; a run of parameter bytes beyond this is noise.
constexpr std::size_t kMaxSequence = 32;
// The modifier number of Ctrl in xterm's encoding.
constexpr int kCtrl = 5;

// CSI sequences ending in a letter.
struct LetterKey {
  char final_byte;
  KeyCode plain;
  KeyCode with_ctrl;
};
constexpr LetterKey kCsiLetters[] = {
    {'A', KeyCode::up, KeyCode::up},
    {'B', KeyCode::down, KeyCode::down},
    {'C', KeyCode::right, KeyCode::ctrl_right},
    {'D', KeyCode::left, KeyCode::ctrl_left},
    {'H', KeyCode::home, KeyCode::home},
    {'F', KeyCode::end, KeyCode::ctrl_end},
};

// CSI sequences ending in "~" (vt220 numbers, with rxvt's 7 and 8 for Home and End) or in "^"
// (rxvt's Ctrl forms of the same numbers).
struct NumberKey {
  int number;
  KeyCode plain;
  KeyCode with_ctrl;
};
constexpr NumberKey kCsiTilde[] = {
    {1, KeyCode::home, KeyCode::home},     {7, KeyCode::home, KeyCode::home},
    {2, KeyCode::insert, KeyCode::insert}, {3, KeyCode::del, KeyCode::del},
    {4, KeyCode::end, KeyCode::ctrl_end},  {8, KeyCode::end, KeyCode::ctrl_end},
};
constexpr NumberKey kCsiCaret[] = {
    {4, KeyCode::ctrl_end, KeyCode::ctrl_end},
    {8, KeyCode::ctrl_end, KeyCode::ctrl_end},
};

// SS3 sequences: ESC O and one letter.
struct Ss3Key {
  char letter;
  KeyCode code;
};
constexpr Ss3Key kSs3[] = {
    {'A', KeyCode::up},         {'B', KeyCode::down},      {'C', KeyCode::right},
    {'D', KeyCode::left},       {'H', KeyCode::home},      {'F', KeyCode::end},
    {'c', KeyCode::ctrl_right}, {'d', KeyCode::ctrl_left}, {'M', KeyCode::enter},
};

// Single control bytes with a key of their own; the rest are control keys with their code.
struct ControlKey {
  unsigned char byte;
  KeyCode code;
};
constexpr ControlKey kControls[] = {
    {'\r', KeyCode::enter},     {'\t', KeyCode::tab},
    {0x08, KeyCode::backspace}, {0x7F, KeyCode::backspace},
    {0x03, KeyCode::interrupt}, {0x00, KeyCode::function},  // Ctrl-Space: nothing to do
};

bool is_control(unsigned char b) { return b < 0x20 || b == 0x7F; }
bool is_parameter(unsigned char b) { return b >= 0x30 && b <= 0x3F; }

std::vector<int> numbers(std::string_view params) {
  std::vector<int> out;
  std::size_t start = 0;
  while (start <= params.size()) {
    std::size_t end = params.find(';', start);
    if (end == std::string_view::npos) end = params.size();
    int value = 0;
    std::from_chars(params.data() + start, params.data() + end, value);
    out.push_back(value);
    start = end + 1;
  }
  return out;
}

std::size_t utf8_length(unsigned char lead) {
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

Key control_key(unsigned char b) {
  for (const ControlKey& k : kControls)
    if (k.byte == b) return named_key(k.code);
  return Key{KeyCode::control, b};
}

Key function_key() { return named_key(KeyCode::function); }

}  // namespace

void KeyDecoder::feed(std::string_view bytes, double now) {
  if (bytes.empty()) return;
  advance(now);
  if (pending_.empty()) pending_since_ = now;
  pending_.append(bytes);
  parse_all(false);
}

void KeyDecoder::advance(double now) {
  if (!pending_.empty() && now - pending_since_ >= kEscapeTimeout) parse_all(true);
}

std::optional<double> KeyDecoder::deadline() const {
  if (pending_.empty()) return std::nullopt;
  return pending_since_ + kEscapeTimeout;
}

Key KeyDecoder::take_key() {
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

bool KeyDecoder::take_interrupt() {
  for (auto it = keys_.begin(); it != keys_.end(); ++it)
    if (it->code == KeyCode::interrupt) {
      keys_.erase(it);
      return true;
    }
  return false;
}

void KeyDecoder::clear() {
  pending_.clear();
  keys_.clear();
}

std::optional<KeyDecoder::CursorReport> KeyDecoder::take_cursor_report() {
  auto out = report_;
  report_.reset();
  return out;
}

void KeyDecoder::parse_all(bool force) {
  while (!pending_.empty()) {
    const Length n = parse_one(force);
    if (n == 0) return;
    pending_.erase(0, n);
    // Only the sequence that timed out is forced; what follows it arrived with it.
    force = false;
  }
}

// Takes one key (or report) off the front of the pending bytes. With `force`, an unfinished
// sequence is resolved as it stands instead of waiting.
KeyDecoder::Length KeyDecoder::parse_one(bool force) {
  const std::string_view p = pending_;
  const auto b0 = static_cast<unsigned char>(p[0]);
  if (b0 == static_cast<unsigned char>(kEsc)) return parse_escape(p, force);
  if (is_control(b0)) {
    emit(control_key(b0));
    return 1;
  }
  return parse_character(p, 0, force, false);
}

KeyDecoder::Length KeyDecoder::parse_escape(std::string_view p, bool force) {
  if (p.size() == 1) {
    if (!force) return 0;
    emit(named_key(KeyCode::escape));
    return 1;
  }
  const auto b1 = static_cast<unsigned char>(p[1]);
  if (b1 == '[') return parse_csi(p, force);
  if (b1 == 'O') return parse_ss3(p, force);
  if (is_control(b1)) {
    // A second Esc or another control key: the Esc stands alone.
    emit(named_key(KeyCode::escape));
    return 1;
  }
  return parse_character(p, 1, force, true);
}

KeyDecoder::Length KeyDecoder::parse_csi(std::string_view p, bool force) {
  if (p.size() >= 3 && p[2] == '[') {
    if (p.size() == 3 && !force) return 0;
    emit(function_key());
    return p.size() == 3 ? 3 : 4;
  }
  std::size_t i = 2;
  while (i < p.size() && is_parameter(static_cast<unsigned char>(p[i]))) ++i;
  if (i == p.size()) {
    if (!force && i < kMaxSequence) return 0;
    emit(function_key());
    return i;
  }
  const auto fb = static_cast<unsigned char>(p[i]);
  if (fb < 0x20 || fb > 0x7E) {
    // Broken off by a control byte: drop the fragment, keep the byte.
    emit(function_key());
    return i;
  }
  csi(p.substr(2, i - 2), static_cast<char>(fb));
  return i + 1;
}

KeyDecoder::Length KeyDecoder::parse_ss3(std::string_view p, bool force) {
  if (p.size() == 2) {
    if (!force) return 0;
    emit(function_key());
    return 2;
  }
  Key key = function_key();
  for (const Ss3Key& k : kSs3)
    if (k.letter == p[2]) key = named_key(k.code);
  emit(key);
  return 3;
}

// The character at p[at]; with `alt` it is the second half of an Alt combination and is
// ignored with the Esc before it.
KeyDecoder::Length KeyDecoder::parse_character(std::string_view p, std::size_t at, bool force,
                                               bool alt) {
  const auto lead = static_cast<unsigned char>(p[at]);
  const std::size_t need = utf8_length(lead);
  if (p.size() - at < need) {
    bool valid_so_far = true;
    for (std::size_t k = at + 1; k < p.size(); ++k)
      if ((static_cast<unsigned char>(p[k]) & 0xC0) != 0x80) valid_so_far = false;
    if (valid_so_far && !force) return 0;
  }
  std::size_t i = at;
  const char32_t cp = cp437::decode_utf8(p, i);
  if (alt) {
    emit(function_key());
    return i;
  }
  const int byte = cp == 0xFFFD ? -1 : cp437::from_unicode(cp);
  emit(char_key(byte < 0x20 ? static_cast<std::uint8_t>('?') : static_cast<std::uint8_t>(byte)));
  return i;
}

void KeyDecoder::csi(std::string_view params, char final_byte) {
  const std::vector<int> n = numbers(params);
  const int first = n.empty() ? 0 : n[0];
  const bool letter = final_byte >= 'A' && final_byte <= 'H';
  const int modifier = n.size() >= 2 ? n[1] : (letter ? first : 0);
  const bool ctrl = modifier == kCtrl;
  auto pick = [&](KeyCode plain, KeyCode with_ctrl) { emit(named_key(ctrl ? with_ctrl : plain)); };
  auto by_number = [&](const auto& table) {
    for (const NumberKey& k : table)
      if (k.number == first) return pick(k.plain, k.with_ctrl);
    emit(function_key());
  };
  switch (final_byte) {
    case '~': return by_number(kCsiTilde);
    case '^': return by_number(kCsiCaret);
    case 'R':
      if (expect_report_ && n.size() == 2) {
        report_ = CursorReport{n[0], n[1]};
        return;
      }
      emit(function_key());
      return;
    default:
      for (const LetterKey& k : kCsiLetters)
        if (k.final_byte == final_byte) return pick(k.plain, k.with_ctrl);
      emit(function_key());
      return;
  }
}

}  // namespace console
