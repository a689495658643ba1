#include "app/request/ModelTestSupport.h"

#include "app/services/ZQCCollectUpdateModel.h"
#include "app/services/ZQCNewMessageManager.h"

#include "mxp/core/storage/MXPConfig.h"

#include <gtest/gtest.h>

namespace {

class BookmarkQueryTest : public zqtest::ForumPeerFixture {
protected:
    void SetUp() override {
        zqtest::ForumPeerFixture::SetUp();
        ZQCNewMessageManager::resetForTesting();
    }

    void TearDown() override {
        ZQCNewMessageManager::resetForTesting();
        zqtest::ForumPeerFixture::TearDown();
    }
};

TEST_F(BookmarkQueryTest, QueryFallsBackToHttpWithItsCommandAndAFailureChangesNothing) {
    server_.routePrefix("/c/s/queryCollectUpdateNum",
                        [](const peer::Request&) { return peer::Response::text("busy", 503); });
    auto& manager = *ZQCNewMessageManager::getInstance();
    manager.setBookmarkNum(2);

    manager.sendQueryCollectMessage();
    const auto& model = manager.collectUpdateModel();
    EXPECT_FALSE(model->showToastOnError());
    ASSERT_TRUE(runUntil([&] { return !model->isLoading(); }));

    auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/c/s/queryCollectUpdateNum?cmd=303005");
    EXPECT_EQ(manager.bookmarkNum(), 2);
    EXPECT_FALSE(MXPConfig("ZQCCollectionUpdate").objectForKey("CollectionUpdateTime").hasValue());
}

} // namespace
