// Tones and the bell, timed as the console times them: a tone waits until the tone before it
// has all but finished, then starts and returns; the bell waits until no tone is playing.
#pragma once

#include <memory>

namespace console {

inline constexpr double kTicksPerSecond = 18.2;

// The time a program waits against. Tests replace it with a virtual clock.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double now() = 0;  // seconds
  // Waits until `when`. Returns false if the user broke off (Ctrl-C) while waiting.
  virtual bool wait_until(double when) = 0;
};

struct ToneRecord {
  double start = 0;   // seconds on the clock
  int frequency = 0;  // 0 is a rest
  double ticks = 0;
  double seconds() const { return ticks / kTicksPerSecond; }
  bool operator==(const ToneRecord&) const = default;
};

// Where tones are heard. `play` returns at once; a tone given while the one before still plays
// follows it without a gap (its start says when the scheduler means it to begin).
class ToneSink {
 public:
  virtual ~ToneSink() = default;
  virtual void play(const ToneRecord& tone) = 0;
  // Stops what is still queued (at the end of the program).
  virtual void stop() {}
};

class SilentSink final : public ToneSink {
 public:
  void play(const ToneRecord&) override {}
};

// Tones on the default sound device, or a silent sink where no device opens (or the build has
// no sound library). Never prints anything.
std::unique_ptr<ToneSink> open_default_sink();

class SoundScheduler {
 public:
  SoundScheduler(Clock& clock, ToneSink& sink) : clock_(clock), sink_(sink) {}

  // Returns false if a break interrupted the wait. Ranges are checked by the caller.
  bool sound(int frequency, double ticks);
  // Waits for silence before the bell; false on a break.
  bool wait_for_silence();
  double busy_until() const { return busy_until_; }

 private:
  Clock& clock_;
  ToneSink& sink_;
  double busy_until_ = 0;
};

}  // namespace console
