// Synthesized clips (length, envelope, non-silence, sweeps, noise), recipe validation and WAV files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_clip.h"
#include "engine/audio/wav_codec.h"
#include "tests/support/engine_test.h"

using namespace Engine;

namespace {

// Clips are synthesized from recipes or decoded from WAV bytes, then judged by measurement instead
// of by stored reference audio: Rms gives the level of a half-open sample range, and ZeroCrossings
// gives its pitch. Most recipes start from Tone at 8000 samples per second, so a time in seconds
// times 8000 gives the sample indices used in the checks. Bad recipes and files are expected to
// fail when the samples are asked for, not when the clip is set up.
float Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    // The range must not be empty, since its length is the divisor.
    return static_cast<float>(std::sqrt(sum / double(to - from)));
}

// Counts sign changes between neighbours in the half-open range, with zero taken as positive. A
// periodic tone gives two per cycle, so the count divided by twice the window's seconds is its
// frequency.
int ZeroCrossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
    return n;
}

AudioRecipe Tone(Waveform w, float freq, float duration, int rate = 8000) {
    AudioRecipe r;
    r.sampleRate = rate;
    r.duration = duration;
    // At 8000 Hz the 0.01 s attack and release cover 80 samples each; between them the level stays
    // full, because decay is 0 and sustain is 1.
    r.envelope = {0.01f, 0.0f, 1.0f, 0.01f};
    r.tones.push_back(AudioTone{w, freq, 0, 0.8f, 0, 0});
    return r;
}

class AudioClipTest : public Testing::EngineTest {};

TEST_F(AudioClipTest, SynthesizedToneHasItsLengthEnvelopeAndPitch) {
    AudioRecipe r;
    r.sampleRate = 8000;
    r.duration = 0.5f;
    r.envelope = {0.05f, 0.1f, 0.5f, 0.1f};
    r.tones.push_back(AudioTone{Waveform::Sine, 200, 0, 1.0f, 0, 0});
    AudioClip clip(r, "Beep");
    const auto& s = clip.Samples();
    ASSERT_EQ(s.size(), 4000u);
    EXPECT_EQ(clip.SampleRate(), 8000);
    EXPECT_DOUBLE_EQ(clip.Length(), 0.5);

    // Attack from silence, full level after it, the sustain level in the middle, silence at the end.
    EXPECT_EQ(s.front(), 0.0f);
    EXPECT_LT(std::fabs(s.back()), 0.01f);
    // The attack of 0.05 s ends at sample 400, and 40 samples are exactly one cycle of 200 Hz. A
    // sine's RMS is its peak divided by the square root of 2, so the factor turns it back into a
    // peak. The tolerance leaves room for the decay that has just begun.
    const float peak = Rms(s, 400, 440) * std::sqrt(2.0f);     // around 0.05 s
    // The decay ends at sample 1200 and the release starts at 3200, so this window sees only the
    // sustain level.
    const float sustain = Rms(s, 1600, 2400) * std::sqrt(2.0f);  // 0.2 .. 0.3 s
    EXPECT_NEAR(peak, 1.0f, 0.08f);
    EXPECT_NEAR(sustain, 0.5f, 0.02f);
    // These are the first 40 of 400 attack samples; the next check takes the last 40 of 800
    // release samples.
    EXPECT_LT(Rms(s, 0, 40), 0.1f);
    EXPECT_LT(Rms(s, 3960, 4000), 0.05f);
    // 200 Hz: 400 zero crossings per second.
    EXPECT_NEAR(ZeroCrossings(s, 1600, 2400), 40, 1);
    for (float v : s) ASSERT_LE(std::fabs(v), 1.0f);
}

TEST_F(AudioClipTest, EveryWaveformIsAudibleAndBounded) {
    for (Waveform w : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw, Waveform::Noise}) {
        AudioClip clip(Tone(w, 300, 0.2f));
        const auto& s = clip.Samples();
        ASSERT_EQ(s.size(), 1600u);
        // The window stays clear of the 80-sample attack and release at both ends of the clip.
        EXPECT_GT(Rms(s, 200, 1400), 0.2f) << "waveform " << int(w);
        for (float v : s) ASSERT_LE(std::fabs(v), 1.0f);
    }
}

