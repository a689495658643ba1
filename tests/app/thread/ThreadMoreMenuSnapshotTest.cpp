#include "app/thread/ThreadScreenFixture.h"

#include "app/messageconfig/ZQCPbMessageDataConfig.h"
#include "app/thread/ZQCMoreOptionsView.h"
#include "app/thread/ZQCPBModel.h"
#include "app/thread/ZQCPBMoreController.h"
#include "app/thread/ZQCPBViewController.h"
#include "app/uifoundation/SnapshotTestSupport.h"

#include "platform/ui/controls/Button.h"

#include <gtest/gtest.h>

namespace {

// The thread page's more menu and the thread in reverse order as a person
// sees them, with real fonts, into build/<preset>/snapshots/thread.
class ThreadMoreMenuSnapshotTest : public zqtest::SnapshotTest<zqtest::ThreadScreenFixture> {
protected:
    ThreadMoreMenuSnapshotTest() : SnapshotTest("thread") {}

    void openThread() {
        ZQCPBViewController::registerTasks(*MXPMessageManager::sharedInstance());
        ZQCPbMessageDataConfig::openThread(navigation_, std::to_string(forum_->threadIds().front()));
        time_.advance(1);
        screen_ = std::dynamic_pointer_cast<ZQCPBViewController>(navigation_->topViewController());
        ASSERT_TRUE(screen_);
        ASSERT_TRUE(waitFor([&] { return screen_->pbModel()->pbListItem() && !screen_->pbModel()->isLoadingData(); }));
        // The floors' pictures from the peer.
        waitFor([] { return false; });
        time_.advance(1);
    }

    std::shared_ptr<ZQCPBViewController> screen_;
};

TEST_F(ThreadMoreMenuSnapshotTest, MoreMenuAndReverseOrder) {
    openThread();
    tap(*screen_->pbMoreButton());
    time_.advance(0.5);
    shoot("thread-more-menu");

    tap(*screen_->pbMoreController()->moreOptionsView()->descendBtn());
    ASSERT_TRUE(waitFor([&] { return !screen_->pbModel()->isLoadingData(); }));
    waitFor([] { return false; });
    time_.advance(1);
    EXPECT_EQ(screen_->pbViewMode() & ZQCPBModel::kDescending, ZQCPBModel::kDescending);
    shoot("thread-reverse-order");
}

} // namespace
