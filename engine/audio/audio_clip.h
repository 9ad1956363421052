#pragma once
// AudioClip: an asset of mono samples, synthesized from a recipe held in its serialized fields or
// decoded from a WAV file. Samples are produced on first use and kept; call Rebuild() after changing
// the recipe at run time.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace Engine {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };
ENGINE_REFLECTED_ENUM(Waveform)

/// Attack, decay, sustain, release over the whole clip; the release ends with the clip.
struct AudioEnvelope {
    ENGINE_REFLECTED_RECORD(AudioEnvelope)
    float attack = 0.005f;  ///< seconds from silence to full level
    float decay = 0.05f;    ///< seconds from full level down to `sustain`
    float sustain = 0.8f;   ///< level 0..1 held until the release
    float release = 0.05f;  ///< seconds of fade to silence at the end of the clip
};

/// One layer of the recipe: a tone, a sweep (endFrequency set) or noise.
struct AudioTone {
    ENGINE_REFLECTED_RECORD(AudioTone)
    Waveform waveform = Waveform::Sine;
    float frequency = 440;   ///< Hz at the start of the layer (ignored for Noise)
    float endFrequency = 0;  ///< Hz at its end, swept linearly; 0 keeps `frequency`
    float amplitude = 0.5f;  ///< 0..1 before the envelope
    float start = 0;         ///< seconds into the clip
    float length = 0;        ///< seconds; 0 lasts to the end of the clip
};

/// What a synthesized clip is made of (maps 1:1 onto the "recipe" object of the clip's JSON).
struct AudioRecipe {
    ENGINE_REFLECTED_RECORD(AudioRecipe)
    int sampleRate = 22050;  ///< 8000..96000 samples per second
    float duration = 0.2f;   ///< seconds, above 0 and at most 60
    float gain = 1;          ///< applied to the mix of the layers, then clamped to [-1, 1]
    int seed = 1;            ///< noise is deterministic for a given seed
    AudioEnvelope envelope;
    std::vector<AudioTone> tones;
};

class AudioClip : public Object {
    ENGINE_REFLECTED(AudioClip)
public:
    AudioClip() = default;
    /// A clip synthesized from `recipe`.
    explicit AudioClip(AudioRecipe recipe, std::string name = "AudioClip");
    /// A clip of ready samples (mono, [-1, 1]); a rate outside 1000..384000 throws.
    static std::unique_ptr<AudioClip> FromSamples(std::vector<float> samples, int sampleRate, std::string name);

    /// Mono samples in [-1, 1], produced on first use. A bad recipe throws ArgumentOutOfRangeError
    /// naming the field; a bad WAV file throws ParseError or KeyNotFoundError.
    const std::vector<float>& Samples() const;
    int SampleRate() const;
    std::size_t SampleCount() const { return Samples().size(); }
    /// Seconds.
    double Length() const;

    const AudioRecipe& Recipe() const { return _recipe; }
    void SetRecipe(AudioRecipe recipe);
    /// A WAV file takes precedence over the recipe; relative paths go through the file resolver.
    const std::string& WavFile() const { return _wavFile; }
    void SetWavFile(std::string path);
    /// Drops the samples so that the next use rebuilds them from the fields.
    void Rebuild();

    /// Maps a clip's relative WAV path to a file (the content root is the application's choice;
    /// by default paths are used as given). Process-wide.
    static void SetFileResolver(std::function<std::string(const std::string&)> resolver);

    /// Renders a recipe (the synthesizer itself; no clip needed).
    static std::vector<float> Synthesize(const AudioRecipe& recipe);

private:
    void Ensure() const;

    // serialized
    AudioRecipe _recipe;
    std::string _wavFile;

    // derived
    mutable std::vector<float> _samples;
    mutable int _sampleRate = 0;
    mutable bool _built = false;
    bool _raw = false;  // samples given directly: nothing to rebuild from
};

}  // namespace Engine
