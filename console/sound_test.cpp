// Tone timing on a virtual clock, tones through the console operations, and the real sound
// path written to a file instead of a sound card.
#include "console/sound.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "console/console.hpp"
#include "console/testing/session.hpp"

namespace {

using namespace console;
using console::testing::Session;
using console::testing::SessionOptions;

constexpr double kTick = 1.0 / kTicksPerSecond;

// A clock that only moves when the program waits; it can be told to break one wait.
class FakeClock final : public Clock {
 public:
  double now() override { return now_; }
  bool wait_until(double when) override {
    waits.push_back(when);
    if (break_at_wait && waits.size() == *break_at_wait) return false;
    if (when > now_) now_ = when;
    return true;
  }
  void advance_to(double t) { now_ = t; }

  std::vector<double> waits;
  std::optional<std::size_t> break_at_wait;  // 1 = the first wait breaks

 private:
  double now_ = 0;
};

// Keeps each tone with the clock time at which it reached the sink.
class RecordingSink final : public ToneSink {
 public:
  explicit RecordingSink(Clock& clock) : clock_(clock) {}
  void play(const ToneRecord& tone) override {
    played.push_back(tone);
    played_at.push_back(clock_.now());
  }
  std::vector<ToneRecord> played;
  std::vector<double> played_at;

 private:
  Clock& clock_;
};

struct SchedulerFixture : ::testing::Test {
  FakeClock clock;
  RecordingSink sink{clock};
  SoundScheduler scheduler{clock, sink};
};

TEST_F(SchedulerFixture, ToneWaitsUntilThePreviousHasAllButFinishedThenReturns) {
  ASSERT_TRUE(scheduler.sound(440, 18.2));
  EXPECT_EQ(clock.now(), 0) << "the first tone starts and returns at once";
  EXPECT_TRUE(clock.waits.empty());

  ASSERT_TRUE(scheduler.sound(880, 9.1));
  ASSERT_EQ(clock.waits.size(), 1u);
  EXPECT_NEAR(clock.waits[0], 1.0 - kTick, 1e-9);
  EXPECT_NEAR(clock.now(), 1.0 - kTick, 1e-9) << "it returns while the first still sounds";

  ASSERT_EQ(sink.played.size(), 2u);
  EXPECT_EQ(sink.played[0], (ToneRecord{0, 440, 18.2}));
  EXPECT_EQ(sink.played[1].frequency, 880);
  EXPECT_NEAR(sink.played[1].start, 1.0, 1e-9) << "the second follows without a gap";
  EXPECT_NEAR(sink.played_at[1], 1.0 - kTick, 1e-9);
  EXPECT_NEAR(scheduler.busy_until(), 1.5, 1e-9);
}

TEST_F(SchedulerFixture, ThreeOneTickTonesStartBackToBack) {
  for (int f : {50, 100, 200}) ASSERT_TRUE(scheduler.sound(f, 1));
  ASSERT_EQ(sink.played.size(), 3u);
  const int frequencies[] = {50, 100, 200};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(sink.played[i].frequency, frequencies[i]);
    EXPECT_NEAR(sink.played[i].start, i * kTick, 1e-9) << i;
    EXPECT_EQ(sink.played[i].ticks, 1);
  }
  // The second may be queued at once (the first has only a tick left); the third waits until
  // the second has a tick left.
  EXPECT_NEAR(clock.now(), kTick, 1e-9);
  EXPECT_NEAR(scheduler.busy_until(), 3 * kTick, 1e-9);
}

TEST_F(SchedulerFixture, ToneAfterSilenceStartsNowAndRestsTakeTheirTime) {
  ASSERT_TRUE(scheduler.sound(440, 1));
  clock.advance_to(5);
  ASSERT_TRUE(scheduler.sound(0, 18.2));  // a rest
  ASSERT_TRUE(scheduler.sound(300, 9.1));
  ASSERT_EQ(sink.played.size(), 3u);
  EXPECT_EQ(sink.played[1], (ToneRecord{5, 0, 18.2})) << "a rest goes to the sink as silence";
  EXPECT_NEAR(sink.played[2].start, 6.0, 1e-9);
  EXPECT_NEAR(clock.now(), 6.0 - kTick, 1e-9);
}

TEST_F(SchedulerFixture, BellWaitsForSilence) {
  ASSERT_TRUE(scheduler.wait_for_silence());
  EXPECT_TRUE(clock.waits.empty()) << "nothing playing: no wait";

  ASSERT_TRUE(scheduler.sound(440, 18.2));
  ASSERT_TRUE(scheduler.sound(660, 18.2));
  ASSERT_TRUE(scheduler.wait_for_silence());
  EXPECT_NEAR(clock.now(), 2.0, 1e-9);
}

