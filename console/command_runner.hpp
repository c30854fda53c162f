// Running a command line through the command interpreter and waiting for it, as system() does:
// while it runs, the keyboard's Ctrl-C and Ctrl-\ go to the command, not to this program.
#pragma once

#include <string>

namespace console {

// Runs `interpreter -c command` (the interpreter found on PATH when it has no slash) and waits
// for its end. `in_child` runs in the new process before the interpreter starts (async-signal
// safe calls only). Returns false if the interpreter could not be started; the command's own
// exit status does not count.
bool run_interpreter(const std::string& interpreter, const std::string& command,
                     void (*in_child)());

}  // namespace console
