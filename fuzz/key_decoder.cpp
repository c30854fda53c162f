// Fuzzes the key decoder with bytes arriving in bursts over time. Each burst is a length byte,
// a time step byte and that many bytes. Whatever arrives, once the escape timeout has passed
// with nothing new, no byte is left waiting and every key is one the line editor knows.
#include "console/key_decoder.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  console::KeyDecoder decoder;
  double now = 0;
  std::size_t i = 0;
  int burst = 0;
  while (i + 2 <= size) {
    const std::size_t length = data[i] % 16;
    now += data[i + 1] / 1000.0;  // up to a quarter second between bursts
    i += 2;
    const std::size_t n = length < size - i ? length : size - i;
    decoder.expect_cursor_report((burst++ & 3) == 0);
    decoder.feed(std::string_view(reinterpret_cast<const char*>(data + i), n), now);
    i += n;
    decoder.advance(now);
    if (const auto deadline = decoder.deadline(); deadline && *deadline < now) std::abort();
    while (decoder.has_key()) {
      const console::Key k = decoder.take_key();
      if (k.code > console::KeyCode::function) std::abort();
      if (k.code == console::KeyCode::control && (k.ch == 0 || k.ch >= 0x20)) std::abort();
    }
    (void)decoder.take_cursor_report();
  }
  decoder.advance(now + 2 * console::KeyDecoder::kEscapeTimeout);
  if (decoder.deadline()) std::abort();
  while (decoder.has_key()) (void)decoder.take_key();
  return 0;
}
