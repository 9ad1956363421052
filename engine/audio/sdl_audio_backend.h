#pragma once
// The SDL2_mixer backend. Its SDL code stays in the .cpp; callers only see the AudioBackend interface.

#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

namespace Engine {

/// Opens the default audio device through SDL2_mixer (48 kHz stereo, converted per clip). Returns
/// nullptr and sets `error` when no device can be opened. Only one may be open at a time.
std::unique_ptr<AudioBackend> OpenSdlAudioBackend(std::string& error);

}  // namespace Engine
