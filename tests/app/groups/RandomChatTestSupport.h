/*
 * Gives random chat tests a fixture in which the room manager's commands end up in a list with
 * their times, and helpers that build the answers. A test lets the virtual clock run, finds the
 * commands in sent_ and turns one into an answer with answerOf, which it hands to the code under
 * test. Timing can be checked exactly because every entry is stamped with the virtual time since
 * the start. The manager, settings, service and listener are shared instances, so they are reset
 * around the tests.
 */
#pragma once

// The random chat's logic on virtual time over the real IM store, with its
// room commands written down instead of sent.
#include "app/groups/ZQCIMRandomChatRoomManager.h"

#include "app/imstore/ZQCIMDBListener.h"
#include "app/imstore/ZQCIMService.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/items/ZQCIMGroupResultItems.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/request/ZQCMessageData.h"
#include "app/settings/SyncData.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/support/AppTestHome.h"
#include "app/support/IMStoreTestDB.h"
#include "app/widgets/WidgetTestPictures.h"

#include "mxp/message/MXPCustomMessageTaskConfig.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"

#include "platform/base/Json.h"

#include "support/NotificationRecorder.h"
#include "support/TestValues.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace randomchattest {

// One command as it was handed to the sender. The input is null when the command's value was not a
// dictionary, and text() then gives an empty string.
struct Sent {
    int64_t cmd = 0;
    std::shared_ptr<base::Dictionary> input;
    // Seconds since the test's start.
    double at = 0;

    std::string text(const char* key) const { return input ? input->lookup(key).stringOr() : std::string(); }
};

// The answer to a written-down command: its result item, or an error.
inline std::shared_ptr<ZQCMessageData> answerOf(const Sent& request, std::shared_ptr<ZQCIMBaseMessageItem> item,
                                                bool failed = false) {
    // The answer carries the request's own command and input, so the receiver can tell which
    // request it belongs to. With failed set the item is still passed along, and the error is
    // added to it.
    auto message = std::make_shared<ZQCMessageData>();
    message->messageType = static_cast<int32_t>(request.cmd);
    message->reqParm = base::Value(request.input);
    message->rspItem = std::move(item);
    if (failed)
        message->error = base::Error("im", 2230001, base::Dictionary::create({{"usermsg", base::Value("房间不存在")}}));
    return message;
}

// Members' portraits behind the big-portrait host, in five colours, as if
// loaded: the banner and the seats show them at once.
inline void storePortraits(const std::string& host, const std::vector<std::string>& keys) {
    // A reference to the shared settings' own pointer, so the object made here when there is none
    // stays in place for the code under test.
    auto& sync = ZQCSyncSettings::getInstance()->syncData;
    if (!sync)
        sync = std::make_shared<SyncData>();
    sync->userBigPhotoHost = host;
    // Colours repeat after five: the sixth portrait looks like the first.
    const uint32_t colours[] = {0x4FA3E0, 0xE8A33D, 0x6BA5E3, 0xC0587E, 0x5DB37E};
    for (size_t i = 0; i < keys.size(); ++i)
        ZQCWebImageCache::sharedInstance()->storeImage(zqtest::bandedPicture(80, 80, colours[i % 5]), host + keys[i],
                                                       false);
}

// Writes down the parameter objects the bus brings to screen command `cmd`.
template <class Config> void recordOpens(int64_t cmd, std::vector<std::shared_ptr<Config>>& opened) {
    // The task stays registered with the shared message manager and keeps a reference to opened,
    // so the vector must live as long as the command may still be sent.
    auto task = std::make_shared<MXPCustomMessageTaskConfig>(
        cmd, [&opened](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
            opened.push_back(message->dataConfig.objectAs<Config>());
            return nullptr;
        });
    task->isSynchronized = true;
    MXPMessageManager::sharedInstance()->registerTaskConfig(task);
}

