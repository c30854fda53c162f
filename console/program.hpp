// Running a program: the start, the main routine, and the orderly end however it comes.
#pragma once

#include <functional>
#include <string_view>

#include "console/host.hpp"

namespace console {

using Routine = std::function<void()>;

// Runs the routine on the real terminal (or the redirected streams) and returns the exit
// status, 0 on every orderly end.
int run_program(std::string_view name, const Routine& routine);

// Runs the routine against a given host and screen; the building block of run_program and of
// the scripted test session.
int run_with_host(std::string_view name, Screen& screen, Host& host, const Routine& routine);

}  // namespace console
