// The IM store under the crash harness through the pull's handler: a save is
// one pulled message whose finish was posted; a reader finds every one of
// them whole and no group cursor ahead of its messages, also after the file
// was damaged between runs.
#include "app/account/ZQCAccountSettings.h"
#include "app/imstore/ZQCIMDBListener.h"
#include "app/imstore/ZQCIMDBMessageHandlerFactory.h"
#include "app/imstore/ZQCIMDBTaskPreHandler.h"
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

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace im_store_durability_test {

using Loaded = base::Result<std::optional<std::string>>;

// Catches one answer of the IM service for ask(). The flag is kept apart from the value, so that
// an empty value can still count as an answer.
class Answer : public ZQCIMServiceDelegate {
public:
    void handleIMDBResult(const base::Value& value, const std::shared_ptr<base::Dictionary>&) override {
        result = value;
        answered = true;
    }
    base::Value result;
    bool answered = false;
};

// Has no fields: a save and the load that judges it run in different processes and share only the
// files. So the group id must follow from the key alone, and the message id from the text alone.
class PulledMessageStore final : public zqtest::durability::StoreAdapter {
public:
    const char* name() const override { return "IM store through the pull's handler"; }
    void open() override {
        auto account = std::make_shared<UserAccountData>();
        // Must stay the id that databaseFile() asks for, so that the damage cases hit the file
        // this login uses.
        account->uID = "100";
        ZQCAccountSettings::sharedSettings()->addUserLogin(account);
        ZQCIMDBListener::sharedInstance()->resetDB();
    }
    // Key "kN" is group 710N; the save's counter orders its message.
    bool save(const std::string& key, const std::string& text) override {
        // One id serves as msgId and recordId, and grows with the counter, so a later save of a
        // key is also the newer message.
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
        // The same number picks the handler below; the two must change together.
        data->messageType = 202003;
        data->rspItem = answer;
        auto info = std::make_shared<ZQCIMDBMsgHandlerInfo>();
        info->msgData = data;
        bool finished = false;
        // Registered before the message is handed over, so that a finish posted during that call
        // is not missed.
        auto token = base::NotificationCenter::defaultCenter().addObserver(
            ZQCIMDBMsgHandlerInfo::kFinishNotification, nullptr, [&](const base::Notification& note) {
                // Only the finish of this very info counts, and once seen it stays seen when other
                // notifications follow.
                finished = finished || note.objectAs<ZQCIMDBMsgHandlerInfo>() == info;
            });
        ZQCIMDBMessageHandlerFactory::handlerWithMessageType(202003)->handleIMDBMessage(info);
        return zqtest::runUntil([&] { return finished; });
    }
    // Group tables keep their newest messages when trimmed.
    int keptSaves() const override { return static_cast<int>(ZQCIMDBTaskGroupMsgPreHandler::kKeep); }
    Loaded load(const std::string& key) override {
        BASE_TRY_ASSIGN(auto texts, loadEvery(key));
        // No message at all is an empty value, not an error; a failed read has already returned
        // through the macro above.
        if (texts.empty())
            return std::optional<std::string>();
        // Relies on the page coming newest first; nothing is sorted here.
        return std::optional<std::string>(texts.front());
    }
    // Every message of the group, newest first.
    base::Result<std::vector<std::string>> loadEvery(const std::string& key) override {
        auto page = ask([&](const auto& delegate) {
            ZQCIMService::sharedInstance()->getMsgInGroup(groupOf(key), std::string("-1"), 0, delegate, nullptr);
        });
        auto rows = page.array();
        // An answer that is no array is a failed read. An empty array is not: it means a group
        // without messages.
        if (!rows)
            return base::Error::make(base::Error::kCorrupt, "the page could not be read");
        std::vector<std::string> texts;
        int64_t newest = 0;
        for (const auto& entry : *rows) {
            auto message = entry.objectAs<ZQCIMMsgItem>();
            if (!message || !message->content)
                return base::Error::make(base::Error::kCorrupt, "a message has no content");
            // Takes the maximum rather than the first entry, so the cursor check does not depend
            // on the page's order. A message without an id counts as 0.
            newest = std::max(newest, base::longLongValue(message->msgId.value_or("0")));
            texts.push_back(*message->content);
        }
        // Without messages there is no newest id to compare with, so the cursor is read only for
        // groups that have some.
        if (texts.empty())
            return texts;
        auto list = ask([&](const auto& delegate) {
            ZQCIMService::sharedInstance()->getGroupInGroupList(base::Dictionary::create({{"gid", groupOf(key)}}),
                                                                delegate, nullptr);
        });
        auto row = list.dictionary();
        const auto* cursor = row ? row->find("last_msgid") : nullptr;
        // The cursor may come back as a number or as text. A missing row or field gives 0, which
        // is never ahead.
        const int64_t stored = !cursor              ? 0
                               : cursor->isNumber() ? cursor->int64Value()
                                                    : base::longLongValue(cursor->stringOr("0"));
        // With messages 800 and 900, a cursor of 900 or less passes, while 1000 claims a message
        // the file does not hold.
        if (stored > newest)
            return base::Error::make(base::Error::kCorrupt, "the group's cursor is ahead of its messages");
        return texts;
    }
    std::optional<std::filesystem::path> databaseFile() const override {
        return ZQCIMDBListener::getIMDataBasePathWithUserID(std::string("100"));
    }
    const std::vector<zqtest::FileDamage>& damages() const override { return zqtest::everyDatabaseDamage(); }

private:
    // Swaps the key's letter for a fixed prefix: "k3" becomes "7103".
    static std::string groupOf(const std::string& key) { return "710" + key.substr(1); }
    // The counter after the key's "#", times 100 (the stored id form).
    static std::string messageIdOf(const std::string& text) {
        const auto hash = text.find('#');
        // One is added before multiplying, so counter 0 gives 100 and no message has the id 0, the
        // value that stands for "none" in loadEvery(). "k2#7#..." gives (7 + 1) * 100 = "800".
        return std::to_string((base::longLongValue(text.substr(hash + 1)) + 1) * 100);
    }
    template <class Request> base::Value ask(Request request) {
        auto answer = std::make_shared<Answer>();
        // The service is handed a weak pointer, so the local `answer` must stay alive until the
        // wait ends.
        request(std::weak_ptr<ZQCIMServiceDelegate>(answer));
        zqtest::runUntil([&] { return answer->answered; });
        // Still the default value when the wait ended without an answer.
        return answer->result;
    }
};

class IMStoreDurabilityTest : public testing::Test {
protected:
    zqtest::durability::ChildStart childStart() {
        // The folder is copied into the closure as text, so the child start does not reach back
        // into the fixture. What it sets applies to the forked child and leaves the test process
        // as it was.
        return [folder = home_.preferences().string()] {
            base::RunLoop::setMainThread();
            base::DispatchQueue::setManualForTesting(false);
            base::UserDefaults::openStandard(folder);
        };
    }

    // gtest builds a new fixture for each test, so one home serves all the children of a test.
    zqtest::AppTestHome home_;
};

TEST_F(IMStoreDurabilityTest, KeepsEveryPulledMessageWhoseFinishWasPostedAcrossKills) {
    PulledMessageStore store;
    zqtest::durability::expectSurvivesKills(store, childStart(), zqtest::durability::KillPlan::fromEnvironment());
}

// The account's file damaged between runs in every way: the next start keeps
// what still reads, no cursor ahead of a kept message, and every message
// pulled from then on survives the kills, the first of which may land inside
// the salvage.
TEST_F(IMStoreDurabilityTest, ADamagedFileKeepsWhatReadsAndEveryPullAfterIt) {
    PulledMessageStore store;
    auto plan = zqtest::durability::KillPlan::fromEnvironment();
    // The kills are made anew for each kind of damage, hence half as many: 20 become 10. A plan of
    // 1 would halve to 0, so at least one is kept.
    plan.kills = std::max(1, plan.kills / 2);
    for (const auto& c : store.damages()) {
        SCOPED_TRACE(c.name);
        // The path is looked up when the damage is done, not when the closure is made.
        zqtest::durability::expectRecoversFromDamage(
            store, childStart(), [&] { c.damage(*store.databaseFile()); }, plan);
        // A fatal gtest failure only leaves the function it occurs in, so without this check the
        // loop would go on to the next damage.
        if (HasFatalFailure())
            return;
    }
}

} // namespace im_store_durability_test
