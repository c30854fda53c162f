// What the console layer needs of the place it runs in: a real terminal, a pipe, or a test
// script. The console layer owns the screen model; a host is given it when it is made, shows
// it, and supplies keys, lines, time and sound.
#pragma once

#include <optional>
#include <string>

#include "console/error_stop.hpp"
#include "console/keys.hpp"
#include "console/screen.hpp"
#include "console/sound.hpp"
#include "console/text.hpp"

namespace console {

class Host {
 public:
  virtual ~Host() = default;

  // True when input comes as whole lines (a pipe, a file, a terminal whose output is
  // redirected): the line is then echoed by printing it, not edited key by key.
  virtual bool reads_lines() const = 0;
  // The next key, after showing the screen. Throws InputEnded when no key can come any more.
  // Like every operation below that shows or waits, it throws OutputGone once the output can
  // no longer be written.
  virtual Key next_key() = 0;
  // The next input line (CP437, without its line end), or nothing at the end of input. Throws
  // Interrupted when the user breaks off (Ctrl-C) while it waits.
  virtual std::optional<Text> next_line() = 0;
  // Neither keyboard nor screen is redirected (the error stop then waits for a key).
  virtual bool interactive() const = 0;
  // Forgets keys typed ahead.
  virtual void discard_typeahead() = 0;

  // Shows the screen now (before a wait, at the end).
  virtual void present() = 0;
  // Shows the screen if the last showing is a while ago (during long computations).
  virtual void present_now_and_then() = 0;
  // The console bell.
  virtual void ring_bell() = 0;

  virtual Clock& clock() = 0;
  virtual ToneSink& tone_sink() = 0;

  // Runs a command line through the command interpreter and waits for it, with the terminal
  // in its normal mode meanwhile. Returns false if the interpreter could not be started.
  virtual bool run_command(const std::string& interpreter, const std::string& command) = 0;

  // The program is over: show the final screen and give the terminal back.
  virtual void finish() = 0;
};

}  // namespace console