TEST_F(SchedulerFixture, BreakWhileWaitingIsReported) {
  clock.break_at_wait = 1;
  ASSERT_TRUE(scheduler.sound(440, 18.2));
  EXPECT_FALSE(scheduler.sound(880, 18.2));
  EXPECT_EQ(sink.played.size(), 1u) << "the interrupted tone is not played";

  FakeClock bell_clock;
  RecordingSink bell_sink{bell_clock};
  SoundScheduler bell{bell_clock, bell_sink};
  bell_clock.break_at_wait = 1;
  ASSERT_TRUE(bell.sound(440, 18.2));
  EXPECT_FALSE(bell.wait_for_silence());
}

// Through the console operations.

TEST(ConsoleTones, OutOfRangeToneStopsWithIllegalFunctionCall) {
  struct Case {
    const char* name;
    void (*statement)();
  };
  const Case cases[] = {
      {"frequency 1", [] { console_sound(1, 1); }},
      {"frequency 36", [] { console_sound(36, 1); }},
      {"frequency 36.5 rounds to 36", [] { console_sound(36.5_s, 1); }},
      {"frequency 32768", [] { console_sound(32768, 1); }},
      {"frequency 40000", [] { console_sound(40000, 1); }},
      {"negative duration", [] { console_sound(440, -1); }},
      {"slightly negative duration", [] { console_sound(440, -0.01_s); }},
  };
  for (const Case& c : cases) {
    Session s("tonlauf", c.statement);
    EXPECT_EQ(s.row(2).rfind("Unzulässiger Funktionsaufruf in Modul TONLAUF  an Adresse ", 0), 0u)
        << c.name << "\n"
        << s.dump();
    EXPECT_EQ(s.row(4), "Beliebige Taste zum Fortsetzen drücken") << c.name;
    EXPECT_TRUE(s.tones().empty()) << c.name;
    EXPECT_FALSE(s.ended()) << c.name;
    s.type(" ");
    EXPECT_TRUE(s.ended()) << c.name;
  }
}

TEST(ConsoleTones, LimitsAndRestsAreFine) {
  Session s("tonlauf", [] {
    console_sound(37, 1);
    console_sound(32767, 1);
    console_sound(36.6_s, 1);  // rounds to 37
    console_sound(0, 2);       // a rest
    console_print_text("fertig");
    program_end();
  });
  EXPECT_TRUE(s.ended());
  EXPECT_EQ(s.row(1), "fertig") << s.dump();
  ASSERT_EQ(s.tones().size(), 4u);
  EXPECT_EQ(s.tones()[0].frequency, 37);
  EXPECT_EQ(s.tones()[1].frequency, 32767);
  EXPECT_EQ(s.tones()[2].frequency, 37);
  EXPECT_EQ(s.tones()[3].frequency, 0);
  EXPECT_NEAR(s.tones()[3].start, 3 * kTick, 1e-6);
}

TEST(ConsoleTones, ChirpPlaysBackToBackAndTheProgramGoesOn) {
  Session s("chirp", [] {
    console_sound(50, 1);
    console_sound(100, 1);
    console_sound(200, 1);
    console_print_text("weiter");
    console_beep();
    program_end();
  });
  EXPECT_EQ(s.row(1), "weiter");
  ASSERT_EQ(s.tones().size(), 3u);
  const int frequencies[] = {50, 100, 200};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(s.tones()[i].frequency, frequencies[i]);
    EXPECT_NEAR(s.tones()[i].start, i * kTick, 1e-6) << i;
    EXPECT_NEAR(s.tones()[i].ticks, 1, 1e-6);
  }
  ASSERT_EQ(s.bells().size(), 1u);
  EXPECT_NEAR(s.bells()[0], 3 * kTick, 1e-6) << "the bell waits until the chirp is over";
}

TEST(ConsoleTones, EighteenPointTwoTicksLastOneSecond) {
  Session s("sekunde", [] {
    console_sound(440, 18.2_s);
    console_sound(880, 1);
    program_end();
  });
  ASSERT_EQ(s.tones().size(), 2u);
  EXPECT_NEAR(s.tones()[0].seconds(), 1.0, 1e-6);
  EXPECT_NEAR(s.tones()[1].start, 1.0, 1e-6);
}

TEST(ConsoleTones, BeepRingsTheBellAndHoldsAQuarterSecond) {
  Session s("glocke", [] {
    console_beep();
    console_beep();
    console_beep();
    console_print_text("nach");
    program_end();
  });
  ASSERT_EQ(s.bells().size(), 3u);
  EXPECT_NEAR(s.bells()[0], 0.0, 1e-9);
  EXPECT_NEAR(s.bells()[1], 0.25, 1e-9);
  EXPECT_NEAR(s.bells()[2], 0.5, 1e-9);
  EXPECT_NEAR(s.now(), 0.75, 1e-9);
  EXPECT_TRUE(s.tones().empty()) << "the bell is no tone";
}

