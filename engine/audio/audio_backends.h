#pragma once

#include <functional>
#include <memory>

#include "audio/audio_device.h"
#include "base/backend_registry.h"

namespace eng {

// Opens an audio backend for a window run or a headless one; nullptr (after
// a log line) when it cannot be opened.
using AudioBackendOpener = std::function<std::unique_ptr<AudioDevice>(bool window)>;
using AudioBackends = BackendRegistry<AudioBackendOpener>;

// The audio backends built into the program, by the name --audio takes.
AudioBackends& audioBackends();

}  // namespace eng
