// One key press as the line editor sees it.
#pragma once

#include <cstdint>

namespace console {

enum class KeyCode : std::uint8_t {
  character,  // a printable character; `ch` holds its CP437 byte
  control,    // a control key not named below; `ch` holds its code (1..31)
  enter,
  backspace,
  del,
  insert,
  left,
  right,
  up,
  down,
  home,
  end,
  ctrl_left,
  ctrl_right,
  ctrl_end,
  escape,
  tab,
  interrupt,  // Ctrl-C / Ctrl-Break
  function,   // F1..F12, PgUp, PgDn and other keys that input ignores
};

struct Key {
  KeyCode code = KeyCode::character;
  std::uint8_t ch = 0;
  bool operator==(const Key&) const = default;
};

constexpr Key char_key(std::uint8_t ch) { return Key{KeyCode::character, ch}; }
constexpr Key named_key(KeyCode code) { return Key{code, 0}; }

}  // namespace console
