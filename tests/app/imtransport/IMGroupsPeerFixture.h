/*
 * Connects the client to an in-process peer IM service and prepares the group command models on
 * top of that connection. SetUp installs the peer, connects to it, registers the models and
 * installs the message session; a test then signs in with signIn() and opens the socket with
 * goOnline(). What the client sent is read back from the peer through requestsOf(). The models,
 * the factory and the session are process-wide singletons, so they are reset both before and after
 * each test.
 */
#pragma once

// The long connection to the peer's IM service with the group command
// models registered, for tests of the group commands and screens.
#include "IMPeerConnection.h"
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
        im_ = imtest::installPeerIm(server_, 1, kSignSuffix, imtest::accountOfPrefixedTicket);
        // A failed ASSERT ends SetUp here and gtest skips the test body, but TearDown still runs,
        // so it has to work after a partial set-up.
        ASSERT_TRUE(im_);
        ASSERT_TRUE(imtest::connectToPeer(server_, kSignSuffix));
        ZQCIMModelFactory::resetForTesting();
        ZQCIMGroupCommandModels::registerModels();
        ZQCIMGroupUserListModel::sharedInstance()->resetForTesting();
        ZQCIMSysGroupMsgManageModel::sharedInstance()->resetForTesting();
        session().resetForTesting();
        session().install();
    }
    void TearDown() override {
        ZQCIMGroupUserListModel::sharedInstance()->resetForTesting();
        ZQCIMSysGroupMsgManageModel::sharedInstance()->resetForTesting();
        ZQCIMModelFactory::resetForTesting();
        session().resetForTesting();
        // The connection is closed before the base fixture, which provides the server, is torn
        // down.
        imtest::disconnectFromPeer();
        ForumPeerFixture::TearDown();
    }

    static ZQCIMMessageManager& session() { return *ZQCIMMessageManager::sharedInstance(); }

    // The account `uid` signed in, with the ticket the peer knows.
    static void signIn(const std::string& uid) { ASSERT_TRUE(imtest::signInAsCurrent(uid)); }
    // The ASSERT returns from this helper only; a calling test goes on unless it checks
    // HasFatalFailure().
    void goOnline() {
        ZQCSocketService::sharedInstance()->openConnect();
        ASSERT_TRUE(zqtest::runUntil([] { return session().isOnline(); }));
    }
    // Repeats count: if the peer received commands 5, 9 and 5, asking for 5 gives 2.
    size_t requestsOf(uint32_t cmd) const {
        size_t count = 0;
        for (const auto& request : im_->received())
            count += request.cmd == cmd ? 1 : 0;
        return count;
    }

    std::shared_ptr<peer::ImService> im_;
};

} // namespace imtest
