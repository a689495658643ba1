/*
 * Builds one synthetic thread page as JSON text and measures how fast it is parsed and mapped into
 * a ZQCPBListItem, and how much heap the result holds. The make functions assemble a value tree
 * that replyText writes to text once, and the benchmarks all read that same text. Two of them
 * check their results before the clock starts: PageFacts compares what RapidJSON and Json::parse
 * saw, and plainTree compares a page mapped from a temporary tree with one mapped from a kept
 * tree. A failed check skips the benchmark instead of reporting a meaningless time.
 */
#include "app/items/ZQCPBListItem.h"
#include "app/items/ZQCItemRegistry.h"

#include "platform/base/Json.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <malloc.h>

#include <cstdint>
#include <string>
#include <string_view>

using base::Array;
using base::Dictionary;
using base::Json;
using base::Value;

namespace {

Value makeUser(int index) {
    // type is the only value in the whole reply stored as a number; the rest are strings, so this
    // field alone exercises the integer branches of the two digest functions.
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
    // The element count varies with the floor: floor 1 gets two elements, floor 3 adds the
    // picture, floor 5 adds the link, and floor 15 gets all four.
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
    // Floor 7 gets 7 % 4 = 3 replies with ids 700 to 702, and floor 4 gets none but still carries
    // an empty list. sub_post_number below uses the same floor % 4, so change both together.
    // Author ids stay within 300000 to 300039, the range makeUser fills, so each author is present
    // in user_list.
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
    // Built on the first call and kept for the process, so the benchmarks share identical bytes.
    // Callers fetch it before their timed loops, which keeps the building out of the measurement.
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

// What both readers must have seen of the page: its floors and users, and
// a digest of every key, text and number in document order.
struct PageFacts {
    size_t floors = 0;
    size_t users = 0;
    uint64_t digest = 0xcbf29ce484222325ull;

    // Reading the bytes as unsigned char keeps those above 0x7f from being sign-extended into the
    // upper bits of the digest. The closing 0xff cannot occur in valid UTF-8, so the pieces "ab",
    // "c" and "a", "bc" give different digests.
    void mix(std::string_view bytes) {
        for (unsigned char c : bytes)
            digest = (digest ^ c) * 0x100000001b3ull;
        digest = (digest ^ 0xff) * 0x100000001b3ull; // ends each piece
    }
    bool operator==(const PageFacts&) const = default;
};

// Must stay in step with the overload for base::Value: same branches, same order, same fallback,
// or equal pages would get different digests. Members are mixed in stored order, so a difference
// in key order shows up too.
void digest(const rapidjson::Value& value, PageFacts& facts) {
    if (value.IsString()) {
        facts.mix({value.GetString(), value.GetStringLength()});
    } else if (value.IsInt64()) {
        // Integers are mixed as decimal text, which makes the result independent of how each
        // reader stores them. It also means the number 2 and the string "2" digest alike.
        facts.mix(std::to_string(value.GetInt64()));
    } else if (value.IsArray()) {
        for (const auto& item : value.GetArray())
            digest(item, facts);
    } else if (value.IsObject()) {
        for (const auto& member : value.GetObject()) {
            facts.mix({member.name.GetString(), member.name.GetStringLength()});
            digest(member.value, facts);
        }
    } else {
        // Null, booleans and non-integer numbers all fall here and are not told apart.
        facts.mix("?");
    }
}

PageFacts factsOf(const rapidjson::Document& document) {
    PageFacts facts;
    // A failed parse leaves a RapidJSON document null, so it ends here with zero counts and the
    // untouched starting digest.
    if (!document.IsObject())
        return facts;
    if (auto floors = document.FindMember("post_list"); floors != document.MemberEnd() && floors->value.IsArray())
        facts.floors = floors->value.Size();
    if (auto users = document.FindMember("user_list"); users != document.MemberEnd() && users->value.IsArray())
        facts.users = users->value.Size();
    digest(document, facts);
    return facts;
}

// Counterpart of the RapidJSON overload. The two digests can only agree if the dictionary iterates
// its keys in the order of the text.
void digest(const Value& value, PageFacts& facts) {
    if (const std::string* text = value.string()) {
        facts.mix(*text);
    } else if (value.isInt()) {
        facts.mix(std::to_string(value.int64Value()));
    } else if (const Array* array = value.arrayView()) {
        for (const Value& item : *array)
            digest(item, facts);
    } else if (const Dictionary* dictionary = value.dictionaryView()) {
        for (const auto& [key, item] : *dictionary) {
            facts.mix(key);
            digest(item, facts);
        }
    } else {
        facts.mix("?");
    }
}

PageFacts factsOf(const Value& tree) {
    PageFacts facts;
    const Dictionary* root = tree.dictionaryView();
    if (root == nullptr)
        return facts;
    // A post_list that is not an array gives a null view, and the count stays 0, as in the
    // RapidJSON version.
    if (const Array* floors = root->lookup("post_list").arrayView())
        facts.floors = floors->count();
    if (const Array* users = root->lookup("user_list").arrayView())
        facts.users = users->count();
    digest(tree, facts);
    return facts;
}

// An item tree as plain values: every property of each item's class chain,
// through arrays and dictionaries, so that two fills compare by content.
Value plainTree(const Value& value, int depth = 0) {
    // Bounds the recursion, so a chain of objects that leads back to itself still ends. Anything
    // nested deeper than 32 levels becomes the same marker, so differences below that depth go
    // unnoticed by the comparison.
    if (depth > 32)
        return "(too deep)";
    if (auto object = value.object()) {
        auto plain = Dictionary::create();
        plain->set("@class", object->classInfo().name());
        // Walks from the object's actual class up to the root, since ownProperties covers one
        // class at a time. Prefixing the key with the class name keeps a property from overwriting
        // one of the same name declared further up the chain.
        for (const base::ClassInfo* cls = &object->classInfo(); cls != nullptr; cls = cls->superclass()) {
            for (const base::PropertyInfo& property : cls->ownProperties())
                plain->set(cls->name() + "." + property.name, plainTree(property.get(*object), depth + 1));
        }
        return plain;
    }
    if (const Array* array = value.arrayView()) {
        auto plain = Array::create();
        for (const Value& item : *array)
            plain->add(plainTree(item, depth + 1));
        return plain;
    }
    if (const Dictionary* dictionary = value.dictionaryView()) {
        auto plain = Dictionary::create();
        for (const auto& [key, item] : *dictionary)
            plain->set(key, plainTree(item, depth + 1));
        return plain;
    }
    return value;
}

// One pass of each side, kept out of line so that an instruction count
// (valgrind --tool=callgrind --toggle-collect='*OnePass*') takes exactly the
// timed work, without the checks before the loops.
[[gnu::noinline]] bool rapidJsonOnePass(const std::string& text) {
    // The document is created and destroyed inside the pass, so allocating and freeing the DOM are
    // part of the timed work. The other two passes release their results before returning as well,
    // which keeps the three comparable.
    rapidjson::Document document;
    document.Parse<rapidjson::kParseValidateEncodingFlag>(text.data(), text.size());
    return document.HasParseError();
}

[[gnu::noinline]] bool parseJsonOnePass(const std::string& text) {
    return Json::parse(text).hasValue();
}

[[gnu::noinline]] bool parseAndMapOnePass(const std::string& text) {
    // The parse result is passed as a temporary, which is what allows the mapping to take texts
    // out of it. Storing it in a named variable first would measure the copying path instead.
    auto page = ZQCBaseItem::initWithData<ZQCPBListItem>(Json::parse(text));
    return page->items != nullptr;
}

// The yardstick: RapidJSON's own DOM parse of the same text, its encoding
// validation on. Checked to see the page the client's reader sees.
void BM_RapidJsonDocumentParse(benchmark::State& state) {
    const auto& text = replyText();
    {
        // The enclosing block frees the checked document before the timed loop starts.
        rapidjson::Document document;
        document.Parse<rapidjson::kParseValidateEncodingFlag>(text.data(), text.size());
        const PageFacts facts = factsOf(document);
        // The explicit counts matter beside the equality: if both readers failed, their facts
        // would be equal but empty. They must follow replyText, which writes 30 floors and 40
        // users.
        if (facts.floors != 30 || facts.users != 40 || !(facts == factsOf(Json::parse(text)))) {
            state.SkipWithError("RapidJSON and the client's reader see different pages");
            return;
        }
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(rapidJsonOnePass(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RapidJsonDocumentParse);

void BM_ParseJsonOnly(benchmark::State& state) {
    const auto& text = replyText();
    for (auto _ : state)
        benchmark::DoNotOptimize(parseJsonOnePass(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseJsonOnly);

// The parse result is handed over, so the mapping moves the texts it may;
// checked to fill the page exactly as a mapping from a kept tree (which
// copies every text), with all its floors and users.
void BM_ParseAndMapThreadPage(benchmark::State& state) {
    registerItemClasses();
    const auto& text = replyText();
    {
        // Being const and named, this tree cannot be emptied by the mapping, so the page filled
        // from it serves as the reference for the moved one.
        const Value kept = Json::parse(text);
        auto copied = ZQCBaseItem::initWithData<ZQCPBListItem>(kept);
        auto moved = ZQCBaseItem::initWithData<ZQCPBListItem>(Json::parse(text));
        // The null tests come before the counts that depend on them. Only the moved page is
        // counted, because the plainTree comparison then holds the copied page to the same
        // content.
        if (!moved->items || moved->items->count() != 30 || !moved->userListArray ||
            moved->userListArray->count() != 40 || plainTree(Value(moved)) != plainTree(Value(copied))) {
            state.SkipWithError("the page mapped from a handed-over tree differs from one mapped from a kept tree");
            return;
        }
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(parseAndMapOnePass(text));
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
        // Read inside the loop, after the previous iteration's page has been destroyed, so pages
        // do not add up from one iteration to the next.
        const size_t before = mallinfo2().uordblks;
        // The temporary reply tree dies at the end of this statement, before the second reading,
        // so only what the page itself keeps is counted.
        auto page = ZQCBaseItem::initWithData<ZQCPBListItem>(Json::parse(text));
        const size_t after = mallinfo2().uordblks;
        // Converting before subtracting lets a shrinking heap show as a negative number instead of
        // wrapping around. Each iteration overwrites the value, so the counter shows the last one,
        // free of allocations made just once on the first load.
        held = static_cast<double>(after) - static_cast<double>(before);
        benchmark::DoNotOptimize(page);
    }
    state.counters["held_bytes"] = held;
    state.counters["text_bytes"] = static_cast<double>(text.size());
    state.counters["held_per_text_byte"] = held / static_cast<double>(text.size());
}
// The count is fixed because the result is a heap size, which gains nothing from the library's
// search for a long enough run.
BENCHMARK(BM_ThreadPageMemory)->Iterations(20);

} // namespace
