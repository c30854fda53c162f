// The one console a running program talks to.
#pragma once

#include <string>
#include <vector>

#include "console/host.hpp"
#include "console/input.hpp"
#include "console/number.hpp"
#include "console/screen.hpp"
#include "console/sound.hpp"

namespace console {

struct ConsoleState {
  ConsoleState(Screen& s, Host& h, std::string program)
      : screen(s), host(h), sound(h.clock(), h.tone_sink()), name(std::move(program)) {}

  Screen& screen;
  Host& host;
  SoundScheduler sound;
  std::string name;  // in capitals, as the error stop names it

  // The question being put together between console_input_begin and console_input_end.
  Text prompt;
  bool question_mark = true;
  std::vector<InputTarget> targets;
};

// The console of the running program; set while run_with_host runs.
ConsoleState& current_console();
void set_current_console(ConsoleState* state);

}  // namespace console
