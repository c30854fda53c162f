// The program a random-session test runs: each test binary links one program's routine and
// names it here (the build generates that definition for every program).
#pragma once

#include "console/program.hpp"

namespace random_sessions {

struct Target {
  const char* name;
  void (*routine)();
};

extern const Target kTarget;

}  // namespace random_sessions
