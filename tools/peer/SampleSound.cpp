// The sample sound: notes drawn here, and voice clips encoded from them.
#include "peer/SampleMedia.h"

#include <opencore-amrnb/interf_enc.h>

#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <utility>

namespace peer {

namespace {

// A pentatonic scale from middle C up: any run of its notes sounds calm.
constexpr double kScale[] = {261.63, 293.66, 329.63, 392.0, 440.0, 523.25, 587.33, 659.25};
constexpr int kNotesPerSecond = 2;
constexpr int kVoiceRate = 8000;
constexpr int kFrameSamples = 160;

std::string encodeVoice(const std::vector<int16_t>& samples) {
    std::string clip = "#!AMR\n";
    void* encoder = Encoder_Interface_init(0);
    if (!encoder)
        return clip;
    unsigned char frame[64];
    for (size_t at = 0; at + kFrameSamples <= samples.size(); at += kFrameSamples) {
        const int size = Encoder_Interface_Encode(encoder, MR122, samples.data() + at, frame, 0);
        if (size > 0)
            clip.append(reinterpret_cast<const char*>(frame), static_cast<size_t>(size));
    }
    Encoder_Interface_exit(encoder);
    return clip;
}

} // namespace

std::vector<int16_t> SampleMedia::notes(int seconds, int rate, uint32_t seed) {
    SampleDraw pick(seed);
    std::vector<double> tune(static_cast<size_t>(std::max(seconds, 0)) * kNotesPerSecond);
    for (auto& frequency : tune)
        frequency = kScale[static_cast<size_t>(pick.below(static_cast<int>(std::size(kScale))))];
    std::vector<int16_t> samples(static_cast<size_t>(std::max(seconds, 0)) * static_cast<size_t>(rate));
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate * kNotesPerSecond;
        const double inNote = t - std::floor(t);
        const double envelope = std::min(1.0, inNote * 20) * std::exp(-3 * inNote);
        const double frequency = tune[std::min(static_cast<size_t>(t), tune.size() - 1)];
        samples[i] = static_cast<int16_t>(6000 * envelope *
                                          std::sin(2 * std::numbers::pi * frequency * static_cast<double>(i) / rate));
    }
    return samples;
}

std::string SampleMedia::amrClip(int seconds, uint32_t seed) {
    // Encoding takes a while in debug builds, and each peer the tests start
    // asks for the same few clips.
    static std::mutex mutex;
    static std::map<std::pair<int, uint32_t>, std::string> made;
    const std::lock_guard lock(mutex);
    auto& clip = made[{seconds, seed}];
    if (clip.empty())
        clip = encodeVoice(notes(seconds, kVoiceRate, seed));
    return clip;
}

} // namespace peer
