// Random sessions of one program on the scripted host: plausible numbers, garbage, menu letters,
// empty lines and editing keys, typed on the keyboard or piped as lines. Every session must end
// in order once its input is closed: by the program's own end, an error stop, a break or the end
// of input, never by another exception (status 70, its line on standard error), never by
// running out of memory and never by hanging.
//
// RANDOM_SESSION_SEED picks another seed, RANDOM_SESSION_COUNT another number of sessions; a
// failure names the seed and the session's input, so it can be run again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.hpp"
#include "console/program.hpp"
#include "console/testing/session.hpp"
#include "tests/random_target.hpp"

namespace {

using console::Key;
using console::KeyCode;
using console::testing::Session;
using console::testing::SessionOptions;

// A fixed generator with a fixed way of drawing, so a seed means the same sessions everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    // splitmix64
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  bool chance(int percent) { return below(100) < percent; }
  template <typename T, std::size_t N>
  const T& pick(const T (&items)[N]) {
    return items[below(static_cast<int>(N))];
  }

 private:
  std::uint64_t state_;
};

// One thing typed: a line with Enter, keys without Enter, or a named key.
struct Step {
  enum Kind { line, keys, named } kind = line;
  std::string text;
  KeyCode code = KeyCode::character;
  const char* key_name = "";
};

const char* const kMantissas[] = {"1",   "2",   "4.7", "10",  "0",   "3.3",  "15",  "100",
                                  "0.5", ".05", "12",  "1.5", "220", "1000", "2.2", "6.8"};
const char* const kExponents[] = {"", "", "", "E3", "E-3", "E6", "E-6", "D2", "E38", "E-40"};
const char* const kLetters[] = {"j", "n", "J", "N", "a", "b", "c", "d", "e", "f", "g",
                                "h", "i", "k", "l", "m", "p", "r", "s", "t", "u", "v",
                                "w", "x", "y", "z", "1", "2", "3", "4", "5", "6", "7",
                                "8", "9", "0", "q", "o", "E", "A", "B", "C", "R"};
const char* const kGarbage[] = {"abc", "1,5",   "1,2,3", "\"x\"", "&H",   "&HFFFF", "&O777",
                                "1e",  "--1",   "1.2.3", "ä",     "µΩ",   "+",      "-",
                                ".",   "1E+99", "  7  ", ",",     ",,,,", "\"",     "&"};
struct NamedKey {
  KeyCode code;
  const char* name;
};
const NamedKey kNamedKeys[] = {{KeyCode::backspace, "Backspace"},
                               {KeyCode::del, "Del"},
                               {KeyCode::insert, "Ins"},
                               {KeyCode::left, "Left"},
                               {KeyCode::right, "Right"},
                               {KeyCode::up, "Up"},
                               {KeyCode::down, "Down"},
                               {KeyCode::home, "Home"},
                               {KeyCode::end, "End"},
                               {KeyCode::ctrl_left, "Ctrl-Left"},
                               {KeyCode::ctrl_right, "Ctrl-Right"},
                               {KeyCode::ctrl_end, "Ctrl-End"},
                               {KeyCode::escape, "Esc"},
                               {KeyCode::tab, "Tab"},
                               {KeyCode::function, "a function key"}};

std::string plausible_number(Random& r) {
  std::string n = r.chance(15) ? "-" : "";
  n += r.pick(kMantissas);
  if (r.chance(30)) n += r.pick(kExponents);
  return n;
}

std::string garbage(Random& r) {
  if (r.chance(50)) return r.pick(kGarbage);
  std::string g;
  const int length = 1 + r.below(12);
  for (int i = 0; i < length; ++i) g.push_back(static_cast<char>(0x20 + r.below(0x5F)));
  return g;
}

Step random_step(Random& r) {
  Step s;
  const int roll = r.below(100);
  if (roll < 45) {
    s.text = plausible_number(r);
    // Questions that read several numbers from one line.
    while (r.chance(15)) s.text += "," + plausible_number(r);
  } else if (roll < 65) {
    s.text = r.pick(kLetters);
  } else if (roll < 75) {
    s.text = "";
  } else if (roll < 87) {
    s.text = garbage(r);
  } else if (roll < 89) {
    s.text = std::string(200 + r.below(120), static_cast<char>('0' + r.below(10)));
  } else if (roll < 97) {
    s.kind = Step::named;
    const NamedKey& key = r.pick(kNamedKeys);
    s.code = key.code;
    s.key_name = key.name;
  } else if (roll < 99) {
    s.kind = Step::keys;
    s.text = garbage(r);
  } else {
    s.kind = Step::keys;
    s.text = "\x03";  // Ctrl-C: the session breaks off
  }
  return s;
}

