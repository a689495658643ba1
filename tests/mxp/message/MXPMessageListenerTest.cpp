#include "mxp/message/MXPMessageManager.h"

#include "mxp/message/MXPMessageBusTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using zqtest::MessageBusTest;
using Strings = std::vector<std::string>;

TEST_F(MessageBusTest, TagsCountOnAcrossClassAndInstanceFormsAndResets) {
    const int64_t start = bus().currentTag();
    EXPECT_GE(start, 0);
    EXPECT_EQ(MXPMessageManager::genUniqueTag(), start + 1);
    EXPECT_EQ(MXPMessageManager::sharedInstance()->genUniqueTag(), start + 2);
    EXPECT_EQ(bus().currentTag(), start + 2);
    // A reset forgets registrations, not the tags handed out: an owner made
    // before it keeps a tag no newer owner is given.
    bus().resetForTesting();
    EXPECT_EQ(MXPMessageManager::genUniqueTag(), start + 3);
}

TEST_F(MessageBusTest, RemovingByTagTakesOnlyThatOwnersListenersAndKeepsTheLists) {
    struct Case {
        const char* name;
        int64_t removedTag;
        Strings heard;
    };
    const Case kCases[] = {
        {"a screen's tag", 4, {"untagged 30", "other 31"}},
        {"tag 0 takes the untagged", 0, {"screen 30", "screen 31", "other 31"}},
        {"an unused tag takes nothing", 99, {"untagged 30", "screen 30", "screen 31", "other 31"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        bus().resetForTesting();
        registerTask(30, "task", true);
        registerTask(31, "task", true);
        auto kept = std::vector{listener(30, "untagged 30"), listener(30, "screen 30", 0, 4),
                                listener(31, "screen 31", 0, 4), listener(31, "other 31", 1, 5)};

        bus().removeListenerByTag(c.removedTag);
        calls_.clear();
        bus().sendRequestMessage(request(30));
        bus().sendRequestMessage(request(31));
        std::erase(calls_, "task");
        EXPECT_EQ(calls_, c.heard);
        EXPECT_EQ(bus().listenerList().size(), 2u) << "emptied lists stay";
    }
}

TEST_F(MessageBusTest, ListenersByCommandInCallOrderAndAskingCreatesTheList) {
    auto low = listener(40, "low", -3);
    auto high = listener(40, "high", 2);
    auto zero = listener(40, "zero", 0);
    EXPECT_EQ(bus().getListenersByCmd(40), (std::vector<std::shared_ptr<MXPMessageListener>>{low, zero, high}));

    EXPECT_FALSE(bus().listenerList().contains(41));
    EXPECT_TRUE(bus().getListenersByCmd(41).empty());
    EXPECT_TRUE(bus().listenerList().contains(41));
    EXPECT_TRUE(bus().listenerList().at(41).empty());
}

TEST_F(MessageBusTest, RemoveListenerTakesThatObjectOnly) {
    registerTask(42, "task", true);
    auto a = listener(42, "a");
    auto b = listener(42, "b");
    bus().removeListener(a);
    bus().removeListener(nullptr);
    bus().sendRequestMessage(request(42));
    EXPECT_EQ(calls_, (Strings{"task", "b"}));
}

// The usual pattern: a listener made in place and handed over, which only
// the bus holds, hears every answer until its owner removes it by tag.
TEST_F(MessageBusTest, ListenerOnlyTheBusHoldsHearsUntilRemovedByTag) {
    registerTask(43, "task", true);
    auto kept = listener(43, "kept", 1);
    listener(43, "made in place", 0, 9);

    bus().sendRequestMessage(request(43));
    EXPECT_EQ(calls_, (Strings{"task", "made in place", "kept"}));
    ASSERT_EQ(bus().getListenersByCmd(43).size(), 2u);

    bus().removeListenerByTag(9);
    calls_.clear();
    bus().sendRequestMessage(request(43));
    EXPECT_EQ(calls_, (Strings{"task", "kept"}));

    // An empty block is skipped.
    kept->onCallback = nullptr;
    calls_.clear();
    bus().sendRequestMessage(request(43));
    EXPECT_EQ(calls_, Strings{"task"});
}

TEST_F(MessageBusTest, RegisteringOffTheMainThreadIsIgnored) {
    auto task = std::make_shared<MXPCustomMessageTaskConfig>(3000020, nullptr);
    auto hearing = std::make_shared<MXPCustomMessageListener>(3000020, nullptr);
    bool taskStored = true;
    bool listenerAdded = true;
    std::thread worker([&] {
        taskStored = bus().registerTaskConfig(task);
        listenerAdded = bus().addListener(hearing);
    });
    worker.join();

    EXPECT_FALSE(taskStored);
    EXPECT_FALSE(listenerAdded);
    EXPECT_EQ(bus().getTaskByCmd(3000020), nullptr);
    EXPECT_TRUE(bus().getListenersByCmd(3000020).empty());
    EXPECT_EQ(warnings_.size(), 2u);

    EXPECT_TRUE(bus().registerTaskConfig(task));
    EXPECT_TRUE(bus().addListener(hearing));
    EXPECT_FALSE(bus().registerTaskConfig(nullptr));
    EXPECT_FALSE(bus().addListener(nullptr));
}

} // namespace
