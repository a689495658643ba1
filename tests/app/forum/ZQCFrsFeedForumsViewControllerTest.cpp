/*
 * Runs the page that lists a block of forums through its table, row taps and follow notifications.
 * The fixture builds a block of three forums, pushes the page and lays it out. Page and tests
 * share the same forum items, so a test can post a notification and read the outcome both from the
 * item and from the button of its row.
 */
#include "app/cells/CellTestSupport.h"

#include "app/forum/ZQCFeedForumCell.h"
#include "app/forum/ZQCFeedForumContentView.h"
#include "app/forum/ZQCFrsFeedForumsViewController.h"

#include "app/items/ZQCFrsFeedInfo.h"
#include "app/items/ZQCLikeForumItem.h"
#include "app/messageconfig/ZQCFrsMessageDataConfig.h"
#include "app/models/ZQCFollowModel.h"
#include "app/uifoundation/ZQCTableView.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/controls/Button.h"

#include <gtest/gtest.h>

namespace {

// Starts as not followed. The flag is a string, and the notification test expects it to turn from
// "0" to "1" and back.
std::shared_ptr<ZQCFrsFeedForumItem> listedForum(const char* id, const char* name) {
    auto forum = std::make_shared<ZQCFrsFeedForumItem>();
    forum->forumId = id;
    forum->forumName = name;
    forum->isLike = "0";
    return forum;
}

class ZQCFrsFeedForumsViewControllerTest : public zqtest::CellTest {
protected:
    void SetUp() override {
        info_->forums = base::Array::create({base::Value(listedForum("1", "摄影")),
                                             base::Value(listedForum("2", "旅行")), base::Value(listedForum("3", ""))});
        // A failed assertion in SetUp keeps the test body from running, so the tests use `screen_`
        // without checking it again.
        ASSERT_TRUE(ZQCFrsFeedForumsViewController::pushViewController(navigation_, info_, false));
        // Lets the work queued by the push finish before the top controller is read.
        time_.runUntilIdle();
        screen_ = std::dynamic_pointer_cast<ZQCFrsFeedForumsViewController>(navigation_->topViewController());
        ASSERT_TRUE(screen_);
        screen_->view()->layoutIfNeeded();
    }
    std::shared_ptr<ZQCFrsFeedForumItem> forum(size_t index) const {
        return (*info_->forums)[index].objectAs<ZQCFrsFeedForumItem>();
    }
    std::shared_ptr<ZQCFeedForumCell> row(long index) const {
        return std::dynamic_pointer_cast<ZQCFeedForumCell>(screen_->tableView()->cellForRow(ui::IndexPath(0, index)));
    }

    std::shared_ptr<ZQCFrsFeedInfo> info_ = std::make_shared<ZQCFrsFeedInfo>();
    std::shared_ptr<ZQCFrsFeedForumsViewController> screen_;
};

TEST_F(ZQCFrsFeedForumsViewControllerTest, ListsTheBlockAndOpensAForum) {
    // Without a navigation controller there is nothing to push onto, which is reported as false.
    EXPECT_FALSE(ZQCFrsFeedForumsViewController::pushViewController(nullptr, info_, false));
    auto titleView = std::dynamic_pointer_cast<ui::Button>(screen_->navigationItem()->titleView());
    ASSERT_TRUE(titleView);
    EXPECT_EQ(titleView->titleForState(ui::ControlState::Normal), ZQCFrsFeedForumsViewController::kTitle);
    ASSERT_EQ(screen_->tableView()->numberOfRows(0), 3);
    auto first = row(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->feedForumView()->forumItem(), forum(0)) << "the page's own item";
    EXPECT_EQ(first->feedForumView()->tag(), ZQCFeedForumContentView::kListTag);

    recordCommand(ZQCFrsMessageDataConfig::kOpenCommand);
    screen_->didSelectObject(forum(1), ui::IndexPath(0, 1));
    screen_->didSelectObject(forum(2), ui::IndexPath(0, 2));
    ASSERT_EQ(sent_.size(), 1u) << "a forum without a name opens nothing";
    auto config = std::dynamic_pointer_cast<ZQCFrsMessageDataConfig>(sent_[0].config);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->forumName, "旅行");
    EXPECT_TRUE(config->animated);
    EXPECT_FALSE(config->stType);
}

// The two notifications carry different payloads: an update takes a forum item, a deletion a plain
// id string. The results are checked right after posting, with no wait, so the page must react
// within the post itself. Forum 2 goes "0", "1", "0", and its button text follows.
TEST_F(ZQCFrsFeedForumsViewControllerTest, FollowsAndUnfollowsFromElsewhereShowOnTheRows) {
    auto& center = base::NotificationCenter::defaultCenter();
    auto liked = std::make_shared<ZQCLikeForumItem>();
    liked->forumId = "2";
    center.post(ZQCFollowModel::kLikeForumsInfoUpdateNotification, liked);
    EXPECT_EQ(forum(1)->isLike, "1");
    EXPECT_EQ(row(1)->feedForumView()->likeButton()->currentTitle(), "已关注");

    // The follow model posts a bare id: the list page takes only items.
    center.post(ZQCFollowModel::kLikeForumsInfoUpdateNotification, std::make_shared<std::string>("1"));
    EXPECT_EQ(forum(0)->isLike, "0");

    center.post(ZQCFollowModel::kLikeForumsInfoDeletedNotification, std::make_shared<std::string>("2"));
    EXPECT_EQ(forum(1)->isLike, "0");
    EXPECT_EQ(row(1)->feedForumView()->likeButton()->currentTitle(), "关注");
}

} // namespace
