#include "console/sound.hpp"

#include <algorithm>

namespace console {

namespace {
// "All but finished": the next tone may be queued when this much of the one before is left.
constexpr double kQueueAhead = 1.0 / kTicksPerSecond;
}  // namespace

bool SoundScheduler::sound(int frequency, double ticks) {
  const double now = clock_.now();
  if (busy_until_ > now) {
    const double ready = std::max(now, busy_until_ - kQueueAhead);
    if (ready > now && !clock_.wait_until(ready)) return false;
  }
  const double start = std::max(clock_.now(), busy_until_);
  const double seconds = ticks / kTicksPerSecond;
  busy_until_ = start + seconds;
  if (seconds > 0) sink_.play(ToneRecord{start, frequency, ticks});
  return true;
}

bool SoundScheduler::wait_for_silence() {
  if (busy_until_ > clock_.now()) return clock_.wait_until(busy_until_);
  return true;
}

}  // namespace console
