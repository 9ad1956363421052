/*
 * Registers the clip, its recipe types and the source with the reflection system in one call.
 */
#include "engine/audio/audio_types.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/reflection.h"

namespace Engine {

void RegisterAudioTypes() {
    RegisterReflected<AudioClip, AudioEnvelope, AudioTone, AudioRecipe, Waveform, AudioSource>();
}

}  // namespace Engine
