#pragma once

// The long connection as the start-up installs it, against the peer's IM
// service, on virtual time: the keeper, the online session and the
// account's IM store of a signed-in test account.
#include "IMPeerSupport.h"

#include "app/imstore/ZQCIMService.h"
#include "app/support/IMStoreTestDB.h"
#include "app/imtransport/ZQCAESModel.h"
#include "app/imtransport/ZQCIMManager.h"
#include "app/imtransport/ZQCIMMessageManager.h"
#include "app/imtransport/ZQCIMOnlineModel.h"
#include "app/imtransport/ZQCIPHelper.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/imtransport/ZQCRSAEncryModel.h"
#include "app/imtransport/ZQCRandomChainGenerate.h"
#include "app/imtransport/ZQCSocketConnectionService.h"
#include "app/imtransport/ZQCSocketRetryService.h"
#include "app/imtransport/ZQCSocketService.h"
#include "app/items/ZQCGroupMsgIDL.h"
#include "app/items/ZQCIMGroupItem.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/shell/ZQCStartup.h"
#include "app/wire/ZQCIDLTransformFactory.h"
#include "app/wire/ZQCMsgCipher.h"

#include "peer/ForumApi.h"
#include "peer/ProtobufCommands.h"
#include "peer/im/ImConversations.h"
#include "peer/im/ImService.h"

#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/ui/application/ApplicationNotifications.h"

#include "../request/ModelTestSupport.h"
#include "../support/TestLogin.h"
#include "support/MainLoopWait.h"
#include "support/NotificationRecorder.h"
#include "support/TestValues.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace imtest {

inline constexpr const char* kLongConnectionUid = "8001";
inline constexpr const char* kLongConnectionTicket = "ticket-8001";

inline std::string cursorText(const base::Value& value) {
    if (value.isNumber())
        return std::to_string(value.int64Value());
    return value.stringOr();
}

class LongConnectionPeerFixture : public zqtest::ForumPeerFixture {
protected:
    void SetUp() override {
        ForumPeerFixture::SetUp();
        peer::ImService::Options options;
        auto key = base::FileManager::readFile(imtest::peerFixturePath(peer::ImService::kPrivateKeyFixture));
        ASSERT_TRUE(key.ok());
        options.privateKeyPem = std::string(key.value().begin(), key.value().end());
        options.salt = "zqtest01";
        options.accountOfTicket = [](const std::string& ticket) -> std::optional<std::string> {
            if (ticket == kLongConnectionTicket)
                return std::string(kLongConnectionUid);
            return std::nullopt;
        };
        im_ = peer::ImService::install(server_, options);
        ASSERT_TRUE(im_);

        auto settings = base::Dictionary::create(
            {{ZQCServerConfig::kForumServerKey, server_.baseUrl()},
             {ZQCServerConfig::kSignSuffixKey, kSignSuffix},
             {ZQCServerConfig::kImServerKey, "ws://127.0.0.1:" + std::to_string(server_.port()) + "/ws"},
             {ZQCAESModel::kSaltSettingKey, imtest::kPeerSaltHex}});
        ZQCServerConfig::setCurrent(base::Value(settings));
        auto& defaults = base::UserDefaults::standard();
        for (const char* key : {ZQCIPHelper::kAvailableIPKey, ZQCIPHelper::kAvailableIPRefKey, ZQCIPHelper::kIPListKey})
            defaults.removeObject(key);
        net::Reachability::resetForTesting();
        ZQCReachabilityService::sharedInstance()->resetForTesting();
        ZQCIPHelper::sharedInstance()->resetForTesting();
        ZQCRSAEncryModel::sharedInstance()->resetForTesting();
        ASSERT_EQ(ZQCRSAEncryModel::sharedInstance()->RSACryptoInitWithFile(
                      imtest::peerFixturePath(peer::ImService::kPublicKeyFixture)),
                  0);
        ZQCRandomChainGenerate::sharedInstance()->resetForTesting();
        ZQCAESModel::sharedInstance()->resetForTesting();
        // What earlier tests may have dropped: item classes, transforms, the
        // chat text parser.
        ZQCStartup::registerAreas();
        ZQCIMManager::sharedInstance()->resetForTesting();
        ZQCMessageCenter::sharedInstance()->resetForTesting();
        ZQCMessageCenter::install();
        ZQCSocketService::sharedInstance()->resetForTesting();
        ZQCSocketRetryService::sharedInstance()->resetForTesting();
        ZQCIMService::sharedInstance()->resetForTesting();
        ZQCIMMessageManager::sharedInstance()->resetForTesting();
        ZQCSocketConnectionService::sharedInstance()->resetForTesting();
    }
    void TearDown() override {
        ZQCSocketConnectionService::sharedInstance()->resetForTesting();
        ZQCIMMessageManager::sharedInstance()->resetForTesting();
        ZQCSocketRetryService::sharedInstance()->resetForTesting();
        ZQCSocketService::sharedInstance()->resetForTesting();
        ZQCIMManager::sharedInstance()->resetForTesting();
        ZQCMessageCenter::sharedInstance()->resetForTesting();
        ZQCIMService::sharedInstance()->resetForTesting();
        ZQCMsgCipher::install(nullptr);
        ZQCRandomChainGenerate::sharedInstance()->resetForTesting();
        ZQCAESModel::sharedInstance()->resetForTesting();
        ZQCRSAEncryModel::sharedInstance()->resetForTesting();
        ZQCIPHelper::sharedInstance()->resetForTesting();
        time_.runUntilIdle();
        ForumPeerFixture::TearDown();
    }

