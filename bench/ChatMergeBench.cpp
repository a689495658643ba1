// The open chat's side of a pull: 200 pulled messages sorted and laid out
// off the main thread (with its hops to the main queue for the user id and
// the text measure), then merged into an open chat of 5,000 on the main
// thread, whose share must fit in one frame; and a chat's first fill of
// 1,000 stored messages through the chat model manager.
#include "BenchFolder.h"

#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imchat/ZQCIMChatModelManager.h"
#include "app/imchat/ZQCIMGroupMsgModel.h"
#include "app/imstore/ZQCIMDB.h"
#include "app/imstore/ZQCIMDBManager.h"
#include "app/items/ZQCIMGroupItem.h"
#include "app/items/ZQCIMMsgItem.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kShown = 5000;
constexpr int kPulled = 200;
constexpr int kFirstFill = 1000;
constexpr const char* kGroup = "810001";
constexpr const char* kBody = R"([{"type":"0","text":"a message body of some ordinary length"}])";

void onMainThread() {
    static const bool once = [] {
        base::RunLoop::setMainThread();
        return true;
    }();
    (void)once;
}

std::shared_ptr<ZQCIMMsgItem> message(int64_t id) {
    auto item = std::make_shared<ZQCIMMsgItem>();
    item->msgId = item->recordId = std::to_string(id * 100);
    item->groupId = kGroup;
    item->msgType = "1";
    item->userId = std::to_string(70 + id % 5);
    item->content = kBody;
    item->createTime = std::to_string(1418000000 + id * 30);
    return item;
}

// One pull block of the open group: the messages after the shown ones.
std::shared_ptr<base::Array> pulledBlocks() {
    auto block = std::make_shared<ZQCIMGroupItem>();
    block->groupId = kGroup;
    // Chat groups are of type 3 in pulls (type 1 carries system events).
    block->groupType = "3";
    block->msgList = base::Array::create();
    for (int i = kPulled; i >= 1; --i)
        block->msgList->add(message(kShown + i));
    return base::Array::create({base::Value(block)});
}

std::shared_ptr<ZQCIMChatInfo> openGroup() {
    return ZQCIMChatInfo::chatInfo(std::string(kGroup), ZQCIMChatInfo::kChatGroup);
}

// The sort runs on a serial queue as the manager's does; the bench thread
// serves its hops to the main queue meanwhile.
ZQCIMPullResult sortOnQueue(const std::shared_ptr<base::DispatchQueue>& queue, const base::Array& blocks,
                            const std::vector<std::shared_ptr<ZQCIMChatInfo>>& chats) {
    ZQCIMPullResult result;
    std::atomic<bool> done{false};
    queue->async([&] {
        result = ZQCIMGroupMsgModel::sharedInstance()->handleAsyncNewNotifyChatMessages(blocks, chats);
        done = true;
    });
    while (!done)
        base::RunLoop::main().runOnce(0.001);
    return result;
}

void BM_SortPulledOnModelQueue(benchmark::State& state) {
    onMainThread();
    auto queue = base::DispatchQueue::createSerial("modelQuene");
    auto blocks = pulledBlocks();
    const std::vector<std::shared_ptr<ZQCIMChatInfo>> chats{openGroup()};
    size_t sorted = 0;
    for (auto _ : state)
        sorted = sortOnQueue(queue, *blocks, chats).chats.begin()->second.size();
    state.counters["sorted"] = static_cast<double>(sorted);
    state.SetItemsProcessed(state.iterations() * kPulled);
}
BENCHMARK(BM_SortPulledOnModelQueue)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MergePulledIntoOpenChat(benchmark::State& state) {
    onMainThread();
    auto& model = *ZQCIMGroupMsgModel::sharedInstance();
    auto chat = openGroup();
    auto queue = base::DispatchQueue::createSerial("modelQuene");
    const auto prepared = sortOnQueue(queue, *pulledBlocks(), {chat});
    ZQCIMMsgList shown;
    for (int i = 1; i <= kShown; ++i)
        shown.push_back(message(i));
    for (auto _ : state) {
        state.PauseTiming();
        model.resetForTesting();
        *model.getChatMessages(chat) = shown;
        ZQCIMPullResult result = prepared;
        ZQCIMMsgList interest;
        state.ResumeTiming();
        benchmark::DoNotOptimize(model.mergeNewNotifyChatMessages(result, chat, interest));
    }
    // What the last merge left shown: the 5,000 and the 200.
    state.counters["shown"] = static_cast<double>(model.getChatMessages(chat)->size());
    model.resetForTesting();
    state.SetItemsProcessed(state.iterations() * kPulled);
}
BENCHMARK(BM_MergePulledIntoOpenChat)->Unit(benchmark::kMillisecond);

void BM_FirstFillOfAThousand(benchmark::State& state) {
    onMainThread();
    static const zqbench::BenchFolder folder("zequa-chatbench");
    const auto path = folder.path() / "chat-fill.sqlite";
    std::filesystem::remove(path);
    auto db = std::make_shared<ZQCIMDB>(path);
    ZQCIMDBManager::sharedInstance()->setNewDBInstance(db);
    ZQCIMDBManager::sharedInstance()->asynDB().queue()->sync([&] {
        auto table = db->dynamicTableNameWithType("group", kGroup);
        db->dynamicCreateTableWithType("group", kGroup);
        for (int i = 1; i <= kFirstFill; ++i) {
            auto item = message(i);
            db->insertNewRowInTable(*table, *base::Dictionary::create({{"msgid", *item->msgId},
                                                                       {"recordId", *item->recordId},
                                                                       {"content", kBody},
                                                                       {"uid", *item->userId},
                                                                       {"msgtype", "1"},
                                                                       {"create_time", *item->createTime}}));
        }
        db->sync();
    });
    auto& manager = *ZQCIMChatModelManager::sharedInstance();
    bool loaded = false;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        ZQCIMChatModelManager::kMsgChangedNotification, nullptr, [&](const base::Notification&) { loaded = true; });
    for (auto _ : state) {
        loaded = false;
        manager.loadChatMsgs(openGroup(), kFirstFill);
        while (!loaded)
            base::RunLoop::main().runOnce(0.001);
    }
    manager.resetForTesting();
    ZQCIMGroupMsgModel::sharedInstance()->resetForTesting();
    ZQCIMDBManager::sharedInstance()->setNewDBInstance(nullptr);
    state.SetItemsProcessed(state.iterations() * kFirstFill);
}
BENCHMARK(BM_FirstFillOfAThousand)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
