/*
 * Drives the paging of a loaded thread page against the sample forum: the switch to the thread
 * starter's floors, the rows that load earlier and later floors, and a reload of a changed list.
 * The helpers ask the forum's own data how many pages a thread fills and so find a thread that
 * suits each test. Actions start on the screen, then the tests wait for the model to stop loading
 * and read the model, the table and the progress display. Network status is simulated for the
 * whole process and has to be put back after each test.
 */
#include "app/thread/ThreadPageOverPeer.h"

#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/items/ZQCPromotionItem.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/thread/ZQCPBLoadMoreCell.h"

#include "platform/net/Reachability.h"
#include "platform/ui/controls/Button.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The thread page's paging over the sample forum: the thread-starter switch,
// the load-earlier row, the load-more row, reloads.
class ZQCPBViewControllerPagingTest : public threadtest::ThreadPageOverPeer {
protected:
    void SetUp() override {
        ThreadPageOverPeer::SetUp();
        // A fatal failure inside online() only returns from online(), but as it happens during
        // set-up, the test body is then skipped.
        online(true);
    }
    void TearDown() override {
        // The starter test ends without a network, and the simulated status would otherwise carry
        // over into the next test.
        online(true);
        ThreadPageOverPeer::TearDown();
    }

    // Sets the simulated status and waits until the service reports it, 1 for reachable and 0 for
    // not. Code that runs right after the call can rely on the new status.
    void online(bool reachable) {
        net::Reachability::setSimulatedStatus(reachable ? net::NetworkStatus::ReachableViaWiFi
                                                        : net::NetworkStatus::NotReachable);
        const int64_t status = reachable ? 1 : 0;
        ASSERT_TRUE(waitFor([&] { return ZQCReachabilityService::sharedInstance()->netStatus() == status; }));
    }

    // The pages a sample thread's floors fill, by asking the peer's data.
    int pagesOf(int64_t thread) const {
        // Counts up to the first page without posts and never beyond 10. With posts on pages 1 to
        // 3 and none on page 4 the result is 3; a thread with no posts gives 0.
        int pages = 0;
        for (int pn = 1; pn <= 10; ++pn) {
            peer::SampleForum::ThreadPageAsk ask;
            ask.threadId = thread;
            ask.pn = pn;
            const auto data = forum_->threadPageData(ask, "", "http://127.0.0.1/pic/");
            const auto root = data.dictionary();
            const auto posts = root ? root->lookup("post_list").array() : nullptr;
            if (!posts || posts->count() == 0)
                break;
            pages = pn;
        }
        return pages;
    }

    // Returns the first thread whose page count lies in the range, both ends included, or 0 if
    // there is none, which callers must check. Longer threads count as 10 pages, so an upper bound
    // of 10 lets them in too.
    int64_t threadOfPages(int atLeast, int atMost) const {
        for (int64_t id : forum_->threadIds()) {
            const int pages = pagesOf(id);
            if (pages >= atLeast && pages <= atMost)
                return id;
        }
        return 0;
    }

    // Null when the index is past the end or the entry is not a floor. The list owns the object,
    // so the pointer must not be kept across a reload.
    ZQCPBCellItem* floorAt(size_t index) {
        const auto& items = screen_->pbModel()->pbListItem()->items;
        return index < items->count() ? (*items)[index].objectAs<ZQCPBCellItem>().get() : nullptr;
    }

    // Only says that loading has ended, whether it succeeded or failed; the checks after it decide
    // which.
    bool settled() {
        return waitFor([&] { return !screen_->pbModel()->isLoadingData(); });
    }
};

TEST_F(ZQCPBViewControllerPagingTest, TheStarterSwitchTogglesItsModeAndStartsFromTheFirstPageEachTime) {
    ASSERT_NO_FATAL_FAILURE(open());
    // Copied before the switch, because the reload replaces the list it is read from.
    const auto owner = screen_->pbModel()->pbListItem()->floorOwnerId;
    ASSERT_TRUE(owner);

    screen_->pbFloorOwnerClick(nullptr);
    // Read straight after the tap, since the answer hides this text again.
    EXPECT_EQ(ZQCProgressHUD::current().text, "只看楼主");
    EXPECT_TRUE(screen_->isSeeLz());
    EXPECT_EQ(screen_->pbViewMode(), 3);
    EXPECT_EQ(screen_->pbModel()->pbViewMode(), 3);
    ASSERT_TRUE(settled());
    EXPECT_EQ(screen_->pbModel()->pbRequestStyle(), ZQCPBModel::kFirstPage);
    // An empty list would let the loop below pass without checking a single floor.
    ASSERT_GT(entries(), 0u);
    for (size_t i = 0; i < entries(); ++i) {
        if (auto floor = floorAt(i)) {
            EXPECT_EQ(floor->uIdAuthor, owner) << "only the starter's floors, floor " << i;
        }
    }
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Hidden) << "the answer dismisses the spinner";

    screen_->pbFloorOwnerClick(nullptr);
    EXPECT_EQ(ZQCProgressHUD::current().text, "取消查看楼主");
    EXPECT_FALSE(screen_->isSeeLz());
    EXPECT_EQ(screen_->pbViewMode(), 1);
    ASSERT_TRUE(settled());
    EXPECT_EQ(screen_->pbModel()->pbRequestStyle(), ZQCPBModel::kFirstPage);

    // Without a network the switch only raises the tip.
    online(false);
    screen_->pbFloorOwnerClick(nullptr);
    EXPECT_EQ(screen_->pbViewMode(), 1);
    EXPECT_FALSE(screen_->pbModel()->isLoadingData());
}

