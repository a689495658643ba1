// The IM store under the crash harness through the pull's handler: a save is
// one pulled message whose finish was posted; a reader finds each of them
// whole and no group cursor ahead of its messages.
#include "app/account/ZQCAccountSettings.h"
#include "app/imstore/ZQCIMDBListener.h"
#include "app/imstore/ZQCIMDBMessageHandlerFactory.h"
#include "app/imstore/ZQCIMService.h"
#include "app/items/ZQCGroupMsgIDL.h"
#include "app/support/AppTestHome.h"
#include "durability/CrashHarness.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/UserDefaults.h"
#include "support/MainLoopWait.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace im_store_durability_test {

using Loaded = base::Result<std::optional<std::string>>;

class Answer : public ZQCIMServiceDelegate {
public:
    void handleIMDBResult(const base::Value& value, const std::shared_ptr<base::Dictionary>&) override {
        result = value;
        answered = true;
    }
    base::Value result;
    bool answered = false;
};

class PulledMessageStore final : public zqtest::durability::StoreAdapter {
public:
    const char* name() const override { return "IM store through the pull's handler"; }
    void open() override {
        auto account = std::make_shared<UserAccountData>();
        account->uID = "100";
        ZQCAccountSettings::sharedSettings()->addUserLogin(account);
        ZQCIMDBListener::sharedInstance()->resetDB();
    }
    // Key "kN" is group 710N; the save's counter orders its message.
    bool save(const std::string& key, const std::string& text) override {
        const auto id = messageIdOf(text);
        auto message = std::make_shared<ZQCIMMsgItem>();
        message->msgId = id;
        message->recordId = id;
        message->userId = "8";
        message->msgType = "1";
        message->content = text;
        auto block = std::make_shared<ZQCIMGroupItem>();
        block->groupId = groupOf(key);
        block->groupType = "3";
        block->msgList = base::Array::create({message});
        auto answer = std::make_shared<ZQCGroupMsgIDL>();
        answer->groupMsg = base::Array::create({block});
        auto data = std::make_shared<ZQCMessageData>();
        data->messageType = 202003;
        data->rspItem = answer;
        auto info = std::make_shared<ZQCIMDBMsgHandlerInfo>();
        info->msgData = data;
        bool finished = false;
        auto token = base::NotificationCenter::defaultCenter().addObserver(
            ZQCIMDBMsgHandlerInfo::kFinishNotification, nullptr, [&](const base::Notification& note) {
                finished = finished || note.objectAs<ZQCIMDBMsgHandlerInfo>() == info;
            });
        ZQCIMDBMessageHandlerFactory::handlerWithMessageType(202003)->handleIMDBMessage(info);
        return zqtest::runUntil([&] { return finished; });
    }
    Loaded load(const std::string& key) override {
        auto page = ask([&](const auto& delegate) {
            ZQCIMService::sharedInstance()->getMsgInGroup(groupOf(key), std::string("-1"), 1, delegate, nullptr);
        });
        auto rows = page.array();
        if (!rows)
            return base::Error::make(base::Error::kCorrupt, "the page could not be read");
        if (rows->empty())
            return std::optional<std::string>();
        auto newest = (*rows)[0].objectAs<ZQCIMMsgItem>();
        if (!newest || !newest->content)
            return base::Error::make(base::Error::kCorrupt, "the newest message has no content");
        auto list = ask([&](const auto& delegate) {
            ZQCIMService::sharedInstance()->getGroupInGroupList(base::Dictionary::create({{"gid", groupOf(key)}}),
                                                                delegate, nullptr);
        });
        auto row = list.dictionary();
        const auto* cursor = row ? row->find("last_msgid") : nullptr;
        const int64_t stored = !cursor              ? 0
                               : cursor->isNumber() ? cursor->int64Value()
                                                    : base::longLongValue(cursor->stringOr("0"));
        if (stored > base::longLongValue(newest->msgId.value_or("0")))
            return base::Error::make(base::Error::kCorrupt, "the group's cursor is ahead of its messages");
        return std::optional<std::string>(*newest->content);
    }

private:
    static std::string groupOf(const std::string& key) { return "710" + key.substr(1); }
    // The counter after the key's "#", times 100 (the stored id form).
    static std::string messageIdOf(const std::string& text) {
        const auto hash = text.find('#');
        return std::to_string((base::longLongValue(text.substr(hash + 1)) + 1) * 100);
    }
    template <class Request> base::Value ask(Request request) {
        auto answer = std::make_shared<Answer>();
        request(std::weak_ptr<ZQCIMServiceDelegate>(answer));
        zqtest::runUntil([&] { return answer->answered; });
        return answer->result;
    }
};

class IMStoreDurabilityTest : public testing::Test {
protected:
    zqtest::AppTestHome home_;
};

TEST_F(IMStoreDurabilityTest, KeepsEveryPulledMessageWhoseFinishWasPostedAcrossKills) {
    PulledMessageStore store;
    zqtest::durability::expectSurvivesKills(
        store,
        [folder = home_.preferences().string()] {
            base::RunLoop::setMainThread();
            base::DispatchQueue::setManualForTesting(false);
            base::UserDefaults::openStandard(folder);
        },
        zqtest::durability::KillPlan::fromEnvironment());
}

} // namespace im_store_durability_test
