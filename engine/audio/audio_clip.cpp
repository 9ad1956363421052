/*
 * Supplies an audio clip's samples from a WAV file, from a recipe of layered tones, or from
 * samples handed in directly. File and recipe clips are built on the first read of the samples,
 * rate or length, and a changed source discards the result so that the next read builds again.
 * Recipe checks happen during that build, so a bad recipe throws on reading, not on being set.
 * Synthesis sums the layers, then applies gain and envelope to the mix.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/audio/wav_codec.h"
#include "engine/core/random.h"

namespace Engine {

ENGINE_ENUM(Waveform) {
    ReflectEnum<Waveform>({{"Sine", Waveform::Sine},
                           {"Square", Waveform::Square},
                           {"Triangle", Waveform::Triangle},
                           {"Saw", Waveform::Saw},
                           {"Noise", Waveform::Noise}});
}

ENGINE_RECORD(AudioEnvelope, "Engine.AudioEnvelope") {
    r.Field("attack", &AudioEnvelope::attack)
        .Field("decay", &AudioEnvelope::decay)
        .Field("sustain", &AudioEnvelope::sustain)
        .Field("release", &AudioEnvelope::release);
}
ENGINE_RECORD(AudioTone, "Engine.AudioTone") {
    r.Field("waveform", &AudioTone::waveform)
        .Field("frequency", &AudioTone::frequency)
        .Field("endFrequency", &AudioTone::endFrequency)
        .Field("amplitude", &AudioTone::amplitude)
        .Field("start", &AudioTone::start)
        .Field("length", &AudioTone::length);
}
ENGINE_RECORD(AudioRecipe, "Engine.AudioRecipe") {
    r.Field("sampleRate", &AudioRecipe::sampleRate)
        .Field("duration", &AudioRecipe::duration)
        .Field("gain", &AudioRecipe::gain)
        .Field("seed", &AudioRecipe::seed)
        .Field("envelope", &AudioRecipe::envelope)
        .Field("tones", &AudioRecipe::tones);
}
// The samples and the raw flag are not registered, so reflection doesn't show the content of a
// clip made by FromSamples.
ENGINE_REFLECT(AudioClip, "Engine.AudioClip") {
    r.Field("recipe", &AudioClip::_recipe).Field("wavFile", &AudioClip::_wavFile);
}

namespace {

std::mutex g_resolverMutex;
std::function<std::string(const std::string&)> g_resolver;

void Require(bool ok, const std::string& field, const std::string& rule) {
    if (!ok) throw ArgumentOutOfRangeError(field, rule);
}
bool Finite(float v) { return std::isfinite(v); }

// Throws at the first broken rule, naming the field by its path, such as recipe.tones[2].start.
// NaN already fails the comparisons; Finite also turns away infinity where there is no upper
// limit.
void Validate(const AudioRecipe& r) {
    Require(r.sampleRate >= 8000 && r.sampleRate <= 96000, "recipe.sampleRate", "must lie in 8000..96000.");
    Require(Finite(r.duration) && r.duration > 0 && r.duration <= 60, "recipe.duration", "must lie in (0, 60] seconds.");
    Require(Finite(r.gain) && r.gain >= 0, "recipe.gain", "must be 0 or more.");
    const AudioEnvelope& e = r.envelope;
    Require(Finite(e.attack) && e.attack >= 0, "recipe.envelope.attack", "must be 0 or more seconds.");
    Require(Finite(e.decay) && e.decay >= 0, "recipe.envelope.decay", "must be 0 or more seconds.");
    Require(Finite(e.sustain) && e.sustain >= 0 && e.sustain <= 1, "recipe.envelope.sustain", "must lie in 0..1.");
    Require(Finite(e.release) && e.release >= 0, "recipe.envelope.release", "must be 0 or more seconds.");
    const float nyquist = r.sampleRate / 2.0f;
    for (std::size_t i = 0; i < r.tones.size(); ++i) {
        const AudioTone& t = r.tones[i];
        const std::string at = "recipe.tones[" + std::to_string(i) + "].";
        Require(Finite(t.amplitude) && t.amplitude >= 0 && t.amplitude <= 1, at + "amplitude", "must lie in 0..1.");
        Require(Finite(t.start) && t.start >= 0, at + "start", "must be 0 or more seconds.");
        Require(Finite(t.length) && t.length >= 0, at + "length", "must be 0 or more seconds.");
        // Noise has no pitch, so its frequency fields are ignored and may hold anything.
        if (t.waveform == Waveform::Noise) continue;
        Require(Finite(t.frequency) && t.frequency > 0 && t.frequency < nyquist, at + "frequency",
                "must lie between 0 and half the sample rate.");
        Require(Finite(t.endFrequency) && t.endFrequency >= 0 && t.endFrequency < nyquist, at + "endFrequency",
                "must be 0 (no sweep) or below half the sample rate.");
    }
}

// Level of the envelope at time t of a clip of length d.
float EnvelopeAt(const AudioEnvelope& e, float t, float d) {
    float level;
    // A zero attack or decay makes its branch unreachable, which avoids dividing by zero. With
    // attack 0.1, decay 0.2 and sustain 0.5, time 0.2 is halfway through the decay and gives 0.75.
    if (t < e.attack) level = t / e.attack;
    else if (t < e.attack + e.decay) level = 1 - (1 - e.sustain) * ((t - e.attack) / e.decay);
    else level = e.sustain;
    // Multiplies whatever level was reached, so the fade still ends at 0 when it overlaps the
    // attack. For a 1 s clip with release 0.25, time 0.9 gives a factor of 0.4.
    if (e.release > 0) level *= Clamp01((d - t) / e.release);
    return level;
}

float Oscillator(Waveform w, double phase) {  // phase in cycles, [0, 1)
    switch (w) {
        case Waveform::Sine: return static_cast<float>(std::sin(2 * 3.14159265358979323846 * phase));
        case Waveform::Square: return phase < 0.5 ? 1.0f : -1.0f;
        // Rises from -1 at phase 0 to 1 at 0.5, then falls back, crossing 0 at 0.25 and 0.75.
        case Waveform::Triangle: return static_cast<float>(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
        case Waveform::Saw: return static_cast<float>(2 * phase - 1);
        case Waveform::Noise: return 0;
    }
    return 0;
}

}  // namespace

AudioClip::AudioClip(AudioRecipe recipe, std::string name) : _recipe(std::move(recipe)) { SetName(std::move(name)); }

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::vector<float> samples, int sampleRate, std::string name) {
    if (sampleRate < 1000 || sampleRate > 384000) throw ArgumentOutOfRangeError("sampleRate", "must lie in 1000..384000.");
    auto clip = std::make_unique<AudioClip>();
    clip->SetName(std::move(name));
    // Clamping would let NaN through, so non-finite samples become silence first.
    for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    clip->_samples = std::move(samples);
    clip->_sampleRate = sampleRate;
    clip->_built = true;
    // There is no source to build these samples from again, so this flag makes Rebuild leave them
    // alone.
    clip->_raw = true;
    return clip;
}

// While a WAV path is set the recipe is stored but not heard, because Ensure prefers the file.
void AudioClip::SetRecipe(AudioRecipe recipe) {
    _recipe = std::move(recipe);
    Rebuild();
}

void AudioClip::SetWavFile(std::string path) {
    _wavFile = std::move(path);
    Rebuild();
}

// Drops the samples without building new ones. Contents read earlier through the reference from
// Samples() are gone after this.
void AudioClip::Rebuild() {
    if (_raw) return;
    _built = false;
    _samples.clear();
    _samples.shrink_to_fit();
}

void AudioClip::SetFileResolver(std::function<std::string(const std::string&)> resolver) {
    std::lock_guard lock(g_resolverMutex);
    g_resolver = std::move(resolver);
}

const std::vector<float>& AudioClip::Samples() const {
    Ensure();
    return _samples;
}

int AudioClip::SampleRate() const {
    Ensure();
    return _sampleRate;
}

double AudioClip::Length() const {
    Ensure();
    return static_cast<double>(_samples.size()) / _sampleRate;
}

void AudioClip::Ensure() const {
    if (_built) return;
    if (!_wavFile.empty()) {
        std::string path = _wavFile;
        {
            // The lock is held while the resolver runs, so a resolver must not call
            // SetFileResolver or read a WAV clip that is not built yet.
            std::lock_guard lock(g_resolverMutex);
            if (g_resolver && !path.starts_with('/')) path = g_resolver(path);
        }
        PcmData pcm = LoadWavFile(path);
        _samples = std::move(pcm.samples);
        _sampleRate = pcm.sampleRate;
    } else {
        _samples = Synthesize(_recipe);
        _sampleRate = _recipe.sampleRate;
    }
    // Set last: if loading or validation throws, the clip stays unbuilt and the next read tries
    // again.
    _built = true;
}

std::vector<float> AudioClip::Synthesize(const AudioRecipe& r) {
    Validate(r);
    const auto count = static_cast<std::size_t>(std::lround(static_cast<double>(r.duration) * r.sampleRate));
    std::vector<float> out(count, 0.0f);
    const double dt = 1.0 / r.sampleRate;
    // Short ramps at a layer's edges keep a layer that starts or stops mid-clip from clicking.
    const double edge = 0.002;

    for (std::size_t li = 0; li < r.tones.size(); ++li) {
        const AudioTone& t = r.tones[li];
        const double begin = t.start;
        // Length 0 means up to the end of the clip. A layer starting at 0.5 with length 2 in a 1 s
        // clip ends at 1.
        const double end = t.length > 0 ? std::min<double>(begin + t.length, r.duration) : r.duration;
        // Also skips layers that start at or after the clip's end, which keeps `span` above 0 for
        // the division below.
        if (end <= begin || t.amplitude == 0) continue;
        const double span = end - begin;
        // Each layer has its own repeatable sequence: seed 2 and layer 1 give 15839. Reordering
        // layers therefore changes how their noise sounds.
        RandomGenerator noise(static_cast<std::uint64_t>(r.seed) * 7919u + li);
        double phase = 0;
        const auto first = static_cast<std::size_t>(std::ceil(begin * r.sampleRate));
        for (std::size_t i = first; i < count; ++i) {
            const double time = i * dt;
            if (time >= end) break;
            const double local = time - begin;
            float v;
            if (t.waveform == Waveform::Noise) {
                v = noise.Range(-1.0f, 1.0f);
            } else {
                const double f1 = t.endFrequency > 0 ? t.endFrequency : t.frequency;
                // A linear sweep: from 400 to 800, the midpoint of the layer has 600. Without an
                // end frequency the pitch stays constant.
                const double f = t.frequency + (f1 - t.frequency) * (local / span);
                v = Oscillator(t.waveform, phase);
                // Adding up the phase sample by sample keeps the wave continuous while the
                // frequency changes; wrapping it keeps it in the range Oscillator expects.
                phase += f * dt;
                phase -= std::floor(phase);
            }
            // The nearer edge decides: 0.001 s from it the factor is 0.5. A layer shorter than
            // 0.004 s never reaches full amplitude.
            const double ramp = std::min({1.0, local / edge, (end - time) / edge});
            out[i] += static_cast<float>(t.amplitude * ramp) * v;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        const float level = EnvelopeAt(r.envelope, static_cast<float>(i * dt), r.duration);
        // Clamped after gain, so overlapping layers may pass 1 in the sum: two peaks of 0.8 with
        // gain 0.5 and full envelope give 0.8, but with gain 1 they are cut to 1.
        out[i] = std::clamp(out[i] * r.gain * level, -1.0f, 1.0f);
    }
    return out;
}

}  // namespace Engine
