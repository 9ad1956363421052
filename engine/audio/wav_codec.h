#pragma once
// RIFF/WAVE reading and writing for audio clips: PCM of 8, 16, 24 or 32 bits and 32-bit float, any
// channel count (mixed down to mono). Ours rather than SDL's so that clips load the same headless.

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

/// Mono samples in [-1, 1] and their rate.
struct PcmData {
    std::vector<float> samples;
    int sampleRate = 0;
};

/// Decodes a WAV image; `name` names the source in the ParseError thrown for malformed data.
PcmData DecodeWav(const std::vector<std::uint8_t>& bytes, const std::string& name);
/// Reads and decodes a WAV file; a missing or unreadable file throws KeyNotFoundError.
PcmData LoadWavFile(const std::string& path);
/// A 16-bit mono PCM WAV image of the samples (clamped to [-1, 1]).
std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int sampleRate);

}  // namespace Engine
