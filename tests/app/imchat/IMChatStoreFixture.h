/*
 * Gives chat tests a fresh IM store, builders for chat identities and message rows, and a reader
 * for the record ids of a page answer. The settings and the store service are shared instances, so
 * SetUp resets them before each test. Rows from messageRow are in the stored column form, while
 * recordIds works on the items that come back.
 */
#pragma once

// The chat side over a real IM database of its own, on virtual time.
#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imstore/ZQCIMDBListener.h"
#include "app/imstore/ZQCIMService.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/support/AppTestHome.h"
#include "app/support/IMStoreTestDB.h"

#include "support/TestValues.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace imchattest {

class IMChatStoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ZQCIMSettings::sharedInstance()->resetForTesting();
        ZQCIMService::sharedInstance()->resetForTesting();
    }
    void TearDown() override { ZQCIMSettings::sharedInstance()->resetForTesting(); }

    static std::shared_ptr<ZQCIMChatInfo> chat(const std::string& id, int32_t type) {
        return ZQCIMChatInfo::chatInfo(id, type);
    }
    // A stored message whose record id is its message id (received).
    static std::shared_ptr<base::Dictionary> messageRow(int64_t id,
                                                        const std::string& content = R"([{"type":"0","text":"hi"}])",
                                                        int64_t createTime = 1418000000) {
        // The time grows by one second per 100 ids: id 1200 gives 1418000012 with the default
        // base, and ids 1200 to 1299 share that second. Every column is text except msg_state,
        // which is the number 0.
        return zqtest::dict({{"msgid", std::to_string(id)},
                             {"recordId", std::to_string(id)},
                             {"content", content},
                             {"uid", "70"},
                             {"msgtype", "1"},
                             {"create_time", std::to_string(createTime + id / 100)},
                             {"msg_state", 0}});
    }
    // The record ids of a page answer, in its order.
    static std::vector<std::string> recordIds(const base::Value& answer) {
        std::vector<std::string> ids;
        // An answer that is not an array gives an empty list, the same result as an empty page.
        if (const auto* items = answer.arrayView()) {
            for (const auto& value : *items) {
                auto item = value.objectAs<ZQCIMMsgItem>();
                // A value that is no message item, or an item without a record id, shows as "?"
                // and keeps its place in the order.
                ids.push_back(item && item->recordId ? *item->recordId : "?");
            }
        }
        return ids;
    }

    zqtest::AppTestHome home_;
    // The value only gives the call a place in the member order: it runs after home_ is set up and
    // before db_ is built.
    bool quiet_ = zqtest::quietIMDBListener();
    zqtest::VirtualTime time_;
    zqtest::IMStoreTestDB db_;
    std::shared_ptr<zqtest::IMAnswers> answers_ = std::make_shared<zqtest::IMAnswers>();
};

} // namespace imchattest
