#include "mxp/message/MXPMessageManager.h"

#include "mxp/message/MXPMessageBusTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using zqtest::MessageBusTest;
using Strings = std::vector<std::string>;

TEST_F(MessageBusTest, RulesAndListenersRunInAscendingPriorityEqualOnesInArrivalOrder) {
    struct Case {
        const char* name;
        std::vector<int64_t> priorities;
        // Indexes of the additions in call order.
        std::vector<int> order;
    };
    const Case kCases[] = {
        {"mixed with ties", {5, -1, 5}, {1, 0, 2}},
        {"all equal", {0, 0, 0}, {0, 1, 2}},
        {"descending", {3, 2, 1}, {2, 1, 0}},
        {"extremes", {INT64_MAX, 0, INT64_MIN, 0}, {2, 1, 3, 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        bus().resetForTesting();
        registerTask(5, "task", true);
        std::vector<std::shared_ptr<MXPMessageListener>> kept;
        for (size_t i = 0; i < c.priorities.size(); ++i) {
            std::string n = std::to_string(i);
            requestRule(5, "request " + n, c.priorities[i]);
            responseRule(5, "response " + n, c.priorities[i]);
            kept.push_back(listener(5, "listener " + n, c.priorities[i]));
        }
        calls_.clear();
        bus().sendRequestMessage(request(5));

        Strings expected;
        for (const char* stage : {"request ", "", "response ", "listener "}) {
            if (*stage == '\0') {
                expected.push_back("task");
                continue;
            }
            for (int i : c.order)
                expected.push_back(stage + std::to_string(i));
        }
        EXPECT_EQ(calls_, expected);
    }
}

TEST_F(MessageBusTest, WhichRulesAndListenersApplyToACommand) {
    struct Case {
        const char* name;
        int64_t sent;
        Strings calls;
    };
    registerTask(0, "task 0", true);
    registerTask(11, "task 11", true);
    requestRule(0, "any request");
    requestRule(11, "request 11");
    responseRule(0, "any response");
    responseRule(12, "response 12");
    auto zero = listener(0, "listener 0");
    auto eleven = listener(11, "listener 11");
    const Case kCases[] = {
        {"command 0 is heard by the listener of 0", 0, {"any request", "task 0", "any response", "listener 0"}},
        {"rules of the command and of all",
         11,
         {"any request", "request 11", "task 11", "any response", "listener 11"}},
        {"no task: no rule", 12, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        calls_.clear();
        bus().sendRequestMessage(request(c.sent));
        EXPECT_EQ(calls_, c.calls);
    }
}

TEST_F(MessageBusTest, DispatchCallableDirectly) {
    responseRule(0, "rule");
    auto hearing = listener(13, "listener");
    bus().dispatchResponsedMessage(std::make_shared<MXPCustomResponsedMessage>(request(13), base::Value()));
    EXPECT_EQ(calls_, (Strings{"rule", "listener"}));
}

// A walk sees the lists as they stood when it began, minus what was removed
// during it.
TEST_F(MessageBusTest, ChangesDuringDispatch) {
    struct Fixture {
        std::shared_ptr<MXPCustomMessageListener> first, second;
    };
    struct Case {
        const char* name;
        // Run by the first listener.
        void (*action)(MessageBusTest&, Fixture&, std::shared_ptr<MXPCustomMessageListener>& added);
        Strings firstSend;
        Strings secondSend;
    };
    const Case kCases[] = {
        {"removing a later listener skips it",
         [](MessageBusTest&, Fixture& f, auto&) { MXPMessageManager::sharedInstance()->removeListener(f.second); },
         {"task", "first"},
         {"task", "first"}},
        {"removing itself still lets the rest run",
         [](MessageBusTest&, Fixture& f, auto&) { MXPMessageManager::sharedInstance()->removeListener(f.first); },
         {"task", "first", "second"},
         {"task", "second"}},
        {"removing by tag skips the tagged",
         [](MessageBusTest&, Fixture&, auto&) { MXPMessageManager::sharedInstance()->removeListenerByTag(7); },
         {"task", "first"},
         {"task"}},
        {"the owner letting go does not stop it: the bus holds it",
         [](MessageBusTest&, Fixture& f, auto&) { f.second.reset(); },
         {"task", "first", "second"},
         {"task", "first", "second"}},
        {"an added listener waits for the next send",
         [](MessageBusTest&, Fixture&, std::shared_ptr<MXPCustomMessageListener>& added) {
             if (added)
                 return;
             added = std::make_shared<MXPCustomMessageListener>(20, nullptr);
             added->priority = 5;
             MXPMessageManager::sharedInstance()->addListener(added);
         },
         {"task", "first", "second"},
         {"task", "first", "second", "added"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        bus().resetForTesting();
        registerTask(20, "task", true);
        Fixture f;
        std::shared_ptr<MXPCustomMessageListener> added;
        f.first = std::make_shared<MXPCustomMessageListener>(
            20, [&, action = c.action](const std::shared_ptr<MXPResponsedMessage>&) {
                calls_.push_back("first");
                action(*this, f, added);
                if (added && !added->onCallback)
                    added->onCallback = [this](const std::shared_ptr<MXPResponsedMessage>&) {
                        calls_.push_back("added");
                    };
            });
        f.first->tag = 7;
        f.second = std::make_shared<MXPCustomMessageListener>(
            20, [this](const std::shared_ptr<MXPResponsedMessage>&) { calls_.push_back("second"); });
        f.second->priority = 1;
        f.second->tag = 7;
        bus().addListener(f.first);
        bus().addListener(f.second);

        calls_.clear();
        bus().sendRequestMessage(request(20));
        EXPECT_EQ(calls_, c.firstSend);
        calls_.clear();
        bus().sendRequestMessage(request(20));
        EXPECT_EQ(calls_, c.secondSend);
    }
}

TEST_F(MessageBusTest, RuleRemovedByAnEarlierRuleDoesNotRun) {
    registerTask(21, "task");
    std::shared_ptr<MXPCustomMessageRequestRule> later;
    auto earlier = std::make_shared<MXPCustomMessageRequestRule>(0, [&](const std::shared_ptr<MXPRequestMessage>&) {
        calls_.push_back("earlier");
        bus().removeRule(later);
        bus().removeRule(std::make_shared<MXPCustomMessageResponseRule>(0, nullptr));
    });
    bus().addRule(earlier);
    later = requestRule(0, "later", 1);
    bus().sendRequestMessage(request(21));
    EXPECT_EQ(calls_, (Strings{"earlier", "task"}));
}

TEST_F(MessageBusTest, OnlyCustomRuleKindsAreTaken) {
    registerTask(22, "task", true);
    auto plainRequest = std::make_shared<MXPMessageRequestRule>(
        0, [this](const std::shared_ptr<MXPRequestMessage>&) { calls_.push_back("plain request rule"); });
    auto plainResponse = std::make_shared<MXPMessageResponseRule>(
        0, [this](const std::shared_ptr<MXPResponsedMessage>&) { calls_.push_back("plain response rule"); });
    bus().addRule(plainRequest);
    bus().addRule(plainResponse);
    bus().addRule(nullptr);
    auto rule = requestRule(22, "rule");
    bus().removeRule(plainRequest);
    bus().sendRequestMessage(request(22));
    EXPECT_EQ(calls_, (Strings{"rule", "task"}));

    bus().removeRule(rule);
    calls_.clear();
    bus().sendRequestMessage(request(22));
    EXPECT_EQ(calls_, Strings{"task"});
}

} // namespace
