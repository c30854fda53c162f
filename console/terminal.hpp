// The real terminal (or the redirected standard streams) as the program's host.
#pragma once

#include <memory>

#include "console/host.hpp"

namespace console {

// Takes the terminal (raw mode, signal handlers) for the run; the host's finish() and its
// destructor give it back as it was found, and a stop from outside gives it back until the
// program continues. With standard input or output redirected it reads lines (at most what a
// line may hold); for redirected output it writes a plain-text transcript instead of drawing,
// plays no tones and waits for neither tones nor bells. Ctrl-C without raw mode comes as
// SIGINT and breaks as the key does; a hang-up or an output nobody reads ends the run in order.
// Signals the program found ignored stay ignored.
std::unique_ptr<Host> open_terminal_host(Screen& screen);

}  // namespace console
