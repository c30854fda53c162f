// The real terminal (or the redirected standard streams) as the program's host.
#pragma once

#include <memory>

#include "console/host.hpp"

namespace console {

// Takes the terminal (raw mode, signal handlers) for the run; the host's finish() and its
// destructor give it back as it was found.
std::unique_ptr<Host> open_terminal_host(Screen& screen);

}  // namespace console
