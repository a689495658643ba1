// Building and measuring post content with the rich-text engine on the
// fixed-metric text engine: a 20-element floor, a 10,000-character post and a
// 300-element post (mean and p99 per post over the samples, allocations per
// post), and the cached height path that list rows take while scrolling.
#include "app/richtext/ZQRichTextDataParser.h"

#include "platform/base/Utf16.h"
#include "support/AllocationCount.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

base::Value item(std::initializer_list<base::Dictionary::Entry> entries) {
    return base::Value(base::Dictionary::create(entries));
}

// Text, links, mentions, emoticons and a picture in turn.
std::shared_ptr<base::Array> mixedPost(int count) {
    auto array = base::Array::create();
    for (int i = 0; i < count; ++i) {
        switch (i % 5) {
        case 0:
            array->add(item({{"type", 0}, {"text", "楼主说得对，我也是这么想的 and some Latin text "}}));
            break;
        case 1:
            array->add(item({{"type", 1}, {"text", "http://www.example.com/p/1"}, {"link", "http://www.example.com/p/1"}}));
            break;
        case 2:
            array->add(item({{"type", 4}, {"text", "@someone"}, {"uid", 42}}));
            break;
        case 3:
            array->add(item({{"type", 2}, {"text", "image_emoticon1"}, {"c", "呵呵"}}));
            break;
        default:
            array->add(item({{"type", 3}, {"bsize", "640,480"}, {"src", "http://p.example.com/1.jpg"}}));
            break;
        }
    }
    return array;
}

// Grows the text by bytes, then cuts it by UTF-16 units. One sentence is 20 units but 58 bytes in
// UTF-8, so the loop stops after 518 repeats with 10,360 units, enough for the cut at 10,000. A
// shorter or more Latin sentence changes that ratio, so check the byte limit with it.
std::shared_ptr<base::Array> longText() {
    std::string text;
    while (text.size() < 30000)
        text += "这是一段很长的帖子内容，用来测量排版。 ";
    auto array = base::Array::create();
    array->add(item({{"type", 0}, {"text", base::substringUtf16(text, 0, 10000)}}));
    return array;
}

// Takes one sample per iteration and reports its own counters beside the library's timing. The
// post is made by the caller before the loop, so creating its array is in no sample.
void buildAndMeasure(benchmark::State& state, const std::shared_ptr<base::Array>& post) {
    const auto& facade = ZQRichTextDataParser::sharedZQRichTextDataParser();
    std::vector<double> samples;
    int64_t allocated = 0;
    for (auto _ : state) {
        const int64_t before = benchsupport::allocationCount();
        const auto start = std::chrono::steady_clock::now();
        // A new object each pass makes the height call below work on fresh content. It lives to
        // the end of the loop body, so its release falls after both the clock and the allocation
        // readings.
        auto vo = facade->richTextVOWithArray(*post, 708, 0, 28, true);
        benchmark::DoNotOptimize(facade->richTextHightWithVO(*vo, std::nullopt));
        samples.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        allocated += benchsupport::allocationCount() - before;
    }
    // The percentile below is picked by position, so it needs ascending order.
    std::sort(samples.begin(), samples.end());
    double sum = 0;
    for (double sample : samples)
        sum += sample;
    state.counters["mean_us"] = sum / static_cast<double>(samples.size());
    // With 1,000 samples this takes index 990; with 100 or fewer it is the largest sample.
    state.counters["p99_us"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    state.counters["allocs/post"] = static_cast<double>(allocated) / static_cast<double>(samples.size());
}

void BM_Floor20Elements(benchmark::State& state) {
    buildAndMeasure(state, mixedPost(20));
}
BENCHMARK(BM_Floor20Elements);

void BM_Post10000Characters(benchmark::State& state) {
    buildAndMeasure(state, longText());
}
BENCHMARK(BM_Post10000Characters);

void BM_Post300Elements(benchmark::State& state) {
    buildAndMeasure(state, mixedPost(300));
}
BENCHMARK(BM_Post300Elements);

void BM_CachedHeight(benchmark::State& state) {
    const auto& facade = ZQRichTextDataParser::sharedZQRichTextDataParser();
    auto vo = facade->richTextVOWithArray(*mixedPost(20), 708, 0, 28, true);
    // Asks for the height once before the loop, so that the loop meets only the cached path.
    facade->richTextHightWithVO(*vo, std::nullopt);
    // Read after the build and the first height call, which keeps their allocations out of the
    // count.
    const int64_t before = benchsupport::allocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(facade->richTextHightWithVO(*vo, std::nullopt));
    state.counters["allocs/call"] =
        static_cast<double>(benchsupport::allocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CachedHeight);

} // namespace
