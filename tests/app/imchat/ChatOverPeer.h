#pragma once

// The IM side of a chat test against the in-process peer: a fresh account
// store, the peer's IM service, a connected long connection, the group send
// model and a fresh chat manager. Tests still go online themselves.
#include "../imtransport/IMPeerConnection.h"

#include "app/imchat/ZQCIMChatModelManager.h"
#include "app/imchat/ZQCIMGroupMsgModel.h"
#include "app/imstore/ZQCIMDBListener.h"
#include "app/imtransport/ZQCIMMessageManager.h"
#include "app/imtransport/ZQCIMModelFactory.h"
#include "app/services/ZQCIMGroupSendMsgModel.h"
#include "app/support/IMStoreTestDB.h"

#include "peer/im/ImService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace imtest {

struct ChatOverPeer {
    std::unique_ptr<zqtest::IMStoreTestDB> db;
    std::shared_ptr<peer::ImService> im;

    // Fails the calling test (check with ASSERT_NO_FATAL_FAILURE) when the
    // peer cannot be reached.
    void start(peer::Server& server, const std::string& signSuffix) {
        ZQCIMDBListener::sharedInstance()->resetForTesting();
        db = std::make_unique<zqtest::IMStoreTestDB>();
        im = installPeerIm(server, 1, {}, accountOfPrefixedTicket);
        ASSERT_TRUE(im);
        ASSERT_TRUE(connectToPeer(server, signSuffix));
        ZQCIMModelFactory::resetForTesting();
        ZQCIMGroupSendMsgModel::registerModel();
        ZQCIMGroupMsgModel::sharedInstance()->resetForTesting();
        ZQCIMChatModelManager::sharedInstance()->resetForTesting();
        ZQCIMMessageManager::sharedInstance()->resetForTesting();
        ZQCIMMessageManager::sharedInstance()->install();
    }
};

} // namespace imtest
