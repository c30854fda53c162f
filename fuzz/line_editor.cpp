// Fuzzes the line editor with keys, the line starting anywhere on the screen. The first two
// bytes place the cursor; the rest are keys (see key_of). The line never holds more than 255
// characters, the editing position stays inside it, and the cursor stays on the screen.
#include "console/line_editor.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "console/keys.hpp"
#include "console/screen.hpp"

namespace {

using console::KeyCode;

constexpr KeyCode kNamed[] = {
    KeyCode::backspace,  KeyCode::del,      KeyCode::insert, KeyCode::left, KeyCode::right,
    KeyCode::up,         KeyCode::down,     KeyCode::home,   KeyCode::end,  KeyCode::ctrl_left,
    KeyCode::ctrl_right, KeyCode::ctrl_end, KeyCode::escape, KeyCode::tab,  KeyCode::function,
    KeyCode::interrupt,  KeyCode::enter};
constexpr int kNamedCount = sizeof kNamed / sizeof kNamed[0];

// A byte below 0x20 is that control key; 0x7F picks by the next byte any named key or control
// key; every other byte is a character.
console::Key key_of(const std::uint8_t* data, std::size_t size, std::size_t& i) {
  const std::uint8_t b = data[i];
  if (b >= 0x20 && b != 0x7F) return console::char_key(b);
  if (b != 0x7F) return console::Key{KeyCode::control, static_cast<std::uint8_t>(b ? b : 1)};
  if (++i >= size) return console::named_key(KeyCode::backspace);
  const int pick = data[i] % (kNamedCount + 31);
  if (pick < kNamedCount) return console::named_key(kNamed[pick]);
  return console::Key{KeyCode::control, static_cast<std::uint8_t>(pick - kNamedCount + 1)};
}

bool cursor_on_screen(const console::Screen& s) {
  return s.row() >= 1 && s.row() <= console::Screen::kRows && s.col() >= 1 &&
         s.col() <= console::Screen::kCols;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  console::Screen screen;
  // Text before the line, so it starts anywhere, row 25 and column 80 included.
  screen.locate(1 + data[0] % console::Screen::kRows, 1 + data[1] % console::Screen::kCols);
  console::LineEditor editor(screen);
  for (std::size_t i = 2; i < size; ++i) {
    const console::LineEditor::Step step = editor.feed(key_of(data, size, i));
    if (editor.text().size() > console::LineEditor::kMaxLength) std::abort();
    if (editor.position() < 0 || editor.position() > static_cast<int>(editor.text().size())) {
      std::abort();
    }
    if (!cursor_on_screen(screen)) std::abort();
    if (step.outcome != console::LineEditor::Outcome::editing) break;
  }
  editor.finish();
  if (!cursor_on_screen(screen)) std::abort();
  return 0;
}
