/*
 * Taps and scrolls a live thread page fed by the in-process peer, then compares what opens or
 * moves with the peer's own data. Most tests open a thread, bring a suitable row into view, tap
 * the middle of a view in window coordinates and look at the controller that came up. Expected
 * post ids are read straight from the sample forum and not from the page, so a loading mistake
 * can't hide in both sides of a comparison.
 */
#include "app/thread/ThreadPageOverPeer.h"

#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/photos/ZQCPhotoBrowser.h"
#include "app/themes/ZQCNavigationBarSkin.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/thread/FloorViewController.h"
#include "app/thread/ZQCFloorContentView.h"
#include "app/thread/ZQCPBCell.h"
#include "app/thread/ZQCPBTopView.h"
#include "app/thread/ZQCToLoadMoreCell.h"
#include "app/widgets/ZQNetImageView.h"

#include "platform/net/Reachability.h"
#include "platform/ui/application/NavigationBar.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The floors answer a finger: a picture opens the photo browser, a floor's
// replies open its floor page, and the load-earlier row walks back to the
// thread's first floor.
class ThreadPageFingerTest : public threadtest::ThreadPageOverPeer {
protected:
    void SetUp() override {
        ThreadPageOverPeer::SetUp();
        net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
        // The service learns of the simulated status with some delay; the tests start only once it
        // reports 1.
        ASSERT_TRUE(waitFor([] { return ZQCReachabilityService::sharedInstance()->netStatus() == 1; }));
    }

    // The first floor row (scrolled to the top of the list) whose cell
    // passes `wanted`.
    std::shared_ptr<ZQCPBCell> floorWhere(const std::function<bool(ZQCPBCell&)>& wanted) {
        // Each row is scrolled to the top and laid out before its cell is asked for, so rows that
        // begin off screen are tried too. The search stops with the match still in view, ready for
        // a tap, and gives null when no row passes.
        for (long row = 0; row < floorRows(); ++row) {
            const ui::IndexPath path = ui::IndexPath::forRow(row, ZQCPBViewController::kFloorSection);
            table().scrollToRow(path, ui::TableViewScrollPosition::Top, false);
            table().layoutIfNeeded();
            auto cell = std::dynamic_pointer_cast<ZQCPBCell>(table().cellForRow(path));
            // Rows of another cell type fail the cast and are passed over.
            if (cell && wanted(*cell))
                return cell;
        }
        return nullptr;
    }

    // A finger taps the middle of a view.
    void tapWithFinger(const ui::View& view) {
        const auto bounds = view.bounds();
        // The injector works in window coordinates. A view of 100 by 40 points whose corner is at
        // (20, 300) in the window is tapped at (70, 320).
        touches_.tap(view.convertPointToView({bounds.midX(), bounds.midY()}, window_.get()));
        time_.advance(1);
    }

    // Asks the sample forum for the page directly. An empty string means that the page has no post
    // at that index, and callers rely on it as an end mark: postOf(id, 3, 0) is empty for a thread
    // without a third page.
    std::string postOf(int64_t thread, int pn, size_t index) const {
        peer::SampleForum::ThreadPageAsk ask;
        ask.threadId = thread;
        ask.pn = pn;
        const auto data = forum_->threadPageData(ask, "", "http://127.0.0.1/pic/");
        const auto posts = data.dictionary()->lookup("post_list").array();
        if (!posts || index >= posts->count())
            return "";
        const base::Value& id = posts->items().at(index).dictionary()->lookup("id");
        // The id may be held as text or as a number; both come out as text, to compare with
        // iPostID.
        return id.string() ? *id.string() : std::to_string(id.int64Value());
    }
};

TEST_F(ThreadPageFingerTest, TappingAPictureOpensThePhotoBrowserAtThatPicture) {
    ASSERT_NO_FATAL_FAILURE(open());
    auto cell = floorWhere([](ZQCPBCell& floor) { return !floor.zqcImageViewArray().empty(); });
    ASSERT_TRUE(cell) << "a sample floor with a picture";
    tapWithFinger(*cell->zqcImageViewArray().front());
    auto browser = std::dynamic_pointer_cast<ZQCPhotoBrowser>(screen_->presentedViewController());
    ASSERT_TRUE(browser) << "the picture opens the browser";
    const base::Value& thread = browser->photoInfo()->lookup("ZQCPhotoThreadIDKey");
    // The two fallbacks differ, so a thread id missing on both sides fails the check instead of
    // matching.
    EXPECT_EQ(thread.string() ? *thread.string() : "", screen_->pbModel()->pbListItem()->threadId.value_or("?"));
}

TEST_F(ThreadPageFingerTest, TappingAFloorsRepliesOpensItsFloorPage) {
    ASSERT_NO_FATAL_FAILURE(open());
    std::shared_ptr<ZQCFloorContentView> reply;
    auto cell = floorWhere([&](ZQCPBCell& floor) {
        // Frames are only meaningful after layout. A reply without a superview or with no height
        // has nothing to tap, so the search takes the first one really shown and hands it out
        // through the captured variable.
        floor.layoutIfNeeded();
        for (const auto& shown : floor.floorsToDisplay()) {
            if (shown->superview() && shown->frame().height() > 0) {
                reply = shown;
                return true;
            }
        }
        return false;
    });
    ASSERT_TRUE(cell && reply) << "a sample floor with replies";
    // Copied before the tap, so the comparison doesn't depend on what the cell holds once the
    // floor page is up.
    const auto post = cell->iPbCellItem()->iPostID;
    tapWithFinger(*reply);
    auto page = std::dynamic_pointer_cast<FloorViewController>(navigation_->topViewController());
    ASSERT_TRUE(page) << "the replies open the floor page";
    EXPECT_EQ(page->postId(), post);
    EXPECT_EQ(page->pbViewController(), screen_);
}

