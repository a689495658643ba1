#include "app/services/ZQCPermissionManager.h"

#include "app/models/UserModelFixture.h"

#include "app/items/ZQCPrivateSetsItem.h"
#include "app/services/ZQCPersonalPermissionModel.h"
#include "app/settings/ZQCSyncSettings.h"

#include "peer/Gate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class RecordingPermissionDelegate : public ZQCPermissionDelegate {
public:
    void operationIsCompleted() override { outcomes.push_back("completed"); }
    void operationFailed() override { outcomes.push_back("failed"); }
    std::vector<std::string> outcomes;
};

class ZQCPermissionChangeTest : public zqtest::UserModelFixture {
protected:
    void SetUp() override {
        zqtest::UserModelFixture::SetUp();
        manager().resetForTesting();
        manager().setDelegate(delegate_);
        replyJson("/c/c/friend/setprivate");
    }
    void TearDown() override {
        manager().resetForTesting();
        zqtest::UserModelFixture::TearDown();
    }

    static ZQCPermissionManager& manager() { return *ZQCPermissionManager::sharedInstance(); }
    static AppConfigData& config() { return *ZQCSyncSettings::getInstance()->appConfig; }

    // Waits for the delegate's next outcome.
    bool answered(size_t count) {
        return runUntil([&] { return delegate_->outcomes.size() == count; });
    }

    std::shared_ptr<RecordingPermissionDelegate> delegate_ = std::make_shared<RecordingPermissionDelegate>();
};

TEST_F(ZQCPermissionChangeTest, AcceptedStepStoresTheValueSent) {
    struct Case {
        const char* name;
        int32_t stored;
        const char* sent;
        int32_t kept;
    };
    const Case kCases[] = {
        {"never set reads 1 and asks for 2", 0, "2", 2},
        {"friends to nobody", 2, "3", 3},
        {"nobody back to everyone", 3, "1", 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        server_.clearRecords();
        delegate_->outcomes.clear();
        config().myPostPermission = c.stored;
        manager().changePermission(std::string("post"));
        expectForm(requestTo("/c/c/friend/setprivate"), {{"opt", "post"}, {"val", c.sent}});
        ASSERT_TRUE(answered(1));
        EXPECT_EQ(delegate_->outcomes.front(), "completed");
        EXPECT_EQ(manager().getPostPermission(), c.kept);
    }
}

TEST_F(ZQCPermissionChangeTest, ValueOutsideTheCycleFailsWithoutARequest) {
    config().myLikePermission = 5;
    manager().changePermission(std::string("like"));
    EXPECT_EQ(delegate_->outcomes, std::vector<std::string>{"failed"});
    manager().changePermission(std::string(""));
    EXPECT_EQ(delegate_->outcomes.size(), 1u);
    EXPECT_TRUE(server_.requestsTo("/c/c/friend/setprivate").empty());
    EXPECT_EQ(manager().getLikePermission(), 5);
}

TEST_F(ZQCPermissionChangeTest, LocationTakesTheValueAskedFor) {
    config().myLocationPermission = 1;
    manager().changeLocationPermission(std::string("3"));
    EXPECT_TRUE(manager().isOperateLocation());
    expectForm(requestTo("/c/c/friend/setprivate"), {{"opt", "location"}, {"val", "3"}});
    ASSERT_TRUE(answered(1));
    EXPECT_EQ(manager().getLocationPermission(), 3);
    EXPECT_FALSE(manager().isOperateLocation());
}

TEST_F(ZQCPermissionChangeTest, ChangeSentThroughTheModelStoresItsOwnOperation) {
    // The list screen picks "nobody" for friends while the manager's last
    // operation was a post change.
    config().myPostPermission = 1;
    config().myFriendPermission = 1;
    manager().changePermission(std::string("post"));
    ASSERT_TRUE(answered(1));
    ASSERT_EQ(manager().getPostPermission(), 2);

    manager().model()->changePermission(std::string("friend"), std::string("3"));
    ASSERT_TRUE(answered(2));
    EXPECT_EQ(manager().getFriendPermission(), 3);
    EXPECT_EQ(manager().getPostPermission(), 2);
}

TEST_F(ZQCPermissionChangeTest, SecondChangeWhileOneIsOnItsWayIsRefused) {
    auto gate = server_.stallUntilReleased("/c/c/friend/setprivate", peer::Response::json(R"({"error_code": "0"})"));
    config().myGroupPermission = 1;
    config().myLocationPermission = 1;
    manager().changePermission(std::string("group"));
    ASSERT_TRUE(runUntil([&] { return gate->heldCount() == 1; }));
    manager().changeLocationPermission(std::string("3"));
    EXPECT_EQ(delegate_->outcomes, std::vector<std::string>{"failed"});
    gate->release();
    ASSERT_TRUE(answered(2));
    EXPECT_EQ(delegate_->outcomes.back(), "completed");
    EXPECT_EQ(manager().getGroupPermission(), 2);
    EXPECT_EQ(manager().getLocationPermission(), 1);
    EXPECT_EQ(server_.requestsTo("/c/c/friend/setprivate").size(), 1u);
}

TEST_F(ZQCPermissionChangeTest, RefusedChangeStoresNothing) {
    replyJson("/c/c/friend/setprivate", R"({"error_code": "110000", "error_msg": "no"})");
    config().myGroupPermission = 2;
    manager().changePermission(std::string("group"));
    ASSERT_TRUE(answered(1));
    EXPECT_EQ(delegate_->outcomes.front(), "failed");
    EXPECT_EQ(manager().getGroupPermission(), 2);
}

TEST_F(ZQCPermissionChangeTest, ProfileBlockWithoutALikeReadsAsEveryone) {
    auto block = item<ZQCPrivateSetsItem>(R"({"location": "3", "group": "2", "post": "1", "friend": "2"})");
    manager().savePermissionConfig(block);
    EXPECT_EQ(manager().getLikePermission(), 0);
    EXPECT_EQ(manager().getFriendPermission(), 2);
    manager().changePermission(std::string("like"));
    expectForm(requestTo("/c/c/friend/setprivate"), {{"opt", "like"}, {"val", "2"}});
    ASSERT_TRUE(answered(1));
    EXPECT_EQ(manager().getLikePermission(), 2);
}

} // namespace