    static ZQCIMMessageManager& session() { return *ZQCIMMessageManager::sharedInstance(); }
    static ZQCSocketConnectionService& keeper() { return *ZQCSocketConnectionService::sharedInstance(); }

    // Runs what the peer's answers and the loop bring, without moving time,
    // until `done` holds (false after some seconds of real time).
    bool settle(const std::function<bool()>& done, std::chrono::milliseconds patience = std::chrono::seconds(20)) {
        return zqtest::runUntil(
            [&] {
                time_.runUntilIdle();
                return done();
            },
            true, patience);
    }
    // Moves time on by `seconds`; on the way, and once more at the end, the
    // client and the peer finish what each step brought (the request queue's
    // pass, the answers to what it wrote and their reports) before time
    // moves again, as every move of the virtual clock does.
    void advanceSettled(double seconds) { time_.advance(seconds); }
    // Lets what is in flight arrive and runs it, then looks at `done`; moves
    // time on by the request queue's pump between looks. Whether time moves
    // depends only on what the client and the peer did, never on how long
    // they took.
    bool pumpUntil(const std::function<bool()>& done) {
        for (int round = 0; round < 60; ++round) {
            time_.advance(0);
            if (done())
                return true;
            time_.advance(ZQCIMManager::kPumpInterval);
        }
        return settle(done);
    }
    // As the start-up does, then the application becomes active.
    void start() {
        ZQCStartup::installLongConnection();
        base::NotificationCenter::defaultCenter().post(ui::kApplicationDidBecomeActiveNotification);
    }
    void goOnline() {
        start();
        ASSERT_TRUE(settle([] { return session().isOnline(); }));
    }
    // Online with the request queue empty. A request written while the
    // online answer is still unread waits for the queue's next pump, which
    // only moving time brings; tests that settle without moving time start
    // from here.
    void goOnlineWithEmptyQueue() {
        goOnline();
        ASSERT_TRUE(settle([] { return !ZQCIMManager::sharedInstance()->holdsRequests(); }));
    }
    std::vector<peer::ImService::Received> requestsOf(uint32_t cmd) const {
        std::vector<peer::ImService::Received> found;
        for (const auto& request : im_->received())
            if (request.cmd == cmd)
                found.push_back(request);
        return found;
    }
    // The pull request's cursors as "groupId:lastMsgId".
    static std::vector<std::string> cursorsOf(const peer::ImService::Received& pull) {
        std::vector<std::string> cursors;
        const base::Value request = base::Json::parse(pull.json);
        auto data = request.dictionary() ? request.dictionary()->lookup("data").dictionary() : nullptr;
        auto mids = data ? data->lookup("groupMids").array() : nullptr;
        for (size_t i = 0; mids && i < mids->count(); ++i) {
            auto entry = (*mids)[i].dictionary();
            if (entry)
                cursors.push_back(cursorText(entry->lookup("groupId")) + ":" + cursorText(entry->lookup("lastMsgId")));
        }
        return cursors;
    }
    // A stored group whose newest message has the server id `lastMsgId`.
    void storeGroup(int32_t groupId, int64_t lastMsgId, int32_t groupType = 3) {
        // The store keeps a group's cursor as 100 times the server's id.
        ASSERT_TRUE(storeDb_.insert(
            "zq_group_list",
            zqtest::dict({{"gid", std::to_string(groupId)}, {"gtype", groupType}, {"last_msgid", lastMsgId * 100}})));
    }
    zqtest::VirtualTime time_;
    zqtest::TestLogin login_{kLongConnectionUid, kLongConnectionTicket};
    zqtest::IMStoreTestDB storeDb_;
    std::shared_ptr<peer::ImService> im_;
    zqtest::NotificationRecorder pulled_{{ZQCHeartbeatModel::kGetGroupNewMessageNotification}};
};

} // namespace imtest
