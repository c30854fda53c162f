// A program with a fault: it prints a coloured line, then its routine throws.
#include <stdexcept>

#include "console/console.hpp"
#include "console/program.hpp"

int main() {
  return console::run_program("faultprobe", [] {
    console::console_color(14, 3);
    console::console_print_text_line("vorher");
    throw std::runtime_error("boom");
  });
}