TEST_F(AudioClipTest, SweepRisesInPitchAndLayersStartLate) {
    AudioRecipe r = Tone(Waveform::Sine, 100, 1.0f);
    r.tones[0].endFrequency = 1000;
    AudioClip sweep(r);
    const auto& s = sweep.Samples();
    // Compares the first and last tenth of a second. Steady tones of 100 and 1000 Hz would give 20
    // and 200 crossings there; asking only for a factor of four allows for the pitch moving within
    // each window.
    EXPECT_LT(ZeroCrossings(s, 0, 800), ZeroCrossings(s, 7200, 8000) / 4);

    AudioRecipe late = Tone(Waveform::Square, 440, 0.4f);
    // The layer covers samples 1600 to 2400. The checks below keep 10 to 20 samples away from both
    // edges, so rounding of the start or end does not matter.
    late.tones[0].start = 0.2f;
    late.tones[0].length = 0.1f;
    const auto ls = AudioClip::Synthesize(late);
    EXPECT_EQ(Rms(ls, 0, 1590), 0.0f);
    EXPECT_GT(Rms(ls, 1620, 2380), 0.5f);
    EXPECT_EQ(Rms(ls, 2410, 3200), 0.0f);
}

TEST_F(AudioClipTest, NoiseIsDeterministicPerSeed) {
    AudioRecipe a = Tone(Waveform::Noise, 1, 0.1f);
    AudioRecipe b = a;
    b.seed = 2;
    // Two separate calls must agree, so no generator state may carry over from one synthesis to
    // the next.
    EXPECT_EQ(AudioClip::Synthesize(a), AudioClip::Synthesize(a));
    EXPECT_NE(AudioClip::Synthesize(a), AudioClip::Synthesize(b));
}

TEST_F(AudioClipTest, BadRecipesThrowNamingTheField) {
    struct Case {
        const char* field;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*spoil)(AudioRecipe&);
    };
    const Case cases[] = {
        {"recipe.sampleRate", [](AudioRecipe& r) { r.sampleRate = 100; }},
        {"recipe.duration", [](AudioRecipe& r) { r.duration = 0; }},
        {"recipe.duration", [](AudioRecipe& r) { r.duration = NAN; }},
        {"recipe.envelope.sustain", [](AudioRecipe& r) { r.envelope.sustain = 1.5f; }},
        {"recipe.envelope.attack", [](AudioRecipe& r) { r.envelope.attack = -1; }},
        {"recipe.tones[0].frequency", [](AudioRecipe& r) { r.tones[0].frequency = 4000; }},  // Nyquist at 8 kHz
        {"recipe.tones[0].amplitude", [](AudioRecipe& r) { r.tones[0].amplitude = 2; }},
    };
    for (const Case& c : cases) {
        AudioRecipe r = Tone(Waveform::Sine, 440, 0.1f);
        c.spoil(r);
        // Built outside the try block: the constructor accepts the bad recipe, and the error comes
        // from Samples().
        AudioClip clip(r);
        try {
            clip.Samples();
            ADD_FAILURE() << c.field << " accepted";
        } catch (const ArgumentOutOfRangeError& e) {
            EXPECT_EQ(e.ParamName(), c.field);
        }
    }
    EXPECT_THROW(AudioClip::FromSamples({0.5f}, 10, "x"), ArgumentOutOfRangeError);
}

