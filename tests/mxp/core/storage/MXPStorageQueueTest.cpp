#include "mxp/core/storage/MXPStorage.h"

#include "mxp/core/storage/MXPStorageQueues.h"
#include "mxp/core/storage/StorageTestHome.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/RunLoop.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// An engine in memory that notes, for each call, the operation and the queue
// it ran on.
class RecordingEngine final : public MXPStorageProtocolInner {
public:
    explicit RecordingEngine(std::vector<std::string>& log) : log_(log) {}

    bool existObjectForKey(const std::string& key) override {
        note("exist", key);
        return values_.contains(key);
    }
    base::Result<std::optional<base::Data>> loadObjectForKey(const std::string& key) override {
        note("load", key);
        auto found = values_.find(key);
        return found == values_.end() ? std::nullopt : std::optional<base::Data>(found->second);
    }
    base::Status saveObject(std::span<const uint8_t> bytes, const std::string& key) override {
        note("save", key);
        values_[key] = base::Data(bytes.begin(), bytes.end());
        return base::okStatus();
    }
    base::Status removeObjectForKey(const std::string& key) override {
        note("remove", key);
        values_.erase(key);
        return base::okStatus();
    }

private:
    void note(const std::string& operation, const std::string& key) {
        auto queue = base::DispatchQueue::current();
        log_.push_back(operation + " " + key + " on " + (queue ? queue->label() : "no queue"));
    }

    std::vector<std::string>& log_;
    std::map<std::string, base::Data> values_;
};

class MXPStorageQueueTest : public testing::Test {
protected:
    std::string mainLabel() const { return base::DispatchQueue::main()->label(); }

    zqtest::StorageTestHome home_;
    zqtest::VirtualTime time_;
    std::vector<std::string> log_;
    MXPStorage storage_{"Queues", std::make_shared<RecordingEngine>(log_)};
};

TEST_F(MXPStorageQueueTest, SynchronousOperationsRunOnTheDiskQueue) {
    ASSERT_TRUE(storage_.setData(base::Data{1}, "a").ok());
    ASSERT_TRUE(storage_.dataForKey("a").ok());
    ASSERT_TRUE(storage_.removeDataForKey("a").ok());
    EXPECT_FALSE(storage_.isObjectForKeyExist("a"));
    EXPECT_EQ(log_, (std::vector<std::string>{"save a on com.nuvex.mxp.diskio", "load a on com.nuvex.mxp.diskio",
                                              "remove a on com.nuvex.mxp.diskio", "exist a on " + mainLabel()}));
}

TEST_F(MXPStorageQueueTest, AsynchronousBodiesTakeTurnsOnTheAsyncQueueAndHandlersRunOnMainInIssueOrder) {
    std::vector<std::string> handlers;
    auto handlerNote = [&](std::string name) {
        return [&handlers, name](auto) {
            EXPECT_TRUE(base::RunLoop::isMainThread());
            handlers.push_back(name + " on " + base::DispatchQueue::current()->label());
        };
    };
    storage_.saveString("first", "k", handlerNote("save 1"));
    MXPStorageQueues::asyncQueue()->async([&] { log_.push_back("between"); });
    storage_.saveString("second", "k", handlerNote("save 2"));
    storage_.loadStringForKey(
        "k", [&](base::Result<base::Value> read) { handlers.push_back("load " + read.value().stringOr()); });
    storage_.removeObjectForKey("k", handlerNote("remove"));
    EXPECT_TRUE(log_.empty()) << "nothing runs on the caller's thread";

    time_.runUntilIdle();
    EXPECT_EQ(log_,
              (std::vector<std::string>{"save k on com.nuvex.mxp.diskio", "between", "save k on com.nuvex.mxp.diskio",
                                        "load k on com.nuvex.mxp.diskio", "remove k on com.nuvex.mxp.diskio"}));
    EXPECT_EQ(handlers, (std::vector<std::string>{"save 1 on " + mainLabel(), "save 2 on " + mainLabel(), "load second",
                                                  "remove on " + mainLabel()}));
}

TEST_F(MXPStorageQueueTest, OperationsFinishWithoutHandlerOrStorage) {
    {
        MXPStorage dropped("Queues", storage_.storageInnerEngine());
        dropped.saveString("kept", "k", nullptr);
        dropped.setData(base::Data{1, 0, 0, 0}, "empty", nullptr);
    }
    time_.runUntilIdle();
    EXPECT_EQ(storage_.loadStringForKey("k").ensureOk(), base::Value("kept"));
    EXPECT_EQ(storage_.objectForKey("empty").ensureOk(), base::Value(base::Data{}));
}

// Also from another queue's work that the disk queue's work waits for: the
// disk queue is still this thread's, below the other one.
TEST_F(MXPStorageQueueTest, SynchronousCallFromTheDiskQueueRunsInPlace) {
    auto other = base::DispatchQueue::createSerial("com.example.other");
    for (bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "nested in another queue" : "on the disk queue");
        const std::string text = nested ? "nested" : "inner";
        base::Result<base::Value> read = base::Value();
        auto work = [&] {
            ASSERT_TRUE(storage_.saveString(text, "k").ok());
            read = storage_.loadStringForKey("k");
        };
        MXPStorageQueues::diskQueue()->sync([&] {
            if (nested)
                other->sync(work);
            else
                work();
        });
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(read.value(), base::Value(text));
    }
}

TEST(MXPStorageQueueThreads, SynchronousCallFromTheDiskQueueDoesNotWaitForItself) {
    zqtest::StorageTestHome home;
    MXPStorage storage("Threads", kMXPStorageTypeSqlite);
    bool stored = false;
    MXPStorageQueues::diskQueue()->sync([&] { stored = storage.saveString("x", "k").ok(); });
    EXPECT_TRUE(stored);
    EXPECT_EQ(storage.loadStringForKey("k").ensureOk(), base::Value("x"));
}

TEST(MXPStorageQueueThreads, AsynchronousSavesOnWorkerThreadsKeepIssueOrder) {
    zqtest::StorageTestHome home;
    base::RunLoop::setMainThread();
    MXPStorage storage("Threads", kMXPStorageTypeFile);
    constexpr int kSaves = 20;
    std::vector<int> order;
    for (int i = 0; i < kSaves; ++i)
        storage.saveString(std::to_string(i), "k", [&order, i](base::Status status) {
            EXPECT_TRUE(status.ok());
            order.push_back(i);
        });
    // Bounded: each pass waits for dispatched work at most a few seconds.
    for (int pass = 0; pass < 1000 && order.size() < kSaves; ++pass)
        base::RunLoop::main().runOnce(5);
    ASSERT_EQ(order.size(), size_t{kSaves});
    for (int i = 0; i < kSaves; ++i)
        EXPECT_EQ(order[i], i);
    EXPECT_EQ(storage.loadStringForKey("k").ensureOk(), base::Value(std::to_string(kSaves - 1)));
}

} // namespace
