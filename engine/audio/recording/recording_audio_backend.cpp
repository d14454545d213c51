// --audio recording: plays nothing, keeps the requests.
#include "audio/audio_backends.h"
#include "audio/recording/recording_audio_device.h"

namespace eng {

void registerRecordingAudioBackend() {
  AudioBackends::Entry entry;
  entry.name = "recording";
  entry.help = "a record of the requests";
  entry.open = [](bool) -> std::unique_ptr<AudioDevice> { return std::make_unique<RecordingAudioDevice>(); };
  audioBackends().add(std::move(entry));
}

}  // namespace eng
