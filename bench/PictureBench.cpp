// The picture pipeline: memory hits through the load manager, the record
// decode beside the raw decoder, and a progressive JPEG arriving in pieces
// beside one whole decode of it.

#include "BenchFolder.h"
#include "app/media/ZQCImageData.h"
#include "app/media/ZQCProgressiveImageSchedule.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/media/ZQCWebImageManager.h"

#include "platform/base/AppHome.h"
#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/ImageDecoder.h"

#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

void benchHome() {
    static const zqbench::BenchFolder home("zequa-picbench");
    static const bool made = [] {
        base::AppHome::setCurrent(base::AppHome::open(home.path()).ensureOk());
        return true;
    }();
    (void)made;
}

class CountingDelegate : public ZQCWebImageManagerDelegate {
public:
    void loadFinish(bool success, const std::shared_ptr<ZQCImageLoadDescription>&) override { hits += success; }
    int64_t hits = 0;
};

// 10,000 loads over 500 addresses held in the memory level.
void MemoryHitLoads(benchmark::State& state) {
    benchHome();
    auto cache = ZQCWebImageCache::sharedInstance();
    // Small enough that all 500 stay within the memory level's cost limit.
    auto bitmap = ui::Bitmap::create(24, 24);
    auto image = ui::Image::create(std::move(*bitmap));
    std::vector<std::string> urls;
    for (int i = 0; i < 500; ++i) {
        urls.push_back("https://img.example.com/forum/picture-" + std::to_string(i) + ".jpg");
        cache->storeImage(image, nullptr, urls.back(), false);
    }
    auto manager = ZQCWebImageManager::sharedInstance();
    auto delegate = std::make_shared<CountingDelegate>();
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i)
            manager->loadImageWithURL(urls[i % urls.size()], delegate);
    }
    if (delegate->hits != state.iterations() * 10000)
        state.SkipWithError("not every load was a memory hit");
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(MemoryHitLoads)->Unit(benchmark::kMillisecond);

// A JPEG of about `pixels` pixels with detail everywhere, baseline or
// progressive, at quality 85.
base::Data jpegOf(int64_t pixels, bool progressive) {
    const int width = static_cast<int>(std::sqrt(pixels * 4.0 / 3));
    const int height = static_cast<int>(pixels / width);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 85, TRUE);
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    uint32_t seed = 7;
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int y = static_cast<int>(cinfo.next_scanline);
            row[x * 3] = static_cast<unsigned char>((x + y) & 0xFF);
            row[x * 3 + 1] = static_cast<unsigned char>((seed >> 24) & 0x3F);
            row[x * 3 + 2] = static_cast<unsigned char>((x * y) >> 6);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    base::Data bytes(buffer, buffer + size);
    std::free(buffer);
    jpeg_destroy_compress(&cinfo);
    return bytes;
}

const base::Data& jpegOfMegapixels(int64_t tenths) {
    static std::map<int64_t, base::Data> made;
    auto& bytes = made[tenths];
    if (bytes.empty())
        bytes = jpegOf(tenths * 100000, false);
    return bytes;
}

// What a finished download goes through before its delegate hears: the
// size check, the decode and the screen-scale rule.
void RecordDecode(benchmark::State& state) {
    const auto& bytes = jpegOfMegapixels(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ZQCImageData::getImageFromData(bytes));
}
BENCHMARK(RecordDecode)->Arg(3)->Arg(10)->Arg(120)->Unit(benchmark::kMillisecond);

void RawDecode(benchmark::State& state) {
    const auto& bytes = jpegOfMegapixels(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ui::ImageDecoder::decode(bytes));
}
BENCHMARK(RawDecode)->Arg(3)->Arg(10)->Arg(120)->Unit(benchmark::kMillisecond);

// About 2 MB of progressive JPEG.
const base::Data& progressiveJpeg() {
    static const base::Data bytes = jpegOf(5000000, true);
    return bytes;
}

// The bytes arrive in 16 KB pieces; partial pictures follow the download's
// schedule (each from a copy of the bytes so far, as the downloader takes
// one), then the whole picture is decoded once.
void ProgressiveInPieces(benchmark::State& state) {
    const auto& whole = progressiveJpeg();
    int64_t partials = 0;
    for (auto _ : state) {
        ZQCProgressiveImageSchedule schedule;
        base::Data received;
        for (size_t at = 0; at < whole.size(); at += 16 * 1024) {
            const size_t end = std::min(whole.size(), at + 16 * 1024);
            received.insert(received.end(), whole.begin() + at, whole.begin() + end);
            if (schedule.takeTurn(received.size(), whole.size())) {
                base::Data snapshot = received;
                benchmark::DoNotOptimize(ZQCProgressiveImageSchedule::decodePartial(snapshot));
                ++partials;
            }
        }
        benchmark::DoNotOptimize(ZQCImageData::getImageFromData(received));
    }
    state.counters["bytes"] = static_cast<double>(whole.size());
    state.counters["partials"] = benchmark::Counter(static_cast<double>(partials), benchmark::Counter::kAvgIterations);
}
BENCHMARK(ProgressiveInPieces)->Unit(benchmark::kMillisecond);

void ProgressiveWhole(benchmark::State& state) {
    const auto& whole = progressiveJpeg();
    for (auto _ : state)
        benchmark::DoNotOptimize(ZQCImageData::getImageFromData(whole));
}
BENCHMARK(ProgressiveWhole)->Unit(benchmark::kMillisecond);

} // namespace
