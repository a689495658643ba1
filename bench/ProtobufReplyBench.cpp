// A forum page's protobuf reply as the page asks for it with abstracts on (90
// threads with authors, abstracts, media and likes, the page's users, the
// ids of further threads and the forum's own records) decoded into the forum
// page's result item (threads with their content elements, authors resolved
// through the user map), beside the raw protobuf parse of the same bytes into
// a dynamic message.
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCItemRegistry.h"
#include "app/wire/ZQCIDLBaseTransform.h"
#include "app/wire/ZQCIDLTransformFactory.h"
#include "app/wire/ZQCWireSchema.h"

#include <benchmark/benchmark.h>

#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>

#include <cstdlib>
#include <string>

namespace {

// Threads on the page (rn 90 with abstracts on) and ids of further threads.
constexpr int kThreads = 90;
// These ids continue where the page's threads stop: with 90 threads they run from 5000000090 to
// 5000000179.
constexpr int kFurtherIds = 90;

// Returns the fields of a user in protobuf text format without surrounding braces, so the same
// text fits inside a thread's author and inside user_list. Field names must exist in the reply's
// schema, or parsing the text fails and the fixture aborts.
std::string user(int index) {
    const std::string n = std::to_string(index);
    return "id: " + std::to_string(300000 + index) + " name: \"user_" + n + "\" name_show: \"旅行的猫" + n +
           "\" portrait: \"tb.1.portrait." + n + "\" type: 2 level_id: " + std::to_string(index % 18) +
           " is_bawu: " + (index == 0 ? "1" : "0") + " gender: " + std::to_string(index % 2 + 1) +
           " iconinfo { name: \"vip\" icon: \"https://img.example.com/icon/vip.png\" weight: 2 }"
           " zshow_icon { icon: \"https://img.example.com/zshow/1.png\" name: \"会员\" }";
}

// Also returned without braces. The author is given twice, as author_id and as an embedded record,
// both from the same index, so thread 4 refers to user 300004 in each.
std::string thread(int index) {
    const std::string n = std::to_string(index);
    std::string text = "id: " + std::to_string(5000000000LL + index) + " title: \"周末的徒步路线分享 " + n +
                       "\" reply_num: " + std::to_string(index * 7) +
                       " last_time_int: " + std::to_string(1700000000 + index * 60) +
                       " author_id: " + std::to_string(300000 + index) + " author { " + user(index) + " }";
    text += " abstract { type: 0 text: \"路线走下来大概四个小时，中途在湖边的小店歇了一会儿，老板很热情。\" }";
    text +=
        " abstract { type: 2 text: \"#(哈哈)\" } abstract { type: 1 link: \"https://example.com/r\" text: \"路线图\" }";
    // The two media entries match the pic count of 2 written into media_num below.
    for (int m = 0; m < 2; ++m)
        text += " media { type: 3 small_pic: \"https://img.example.com/s/" + n +
                ".jpg\" big_pic: "
                "\"https://img.example.com/b/" +
                n + ".jpg\" src_pic: \"https://img.example.com/o/" + n + ".jpg\" width: 1080 height: 720 }";
    text += " media_num { pic: 2 } zan { num: 3 is_liked: 0 liker_id: 300001 liker_id: 300002 liker_id: 300003 }";
    return text;
}

// The forum's own records: sign-in state, categories, tag, badges, notice,
// banner, prefixes, recommendations, gift code and news.
constexpr const char* kForum =
    "forum { id: 5 name: \"天气\" member_num: 12000 is_like: 1 level_id: 3 has_postpre: 1 "
    "sign_in_info { user_info { user_id: 300000 is_sign_in: 1 c_sign_num: 3 miss_sign_num: 1 } "
    "forum_info { is_on: 1 current_rank_info { sign_count: 300 sign_rank: 12 dir_rate: 0.25 } } } "
    "good_classify { class_id: 0 class_name: \"全部\" } good_classify { class_id: 1 class_name: \"攻略\" } "
    "forum_button { is_blueV: 1 } tag_info { tag_id: 12 tag_name: \"生活\" } "
    "badges { badge_id: 1 badge_url: \"https://img.example.com/badge/1.png\" } "
    "top_notice { title: \"本吧公告\" title_link: \"pb:5000000000\" id: 3 } "
    "banner { banner_url: \"https://img.example.com/banner.jpg\" banner_type: 3 value: \"https://example.com\" "
    "type: 1 } post_prefix { mode: 1 text: \"【#type#】\" type: \"求助 分享\" } "
    "recommend_forum { name: \"雨天\" avatar: \"https://img.example.com/r.jpg\" } "
    "recommend_user_info { user_info { user_id: 8 user_name: \"乙\" zshow_icon { icon: \"z\" } } "
    "common_forum { common_forum: \"天气\" } post_info { common_post_pic: \"c\" } } "
    "top_code { summary: \"礼包\" get_type: 1 giftworth: 100 } news_info { summary: \"今日天气\" } } ";

std::string forumPageReply() {
    // The brace opened after data stays open through all the appended lists and is closed by the
    // return statement, so new page fields belong between the two.
    std::string text = std::string("error { errorno: 0 } data { ") + kForum +
                       "page { current_page: 1 total_page: 20 has_more: 1 } anti { zqs: \"z-token\" ifpost: 1 } "
                       "gcon_account { has_account: 1 menu_name: \"服务号\" } "
                       "activityhead { head_imgs { img_url: \"https://img.example.com/h.jpg\" title: \"夏日\" } } ";
    for (int i = 0; i < kThreads; ++i)
        text += "thread_list { " + thread(i) + " } ";
    for (int i = 0; i < kFurtherIds; ++i)
        text += "thread_id_list: " + std::to_string(5000000000LL + kThreads + i) + " ";
    // One user per thread, with the same indexes, so every author_id on the page has an entry in
    // user_list.
    for (int i = 0; i < kThreads; ++i)
        text += "user_list { " + user(i) + " } ";
    return text + "}";
}

// Holds what both benchmarks share: the transform's row, which names the reply message and the
// item class, and the serialized reply.
struct Fixture {
    ZQCIDLBaseTransform::Row row;
    std::string bytes;

