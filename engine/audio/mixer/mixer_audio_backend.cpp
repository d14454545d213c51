// --audio mixer: SDL_mixer, on the default device or SDL's silent driver.
#include "audio/audio_backends.h"
#include "audio/mixer/mixer_audio_device.h"

namespace eng {

void registerMixerAudioBackend() {
  AudioBackends::Entry entry;
  entry.name = "mixer";
  entry.headlessDefault = entry.windowDefault = true;
  entry.help = "SDL_mixer's output (default)";
  entry.open = [](bool) -> std::unique_ptr<AudioDevice> { return MixerAudioDevice::open(); };
  audioBackends().add(std::move(entry));
}

}  // namespace eng
