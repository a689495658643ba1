/*
 * Drives the thread page's more menu with taps and takes pictures of the menu, the reversed
 * thread, the share sheet and the share card. Each test opens its own thread first and goes
 * through the more button. Virtual time is moved on after a tap so that what it started has run
 * before the shot.
 */
#include "app/thread/ThreadScreenFixture.h"

#include "app/messageconfig/ZQCPbMessageDataConfig.h"
#include "app/thread/ZQCMoreOptionsView.h"
#include "app/thread/ZQCPBModel.h"
#include "app/thread/ZQCPBMoreController.h"
#include "app/items/ZQCPBListItem.h"
#include "app/sharescreens/FMShareUIComponent.h"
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
        screen_ = openFirstThreadByCommand();
        ASSERT_TRUE(screen_);
        // The floors' pictures from the peer.
        waitFor([] { return false; });
        // The wait above has a condition that never holds, so it runs to its limit and leaves the
        // pictures that long to arrive.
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
    // The reversed floors are loaded anew, so the mode and the picture are looked at only after
    // the model has finished.
    ASSERT_TRUE(waitFor([&] { return !screen_->pbModel()->isLoadingData(); }));
    waitFor([] { return false; });
    time_.advance(1);
    // Masked, so other bits set in the view mode don't matter.
    EXPECT_EQ(screen_->pbViewMode() & ZQCPBModel::kDescending, ZQCPBModel::kDescending);
    shoot("thread-reverse-order");
}

TEST_F(ThreadMoreMenuSnapshotTest, ShareSheetAndShareCard) {
    openThread();
    tap(*screen_->pbMoreButton());
    time_.advance(0.5);
    tap(*screen_->pbMoreController()->moreOptionsView()->shareBtn());
    time_.advance(0.5);
    shoot("thread-share-sheet");

    // The card for the group a picker chose, as the page shows it.
    auto& menu = *screen_->pbMoreController();
    const auto& list = *screen_->pbModel()->pbListItem();
    ZQCForumShareContent record;
    record.theType = 1;
    // A missing field becomes an empty string, so the record can be filled from a thread that
    // lacks one.
    record.themeID = list.threadId.value_or("");
    record.themeTitle = list.postTitle.value_or("");
    record.themeContent = "三脚架忘带了，全靠手持稳住。这组照片没有调色，只做了裁剪。";
    record.forumName = list.barName.value_or("");
    record.themeImageUrl = menu.contentForType(1).iconImagePath;
    record.groupID = "501";
    record.groupName = "风光交流群";
    // The sheet is closed before the card is shown, so that the picture holds the card alone.
    menu.component()->dismiss();
    screen_->showForumShareView(record);
    time_.advance(1);
    shoot("thread-share-card");
}

} // namespace