    // The forum page's own row, as start-up registers it.
    Fixture() {
        // Both registrations run before the transform is requested, because the lookup by command
        // number depends on what has been registered.
        registerItemClasses();
        ZQCIDLTransformFactory::registerCommandTransforms();
        auto transform =
            std::dynamic_pointer_cast<ZQCIDLBaseTransform>(ZQCIDLTransformFactory::createIDLTransFormWith(301001));
        // Class infos are compared by address. A missing transform or one that yields another item
        // class stops the program, since the timings would then describe a different page.
        if (!transform || transform->row().itemClass != &ZQCFrsDataListItem::staticClassInfo())
            std::abort();
        row = transform->row();
        const auto& schema = ZQCWireSchema::shared();
        auto message = schema.newMessage(*row.reply);
        // Text format rejects unknown field names and mismatched types, so a schema change that no
        // longer fits the text above stops the run here instead of quietly shrinking the reply.
        if (!google::protobuf::TextFormat::ParseFromString(forumPageReply(), message.get()))
            std::abort();
        // Only these wire bytes reach the timed loops; the text format and the message built from
        // it are setup.
        message->SerializeToString(&bytes);
    }

    // A view into bytes without a copy, valid only while the fixture exists and bytes is left
    // unchanged.
    std::span<const uint8_t> span() const { return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}; }
};

const Fixture& fixture() {
    // Created on first use and never deleted, so the references and spans handed out stay valid
    // until the process ends.
    static const auto* shared = new Fixture();
    return *shared;
}

void BM_ForumPageRawProtobufParse(benchmark::State& state) {
    const auto& f = fixture();
    const auto& schema = ZQCWireSchema::shared();
    for (auto _ : state) {
        // A new message for each iteration puts creating and destroying it into the measured time,
        // as the item benchmark does with its own results.
        auto message = schema.newMessage(*f.row.reply);
        benchmark::DoNotOptimize(message->ParseFromString(f.bytes));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}
BENCHMARK(BM_ForumPageRawProtobufParse);

void BM_ForumPageProtobufToItems(benchmark::State& state) {
    const auto& f = fixture();
    for (auto _ : state) {
        // The transform is rebuilt from the stored row on each pass, so its construction counts,
        // while the registration and row lookup done by the fixture do not.
        ZQCIDLBaseTransform transform(ZQCWireSchema::shared(), f.row);
        auto result = transform.getMessageWithData(f.span());
        // A null result turns into a null item, which lets the single test below cover a failed
        // decode, a missing or differently typed data entry and a wrong thread count.
        auto item = result ? result->lookup("data").objectAs<ZQCFrsDataListItem>() : nullptr;
        // This runs on every iteration and so is timed too, but it only looks at pointers and one
        // count, not at the threads themselves.
        if (!item || !item->threadList || item->threadList->count() != kThreads)
            state.SkipWithError("the reply did not decode");
        benchmark::DoNotOptimize(result);
    }
    // Counted in bytes of the encoded reply, as in the raw parse, so the two throughputs can be
    // compared directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
    state.counters["reply_bytes"] = static_cast<double>(f.bytes.size());
}
BENCHMARK(BM_ForumPageProtobufToItems);

} // namespace
