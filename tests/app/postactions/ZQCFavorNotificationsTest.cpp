/*
 * Checks which notifications a finished like and a failed like request post, and which object
 * travels with them. A recorder listens for both names during a test, and the shared request
 * manager is reset before and after it so that no state carries over.
 */
#include "app/items/ZQCFavorItem.h"
#include "app/items/ZQCFavorRequestItem.h"
#include "app/postactions/ZQCFavorController.h"
#include "app/postactions/ZQCFavorRequestManager.h"

#include "support/NotificationRecorder.h"

#include <gtest/gtest.h>

namespace {

class FavorNotificationsTest : public ::testing::Test {
protected:
    FavorNotificationsTest() { ZQCFavorRequestManager::resetForTesting(); }
    ~FavorNotificationsTest() override { ZQCFavorRequestManager::resetForTesting(); }

    zqtest::NotificationRecorder posts_{
        {ZQCFavorController::kFavorPostNotification, ZQCFavorRequestManager::kFavorRequestFailedNotification}};
};

TEST_F(FavorNotificationsTest, AFinishedLikeAnnouncesTheThreadsLikeItem) {
    auto like = std::make_shared<ZQCFavorItem>();
    like->postId = "11";
    like->threadId = "7";
    like->favorerCount = base::Number(4);
    ZQCFavorController controller(like);
    controller.onFavorFinished();
    ASSERT_EQ(posts_.names(), std::vector<std::string>{"ZQCFavorPostNotification"});
    // Compares pointers, so observers must receive the controller's own like item and not an equal
    // copy.
    EXPECT_EQ(posts_.posts()[0].objectAs<ZQCFavorItem>(), like);

    ZQCFavorController(nullptr).onFavorFinished();
    // The one post is still that of the first controller, so the null item was tolerated and added
    // none.
    EXPECT_EQ(posts_.posts().size(), 1u) << "nothing to announce without a like item";
}

TEST_F(FavorNotificationsTest, AFailedRequestIsAnnouncedWithTheStateFromBeforeIt) {
    auto request = std::make_shared<ZQCFavorRequestItem>();
    request->originFavorItem = std::make_shared<ZQCFavorItem>();
    request->originFavorItem->favoredByMyself = base::Number(0);
    ZQCFavorRequestManager::sharedInstance()->notifyRequestFailedWithItem(request);
    ASSERT_EQ(posts_.names(), std::vector<std::string>{"ZQCFavorRequestFailedNotification"});
    // Being the same request object, it still carries the origin item set above, from which an
    // observer can restore the earlier state.
    EXPECT_EQ(posts_.posts()[0].objectAs<ZQCFavorRequestItem>(), request);
}

} // namespace
