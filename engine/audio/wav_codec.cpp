/*
 * Converts RIFF/WAVE bytes to mono float samples, and mono float samples back to 16-bit PCM bytes.
 * Decoding walks the chunk list, noting the format fields and where the sample data lies, and
 * validates them after the walk, so the two chunks may come in either order. Each frame is then
 * averaged over its channels. Integers are assembled and emitted byte by byte, lowest first, so
 * the host's byte order does not matter.
 */
#include "engine/audio/wav_codec.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/errors.h"

namespace Engine {
namespace {

// The top byte is widened before its shift because p[3] promotes to int, where a value of 128 or
// more would reach the sign bit. The caller guarantees four readable bytes.
std::uint32_t U32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Maps one sample to [-1, 1], reading bits / 8 bytes at p. DecodeWav has already limited bits to
// 8, 16, 24 or 32, so the default case means 32-bit integers, and isFloat implies 32 bits.
float ReadSample(const std::uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        std::uint32_t u = U32(p);
        std::memcpy(&f, &u, 4);
        // One NaN or infinity would otherwise spoil the average of its whole frame.
        return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
    }
    switch (bits) {
        // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1 and 255 gives 127/128.
        case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16: return static_cast<std::int16_t>(U16(p)) / 32768.0f;
        case 24: {
            // The three bytes fill the top of the word so that the shift back by 8 carries the
            // sign: FF FF FF becomes -256, then -1.
            std::int32_t v = (p[0] << 8) | (p[1] << 16) | (std::int32_t(p[2]) << 24);
            return static_cast<float>(v >> 8) / 8388608.0f;
        }
        default: return static_cast<float>(static_cast<std::int32_t>(U32(p)) / 2147483648.0);
    }
}

}  // namespace

PcmData DecodeWav(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    auto fail = [&](const std::string& why) { return ParseError("WAV '" + name + "': " + why); };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw fail("not a RIFF/WAVE file.");
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    bool haveFormat = false;
    for (std::size_t pos = 12; pos + 8 <= bytes.size();) {
        const std::uint8_t* chunk = bytes.data() + pos;
        const std::size_t size = U32(chunk + 4);
        const std::size_t avail = bytes.size() - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields below need 16 body bytes. Their offsets count from the chunk's start, so
            // they include its 8-byte header.
            if (size < 16 || size > avail) throw fail("truncated format chunk.");
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = U32(chunk + 12);
            bits = U16(chunk + 22);
            if (format == kFormatExtensible && size >= 40) format = U16(chunk + 32);  // sub-format GUID's first two bytes
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = std::min(size, avail);  // a writer that never patched the size: take what is there
        }
        // Chunks are padded to an even length: a 5-byte body advances pos by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
        if (size > avail) break;
    }
    if (!haveFormat) throw fail("no format chunk.");
    if (!data) throw fail("no data chunk.");
    const bool isFloat = format == kFormatFloat;
    if (!(format == kFormatPcm || isFloat)) throw fail("unsupported encoding " + std::to_string(format) + " (PCM or float only).");
    if (isFloat ? bits != 32 : !(bits == 8 || bits == 16 || bits == 24 || bits == 32))
        throw fail("unsupported sample size of " + std::to_string(bits) + " bits.");
    if (channels == 0) throw fail("zero channels.");
    if (rate < 1000 || rate > 384000) throw fail("implausible sample rate " + std::to_string(rate) + ".");

    // 16-bit stereo has 4-byte frames, so 10 data bytes give 2 frames and the last 2 bytes are
    // dropped.
    const std::size_t frameBytes = std::size_t(bits / 8) * channels;
    const std::size_t frames = dataSize / frameBytes;
    PcmData out;
    out.sampleRate = static_cast<int>(rate);
    out.samples.resize(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (std::size_t c = 0; c < channels; ++c) sum += ReadSample(data + f * frameBytes + c * (bits / 8), bits, isFloat);
        out.samples[f] = sum / channels;
    }
    return out;
}

PcmData LoadWavFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw KeyNotFoundError("Cannot open the WAV file '" + path + "'.");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodeWav(bytes, path);
}

std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int sampleRate) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out the first 8 bytes: 100 samples make 200 data bytes, a size of 236
    // and a 244-byte file.
    Put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, kFormatPcm);
    Put16(out, 1);
    Put32(out, static_cast<std::uint32_t>(sampleRate));
    Put32(out, static_cast<std::uint32_t>(sampleRate) * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, dataBytes);
    for (float s : samples) {
        const float c = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        // Scaling by 32767 keeps +1 inside the 16-bit range; 0.5 becomes 16383.5, which rounds to
        // 16384.
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0f))));
    }
    return out;
}

}  // namespace Engine
