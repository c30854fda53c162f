// Tones as square waves on the default ALSA device. The program's logic stays on one thread:
// play() only queues, and a background audio thread, started with the first tone, loads the
// sound library, opens the device and writes the samples. Where the library or no device opens
// the sink stays silent.
#include "console/sound.hpp"

#if HAVE_ALSA

#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace console {

namespace {

constexpr unsigned kRate = 44100;
constexpr unsigned kLatencyMicroseconds = 40000;  // about four periods of 10 ms
constexpr std::int16_t kAmplitude = 6000;
// At program end the current tone may finish, but never keeps the program longer than this.
constexpr std::chrono::milliseconds kStopGrace{1000};
constexpr int kWaitMilliseconds = 10;

// ALSA reports its troubles on stderr by default; they must not reach the text screen.
void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

using SteadyClock = std::chrono::steady_clock;

// The sound library, loaded by name on first use: linking it would make every start of every
// program pay for binding it and what it needs, though most runs play no tone.
struct Alsa {
  decltype(&snd_lib_error_set_handler) lib_error_set_handler = nullptr;
  decltype(&snd_pcm_open) pcm_open = nullptr;
  decltype(&snd_pcm_set_params) pcm_set_params = nullptr;
  decltype(&snd_pcm_get_params) pcm_get_params = nullptr;
  decltype(&snd_pcm_sw_params_malloc) sw_params_malloc = nullptr;
  decltype(&snd_pcm_sw_params_free) sw_params_free = nullptr;
  decltype(&snd_pcm_sw_params_current) sw_params_current = nullptr;
  decltype(&snd_pcm_sw_params_set_start_threshold) sw_params_set_start_threshold = nullptr;
  decltype(&snd_pcm_sw_params) sw_params = nullptr;
  decltype(&snd_pcm_writei) pcm_writei = nullptr;
  decltype(&snd_pcm_wait) pcm_wait = nullptr;
  decltype(&snd_pcm_resume) pcm_resume = nullptr;
  decltype(&snd_pcm_prepare) pcm_prepare = nullptr;
  decltype(&snd_pcm_state) pcm_state = nullptr;
  decltype(&snd_pcm_drain) pcm_drain = nullptr;
  decltype(&snd_pcm_drop) pcm_drop = nullptr;
  decltype(&snd_pcm_close) pcm_close = nullptr;
};

template <typename F>
bool bind(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(dlsym(library, name));
  return function != nullptr;
}

// Null where the library is missing or lacks a function. It stays loaded for the rest of the
// run: it keeps its parsed configuration until the process ends.
const Alsa* load_alsa() {
  static const Alsa* const alsa = []() -> const Alsa* {
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    static Alsa a;
    const bool ok =
        bind(library, "snd_lib_error_set_handler", a.lib_error_set_handler) &&
        bind(library, "snd_pcm_open", a.pcm_open) &&
        bind(library, "snd_pcm_set_params", a.pcm_set_params) &&
        bind(library, "snd_pcm_get_params", a.pcm_get_params) &&
        bind(library, "snd_pcm_sw_params_malloc", a.sw_params_malloc) &&
        bind(library, "snd_pcm_sw_params_free", a.sw_params_free) &&
        bind(library, "snd_pcm_sw_params_current", a.sw_params_current) &&
        bind(library, "snd_pcm_sw_params_set_start_threshold", a.sw_params_set_start_threshold) &&
        bind(library, "snd_pcm_sw_params", a.sw_params) &&
        bind(library, "snd_pcm_writei", a.pcm_writei) &&
        bind(library, "snd_pcm_wait", a.pcm_wait) &&
        bind(library, "snd_pcm_resume", a.pcm_resume) &&
        bind(library, "snd_pcm_prepare", a.pcm_prepare) &&
        bind(library, "snd_pcm_state", a.pcm_state) &&
        bind(library, "snd_pcm_drain", a.pcm_drain) && bind(library, "snd_pcm_drop", a.pcm_drop) &&
        bind(library, "snd_pcm_close", a.pcm_close);
    return ok ? &a : nullptr;
  }();
  return alsa;
}

class AlsaSink final : public ToneSink {
 public:
  ~AlsaSink() override { stop(); }

  void play(const ToneRecord& tone) override {
    const std::lock_guard lock(mutex_);
    if (stopping_ || failed_) return;
    queue_.push_back(tone);
    if (!thread_.joinable()) {
      // Signals from outside go to the program's own thread: a handler there gives the
      // terminal back with the drawing halted; one run here would race with the drawing.
      sigset_t outside, before;
      sigemptyset(&outside);
      for (int sig : {SIGINT, SIGTERM, SIGQUIT, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH})
        sigaddset(&outside, sig);
      pthread_sigmask(SIG_BLOCK, &outside, &before);
      try {
        thread_ = std::thread([this] { run(); });
      } catch (const std::system_error&) {
        // No thread for the sound: the program goes on without it.
        failed_ = true;
        queue_.clear();
      }
      pthread_sigmask(SIG_SETMASK, &before, nullptr);
      if (failed_) return;
    }
    wake_.notify_all();
  }

  void stop() override {
    {
      const std::lock_guard lock(mutex_);
      if (stopping_) return;
      stopping_ = true;
      deadline_ = SteadyClock::now() + kStopGrace;
      // Only the tone that is sounding (or due to sound first) may finish.
      if (in_tone_) {
        queue_.clear();
      } else if (queue_.size() > 1) {
        queue_.resize(1);
      }
      wake_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
  }

 private:
  void run() {
    for (;;) {
      ToneRecord tone;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) break;
        tone = queue_.front();
        queue_.pop_front();
        in_tone_ = true;
      }
      if (!pcm_ && !open_device()) {
        const std::lock_guard lock(mutex_);
        failed_ = true;
        queue_.clear();
        break;
      }
      const bool ok = write_tone(tone);
      {
        const std::lock_guard lock(mutex_);
        in_tone_ = false;
        if (!ok) {
          failed_ = true;
          queue_.clear();
          break;
        }
      }
    }
    close_device();
  }