// A WAV image of a given layout, written by hand (not by our encoder).
std::vector<std::uint8_t> HandWav(std::uint16_t format, std::uint16_t channels, std::uint16_t bits, std::uint32_t rate,
                                  const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out;
    // Writes the low n bytes of v, lowest first, as WAV requires: 8000 is 0x1F40, so put(8000, 4)
    // appends 40 1F 00 00 in hex.
    auto put = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte header. 36 is "WAVE" (4), the fmt chunk (8 + 16) and
    // the data chunk's header (8); the 8 + 4 is the LIST chunk.
    put(36 + 8 + 4 + static_cast<std::uint32_t>(data.size()), 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The fourth and fifth values are bytes per second and bytes per sample frame: 16-bit stereo
    // at 11025 Hz gives 44100 and 4.
    put(16, 4), put(format, 2), put(channels, 2), put(rate, 4), put(rate * channels * bits / 8, 4), put(channels * bits / 8, 2), put(bits, 2);
    out.insert(out.end(), {'L', 'I', 'S', 'T'});  // a chunk readers must skip
    put(4, 4), out.insert(out.end(), {'I', 'N', 'F', 'O'});
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put(static_cast<std::uint32_t>(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

TEST_F(AudioClipTest, WavLayoutsDecodeToMono) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> wav;
        std::vector<float> expected;
    };
    // 8-bit samples are unsigned around 128, so 255 becomes 127/128 and 0 becomes -1. Stereo
    // frames are averaged: the first holds opposite values and gives 0, the second holds equal
    // ones and keeps its value.
    const Case cases[] = {
        {"8-bit mono", HandWav(1, 1, 8, 8000, {128, 255, 0}), {0.0f, 127 / 128.0f, -1.0f}},
        {"16-bit stereo", HandWav(1, 2, 16, 11025, {0x00, 0x40, 0x00, 0xC0, 0xFF, 0x7F, 0xFF, 0x7F}), {0.0f, 32767 / 32768.0f}},
        {"24-bit mono", HandWav(1, 1, 24, 8000, {0x00, 0x00, 0x40}), {0.5f}},
        {"float mono", HandWav(3, 1, 32, 8000, {0x00, 0x00, 0x00, 0x3F}), {0.5f}},
    };
    for (const Case& c : cases) {
        PcmData pcm = DecodeWav(c.wav, c.what);
        ASSERT_EQ(pcm.samples.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(pcm.samples[i], c.expected[i], 1e-4f) << c.what;
    }
    EXPECT_THROW(DecodeWav({'R', 'I', 'F', 'F'}, "short"), ParseError);
    // This image and the next two are complete files with one unsupported header value each: the
    // format code, the channel count, then the sample width.
    EXPECT_THROW(DecodeWav(HandWav(2, 1, 16, 8000, {0, 0}), "adpcm"), ParseError);
    EXPECT_THROW(DecodeWav(HandWav(1, 0, 16, 8000, {0, 0}), "no channels"), ParseError);
    EXPECT_THROW(DecodeWav(HandWav(1, 1, 12, 8000, {0, 0}), "12-bit"), ParseError);
}

TEST_F(AudioClipTest, WavFileRoundTripsThroughAClipAndTheResolver) {
    // The process id keeps test processes running at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("quorrin_audio_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto synthesized = AudioClip::Synthesize(Tone(Waveform::Triangle, 250, 0.25f));
    {
        const auto bytes = EncodeWav(synthesized, 8000);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the clip reads it.
        std::ofstream(dir / "blip.wav", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    // The resolver is static and so shared by all clips. It copies dir, so it does not depend on
    // this local variable, and it has to be reset below or later tests would resolve paths into a
    // deleted directory.
    AudioClip::SetFileResolver([dir](const std::string& p) { return (dir / p).string(); });
    AudioClip clip;
    clip.SetWavFile("blip.wav");
    ASSERT_EQ(clip.SampleCount(), synthesized.size());
    EXPECT_EQ(clip.SampleRate(), 8000);
    // The tolerance is just over one 16-bit step (1/32768), enough for the rounding of a 16-bit
    // file.
    for (std::size_t i = 0; i < synthesized.size(); ++i) ASSERT_NEAR(clip.Samples()[i], synthesized[i], 1.0f / 32000);

    AudioClip missing;
    missing.SetWavFile("nope.wav");
    // Naming a file that does not exist is accepted; the failure comes when the samples are
    // needed.
    EXPECT_THROW(missing.Samples(), KeyNotFoundError);
    AudioClip::SetFileResolver(nullptr);
    std::filesystem::remove_all(dir);
}

}  // namespace
