// The thread page from a reply's bytes to its laid-out floors: a 30-floor
// page answer (302001, the protobuf form the peer serves) decoded through
// the page's wire transform into ZQCPBListItem, then taken by a fresh
// ZQCPBModel as its first answer: every floor prepared (author bar, rich
// text laid out and measured with real fonts, signatures, replies inside
// floors with their heights), merged, the first floor taken apart; each step
// beside the raw protobuf parse of the same bytes.
#include "app/items/ZQCItemRegistry.h"
#include "app/items/ZQCPBListItem.h"
#include "app/items/ZQRichTextVO.h"
#include "app/thread/ZQCPBModel.h"
#include "app/wire/ZQCIDLBaseTransform.h"
#include "app/wire/ZQCIDLTransformFactory.h"
#include "app/wire/ZQCMsgDecodeAndEncode.h"
#include "app/wire/ZQCWireSchema.h"

#include "platform/base/AppHome.h"
#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Value.h"
#include "platform/ui/text/PangoTextEngine.h"
#include "platform/ui/text/TextEngine.h"
#include "platform/ui/view/Screen.h"

#include "peer/ProtobufCommands.h"

#include "BenchFolder.h"

#include <benchmark/benchmark.h>

#include <google/protobuf/message.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

namespace {

constexpr int kFloors = 30;
constexpr int kAuthors = 12;

// A paragraph of a realistic post: Chinese text with a link and an emoticon.
base::Value floorContent(int n) {
    auto content = base::Array::create();
    content->add(
        base::Dictionary::create({{"type", 0},
                                  {"text", "第" + std::to_string(n) +
                                               "楼：周末去了趟郊外，天气很好，拍了几张照片，光线柔和，云层很有层次感。"
                                               "大家觉得这组照片的构图怎么样？欢迎多提意见，下次再约一起去拍日落。"}}));
    content->add(base::Dictionary::create({{"type", 2}, {"c", "微笑"}, {"text", "image_emoticon1"}}));
    content->add(base::Dictionary::create({{"type", 1},
                                           {"link", "https://www.example.com/p/" + std::to_string(n)},
                                           {"text", "https://www.example.com/p/" + std::to_string(n)}}));
    if (n % 3 == 0)
        content->add(base::Dictionary::create({{"type", 3},
                                               {"src", "https://img.example.com/pic/" + std::to_string(n) + ".jpg"},
                                               {"bsize", "640,480"},
                                               {"cdn_src", "https://cdn.example.com/pic/" + std::to_string(n) + ".jpg"},
                                               {"big_cdn_src", "https://cdn.example.com/big/" + std::to_string(n)}}));
    return base::Value(content);
}

base::Value innerReplies(int n) {
    auto list = base::Array::create();
    for (int r = 0; r < (n % 2 == 0 ? 3 : 1); ++r) {
        auto text = base::Array::create(
            {base::Value(base::Dictionary::create({{"type", 0}, {"text", "同意，光线确实不错，期待下一组。"}}))});
        list->add(base::Dictionary::create({{"id", n * 100 + r},
                                            {"author_id", 1000 + (n + r) % kAuthors},
                                            {"time", 1700000000 + n * 60 + r},
                                            {"content", base::Value(text)}}));
    }
    return base::Value(base::Dictionary::create({{"sub_post_list", base::Value(list)}}));
}

// One page of a thread in its reply's JSON form: its forum, thread, paging,
// the authors, and 30 floors with text, emoticons, links, every third with
// a picture, replies inside every floor.
std::string threadPageJson() {
    auto floors = base::Array::create();
    for (int n = 1; n <= kFloors; ++n)
        floors->add(base::Dictionary::create({{"id", 5000 + n},
                                              {"floor", n},
                                              {"time", 1700000000 + n * 600},
                                              {"author_id", 1000 + n % kAuthors},
                                              {"content", floorContent(n)},
                                              {"sub_post_list", innerReplies(n)},
                                              {"sub_post_number", n % 2 == 0 ? 3 : 1}}));
    auto users = base::Array::create();
    for (int u = 0; u < kAuthors; ++u)
        users->add(base::Dictionary::create({{"id", 1000 + u},
                                             {"name", "user" + std::to_string(u)},
                                             {"name_show", "摄影爱好者" + std::to_string(u)},
                                             {"portrait", "portrait" + std::to_string(u)},
                                             {"level_id", 5}}));
    auto data = base::Dictionary::create(
        {{"forum", base::Dictionary::create({{"id", 81570}, {"name", "摄影"}})},
         {"thread", base::Dictionary::create({{"id", 900},
                                              {"title", "周末郊外随拍"},
                                              {"reply_num", 120},
                                              {"author", base::Dictionary::create({{"id", 1000}})}})},
         {"page", base::Dictionary::create({{"current_page", 1}, {"total_page", 4}, {"has_more", 1}, {"has_prev", 0}})},
         {"anti", base::Dictionary::create({{"zqs", "bench-token"}, {"ifpost", 1}})},
         {"user_list", base::Value(users)},
         {"post_list", base::Value(floors)}});
    auto envelope =
        base::Dictionary::create({{"error", base::Dictionary::create({{"errorno", 0}})}, {"data", base::Value(data)}});
    auto json = base::Json::write(base::Value(envelope));
    if (!json)
        std::abort();
    return *json;
}

struct ThreadPageFixture {
    zqbench::BenchFolder home{"zequa-threadbench"};
    std::string bytes;
    const google::protobuf::Descriptor* reply = nullptr;