class RandomChatTest : public testing::Test {
protected:
    // The recording sender goes in after the manager's reset, and the start time is taken last, so
    // times count from the beginning of the test's own body.
    void SetUp() override {
        ZQCIMSettings::sharedInstance()->resetForTesting();
        ZQCIMService::sharedInstance()->resetForTesting();
        manager().resetForTesting();
        manager().setCommandSenderForTesting(recordInto());
        start_ = time_.uptime();
    }
    // The manager is reset first, then work still queued is run off while the fixture's members it
    // may touch are alive.
    void TearDown() override {
        manager().resetForTesting();
        time_.runUntilIdle();
        ZQCIMSettings::sharedInstance()->resetForTesting();
    }

    static ZQCIMRandomChatRoomManager& manager() { return *ZQCIMRandomChatRoomManager::sharedInstance(); }

    // Returning true reports each command as sent. Nothing answers by itself: the manager waits
    // until a test provides an answer.
    ZQCIMRandomChatRoomManager::CommandSender recordInto() {
        return [this](int64_t cmd, const base::Value& input) {
            sent_.push_back({cmd, input.dictionary(), time_.uptime() - start_});
            return true;
        };
    }
    // Returns copies, so the result stays valid while further commands are written into sent_.
    std::vector<Sent> sentOf(int64_t cmd) const {
        std::vector<Sent> found;
        std::copy_if(sent_.begin(), sent_.end(), std::back_inserter(found),
                     [cmd](const Sent& s) { return s.cmd == cmd; });
        return found;
    }
    std::vector<double> timesOf(int64_t cmd) const {
        std::vector<double> times;
        for (const auto& sent : sentOf(cmd))
            times.push_back(sent.at);
        return times;
    }
    // Moves on one second at a time, answering each new room query with
    // `answer` (nothing: no answer).
    void run(double seconds, const std::function<void(const Sent&)>& answer = {}) {
        // Whole seconds only: run(2.5) advances three times, at 0, 1 and 2 passed. Stepping this
        // way lets an answer given in one second affect what is sent in the next.
        for (double passed = 0; passed < seconds; ++passed) {
            const size_t before = sent_.size();
            time_.advance(1);
            if (!answer)
                continue;
            // Starts at the first command of this second, so no query is answered twice. The size
            // is read anew each round, so a query sent in response to an answer is answered too.
            for (size_t i = before; i < sent_.size(); ++i) {
                if (sent_[i].cmd == ZQCIMRandomChatRoomManager::kQueryCommand)
                    answer(sent_[i]);
            }
        }
    }

    // Status and time left may be absent, which tests an answer lacking them. The room is always
    // half full, 3 of 6.
    static std::shared_ptr<ZQCQueryChatRoomInfoIDL> roomInfo(std::optional<std::string> status,
                                                             std::optional<std::string> leftTime) {
        auto info = std::make_shared<ZQCQueryChatRoomInfoIDL>();
        info->status = std::move(status);
        info->leftTime = std::move(leftTime);
        info->userNum = "3";
        info->maxUserNum = "6";
        return info;
    }
    // Sender and time are the same for all messages, so only the id, type and content tell them
    // apart.
    static std::shared_ptr<ZQCIMMsgItem> message(const std::string& msgId, const std::string& type,
                                                 const std::string& content) {
        auto item = std::make_shared<ZQCIMMsgItem>();
        item->msgId = msgId;
        item->msgType = type;
        item->userId = "40010";
        item->content = content;
        item->createTime = "1419000000";
        return item;
    }
    // The event reports a full room, 6 of 6, as JSON text inside the message's content.
    static std::shared_ptr<ZQCIMMsgItem> startEvent(const std::string& msgId) {
        return message(msgId, "11", R"({"eventId":203,"eventParam":{"userNum":"6","maxUserNum":"6"}})");
    }

    // The bool exists only so that the reset can run as a member's initialiser.
    static bool quietListener() {
        ZQCIMDBListener::sharedInstance()->resetForTesting();
        return true;
    }

    // The order of these members matters, as they are initialised from top to bottom: the home
    // comes first, then the listener is reset, and only then do the clock and the store come up.
    // They are destroyed in the reverse order, so the home goes last.
    zqtest::AppTestHome home_;
    bool quiet_ = quietListener();
    zqtest::VirtualTime time_;
    zqtest::IMStoreTestDB db_;
    std::vector<Sent> sent_;
    double start_ = 0;
};

} // namespace randomchattest
