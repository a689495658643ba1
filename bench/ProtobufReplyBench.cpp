// A forum page's protobuf reply (30 threads with authors, abstracts, media
// and likes, and the page's users) decoded into result items, beside the raw
// protobuf parse of the same bytes into a dynamic message.
#include "app/items/ZQCAbstractItem.h"
#include "app/items/ZQCFavorItem.h"
#include "app/items/ZQCItemRegistry.h"
#include "app/items/ZQCMediaItem.h"
#include "app/items/ZQCUserItem.h"
#include "app/items/ZQCValueClassNames.h"
#include "app/wire/ZQCIDLBaseTransform.h"
#include "app/wire/ZQCWireSchema.h"

#include <benchmark/benchmark.h>

#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>

#include <cstdlib>
#include <string>

namespace {

// The forum page's thread and reply items as far as this branch has them;
// the full forum page item takes their place once it exists.
class BenchThreadItem : public ZQCBaseItem {
public:
    std::optional<std::string> tid;
    std::optional<std::string> title;
    std::optional<std::string> replyNum;
    std::optional<std::string> lastTime;
    std::optional<std::string> authorId;
    std::shared_ptr<ZQCUserItem> author;
    std::shared_ptr<base::Array> abstracts;
    std::shared_ptr<base::Array> media;
    std::shared_ptr<ZQCFavorItem> favor;

    BASE_MAPPING_RULES({
        {"tid", "id"},
        {"title", "title"},
        {"replyNum", "reply_num"},
        {"lastTime", "last_time_int"},
        {"authorId", "author_id"},
        {"author", "author"},
        {"abstracts", "abstract", &ZQCAbstractItem::staticClassInfo},
        {"media", "media", &ZQCMediaItem::staticClassInfo},
        {"favor", "zan"},
    })
    BASE_OBJECT(BenchThreadItem, ZQCBaseItem, tid, title, replyNum, lastTime, authorId, author, abstracts, media, favor)
};

class BenchForumPageItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> forumId;
    std::optional<std::string> forumName;
    std::optional<std::string> currentPage;
    std::optional<std::string> hasMore;
    std::optional<std::string> zqs;
    std::shared_ptr<base::Array> threads;
    std::shared_ptr<base::Array> threadIdList;
    std::shared_ptr<base::Array> users;

    void setOtherConfig() override { addMappingRuleArrayProperty("threadIdList", ZQCValueClassNames::kString); }

    BASE_MAPPING_RULES({
        {"forumId", "forum/id"},
        {"forumName", "forum/name"},
        {"currentPage", "page/current_page"},
        {"hasMore", "page/has_more"},
        {"zqs", "anti/zqs"},
        {"threads", "thread_list", &BenchThreadItem::staticClassInfo},
        {"threadIdList", "thread_id_list"},
        {"users", "user_list", &ZQCUserItem::staticClassInfo},
    })
    BASE_OBJECT(BenchForumPageItem, ZQCIMBaseMessageItem, forumId, forumName, currentPage, hasMore, zqs, threads,
                threadIdList, users)
};

std::string user(int index) {
    const std::string n = std::to_string(index);
    return "id: " + std::to_string(300000 + index) + " name: \"user_" + n + "\" name_show: \"旅行的猫" + n +
           "\" portrait: \"tb.1.portrait." + n + "\" type: 2 level_id: " + std::to_string(index % 18) +
           " is_bawu: " + (index == 0 ? "1" : "0") + " gender: " + std::to_string(index % 2 + 1) +
           " iconinfo { name: \"vip\" icon: \"https://img.example.com/icon/vip.png\" weight: 2 }"
           " zshow_icon { icon: \"https://img.example.com/zshow/1.png\" name: \"会员\" }";
}

std::string thread(int index) {
    const std::string n = std::to_string(index);
    std::string text = "id: " + std::to_string(5000000000LL + index) + " title: \"周末的徒步路线分享 " + n +
                       "\" reply_num: " + std::to_string(index * 7) +
                       " last_time_int: " + std::to_string(1700000000 + index * 60) +
                       " author_id: " + std::to_string(300000 + index) + " author { " + user(index) + " }";
    text += " abstract { type: 0 text: \"路线走下来大概四个小时，中途在湖边的小店歇了一会儿，老板很热情。\" }";
    text +=
        " abstract { type: 2 text: \"#(哈哈)\" } abstract { type: 1 link: \"https://example.com/r\" text: \"路线图\" }";
    for (int m = 0; m < 2; ++m)
        text += " media { type: 3 small_pic: \"https://img.example.com/s/" + n +
                ".jpg\" big_pic: "
                "\"https://img.example.com/b/" +
                n + ".jpg\" src_pic: \"https://img.example.com/o/" + n + ".jpg\" width: 1080 height: 720 }";
    text += " media_num { pic: 2 } zan { num: 3 is_liked: 0 liker_id: 300001 liker_id: 300002 liker_id: 300003 }";
    return text;
}

std::string forumPageReply() {
    std::string text = "error { errorno: 0 } data { forum { id: 5 name: \"天气\" member_num: 12000 } "
                       "page { current_page: 1 total_page: 20 has_more: 1 } anti { zqs: \"z-token\" ifpost: 1 } ";
    for (int i = 0; i < 30; ++i)
        text += "thread_list { " + thread(i) + " } ";
    for (int i = 0; i < 90; ++i)
        text += "thread_id_list: " + std::to_string(5000000000LL + i) + " ";
    for (int i = 0; i < 30; ++i)
        text += "user_list { " + user(i) + " } ";
    return text + "}";
}

struct Fixture {
    ZQCIDLBaseTransform::Row row;
    std::string bytes;

    Fixture() {
        registerItemClasses();
        base::ClassRegistry::add<BenchThreadItem, BenchForumPageItem>();
        const auto& schema = ZQCWireSchema::shared();
        row.request = schema.findMessage("zqclient.FrsPage.FrsPageReqIdl");
        row.reply = schema.findMessage("zqclient.FrsPage.FrsPageResIdl");
        row.itemClass = &BenchForumPageItem::staticClassInfo();
        row.variant = ZQCIDLBaseTransform::Variant::ExtraRule;
        auto message = schema.newMessage(*row.reply);
        if (!google::protobuf::TextFormat::ParseFromString(forumPageReply(), message.get()))
            std::abort();
        message->SerializeToString(&bytes);
    }

    std::span<const uint8_t> span() const { return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}; }
};

const Fixture& fixture() {
    static const auto* shared = new Fixture();
    return *shared;
}

void BM_ForumPageRawProtobufParse(benchmark::State& state) {
    const auto& f = fixture();
    const auto& schema = ZQCWireSchema::shared();
    for (auto _ : state) {
        auto message = schema.newMessage(*f.row.reply);
        benchmark::DoNotOptimize(message->ParseFromString(f.bytes));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}
BENCHMARK(BM_ForumPageRawProtobufParse);

void BM_ForumPageProtobufToItems(benchmark::State& state) {
    const auto& f = fixture();
    for (auto _ : state) {
        ZQCIDLBaseTransform transform(ZQCWireSchema::shared(), f.row);
        auto result = transform.getMessageWithData(f.span());
        if (!result || !result->get("data").objectAs<BenchForumPageItem>())
            state.SkipWithError("the reply did not decode");
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}
BENCHMARK(BM_ForumPageProtobufToItems);

} // namespace
