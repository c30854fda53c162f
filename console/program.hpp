// Running a program: the start, the main routine, and the orderly end however it comes.
#pragma once

#include <functional>
#include <string_view>

#include "console/host.hpp"

namespace console {

using Routine = std::function<void()>;

// The exit status when something other than an orderly end escapes the routine (a fault in the
// program): sysexits' EX_SOFTWARE.
inline constexpr int kInternalErrorStatus = 70;

// Runs the routine on the real terminal (or the redirected streams) and returns the exit
// status: 0 on every orderly end; kInternalErrorStatus, after the terminal is given back and one
// line naming the program and the fault went to standard error, on any other exception.
int run_program(std::string_view name, const Routine& routine);

// Runs the routine against a given host and screen, with the same ends and statuses; the
// building block of run_program and of the scripted test session.
int run_with_host(std::string_view name, Screen& screen, Host& host, const Routine& routine);

}  // namespace console
