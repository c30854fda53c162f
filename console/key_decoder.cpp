#include "console/key_decoder.hpp"

#include <charconv>
#include <vector>

#include "console/text.hpp"

namespace console {

namespace {

constexpr char kEsc = '\x1b';
// Longer than any key sequence; a run of parameter bytes beyond this is noise.
constexpr std::size_t kMaxSequence = 32;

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
  switch (b) {
    case '\r': return named_key(KeyCode::enter);
    case '\t': return named_key(KeyCode::tab);
    case 0x08:
    case 0x7F: return named_key(KeyCode::backspace);
    case 0x03: return named_key(KeyCode::interrupt);
    case 0x00: return named_key(KeyCode::function);  // Ctrl-Space: nothing to do
    default: return Key{KeyCode::control, b};
  }
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, double now) {
  if (bytes.empty()) return;
  if (pending_.empty()) pending_since_ = now;
  pending_.append(bytes);
  parse_all(false);
  if (!pending_.empty() && now - pending_since_ >= kEscapeTimeout) parse_all(true);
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
    if (parse_one(force) == Parse::incomplete) return;
    // Only the sequence that timed out is forced; what follows it arrived with it.
    force = false;
  }
}

// Takes one key (or report) off the front of the pending bytes. With `force`, an unfinished
// sequence is resolved as it stands instead of waiting.
KeyDecoder::Parse KeyDecoder::parse_one(bool force) {
  const std::string_view p = pending_;
  const auto b0 = static_cast<unsigned char>(p[0]);
  auto consume = [&](std::size_t n) { pending_.erase(0, n); };

  if (b0 == static_cast<unsigned char>(kEsc)) {
    if (p.size() == 1) {
      if (!force) return Parse::incomplete;
      emit(named_key(KeyCode::escape));
      consume(1);
      return Parse::complete;
    }
    const char b1 = p[1];
    if (b1 == '[') {
      // Linux console function keys: ESC [ [ A .. ESC [ [ E.
      if (p.size() >= 3 && p[2] == '[') {
        if (p.size() == 3) {
          if (!force) return Parse::incomplete;
          emit(named_key(KeyCode::function));
          consume(3);
          return Parse::complete;
        }
        emit(named_key(KeyCode::function));
        consume(4);
        return Parse::complete;
      }
      std::size_t i = 2;
      while (i < p.size() && static_cast<unsigned char>(p[i]) >= 0x30 &&
             static_cast<unsigned char>(p[i]) <= 0x3F)
        ++i;
      if (i == p.size()) {
        if (!force && i < kMaxSequence) return Parse::incomplete;
        emit(named_key(KeyCode::function));
        consume(i);
        return Parse::complete;
      }
      const auto fb = static_cast<unsigned char>(p[i]);
      if (fb < 0x20 || fb > 0x7E) {
        // Broken off by a control byte: drop the fragment, keep the byte.
        emit(named_key(KeyCode::function));
        consume(i);
        return Parse::complete;
      }
      csi(p.substr(2, i - 2), static_cast<char>(fb));
      consume(i + 1);
      return Parse::complete;
    }
    if (b1 == 'O') {
      if (p.size() == 2) {
        if (!force) return Parse::incomplete;
        emit(named_key(KeyCode::function));
        consume(2);
        return Parse::complete;
      }
      switch (p[2]) {
        case 'A': emit(named_key(KeyCode::up)); break;
        case 'B': emit(named_key(KeyCode::down)); break;
        case 'C': emit(named_key(KeyCode::right)); break;
        case 'D': emit(named_key(KeyCode::left)); break;
        case 'H': emit(named_key(KeyCode::home)); break;
        case 'F': emit(named_key(KeyCode::end)); break;
        case 'c': emit(named_key(KeyCode::ctrl_right)); break;
        case 'd': emit(named_key(KeyCode::ctrl_left)); break;
        case 'M': emit(named_key(KeyCode::enter)); break;
        default: emit(named_key(KeyCode::function)); break;
      }
      consume(3);
      return Parse::complete;
    }
    // Esc followed by anything else (Alt+key, a second Esc): the Esc stands alone.
    emit(named_key(KeyCode::escape));
    consume(1);
    return Parse::complete;
  }

  if (b0 < 0x20 || b0 == 0x7F) {
    emit(control_key(b0));
    consume(1);
    return Parse::complete;
  }
  if (b0 < 0x80) {
    emit(char_key(b0));
    consume(1);
    return Parse::complete;
  }
  const std::size_t need = utf8_length(b0);
  if (p.size() < need) {
    bool valid_so_far = true;
    for (std::size_t k = 1; k < p.size(); ++k)
      if ((static_cast<unsigned char>(p[k]) & 0xC0) != 0x80) valid_so_far = false;
    if (valid_so_far && !force) return Parse::incomplete;
  }
  std::size_t i = 0;
  const char32_t cp = cp437::decode_utf8(p, i);
  const int byte = cp == 0xFFFD ? -1 : cp437::from_unicode(cp);
  emit(char_key(byte < 0x20 ? static_cast<std::uint8_t>('?') : static_cast<std::uint8_t>(byte)));
  consume(i);
  return Parse::complete;
}

void KeyDecoder::csi(std::string_view params, char final_byte) {
  const std::vector<int> n = numbers(params);
  const int first = n.empty() ? 0 : n[0];
  // xterm puts the modifier second (ESC [ 1 ; 5 D); old xterm and some others put it first
  // (ESC [ 5 D). 5 is Ctrl.
  const int modifier = n.size() >= 2 ? n[1] : (final_byte >= 'A' && final_byte <= 'H' ? first : 0);
  const bool ctrl = modifier == 5;
  switch (final_byte) {
    case 'A': emit(named_key(KeyCode::up)); return;
    case 'B': emit(named_key(KeyCode::down)); return;
    case 'C': emit(named_key(ctrl ? KeyCode::ctrl_right : KeyCode::right)); return;
    case 'D': emit(named_key(ctrl ? KeyCode::ctrl_left : KeyCode::left)); return;
    case 'H': emit(named_key(KeyCode::home)); return;
    case 'F': emit(named_key(ctrl ? KeyCode::ctrl_end : KeyCode::end)); return;
    case 'R':
      if (expect_report_ && n.size() == 2) {
        report_ = CursorReport{n[0], n[1]};
        return;
      }
      emit(named_key(KeyCode::function));
      return;
    case '~':
      switch (first) {
        case 1:
        case 7: emit(named_key(KeyCode::home)); return;
        case 2: emit(named_key(KeyCode::insert)); return;
        case 3: emit(named_key(KeyCode::del)); return;
        case 4:
        case 8: emit(named_key(ctrl ? KeyCode::ctrl_end : KeyCode::end)); return;
        default: emit(named_key(KeyCode::function)); return;
      }
    case '^':  // rxvt: Ctrl with the key's ~ code
      switch (first) {
        case 4:
        case 8: emit(named_key(KeyCode::ctrl_end)); return;
        default: emit(named_key(KeyCode::function)); return;
      }
    default: emit(named_key(KeyCode::function)); return;
  }
}

}  // namespace console
