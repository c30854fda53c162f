// Provisional: no sound device yet.
#include "console/sound.hpp"

namespace console {

std::unique_ptr<ToneSink> open_default_sink() { return std::make_unique<SilentSink>(); }

}  // namespace console
