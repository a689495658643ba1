#pragma once

// Header-only: for the suites that link the media layer.

#include "platform/media/CafFile.h"

#include "platform/base/Value.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

namespace zqtest {

// `count` samples of a sine tone at 8,000 Hz.
inline std::vector<int16_t> toneSamples(size_t count, double frequency = 440.0, double amplitude = 12000.0) {
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i)
        samples[i] = static_cast<int16_t>(amplitude * std::sin(2 * std::numbers::pi * frequency * double(i) / 8000.0));
    return samples;
}

inline void appendPcm(base::Data& out, std::span<const int16_t> samples) {
    for (int16_t sample : samples) {
        out.push_back(static_cast<uint8_t>(sample & 0xFF));
        out.push_back(static_cast<uint8_t>((static_cast<uint16_t>(sample) >> 8) & 0xFF));
    }
}

// A voice CAF file of these samples; the data chunk's size says -1 (to the
// end of the file) as the recorder and the decoders write it.
inline base::Data cafFile(std::span<const int16_t> samples) {
    const auto header = media::cafHeader();
    base::Data bytes(header.begin(), header.end());
    appendPcm(bytes, samples);
    return bytes;
}

// The samples of a voice CAF file's data (after its 68-byte header).
inline std::vector<int16_t> cafSamples(std::span<const uint8_t> bytes) {
    std::vector<int16_t> samples;
    for (size_t i = media::kCafHeaderSize; i + 1 < bytes.size(); i += 2)
        samples.push_back(static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8)));
    return samples;
}

// The best normalised correlation of `decoded` with `original` over delays
// of up to `maxDelay` samples (a codec delays what it decodes).
inline double bestCorrelation(std::span<const int16_t> original, std::span<const int16_t> decoded,
                              size_t maxDelay = 120) {
    double best = 0;
    for (size_t delay = 0; delay <= maxDelay; ++delay) {
        double cross = 0, a = 0, b = 0;
        for (size_t i = 0; i + delay < decoded.size() && i < original.size(); ++i) {
            cross += double(original[i]) * decoded[i + delay];
            a += double(original[i]) * original[i];
            b += double(decoded[i + delay]) * decoded[i + delay];
        }
        if (a > 0 && b > 0)
            best = std::max(best, cross / std::sqrt(a * b));
    }
    return best;
}

} // namespace zqtest
