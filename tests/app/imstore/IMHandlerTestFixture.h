/*
 * Runs the message-store handlers against a fake store, so that a test can build an answer, pass
 * it to a handler and then check both the stored rows and the finishes. SetUp clears the
 * process-wide singletons before it logs in and installs the fake, and TearDown takes the fake out
 * again, so that one test's state does not reach the next. The info built around an item is also
 * the key by which its finishes are counted later.
 */
#pragma once

#include "app/imstore/IMHandlerStoreFake.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/imstore/ZQCIMDBMessageBaseHandler.h"
#include "app/imstore/ZQCIMDBMessageHandlerFactory.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/items/ZQCIMMsgItem.h"

#include "app/support/AppTestHome.h"

#include "support/NotificationRecorder.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace zqtest {

// The logged-in account "100", its IM settings, a fake store given to the
// handlers, and the finish notifications recorded.
class IMHandlerTest : public ::testing::Test {
protected:
    static constexpr const char* kAccount = "100";

    void SetUp() override {
        ZQCAccountSettings::resetForTesting();
        ZQCIMSettings::sharedInstance()->resetForTesting();
        auto account = std::make_shared<UserAccountData>();
        account->uID = kAccount;
        // A fatal failure here makes gtest skip the test body, though TearDown still runs.
        ASSERT_TRUE(ZQCAccountSettings::sharedSettings()->addUserLogin(account));
        // Comes after the login, so that the reload runs with account 100 already current.
        ZQCIMSettings::sharedInstance()->reloadSettings();
        ZQCIMDBMessageHandlerFactory::installStore(store_);
    }
    void TearDown() override {
        ZQCIMDBMessageHandlerFactory::installStore(nullptr);
        ZQCIMSettings::sharedInstance()->resetForTesting();
        ZQCAccountSettings::resetForTesting();
    }

    static ZQCIMSettings& settings() { return *ZQCIMSettings::sharedInstance(); }

    // A handler info holding an answer with `item` as its result.
    static std::shared_ptr<ZQCIMDBMsgHandlerInfo> answerInfo(int32_t command,
                                                             std::shared_ptr<ZQCIMBaseMessageItem> item) {
        auto message = std::make_shared<ZQCMessageData>();
        message->messageType = command;
        message->rspItem = std::move(item);
        auto info = std::make_shared<ZQCIMDBMsgHandlerInfo>();
        info->msgData = message;
        return info;
    }

    // The number of finishes posted with `info`.
    size_t finishesOf(const std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info) const {
        size_t count = 0;
        // Compares pointers, not contents: a finish posted with another info, even an equal one,
        // does not count.
        for (const auto& post : finishes_.posts())
            count += post.objectAs<ZQCIMDBMsgHandlerInfo>() == info ? 1 : 0;
        return count;
    }

    static std::shared_ptr<ZQCIMMsgItem> message(const char* msgId, const char* sender, const char* msgType = "1",
                                                 std::optional<std::string> content = std::nullopt) {
        auto item = std::make_shared<ZQCIMMsgItem>();
        item->msgId = msgId;
        item->recordId = msgId;
        item->userId = sender;
        item->msgType = msgType;
        // Only a missing content gets the default text; an empty string passed in is kept as it
        // is.
        item->content = content ? std::move(content) : std::optional<std::string>(R"([{"type":"0","text":"hi"}])");
        return item;
    }

    AppTestHome home_;
    VirtualTime time_;
    std::shared_ptr<IMHandlerStoreFake> store_ = std::make_shared<IMHandlerStoreFake>();
    NotificationRecorder finishes_{{ZQCIMDBMsgHandlerInfo::kFinishNotification}};
};

} // namespace zqtest
