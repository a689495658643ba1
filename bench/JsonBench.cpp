/*
 * Times RapidJSON's DOM parse against Json::parse on one generated thread list. makeThread
 * supplies the entries, replyText collects them until the written text is large enough and keeps
 * that text for the process, and both benchmarks parse it whole in every iteration and report
 * bytes per second.
 */
#include "platform/base/Json.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <string>

using base::Array;
using base::Dictionary;
using base::Json;
using base::Value;

namespace {

Value makeThread(int index) {
    // The LL suffix is needed because the ids exceed 32 bits; index 2 gives 7000000074.
    const std::string id = std::to_string(7000000000LL + index * 37);
    auto abstract = Array::create();
    abstract->add(
        Dictionary::create({{"type", "0"}, {"text", "今天去了新开的咖啡馆，环境不错，拿铁也很好喝，推荐给大家。"}}));
    abstract->add(Dictionary::create({{"type", "3"},
                                      {"src", "https://img.example.com/forum/pic/item/" + id + ".jpg"},
                                      {"width", 1080},
                                      {"height", 720}}));
    auto author = Dictionary::create({{"id", std::to_string(100000 + index)},
                                      {"name", "user_" + std::to_string(index)},
                                      {"name_show", "吃货小分队" + std::to_string(index)},
                                      {"portrait", "tb.1." + id + ".abcdef"},
                                      {"is_like", index % 2},
                                      {"level_id", index % 18},
                                      {"is_bawu", false}});
    // Mixes strings, integers, booleans, a fraction, an empty array and a null, so a parser meets
    // each kind of JSON value. In score, % and / bind equally from the left: index 7 gives 7 % 5 =
    // 2, then 0.2, so 4.7.
    return Dictionary::create({{"id", id},
                               {"tid", id},
                               {"title", "【讨论】周末去哪里玩？第" + std::to_string(index) + "期 · 城市漫步路线分享"},
                               {"reply_num", index * 13 % 997},
                               {"view_num", index * 131 % 99991},
                               {"last_time_int", 1700000000 + index * 60},
                               {"is_top", index < 3},
                               {"is_good", index % 7 == 0},
                               {"score", 4.5 + index % 5 / 10.0},
                               {"author", author},
                               {"abstract", abstract},
                               {"media", Array::create()},
                               {"location", Value::null()}});
}

// A forum thread list as the server sends it, about 200 KB.
const std::string& replyText() {
    static const std::string text = [] {
        auto threads = Array::create();
        auto reply = Dictionary::create({{"error", Dictionary::create({{"errno", 0}, {"errmsg", "success"}})}});
        std::string written;
        // written changes only after every sixteenth thread, at index 15, 31 and so on, which
        // avoids writing the growing reply out for each thread. The loop can therefore end only
        // right after a write, and the thread count is a multiple of 16.
        for (int index = 0; written.size() < 200 * 1024; ++index) {
            threads->add(makeThread(index));
            if (index % 16 == 15) {
                reply->set("thread_list", threads);
                written = *Json::write(reply);
            }
        }
        // Added after the size test, so the final text is slightly longer than the one that ended
        // the loop.
        reply->set("page", Dictionary::create({{"page_size", 30}, {"current_page", 1}, {"has_more", 1}}));
        return *Json::write(reply);
    }();
    return text;
}

// RapidJSON's own DOM parse with its encoding validation on: the reader
// refuses what Json::parse refuses (invalid UTF-8), so both do the same work.
void BM_RapidJsonDocumentParse(benchmark::State& state) {
    const std::string& text = replyText();
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse<rapidjson::kParseValidateEncodingFlag>(text.data(), text.size());
        benchmark::DoNotOptimize(document.HasParseError());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_RapidJsonDocumentParse);

void BM_JsonParseToValue(benchmark::State& state) {
    const std::string& text = replyText();
    for (auto _ : state) {
        // The value is destroyed within the iteration, so freeing the tree is timed here just as
        // it is for the RapidJSON document.
        Value value = Json::parse(text);
        benchmark::DoNotOptimize(value.isDictionary());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_JsonParseToValue);

} // namespace