    ThreadPageFixture() {
        base::RunLoop::setMainThread();
        base::AppHome::setCurrent(base::AppHome::open(home.path()).ensureOk());
        ui::Screen::setMainProfile(ui::DeviceProfile{});
        ui::TextEngine::setCurrent(std::make_shared<ui::PangoTextEngine>());
        registerItemClasses();
        ZQCIDLTransformFactory::registerCommandTransforms();
        auto transform = std::dynamic_pointer_cast<ZQCIDLBaseTransform>(
            ZQCIDLTransformFactory::createIDLTransFormWith(ZQCPBModel::kCommand));
        if (!transform)
            std::abort();
        reply = transform->row().reply;
        auto message = peer::ProtobufCommands::replyBytes(ZQCPBModel::kCommand, threadPageJson());
        if (!message)
            std::abort();
        bytes = std::move(*message);
    }

    std::span<const uint8_t> span() const { return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}; }
};

struct LoadedThreadPage {
    std::shared_ptr<ZQCPBListItem> answer;
    std::shared_ptr<ZQCPBModel> model;
};

LoadedThreadPage loadThreadPage(const ThreadPageFixture& f, bool prepare) {
    LoadedThreadPage page;
    auto decoded = ZQCMsgDecodeAndEncode::decodeDataWith(f.span(), static_cast<int32_t>(ZQCPBModel::kCommand));
    page.answer = decoded ? decoded->lookup("data").objectAs<ZQCPBListItem>() : nullptr;
    if (!page.answer || !prepare)
        return page;
    page.model = ZQCPBModel::create();
    page.model->handleDataCore(page.answer);
    return page;
}

// Made once; checks that every floor arrives and is laid out, so no step
// measures an empty page.
const ThreadPageFixture& threadPageFixture() {
    static const auto* shared = [] {
        auto* fixture = new ThreadPageFixture();
        const auto page = loadThreadPage(*fixture, true);
        const auto& list = page.model ? page.model->pbListItem() : nullptr;
        const size_t floors = list && list->items ? list->items->count() + (list->firstLoorItem ? 1 : 0) : 0;
        double height = 0;
        if (list && list->items)
            for (const auto& entry : *list->items)
                if (auto floor = entry.objectAs<ZQCPBCellItem>(); floor && floor->iRichTextVO)
                    height += floor->iRichTextVO->richTextHight;
        if (floors != kFloors || height <= 0) {
            std::fprintf(stderr, "thread page: %zu floors, height %g\n", floors, height);
            std::abort();
        }
        return fixture;
    }();
    return *shared;
}

// The yardstick: the raw parse of the same bytes into a dynamic message of
// the reply.
void BM_ThreadPageRawParse(benchmark::State& state) {
    const auto& f = threadPageFixture();
    const auto& schema = ZQCWireSchema::shared();
    for (auto _ : state) {
        auto message = schema.newMessage(*f.reply);
        benchmark::DoNotOptimize(message->ParseFromString(f.bytes));
    }
    state.counters["reply_bytes"] = static_cast<double>(f.bytes.size());
}
BENCHMARK(BM_ThreadPageRawParse)->Unit(benchmark::kMicrosecond);

void BM_ThreadPageToItems(benchmark::State& state) {
    const auto& f = threadPageFixture();
    for (auto _ : state) {
        auto page = loadThreadPage(f, false);
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_ThreadPageToItems)->Unit(benchmark::kMicrosecond);

// Bytes to laid-out floors: decode, map, prepare every floor, rich text and
// heights, merge.
void BM_ThreadPageLaidOut(benchmark::State& state) {
    const auto& f = threadPageFixture();
    for (auto _ : state) {
        auto page = loadThreadPage(f, true);
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_ThreadPageLaidOut)->Unit(benchmark::kMillisecond);

} // namespace
