#include "app/items/ZQCPBListItem.h"
#include "app/items/ZQCItemRegistry.h"

#include "platform/base/Json.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <malloc.h>

#include <string>

using base::Array;
using base::Dictionary;
using base::Json;
using base::Value;

namespace {

Value makeUser(int index) {
    return Dictionary::create(
        {{"id", std::to_string(300000 + index)},
         {"name", "user_" + std::to_string(index)},
         {"name_show", "旅行的猫" + std::to_string(index)},
         {"portrait", "tb.1.portrait." + std::to_string(index)},
         {"type", 2},
         {"level_id", std::to_string(index % 18)},
         {"is_bawu", index == 0 ? "1" : "0"},
         {"bawu_type", index == 0 ? "manager" : ""},
         {"gender", std::to_string(index % 2 + 1)},
         {"iconinfo", Array::create({Dictionary::create(
                          {{"name", "vip"}, {"icon", "https://img.example.com/icon/vip.png"}, {"position", "2"}})})}});
}

Value makeContent(int floor) {
    auto content = Array::create();
    content->add(Dictionary::create({{"type", "0"},
                                     {"text", "第" + std::to_string(floor) +
                                                  "楼：路线走下来大概四个小时，中途在湖边的小店歇了一会儿，"
                                                  "老板很热情，推荐了本地的桂花糕。"}}));
    content->add(Dictionary::create({{"type", "2"}, {"text", "#(哈哈)"}, {"c", "滑稽"}}));
    if (floor % 3 == 0)
        content->add(
            Dictionary::create({{"type", "3"},
                                {"src", "https://img.example.com/forum/pic/item/" + std::to_string(floor) + ".jpg"},
                                {"bsize", "1080,720"},
                                {"size", "204800"}}));
    if (floor % 5 == 0)
        content->add(Dictionary::create({{"type", "1"}, {"link", "https://example.com/route"}, {"text", "路线图"}}));
    return content;
}

Value makeFloor(int floor) {
    auto subPosts = Array::create();
    for (int reply = 0; reply < floor % 4; ++reply)
        subPosts->add(Dictionary::create(
            {{"id", std::to_string(floor * 100 + reply)},
             {"author_id", std::to_string(300000 + (floor + reply) % 40)},
             {"time", std::to_string(1700000000 + floor * 90 + reply)},
             {"content", Array::create({Dictionary::create({{"type", "0"}, {"text", "同去过，确实不错"}})})}}));
    return Dictionary::create({{"id", std::to_string(90000000 + floor)},
                               {"floor", std::to_string(floor)},
                               {"time", std::to_string(1700000000 + floor * 90)},
                               {"author_id", std::to_string(300000 + floor % 40)},
                               {"sub_post_number", std::to_string(floor % 4)},
                               {"content", makeContent(floor)},
                               {"sub_post_list", Dictionary::create({{"sub_post_list", subPosts}})},
                               {"signature", Dictionary::create({{"signature_id", "8"}, {"fontKeyName", "default"}})},
                               {"tail_info", Dictionary::create({{"tail_type", "1"}, {"content", "来自平板客户端"}})}});
}

// A thread page of 30 floors with its 40 users and the thread's likes.
const std::string& replyText() {
    static const std::string text = [] {
        auto users = Array::create();
        for (int index = 0; index < 40; ++index)
            users->add(makeUser(index));
        auto floors = Array::create();
        for (int floor = 1; floor <= 30; ++floor)
            floors->add(makeFloor(floor));
        auto likers = Array::create();
        for (int index = 0; index < 10; ++index)
            likers->add(std::to_string(300000 + index));
        auto reply = Dictionary::create(
            {{"error_code", "0"},
             {"user_list", users},
             {"post_list", floors},
             {"thread", Dictionary::create(
                            {{"id", "7001"}, {"zan", Dictionary::create({{"num", "128"}, {"liker_id", likers}})}})},
             {"page", Dictionary::create({{"current_page", "1"}, {"total_page", "6"}, {"has_more", "1"}})}});
        return *Json::write(reply);
    }();
    return text;
}

// The yardstick: RapidJSON's own DOM parse of the same text, its encoding
// validation on.
void BM_RapidJsonDocumentParse(benchmark::State& state) {
    const auto& text = replyText();
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse<rapidjson::kParseValidateEncodingFlag>(text.data(), text.size());
        benchmark::DoNotOptimize(document.HasParseError());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RapidJsonDocumentParse);

void BM_ParseJsonOnly(benchmark::State& state) {
    const auto& text = replyText();
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseJsonOnly);

void BM_ParseAndMapThreadPage(benchmark::State& state) {
    registerItemClasses();
    const auto& text = replyText();
    for (auto _ : state) {
        auto page = ZQCBaseItem::initWithData<ZQCPBListItem>(Json::parse(text));
        benchmark::DoNotOptimize(page);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseAndMapThreadPage);

// The memory a loaded thread page holds once its reply tree is gone: the
// heap in use (glibc's count of allocated bytes, headers included) with the
// page alive, less the heap in use before the load. Reported as counters,
// beside the reply text's size.
void BM_ThreadPageMemory(benchmark::State& state) {
    registerItemClasses();
    const auto& text = replyText();
    double held = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        auto page = ZQCBaseItem::initWithData<ZQCPBListItem>(Json::parse(text));
        const size_t after = mallinfo2().uordblks;
        held = static_cast<double>(after) - static_cast<double>(before);
        benchmark::DoNotOptimize(page);
    }
    state.counters["held_bytes"] = held;
    state.counters["text_bytes"] = static_cast<double>(text.size());
    state.counters["held_per_text_byte"] = held / static_cast<double>(text.size());
}
BENCHMARK(BM_ThreadPageMemory)->Iterations(20);

} // namespace
