#pragma once

// The client's long connection pointed at the peer's IM service: the
// addresses, the sandbox's key pair and salt, the transforms, a fresh
// request queue and message centre; and the account signed in as the
// current one, with the ticket the peer's ticket rule knows.
#include "IMPeerSupport.h"

#include "app/database/ZQCDBService.h"
#include "app/imtransport/ZQCAESModel.h"
#include "app/imtransport/ZQCIMManager.h"
#include "app/imtransport/ZQCIPHelper.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/imtransport/ZQCRSAEncryModel.h"
#include "app/imtransport/ZQCRandomChainGenerate.h"
#include "app/imtransport/ZQCSocketService.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/wire/ZQCIDLTransformFactory.h"
#include "app/wire/ZQCMsgCipher.h"

#include "platform/base/Json.h"
#include "platform/base/UserDefaults.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace imtest {

// Tickets "ticket-<uid>" belong to that user; others are refused.
inline std::optional<std::string> accountOfPrefixedTicket(const std::string& ticket) {
    if (ticket.rfind("ticket-", 0) != 0)
        return std::nullopt;
    return ticket.substr(7);
}

// False when the sandbox's public key does not load.
inline bool connectToPeer(const peer::Server& server, const std::string& signSuffix) {
    auto settings = base::Dictionary::create(
        {{ZQCServerConfig::kForumServerKey, server.baseUrl()},
         {ZQCServerConfig::kSignSuffixKey, signSuffix},
         {ZQCServerConfig::kImServerKey, "ws://127.0.0.1:" + std::to_string(server.port()) + "/ws"},
         {ZQCAESModel::kSaltSettingKey, kPeerSaltHex}});
    ZQCServerConfig::setCurrent(base::Value(settings));
    auto& defaults = base::UserDefaults::standard();
    for (const char* key : {ZQCIPHelper::kAvailableIPKey, ZQCIPHelper::kAvailableIPRefKey, ZQCIPHelper::kIPListKey})
        defaults.removeObject(key);
    ZQCIPHelper::sharedInstance()->resetForTesting();
    ZQCRSAEncryModel::sharedInstance()->resetForTesting();
    if (ZQCRSAEncryModel::sharedInstance()->RSACryptoInitWithFile(
            peerFixturePath(peer::ImService::kPublicKeyFixture)) != 0)
        return false;
    ZQCRandomChainGenerate::sharedInstance()->resetForTesting();
    ZQCAESModel::sharedInstance()->resetForTesting();
    ZQCIDLTransformFactory::registerCommandTransforms();
    ZQCIMManager::sharedInstance()->resetForTesting();
    ZQCMessageCenter::sharedInstance()->resetForTesting();
    ZQCMessageCenter::install();
    ZQCSocketService::sharedInstance()->resetForTesting();
    return true;
}

inline void disconnectFromPeer() {
    ZQCSocketService::sharedInstance()->resetForTesting();
    ZQCIMManager::sharedInstance()->resetForTesting();
    ZQCMessageCenter::sharedInstance()->resetForTesting();
    ZQCMsgCipher::install(nullptr);
    ZQCRandomChainGenerate::sharedInstance()->resetForTesting();
    ZQCAESModel::sharedInstance()->resetForTesting();
    ZQCRSAEncryModel::sharedInstance()->resetForTesting();
    ZQCIPHelper::sharedInstance()->resetForTesting();
}

// The account `uid` signed in as the current one, with "ticket-<uid>".
inline bool signInAsCurrent(const std::string& uid) {
    const auto& db = ZQCDBService::sharedInstance();
    auto login = std::make_shared<UserAccountData>();
    login->uID = uid;
    login->uName = "user" + uid;
    login->NXUSS = "ticket-" + uid;
    if (!db->saveUserLoginData({login}).ok())
        return false;
    db->clearCurrentUserInfo();
    base::Dictionary values;
    values.set("CURRENT", 1);
    base::Dictionary condition;
    condition.set("UID", uid);
    db->db()->updateRowInLogin(values, condition);
    return true;
}

// The "data" of every request of `cmd` the peer read, in order (null for a
// request without one).
inline std::vector<std::shared_ptr<base::Dictionary>> requestsData(const peer::ImService& im, uint32_t cmd) {
    std::vector<std::shared_ptr<base::Dictionary>> found;
    for (const auto& received : im.received()) {
        if (received.cmd != cmd)
            continue;
        const base::Value body = base::Json::parse(received.json);
        auto request = body.dictionary();
        found.push_back(request ? request->lookup("data").dictionary() : nullptr);
    }
    return found;
}

} // namespace imtest
