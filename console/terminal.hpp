// The real terminal (or the redirected standard streams) as the program's host.
#pragma once

#include <memory>

#include "console/host.hpp"

namespace console {

// Takes the terminal (raw mode, signal handlers) for the run; the host's finish() and its
// destructor give it back as it was found. With standard input or output redirected it reads
// lines and, for redirected output, writes a plain-text transcript instead of drawing.
std::unique_ptr<Host> open_terminal_host(Screen& screen);

}  // namespace console
