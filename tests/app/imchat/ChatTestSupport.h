/*
 * Builds chat messages with fixed defaults, turns a message list into its record ids, and gives
 * tests a logged-in account on virtual time. The group message model is one shared instance, so
 * ChatTest resets it both before and after each test to keep messages from passing between tests.
 */
#pragma once

#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imchat/ZQCIMChatMsgUtility.h"
#include "app/imchat/ZQCIMGroupMsgModel.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/support/AppTestHome.h"
#include "app/support/TestLogin.h"

#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zqtest {

inline constexpr const char* kChatMe = "1001";
// Default sender of chatMsg, while ChatTest logs in as kChatMe: a message counts as someone else's
// unless the test passes another userId.
inline constexpr const char* kChatPeer = "2002";

// A chat message as pulls and lists hold it.
inline std::shared_ptr<ZQCIMMsgItem> chatMsg(std::optional<std::string> msgId, std::optional<std::string> recordId,
                                             std::optional<std::string> userId = kChatPeer,
                                             std::string content = R"([{"type":"0","text":"hi"}])",
                                             std::string msgType = "1") {
    auto item = std::make_shared<ZQCIMMsgItem>();
    item->msgId = std::move(msgId);
    item->recordId = std::move(recordId);
    item->userId = std::move(userId);
    item->content = std::move(content);
    item->msgType = std::move(msgType);
    // The same time for every item, so a test that depends on time order must set createTime
    // itself.
    item->createTime = "1700000000";
    return item;
}

// The record ids of a list, in order.
inline std::vector<std::string> recordIds(const ZQCIMMsgList& list) {
    std::vector<std::string> ids;
    // An item without a record id becomes "-", so the result keeps one entry per item and its
    // positions still match the list.
    for (const auto& item : list)
        ids.push_back(item->recordId.value_or("-"));
    return ids;
}

// A logged-in account on virtual time, and a fresh group message model.
class ChatTest : public ::testing::Test {
protected:
    void SetUp() override { ZQCIMGroupMsgModel::sharedInstance()->resetForTesting(); }
    void TearDown() override { ZQCIMGroupMsgModel::sharedInstance()->resetForTesting(); }

    ZQCIMGroupMsgModel& model() { return *ZQCIMGroupMsgModel::sharedInstance(); }

    AppTestHome home_;
    VirtualTime time_;
    TestLogin login_{kChatMe};
};

} // namespace zqtest
