#pragma once

// The long connection to the peer's IM service with the group command
// models registered, for tests of the group commands and screens.
#include "IMPeerSupport.h"

#include "app/database/ZQCDBService.h"
#include "app/imtransport/ZQCAESModel.h"
#include "app/imtransport/ZQCIMGroupCommandModels.h"
#include "app/imtransport/ZQCIMGroupUserListModel.h"
#include "app/imtransport/ZQCIMManager.h"
#include "app/imtransport/ZQCIMMessageManager.h"
#include "app/imtransport/ZQCIMModelFactory.h"
#include "app/imtransport/ZQCIMSysGroupMsgManageModel.h"
#include "app/imtransport/ZQCIPHelper.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/imtransport/ZQCRSAEncryModel.h"
#include "app/imtransport/ZQCRandomChainGenerate.h"
#include "app/imtransport/ZQCSocketService.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/wire/ZQCIDLTransformFactory.h"
#include "app/wire/ZQCMsgCipher.h"

#include "peer/im/ImService.h"

#include "platform/base/UserDefaults.h"

#include "../request/ModelTestSupport.h"
#include "support/MainLoopWait.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace imtest {

class GroupsPeerFixture : public zqtest::ForumPeerFixture {
protected:
    void SetUp() override {
        ForumPeerFixture::SetUp();
        // Tickets "ticket-<uid>" belong to that user.
        im_ = imtest::installPeerIm(server_, 1, {}, [](const std::string& ticket) -> std::optional<std::string> {
            if (ticket.rfind("ticket-", 0) != 0)
                return std::nullopt;
            return ticket.substr(7);
        });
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
        ZQCIPHelper::sharedInstance()->resetForTesting();
        ZQCRSAEncryModel::sharedInstance()->resetForTesting();
        ASSERT_EQ(ZQCRSAEncryModel::sharedInstance()->RSACryptoInitWithFile(
                      imtest::peerFixturePath(peer::ImService::kPublicKeyFixture)),
                  0);
        ZQCRandomChainGenerate::sharedInstance()->resetForTesting();
        ZQCAESModel::sharedInstance()->resetForTesting();
        ZQCIDLTransformFactory::registerCommandTransforms();
        ZQCIMManager::sharedInstance()->resetForTesting();
        ZQCMessageCenter::sharedInstance()->resetForTesting();
        ZQCMessageCenter::install();
        ZQCIMModelFactory::resetForTesting();
        ZQCIMGroupCommandModels::registerModels();
        ZQCIMGroupUserListModel::sharedInstance()->resetForTesting();
        ZQCIMSysGroupMsgManageModel::sharedInstance()->resetForTesting();
        ZQCSocketService::sharedInstance()->resetForTesting();
        session().resetForTesting();
        session().install();
    }
    void TearDown() override {
        ZQCIMGroupUserListModel::sharedInstance()->resetForTesting();
        ZQCIMSysGroupMsgManageModel::sharedInstance()->resetForTesting();
        ZQCIMModelFactory::resetForTesting();
        session().resetForTesting();
        ZQCSocketService::sharedInstance()->resetForTesting();
        ZQCIMManager::sharedInstance()->resetForTesting();
        ZQCMessageCenter::sharedInstance()->resetForTesting();
        ZQCMsgCipher::install(nullptr);
        ZQCRandomChainGenerate::sharedInstance()->resetForTesting();
        ZQCAESModel::sharedInstance()->resetForTesting();
        ZQCRSAEncryModel::sharedInstance()->resetForTesting();
        ZQCIPHelper::sharedInstance()->resetForTesting();
        ForumPeerFixture::TearDown();
    }

    static ZQCIMMessageManager& session() { return *ZQCIMMessageManager::sharedInstance(); }

    // The account `uid` signed in, with the ticket the peer knows.
    static void signIn(const std::string& uid) {
        const auto& db = ZQCDBService::sharedInstance();
        auto login = std::make_shared<UserAccountData>();
        login->uID = uid;
        login->uName = "user" + uid;
        login->NXUSS = "ticket-" + uid;
        ASSERT_TRUE(db->saveUserLoginData({login}).ok());
        db->clearCurrentUserInfo();
        base::Dictionary values;
        values.set("CURRENT", 1);
        base::Dictionary condition;
        condition.set("UID", uid);
        db->db()->updateRowInLogin(values, condition);
    }
    void goOnline() {
        ZQCSocketService::sharedInstance()->openConnect();
        ASSERT_TRUE(zqtest::runUntil([] { return session().isOnline(); }));
    }
    size_t requestsOf(uint32_t cmd) const {
        size_t count = 0;
        for (const auto& request : im_->received())
            count += request.cmd == cmd ? 1 : 0;
        return count;
    }

    std::shared_ptr<peer::ImService> im_;
};

} // namespace imtest