  bool open_device() {
    alsa_ = load_alsa();
    if (!alsa_) return false;
    alsa_->lib_error_set_handler(ignore_alsa_error);
    // Non-blocking, so that neither opening a busy device nor writing to a stalled one can
    // hang the program.
    if (alsa_->pcm_open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
      pcm_ = nullptr;
      return false;
    }
    if (alsa_->pcm_set_params(pcm_, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate,
                              1, kLatencyMicroseconds) < 0 ||
        alsa_->pcm_get_params(pcm_, &buffer_frames_, &period_frames_) < 0 || period_frames_ == 0) {
      close_device();
      return false;
    }
    // Start as soon as one period is there, so that a tone shorter than the buffer still
    // sounds without waiting for the next one.
    snd_pcm_sw_params_t* sw = nullptr;
    if (alsa_->sw_params_malloc(&sw) < 0) {
      close_device();
      return false;
    }
    const bool started = alsa_->sw_params_current(pcm_, sw) >= 0 &&
                         alsa_->sw_params_set_start_threshold(pcm_, sw, period_frames_) >= 0 &&
                         alsa_->sw_params(pcm_, sw) >= 0;
    alsa_->sw_params_free(sw);
    if (!started) {
      close_device();
      return false;
    }
    samples_.resize(period_frames_);
    return true;
  }

  bool past_deadline() {
    const std::lock_guard lock(mutex_);
    return stopping_ && SteadyClock::now() >= deadline_;
  }

  // Writes the tone period by period; false if the device failed for good.
  bool write_tone(const ToneRecord& tone) {
    std::uint64_t remaining = static_cast<std::uint64_t>(tone.seconds() * kRate + 0.5);
    // A square wave at or above half the sample rate cannot be formed; it is inaudible anyway.
    const bool audible = tone.frequency > 0 && 2.0 * tone.frequency < kRate;
    const double step = audible ? static_cast<double>(tone.frequency) / kRate : 0;
    while (remaining > 0) {
      if (past_deadline()) return true;
      const std::size_t n = static_cast<std::size_t>(
          std::min<std::uint64_t>(remaining, static_cast<std::uint64_t>(samples_.size())));
      // The phase runs on across periods and tones, so the frequency is exact on average.
      for (std::size_t i = 0; i < n; ++i) {
        if (audible) {
          samples_[i] = phase_ < 0.5 ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
          phase_ += step;
          if (phase_ >= 1) phase_ -= 1;
        } else {
          samples_[i] = 0;
        }
      }
      if (!write_frames(n)) return false;
      remaining -= n;
    }
    return true;
  }

  bool write_frames(std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
      const snd_pcm_sframes_t w = alsa_->pcm_writei(pcm_, samples_.data() + done, n - done);
      if (w >= 0) {
        done += static_cast<std::size_t>(w);
      } else if (w == -EAGAIN) {
        if (past_deadline()) return true;
        alsa_->pcm_wait(pcm_, kWaitMilliseconds);
      } else if (!recover(static_cast<int>(w))) {
        return false;
      }
    }
    return true;
  }

  // An underrun between tones (or a suspend) is recovered; anything else ends the sound for this
  // run. snd_pcm_recover is avoided: it may wait for a resume for ever.
  bool recover(int error) {
    if (error == -ESTRPIPE && alsa_->pcm_resume(pcm_) == 0) return true;
    if (error == -EPIPE || error == -ESTRPIPE) return alsa_->pcm_prepare(pcm_) == 0;
    return error == -EINTR;
  }

  // Lets what is in the device's buffer play out (within the grace time), then closes it.
  void close_device() {
    if (!pcm_) return;
    if (alsa_->pcm_state(pcm_) == SND_PCM_STATE_RUNNING ||
        alsa_->pcm_state(pcm_) == SND_PCM_STATE_PREPARED) {
      const auto until = std::min(SteadyClock::now() + kStopGrace, [this] {
        const std::lock_guard lock(mutex_);
        return stopping_ ? deadline_ : SteadyClock::time_point::max();
      }());
      alsa_->pcm_drain(pcm_);
      while (alsa_->pcm_state(pcm_) == SND_PCM_STATE_DRAINING && SteadyClock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kWaitMilliseconds));
      }
    }
    alsa_->pcm_drop(pcm_);
    alsa_->pcm_close(pcm_);
    pcm_ = nullptr;
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<ToneRecord> queue_;
  bool stopping_ = false;
  bool failed_ = false;
  bool in_tone_ = false;
  SteadyClock::time_point deadline_{};
  std::thread thread_;

  // Audio thread only.
  const Alsa* alsa_ = nullptr;
  snd_pcm_t* pcm_ = nullptr;
  snd_pcm_uframes_t buffer_frames_ = 0;
  snd_pcm_uframes_t period_frames_ = 0;
  std::vector<std::int16_t> samples_;
  double phase_ = 0;
};

}  // namespace

std::unique_ptr<ToneSink> open_default_sink() { return std::make_unique<AlsaSink>(); }

}  // namespace console

#else

namespace console {

// Built without a sound library: tones are silent.
std::unique_ptr<ToneSink> open_default_sink() { return std::make_unique<SilentSink>(); }

}  // namespace console

#endif