TEST_F(ThreadPageFingerTest, TheWhiteTitleStandsOnTheSkinsTopBar) {
    ASSERT_NO_FATAL_FAILURE(open());
    screen_->layoutNavigationBar();
    auto title = screen_->pbTitleView();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->textColor(), ui::Color::opaqueWhite());
    auto& bar = *navigation_->navigationBar();
    auto background = std::dynamic_pointer_cast<ui::ImageView>(bar.viewWithTag(ZQCNavigationBarSkin::kBackgroundTag));
    ASSERT_TRUE(background) << "the skin's top behind the bar";
    EXPECT_EQ(background->image(), ZQCSkinImage::imageForKey("native_topbar_bj"));
    EXPECT_EQ(background->frame(), bar.bounds());
    EXPECT_EQ(bar.subviews().front(), background) << "behind the title and buttons";
}

TEST_F(ThreadPageFingerTest, TheFloorsStartBelowTheThreadHeaderHoweverItGrows) {
    ASSERT_NO_FATAL_FAILURE(open());
    auto header = screen_->topView();
    ASSERT_TRUE(header && table().tableHeaderView());
    window_->layoutIfNeeded();
    // Measured afresh on each call, with the layout brought up to date, because the same question
    // is asked before and after the header grows.
    const auto firstRow = [&] {
        table().layoutIfNeeded();
        return table().rectForRow(ui::IndexPath::forRow(0, ZQCPBViewController::kFloorSection));
    };
    // Puts the header's edges into the table's coordinates, the same space as the row's rectangle.
    const auto inTable = [&] {
        return header->convertRectToView(header->bounds(), &table());
    };
    EXPECT_GE(firstRow().minY(), inTable().maxY());

    // A like panel or a manager bar arriving later makes it taller.
    auto frame = header->frame();
    // If the header ended at 200 before, it now ends at 320, and the first row must start at 320
    // or lower down the list.
    frame.size.height += 120;
    header->setFrame(frame);
    EXPECT_GE(firstRow().minY(), inTable().maxY()) << "the rows move down with it";
}

TEST_F(ThreadPageFingerTest, LoadingEarlierFloorsFromAFloorOnPageThreeReachesTheThreadsStart) {
    int64_t thread = 0;
    for (int64_t id : forum_->threadIds()) {
        // The first thread with a post on its third page will do; thread stays 0 when there is
        // none.
        if (!postOf(id, 3, 0).empty()) {
            thread = id;
            break;
        }
    }
    ASSERT_NE(thread, 0) << "a sample thread of three pages or more";
    ASSERT_NO_FATAL_FAILURE(open(thread, 1, postOf(thread, 3, 0)));
    const auto firstShown = (*screen_->pbModel()->pbListItem()->items)[0].objectAs<ZQCPBCellItem>();
    ASSERT_TRUE(firstShown);
    EXPECT_EQ(firstShown->iPostID, postOf(thread, 3, 0)) << "opened at the stored floor";

    // The finger taps "载入之前的贴子" while the row is there.
    for (int taps = 0; taps < 6 && screen_->hasMore(); ++taps) {
        // Earlier floors arriving change the list, so the row is scrolled to and fetched again for
        // each tap. The limit of six taps ends the loop even if the row never goes away.
        table().scrollToRow(ui::IndexPath::forRow(0, ZQCPBViewController::kLoadPreviousSection),
                            ui::TableViewScrollPosition::Top, false);
        table().layoutIfNeeded();
        auto row = std::dynamic_pointer_cast<ZQCToLoadMoreCell>(
            table().cellForRow(ui::IndexPath::forRow(0, ZQCPBViewController::kLoadPreviousSection)));
        ASSERT_TRUE(row) << "tap " << taps;
        tapWithFinger(*row->loadPreBtn());
        // hasMore() is read again at the top of the loop, so the load this tap started has to be
        // over first.
        ASSERT_TRUE(waitFor([&] { return !screen_->pbModel()->isLoadingData(); }));
        time_.advance(1);
    }
    EXPECT_FALSE(screen_->hasMore()) << "the row leaves at the thread's start";

    // Every floor from the second to the stored one, once and in order.
    std::vector<std::string> expected;
    for (int pn = 1; pn <= 3; ++pn) {
        // The inner loop has no bound of its own; the empty string past a page's last post ends
        // it.
        for (size_t i = 0;; ++i) {
            auto id = postOf(thread, pn, i);
            if (id.empty())
                break;
            expected.push_back(id);
        }
    }
    std::vector<std::string> shown;
    for (const auto& entry : *screen_->pbModel()->pbListItem()->items) {
        // Entries that are not floors are left out of the comparison.
        if (auto floor = entry.objectAs<ZQCPBCellItem>())
            shown.push_back(floor->iPostID.value_or(""));
    }
    ASSERT_GE(shown.size(), expected.size() - 1);
    // The thread's first floor is the page's header, not a row.
    const size_t skip = shown.front() == expected.front() ? 0 : 1;
    // With expected ids 10, 11, 12 and the first floor in the header, skip is 1 and the first two
    // rows must be 11 and 12. Rows after the compared stretch are not looked at.
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + static_cast<long>(expected.size() - skip)),
              std::vector<std::string>(expected.begin() + static_cast<long>(skip), expected.end()));
}

} // namespace