TEST(ConsoleTones, BreakWhileWaitingForAToneEndsInOrder) {
  Session s("pause", [] {
    Text t;
    console_input_begin("Los", true);
    console_input_text(t);
    console_input_end();
    console_sound(440, 18.2_s);
    console_sound(440, 18.2_s);
    console_print_text("nie");
  });
  s.type("a\r\x03");
  EXPECT_EQ(s.row(2), "*Break*") << s.dump();
  EXPECT_EQ(find_row(s, "nie"), 0);
  ASSERT_EQ(s.tones().size(), 1u);
  EXPECT_NE(find_row(s, "Beliebige Taste zum Fortsetzen drücken"), 0) << s.dump();
  s.type("x");
  EXPECT_TRUE(s.ended());
}

// The real sound path: ALSA's default device pointed at a WAV file over a null device, which
// takes the samples faster than real time.

#if __has_include(<alsa/asoundlib.h>)
constexpr bool kHaveSoundLibrary = true;
#else
constexpr bool kHaveSoundLibrary = false;
#endif

struct Wave {
  unsigned rate = 0;
  unsigned channels = 0;
  unsigned bits = 0;
  std::vector<std::int16_t> samples;
};

std::uint32_t le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
unsigned le16(const unsigned char* p) { return p[0] | (p[1] << 8); }

// Reads the samples behind the header; the data length comes from the file size, since the
// header's length fields are only written when the device closes.
std::optional<Wave> read_wave(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return std::nullopt;
  }
  Wave w;
  std::size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const std::uint32_t size = le32(bytes.data() + pos + 4);
    if (std::memcmp(bytes.data() + pos, "fmt ", 4) == 0 && pos + 24 <= bytes.size()) {
      w.channels = le16(bytes.data() + pos + 10);
      w.rate = le32(bytes.data() + pos + 12);
      w.bits = le16(bytes.data() + pos + 22);
    } else if (std::memcmp(bytes.data() + pos, "data", 4) == 0) {
      for (std::size_t i = pos + 8; i + 1 < bytes.size(); i += 2) {
        w.samples.push_back(static_cast<std::int16_t>(le16(bytes.data() + i)));
      }
      return w;
    }
    pos += 8 + size + (size & 1);
  }
  return std::nullopt;
}

// Sign changes of the wave within [from, to) samples, as a frequency.
double frequency_of(const Wave& w, std::size_t from, std::size_t to) {
  int changes = 0;
  for (std::size_t i = from + 1; i < to; ++i) {
    if ((w.samples[i - 1] < 0) != (w.samples[i] < 0)) ++changes;
  }
  return changes / 2.0 / (static_cast<double>(to - from) / w.rate);
}

class SoundFile : public ::testing::Test {
 protected:
  // ALSA reads its configuration once per process, at its first call: set it up before any.
  static const std::filesystem::path& wave_path() {
    static const std::filesystem::path path = [] {
      std::string dir_template = (std::filesystem::temp_directory_path() / "tones-XXXXXX");
      if (!mkdtemp(dir_template.data())) return std::filesystem::path();
      const std::filesystem::path dir = dir_template;
      const std::filesystem::path wave = dir / "out.wav";
      const std::filesystem::path config = dir / "asound.conf";
      std::ofstream(config) << "pcm.null { type null }\n"
                               "pcm.!default {\n"
                               "  type file\n"
                               "  slave.pcm \"null\"\n"
                               "  file { @func getenv vars [ TONES_WAVE ] default \""
                            << wave.string()
                            << "\" }\n"
                               "  format \"wav\"\n"
                               "}\n";
      setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
      return wave;
    }();
    // ALSA reads the configuration again when it changes, so it stays until the process ends.
    static const struct Cleanup {
      ~Cleanup() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path.parent_path(), ignored);
      }
    } cleanup;
    return path;
  }

  void SetUp() override {
    if (!kHaveSoundLibrary) GTEST_SKIP() << "built without the ALSA sound library";
    ASSERT_FALSE(wave_path().empty()) << "no temporary directory";
    std::filesystem::remove(wave_path());
    unsetenv("TONES_WAVE");
  }
};