struct Script {
  SessionOptions options;
  std::vector<Step> steps;
};

Script random_script(Random& r) {
  Script script;
  script.options.reads_lines = r.chance(30);
  script.options.interactive = r.chance(70);
  script.options.step_timeout_seconds = 10;
  const int count = 1 + r.below(r.chance(20) ? 120 : 30);
  for (int i = 0; i < count; ++i) script.steps.push_back(random_step(r));
  return script;
}

// Control characters as ^C, so the report shows what was typed.
std::string visible(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20) {
      out.push_back('^');
      out.push_back(static_cast<char>(c + '@'));
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string describe(const Script& script, std::uint64_t seed, int index) {
  std::string d = "seed " + std::to_string(seed) + ", session " + std::to_string(index) +
                  (script.options.reads_lines ? ", piped lines" : ", keyboard") +
                  (script.options.interactive ? "" : ", not interactive") + ", typed:\n";
  for (const Step& s : script.steps) {
    switch (s.kind) {
      case Step::line: d += "  line \"" + visible(s.text) + "\"\n"; break;
      case Step::keys: d += "  keys \"" + visible(s.text) + "\"\n"; break;
      case Step::named: d += std::string("  key ") + s.key_name + "\n"; break;
    }
  }
  return d;
}

// A hang aborts inside the session; the session's input is the useful part of that report.
std::string g_current_script;
void report_script_on_abort(int) {
  const ssize_t ignored = write(2, g_current_script.data(), g_current_script.size());
  (void)ignored;
  std::signal(SIGABRT, SIG_DFL);
  std::raise(SIGABRT);
}

// The out-of-memory stop: no program raises it, only an allocation that fails does.
constexpr std::string_view kOutOfMemory = "Speicherkapazität reicht nicht aus";

// Why a session that ended did not end in order; empty if it did.
std::string disorder(const Session& s) {
  if (s.exit_status() == console::kInternalErrorStatus)
    return "an exception escaped the routine (status 70; standard error names it)";
  if (s.exit_status() != 0) return "exit status " + std::to_string(s.exit_status());
  if (!console::testing::last_printed_line(s, kOutOfMemory).empty()) return "out of memory";
  return "";
}

std::uint64_t env_number(const char* name, std::uint64_t fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

// The seed is mixed with the name, so programs with the same dialogue shape get other sessions.
std::uint64_t seed_for(const char* name, std::uint64_t seed) {
  for (const char* p = name; *p; ++p) seed = seed * 131 + static_cast<unsigned char>(*p);
  return seed;
}

TEST(RandomSessions, EveryOneEndsInOrder) {
  const std::uint64_t seed = env_number("RANDOM_SESSION_SEED", 1);
  const int count = static_cast<int>(env_number("RANDOM_SESSION_COUNT", 400));
  Random r(seed_for(random_sessions::kTarget.name, seed));
  std::signal(SIGABRT, report_script_on_abort);
  int failures = 0;
  for (int i = 0; i < count && failures < 3; ++i) {
    const Script script = random_script(r);
    g_current_script = describe(script, seed, i);
    {
      Session s(random_sessions::kTarget.name, random_sessions::kTarget.routine, script.options);
      for (const Step& step : script.steps) {
        if (s.ended()) break;
        switch (step.kind) {
          case Step::line: s.line(step.text); break;
          case Step::keys: s.type(step.text); break;
          case Step::named: s.press(step.code); break;
        }
      }
      s.close_input();
      const std::string why = s.ended() ? disorder(s) : "not ended after the input closed";
      if (!why.empty()) {
        ADD_FAILURE() << why << "\n" << g_current_script << s.dump();
        ++failures;
      }
    }
  }
  std::signal(SIGABRT, SIG_DFL);
}

}  // namespace