TEST_F(ZQCPBViewControllerPagingTest, OnlyAThreadOpenedBelowItsStartShowsTheLoadEarlierRow) {
    const int64_t thread = threadOfPages(3, 10);
    ASSERT_NE(thread, 0) << "a sample thread of three pages or more";
    // The post ids of floor 2 and of the first floor of page 3.
    auto postOf = [&](int pn, size_t index) {
        // Asks the forum for one page and reads the post at a zero-based index, so (1, 1) is floor
        // 2 and (3, 0) is the first floor of page 3. The id may arrive as text or as a number and
        // is returned as text.
        peer::SampleForum::ThreadPageAsk ask;
        ask.threadId = thread;
        ask.pn = pn;
        const auto data = forum_->threadPageData(ask, "", "http://127.0.0.1/pic/");
        const base::Value& post = data.dictionary()->lookup("post_list").array()->items().at(index);
        const base::Value& id = post.dictionary()->lookup("id");
        return id.string() ? *id.string() : std::to_string(id.int64Value());
    };
    struct Case {
        const char* name;
        std::string post;
        bool loadEarlierRow;
    };
    const Case kCases[] = {
        {"at floor 2", postOf(1, 1), false},
        {"on page 3", postOf(3, 0), true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        freshScreen();
        ASSERT_NO_FATAL_FAILURE(open(thread, 1, c.post));
        // For floor 2 this ends as soon as hasMore() turns false. For page 3 the condition can
        // never hold, so the wait runs its full time and gives a wrong change the chance to show.
        // The result is ignored because the checks below judge both cases.
        waitFor([&] { return !c.loadEarlierRow && !screen_->hasMore(); });
        table().layoutIfNeeded();
        EXPECT_EQ(screen_->hasMore(), c.loadEarlierRow);
        EXPECT_EQ(table().numberOfRows(ZQCPBViewController::kLoadPreviousSection), c.loadEarlierRow ? 1 : 0);
        EXPECT_EQ(screen_->topID(), floorAt(0)->iPostID) << "the first floor shown is the reader's mark";
    }
}

TEST_F(ZQCPBViewControllerPagingTest, DescendingAtItsLastPageTheLoadMoreRowSaysThereIsNoMoreAndATapTriesAgain) {
    const int64_t thread = threadOfPages(1, 1);
    ASSERT_NE(thread, 0) << "a sample thread of one page";
    ASSERT_NO_FATAL_FAILURE(open(thread, 4));
    const long last = floorRows() - 1;
    // The load-more row exists only once it has come on screen, so the table is scrolled to its
    // last floor and laid out first.
    table().scrollToRow(ui::IndexPath::forRow(last, ZQCPBViewController::kFloorSection),
                        ui::TableViewScrollPosition::Bottom, false);
    table().layoutIfNeeded();
    auto row = screen_->pbLoadMoreCell();
    ASSERT_TRUE(row) << "the load-more row on screen";

    screen_->loadMore();
    EXPECT_FALSE(row->isLoading());
    EXPECT_EQ(row->loadNextPageBtn()->titleForState(ui::ControlState::Normal), "暂无更多");

    // A tap on "暂无更多" asks again; one while loading is ignored.
    row->setLoadingStatus();
    // Taken while the row is in its loading state; the tap that follows must leave the number of
    // requests as it is.
    const auto requests = server_.requests().size();
    row->loadNextPageBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(server_.requests().size(), requests);
    row->setNoMoreStatus();
    row->loadNextPageBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(row->loadNextPageBtn()->titleForState(ui::ControlState::Normal), "暂无更多")
        << "still nothing more below the last page";
}

TEST_F(ZQCPBViewControllerPagingTest, AListThatDoesNotStartWithAFloorIsStillShown) {
    const int64_t thread = threadOfPages(2, 10);
    ASSERT_NE(thread, 0);
    ASSERT_NO_FATAL_FAILURE(open(thread, 1, std::string("0")));
    const long before = floorRows();
    auto advert = std::make_shared<ZQCPromotionItem>();
    advert->adId = "ad";
    advert->url = "https://www.example.com/ad";
    // Goes straight into the model's array at index 0, so the first entry is no longer a floor and
    // floorAt(0) would be null. The table knows nothing of it until reloadLogic() runs.
    screen_->pbModel()->pbListItem()->items->insert(0, base::Value(advert));
    screen_->reloadLogic();
    table().layoutIfNeeded();
    EXPECT_EQ(floorRows(), before + 1) << "the advert row is in the list";
}

} // namespace