TEST_F(SoundFile, ToneHasItsFrequencyAndLength) {
  struct Case {
    int frequency;
    double ticks;
  };
  // A high tone shows a half period rounded to whole samples at once.
  for (const Case c : {Case{440, 9.1}, Case{7000, 9.1}, Case{37, 18.2}}) {
    std::filesystem::remove(wave_path());
    auto sink = open_default_sink();
    sink->play(ToneRecord{0, c.frequency, c.ticks});
    sink->stop();
    const auto w = read_wave(wave_path());
    ASSERT_TRUE(w) << "no wave file written";
    EXPECT_EQ(w->channels, 1u);
    EXPECT_EQ(w->bits, 16u);
    ASSERT_GE(w->rate, 8000u);
    EXPECT_NEAR(static_cast<double>(w->samples.size()) / w->rate, c.ticks / 18.2, 0.002)
        << c.frequency;
    EXPECT_NEAR(frequency_of(*w, 0, w->samples.size()), c.frequency, c.frequency * 0.005 + 1);
    int loudest = 0;
    for (std::int16_t v : w->samples) loudest = std::max(loudest, std::abs(int{v}));
    EXPECT_GT(loudest, 1000) << "audible";
    EXPECT_LE(loudest, 16384) << "modest";
  }
}

TEST_F(SoundFile, TonesAndRestsFollowWithoutAGap) {
  auto sink = open_default_sink();
  sink->play(ToneRecord{0, 440, 9.1});
  sink->play(ToneRecord{0.5, 0, 4.55});
  sink->play(ToneRecord{0.75, 1000, 9.1});
  // Stop lets only the current tone finish: wait until the last one is under way.
  std::optional<Wave> w;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < give_up) {
    w = read_wave(wave_path());
    if (w && w->rate > 0 && w->samples.size() >= 1.1 * w->rate) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  sink->stop();
  w = read_wave(wave_path());
  ASSERT_TRUE(w && w->rate > 0) << "no wave file written";
  const double rate = w->rate;
  const std::size_t n = w->samples.size();
  EXPECT_NEAR(n / rate, 1.25, 0.003);
  const auto at = [&](double seconds) { return static_cast<std::size_t>(seconds * rate); };
  ASSERT_GE(n, at(1.24));
  EXPECT_NEAR(frequency_of(*w, 0, at(0.5)), 440, 440 * 0.01);
  EXPECT_NEAR(frequency_of(*w, at(0.75), at(1.24)), 1000, 1000 * 0.01);
  for (std::size_t i = at(0.501); i < at(0.749); ++i) {
    ASSERT_EQ(w->samples[i], 0) << "the rest is silent, at sample " << i;
  }
  for (std::size_t i : {std::size_t{0}, at(0.499), at(0.751), n - 1}) {
    EXPECT_NE(w->samples[i], 0) << "the tones sound from end to end, at sample " << i;
  }
}

TEST_F(SoundFile, StopEndsALongToneWithinAboutASecond) {
  // The null device would take an hour of samples in a few seconds: keep them out of the file.
  setenv("TONES_WAVE", "/dev/null", 1);
  auto sink = open_default_sink();
  sink->play(ToneRecord{0, 440, 65535});
  const auto begin = std::chrono::steady_clock::now();
  sink->stop();
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  EXPECT_LT(took, 2.0);
  sink->play(ToneRecord{0, 440, 18.2});  // after the end: ignored
  sink.reset();
  EXPECT_FALSE(std::filesystem::exists(wave_path()));
}

// The blocked signals of one of this process's threads, from its SigBlk line.
std::uint64_t blocked_signals(const std::filesystem::path& task) {
  std::ifstream in(task / "status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("SigBlk:", 0) == 0) return std::stoull(line.substr(7), nullptr, 16);
  return 0;
}

// Signals from outside are for the program's own thread, whose handlers give the terminal back
// while its drawing is halted: the sound thread blocks them, and the program's thread keeps
// its own mask.
TEST_F(SoundFile, SoundThreadLeavesSignalsFromOutsideToTheProgram) {
  setenv("TONES_WAVE", "/dev/null", 1);
  const std::filesystem::path tasks = "/proc/self/task";
  const std::filesystem::path main_task = tasks / std::to_string(getpid());
  const std::uint64_t main_before = blocked_signals(main_task);
  auto sink = open_default_sink();
  sink->play(ToneRecord{0, 440, 65535});
  // A thread starts with every signal blocked until it takes the mask it inherits.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  int others = 0;
  for (const auto& task : std::filesystem::directory_iterator(tasks)) {
    if (task.path() == main_task) continue;
    ++others;
    const std::uint64_t blocked = blocked_signals(task.path());
    for (int sig : {SIGINT, SIGTERM, SIGQUIT, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH})
      EXPECT_TRUE(blocked >> (sig - 1) & 1) << "signal " << sig;
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
      EXPECT_FALSE(blocked >> (sig - 1) & 1) << "a fault must still reach its handler: " << sig;
  }
  EXPECT_EQ(others, 1) << "the sound thread";
  EXPECT_EQ(blocked_signals(main_task), main_before);
  sink->stop();
}

}  // namespace
