// AMR-NB encoding: the file conversion the recorder runs, frames per second,
// beside the raw library call on the same samples.
#include "platform/media/AmrCodec.h"
#include "platform/media/AmrConversion.h"
#include "platform/media/CafFile.h"

#include <benchmark/benchmark.h>
#include <opencore-amrnb/interf_enc.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <vector>

namespace {

// Times two ways of encoding the same synthetic samples to AMR: frame by frame in memory through
// the encoder, and from a CAF file prepared on disk. Both take their input from one generator and
// count frames as items, so their rates compare directly.
constexpr size_t kFrames = 500; // 10 s of voice

// The amplitude swings between 0.2 and 1.0 three times a second, and the two tones sum to at most
// 9000, well within int16_t.
std::vector<int16_t> speechLike() {
    std::vector<int16_t> samples(kFrames * media::kAmrFrameSamples);
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / 8000.0;
        const double envelope = 0.6 + 0.4 * std::sin(2 * std::numbers::pi * 3 * t);
        samples[i] = static_cast<int16_t>(envelope * (6000 * std::sin(2 * std::numbers::pi * 220 * t) +
                                                      3000 * std::sin(2 * std::numbers::pi * 660 * t)));
    }
    return samples;
}

void BM_RawLibraryEncode(benchmark::State& state) {
    const auto samples = speechLike();
    // Room for one MR122 frame: a header byte and 244 speech bits padded to 31 bytes.
    unsigned char out[32];
    for (auto _ : state) {
        // A new encoder each iteration carries no state over from the last, and its setup and
        // release are timed too.
        void* encoder = Encoder_Interface_init(1);
        for (size_t frame = 0; frame < kFrames; ++frame)
            benchmark::DoNotOptimize(Encoder_Interface_Encode(encoder, MR122, samples.data() + frame * 160, out, 0));
        Encoder_Interface_exit(encoder);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kFrames));
}
BENCHMARK(BM_RawLibraryEncode)->Unit(benchmark::kMillisecond);

void BM_EncodeCafFileToAmr(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "zequa-amr-bench";
    std::filesystem::create_directories(folder);
    const auto caf = folder / "voice.caf";
    const auto amr = folder / "voice.amr";
    {
        const auto header = media::cafHeader();
        // The inner block closes the stream, so the samples are flushed before the timed loop
        // reads the file.
        std::ofstream out(caf, std::ios::binary);
        out.write(reinterpret_cast<const char*>(header.data()), header.size());
        for (int16_t sample : speechLike()) {
            // Low byte first: 1000 (0x03E8) is written as E8 03.
            const char bytes[2] = {static_cast<char>(sample & 0xFF), static_cast<char>((sample >> 8) & 0xFF)};
            out.write(bytes, 2);
        }
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(media::getAmrFileWithSrc(caf.c_str(), amr.c_str()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kFrames));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_EncodeCafFileToAmr)->Unit(benchmark::kMillisecond);

} // namespace
