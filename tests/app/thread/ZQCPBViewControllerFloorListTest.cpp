/*
 * Checks the table of floors on a thread page: which rows it has, how high they are, what its
 * cells carry, and how scrolling and reports from a floor page change it. Section 0 can hold a
 * load-previous row, and section 1 holds the floors followed by a load-more or visitor row. The
 * sample forum is asked directly for threads with a suitable number of pages, and the page then
 * loads them through the peer. Tests change the model or scroll the table, let the layout or the
 * clock run, and compare the rows with the model's list. Visitor mode and the simulated network
 * status are shared, so they are reset after use.
 */
#include "app/thread/ThreadPageOverPeer.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/reply/ZQCPbReplyView.h"
#include "app/items/ZQCFloorItem.h"
#include "app/items/ZQCFloorListItem.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/thread/ZQCPBCell.h"
#include "app/thread/ZQCPBCellHost.h"
#include "app/thread/ZQCPBVisitorCell.h"
#include "app/telemetry/ZQCViewPerformRecordItem.h"
#include "app/uifoundation/ZQCCannotAccessInternetTip.h"

#include "platform/base/StringNumbers.h"
#include "platform/net/Reachability.h"
#include "platform/ui/lists/TableViewCell.h"

#include <gtest/gtest.h>

namespace {

using peer::SampleForum;

class ZQCPBViewControllerFloorListTest : public threadtest::ThreadPageOverPeer {
protected:
    // A sample thread with `pages` pages or more (exactly one page for 1).
    int64_t totalPages(int64_t thread) const {
        // Asks the sample forum itself, not the page under test, so the expected page count does
        // not depend on the code being checked.
        SampleForum::ThreadPageAsk ask;
        ask.threadId = thread;
        const auto data = forum_->threadPageData(ask, "", "http://127.0.0.1/pic/");
        const auto root = data.dictionary();
        const auto page = root ? root->lookup("page").dictionary() : nullptr;
        const auto total = page ? page->lookup("total_page") : base::Value();
        // The count may be stored as text or as a number, and both forms are read.
        return total.string() ? base::longLongValue(*total.string()) : total.int64Value();
    }
    // Returns the first thread that fits, or nothing, so callers assert on the result before they
    // use it.
    std::optional<int64_t> threadWithPages(int pages) const {
        for (int64_t id : forum_->threadIds()) {
            const int64_t count = totalPages(id);
            // Asking for 1 means exactly one page, and a larger number means at least that many. A
            // thread of three pages fits a request for 2 but not a request for 1.
            if (pages == 1 ? count == 1 : count >= pages)
                return id;
        }
        return std::nullopt;
    }

    // Gives null for an entry that is not a floor. The row must be below entries(), as it is not
    // checked here.
    std::shared_ptr<ZQCPBCellItem> entry(size_t row) const {
        return (*screen_->pbModel()->pbListItem()->items)[row].objectAs<ZQCPBCellItem>();
    }

    // Drags until the last row is on screen (at most ten times).
    void scrollToTheEnd() {
        for (int step = 0; step < 10; ++step) {
            auto visible = table().indexPathsForVisibleRows();
            // Rows count from 0, so with 31 rows the end is reached when row 30 is visible. The
            // row count is read anew in each step because a pre-load may have made the list
            // longer.
            if (!visible.empty() && visible.back().row() + 1 >= floorRows())
                return;
            dragUp(600);
        }
    }
};

// Compares what the table shows with the model row by row: first the heights of all the floors,
// then the contents of the cells on screen.
TEST_F(ZQCPBViewControllerFloorListTest, FloorRowsCarryTheirFloorsWithLaidOutHeightsAndALoadMoreRowLast) {
    const auto thread = threadWithPages(2);
    ASSERT_TRUE(thread);
    ASSERT_NO_FATAL_FAILURE(open(thread));
    ASSERT_GT(entries(), 0u);

    EXPECT_EQ(table().numberOfSections(), 2);
    // A thread read from its beginning has nothing before it, so the load-previous section is
    // there but empty.
    EXPECT_EQ(table().numberOfRows(ZQCPBViewController::kLoadPreviousSection), 0);
    EXPECT_EQ(floorRows(), static_cast<long>(entries()) + 1) << "the floors, then the load-more row";
    for (size_t row = 0; row < entries(); ++row) {
        SCOPED_TRACE(row);
        const double height = table().rectForRow(ui::IndexPath(1, static_cast<long>(row))).height();
        auto floor = entry(row);
        ASSERT_TRUE(floor);
        EXPECT_TRUE(floor->isDisPlayFloor) << "heights are asked of floors laid out for display";
        EXPECT_DOUBLE_EQ(height, ZQCPBCell::calculateCellHeight(*floor));
    }
    // The floors take rows 0 to entries() - 1, so the index entries() is the row right after them.
    const ui::IndexPath last(1, static_cast<long>(entries()));
    EXPECT_DOUBLE_EQ(table().rectForRow(last).height(), ZQCPBViewController::kLoadingRowHeight);

    const auto visible = table().indexPathsForVisibleRows();
    ASSERT_GE(visible.size(), 2u);
    // All the visible rows must be floor cells, which also means that the load-more row is still
    // below the screen at this point.
    for (const auto& path : visible) {
        auto cell = std::dynamic_pointer_cast<ZQCPBCell>(table().cellForRow(path));
        ASSERT_TRUE(cell) << "row " << path.row();
        EXPECT_EQ(cell->iPbCellItem(), entry(static_cast<size_t>(path.row())));
        EXPECT_EQ(cell->indexPath(), path);
        EXPECT_FALSE(cell->isLoadImage()) << "pictures wait until scrolling stops";
        ASSERT_TRUE(cell->pbViewController());
        EXPECT_TRUE(cell->pbViewController()->isThreadPage());
        EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::None);
    }
    // At the top, the thread header is the floor being read when it has text.
    const auto header = screen_->headerFloorCell();
    // The conditions run from the outside in, so that each pointer is checked before it is
    // followed. A header without text is not counted as being read.
    const bool headerRead = visible.front().row() == 0 && header && header->iPbCellItem() &&
                            header->iPbCellItem()->iRichTextVO &&
                            !header->iPbCellItem()->iRichTextVO->richTextCopyString.empty();
    // The fallback uses the second visible row, which is why at least two were asserted above.
    EXPECT_EQ(screen_->currentVisibleCell(),
              headerRead ? header : std::dynamic_pointer_cast<ZQCPBCell>(table().cellForRow(visible[1])))
        << "with several floors on screen the second is the one being read";
    EXPECT_EQ(screen_->firstPBCellItem(), entry(0));
}

// The row needs three things at once: the ascending order, earlier pages and a stored floor. The
// last three cases each lack at least one of them and must show no such row.
TEST_F(ZQCPBViewControllerFloorListTest, TheLoadPreviousRowShowsOnlyForAnAscendingPageOpenedAtAStoredFloor) {
    struct Case {
        const char* name;
        int64_t viewMode;
        bool hasMore;
        bool storedPost;
        long loadPreviousRows;
        bool lastRow;
    };
    const Case kCases[] = {
        {"reading from the top", 1, false, false, 0, true},
        {"opened at a stored floor, ascending", 1, true, true, 1, true},
        {"opened at a stored floor, descending", 4, true, true, 0, true},
        {"earlier pages without a stored floor", 1, true, false, 0, true},
    };
    const auto thread = threadWithPages(2);
    ASSERT_TRUE(thread);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        freshScreen();
        ASSERT_NO_FATAL_FAILURE(open(thread, c.viewMode));
        ASSERT_GT(entries(), 0u);
        // The cut for visitors would put a different row at the end, so the cases must not reach
        // it.
        ASSERT_FALSE(screen_->pbModel()->exceedFloorCountThreshold());
        // Both conditions are set by hand on a loaded page. The table has to be reloaded
        // afterwards, because it keeps its old row counts until then.
        screen_->setHasMore(c.hasMore);
        screen_->pbModel()->setStorePostID(c.storedPost ? entry(0)->iPostID : std::nullopt);
        table().reloadData();
        table().layoutIfNeeded();

        EXPECT_EQ(table().numberOfRows(ZQCPBViewController::kLoadPreviousSection), c.loadPreviousRows);
        if (c.loadPreviousRows) {
            EXPECT_DOUBLE_EQ(table().rectForRow(ui::IndexPath(0, 0)).height(),
                             ZQCPBViewController::kLoadPreviousRowHeight);
            auto cell = std::dynamic_pointer_cast<ZQCToLoadMoreCell>(table().cellForRow(ui::IndexPath(0, 0)));
            ASSERT_TRUE(cell);
            // The screen is cast to the delegate's type so that both sides of the comparison point
            // to the same base.
            EXPECT_EQ(cell->delegate(), std::static_pointer_cast<ZQCToLoadMoreCellDelegate>(screen_));
        }
        // The load-more row at the end does not depend on the load-previous row, so it is expected
        // in all four cases.
        EXPECT_EQ(floorRows(), static_cast<long>(entries()) + (c.lastRow ? 1 : 0));
    }
}

// Being a visitor is not enough to get the row. The first case is a visitor too, but its list is
// shorter than the cut and so ends with its last floor.
TEST_F(ZQCPBViewControllerFloorListTest, AVisitorSeesTheVisitorRowOnlyUnderAListCutForVisitors) {
    struct Case {
        const char* name;
        bool openInTheMiddle;
        bool cut;
    };
    const Case kCases[] = {{"the first page, shorter than the cut", false, false},
                           {"twenty floors with more after them", true, true}};
    const auto thread = threadWithPages(3);
    ASSERT_TRUE(thread);
    SampleForum::ThreadPageAsk ask;
    ask.threadId = *thread;
    ask.pn = 2;
    const auto page2 = forum_->threadPageData(ask, "", "http://127.0.0.1/pic/");
    // The sixth post of the second page serves as the place to open the thread at. It lies in the
    // middle, so there are floors on both sides of it.
    const auto posts = page2.dictionary()->lookup("post_list").array();
    ASSERT_TRUE(posts && posts->count() > 5);
    const auto record = (*posts)[5].dictionary();
    const auto idValue = record->lookup("id");
    // The id can be text or a number, while open() takes text, so a number is converted.
    const std::string middle = idValue.string() ? *idValue.string() : std::to_string(idValue.int64Value());
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        freshScreen();
        // Visitor mode is switched on before the page is opened, so that the load already happens
        // as a visitor.
        ZQCAccountSettings::sharedSettings()->setVisitorMode(true);
        ASSERT_NO_FATAL_FAILURE(open(thread, 1, c.openInTheMiddle ? std::optional<std::string>(middle) : std::nullopt));
        ASSERT_EQ(screen_->pbModel()->exceedFloorCountThreshold(), c.cut);
        const long floors = static_cast<long>(entries());
        EXPECT_EQ(floorRows(), floors + (c.cut ? 1 : 0));
        if (c.cut) {
            EXPECT_EQ(floors, 20);
            // The twenty floors have the indices 0 to 19, so the visitor row is at index 20 and
            // the section has 21 rows.
            EXPECT_DOUBLE_EQ(table().rectForRow(ui::IndexPath(1, floors)).height(),
                             ZQCPBViewController::kVisitorRowHeight);
            // The cell is asked of the screen and not of the table, so the check does not depend
            // on the row being scrolled into view.
            EXPECT_EQ(screen_->cellForRow(table(), ui::IndexPath(1, floors))->reuseIdentifier(),
                      ZQCPBVisitorCell::kReuseIdentifier);
        }
        ZQCAccountSettings::sharedSettings()->setVisitorMode(false);
    }
}

// A thread id the forum does not have leaves the list empty, and every lookup must then give an
// empty result instead of reading a first item.
TEST_F(ZQCPBViewControllerFloorListTest, AnEmptyOrMissingThreadShowsNoFloorRows) {
    screen_->pbModel()->setShowToastOnError(false);
    ASSERT_NO_FATAL_FAILURE(open(int64_t{1}));
    EXPECT_EQ(entries(), 0u);
    EXPECT_EQ(floorRows(), 0) << "not even the load-more row";
    EXPECT_FALSE(screen_->currentVisibleCell());
    EXPECT_FALSE(screen_->firstPBCellItem());
    // An index of -1 means that the post is not in the list.
    EXPECT_EQ(screen_->getTheIndexOfPBItemInList(std::string("1")), -1);
}

// The request style tells the two loads apart. The silent pre-load runs while there is a next
// page, and the merging request is what a drag at the very end sends.
TEST_F(ZQCPBViewControllerFloorListTest, ReachingTheEndPreloadsTheNextPageOnlyWhileThereIsOne) {
    struct Case {
        const char* name;
        int pages;
        bool preloads;
    };
    const Case kCases[] = {{"a thread of several pages", 2, true}, {"a thread of one page", 1, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        freshScreen();
        const auto thread = threadWithPages(c.pages);
        ASSERT_TRUE(thread);
        ASSERT_NO_FATAL_FAILURE(open(thread));
        // Taken before the scrolling, since the pre-load can finish during it.
        const size_t before = entries();
        auto& model = *screen_->pbModel();
        scrollToTheEnd();
        if (c.preloads) {
            // Each answer arrives as soon as it is asked for, so a list still
            // gliding when the next page joins it may reach the new end too.
            ASSERT_TRUE(waitFor([&] { return !model.isLoadingData() && entries() > before; }));
            EXPECT_EQ(model.pbRequestStyle(), 2) << "a silent pre-load of the next page";
            // A range is checked because more than one page may have arrived by now, though never
            // more than the thread has.
            EXPECT_GE(model.currentLastPage(), 2);
            EXPECT_LE(model.currentLastPage(), totalPages(*thread));
        } else {
            // No pre-load; the drag that ended at the bottom asks for the last
            // page again, merged into the list, so the floors stay as they are.
            ASSERT_TRUE(waitFor([&] { return !model.isLoadingData(); }));
            EXPECT_EQ(model.pbRequestStyle(), ZQCPBModel::kMergeNextPage);
            EXPECT_EQ(model.currentLastPage(), 1);
            EXPECT_EQ(entries(), before);
        }
    }
}

// The limit itself does not count: at 10 the tip stays, and at 11 it goes.
TEST_F(ZQCPBViewControllerFloorListTest, ScrollingMoreThanTenPointsHidesTheNoNetworkTip) {
    struct Case {
        double offset;
        bool hidden;
    };
    const Case kCases[] = {{10, false}, {11, true}};
    ASSERT_NO_FATAL_FAILURE(open());
    // The network is taken away only after the thread has loaded, and the pending work is then run
    // so that the change is noticed.
    net::Reachability::setSimulatedStatus(net::NetworkStatus::NotReachable);
    time_.runUntilIdle();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.offset);
        // The table goes back to the top before the tip is shown, so that the offset left by the
        // previous case cannot hide it.
        table().setContentOffset({0, 0});
        screen_->showAccessInternetTipInEmptyView(false);
        time_.advance(1);
        auto tip = screen_->cannotAccessInternetTip();
        ASSERT_TRUE(tip);
        // Makes sure the tip was really on screen, because a tip that was never added would pass
        // for a hidden one below.
        ASSERT_TRUE(tip->superview());
        table().setContentOffset({0, c.offset});
        time_.advance(1);
        // Hiding means that the tip is taken out of its parent view, so the parent is checked and
        // not a hidden flag.
        EXPECT_EQ(tip->superview() == nullptr, c.hidden);
    }
    net::Reachability::resetForTesting();
}

TEST_F(ZQCPBViewControllerFloorListTest, DraggingTheFloorsPutsTheReplyBoxAway) {
    ASSERT_NO_FATAL_FAILURE(open());
    auto box = screen_->replayView();
    // The box is shown first, so that the drag has something to put away.
    box->setHidden(false);
    dragUp(300);
    EXPECT_TRUE(box->isHidden());
    EXPECT_GT(table().contentOffset().y, 0);
    EXPECT_TRUE(screen_->performLogRecordItem().isResourceLogRecorded) << "the first drag takes the records";
}

// The host is given a floor and its row, but the floor is looked up in the list before it is
// marked. Both the found and the lost floor end in a reload.
TEST_F(ZQCPBViewControllerFloorListTest, ShowingAllRepliesOfAFloorReloadsTheListEvenForAFloorGone) {
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_GT(entries(), 2u);
    auto host = screen_->cellHost();
    auto floor = entry(1);

    host->reloadRow(floor, 1);
    EXPECT_TRUE(floor->moreFloorShouldDisplay);
    EXPECT_TRUE(floor->needRefresh);

    // A floor no longer in the list marks nothing but the list still reloads.
    auto gone = std::make_shared<ZQCPBCellItem>();
    gone->iPostID = "999999999";
    auto cellBefore = table().cellForRow(ui::IndexPath(1, 0));
    host->reloadRow(gone, 0);
    EXPECT_FALSE(gone->moreFloorShouldDisplay);
    // The rows are made again during layout, so it has to run before the table is asked for a
    // cell.
    table().layoutIfNeeded();
    EXPECT_TRUE(table().cellForRow(ui::IndexPath(1, 0)));
}

// The shown count is the larger of the reported total and the number of replies carried, so it
// never falls below what the floor can display.
TEST_F(ZQCPBViewControllerFloorListTest, AFloorPageReportReloadsThatFloorAloneWithTheLargerCount) {
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_GT(entries(), 3u);
    auto floor = entry(2);
    const auto visible = table().indexPathsForVisibleRows();
    // Row 2 and its neighbours must be on screen, since the test proves that the neighbours are
    // not laid out again.
    ASSERT_GE(visible.size(), 4u);

    struct Case {
        const char* name;
        const char* totalCount;
        size_t held;
        const char* shown;
    };
    // The three cases work out as follows: 5 against 3 gives 5, 2 against 4 gives 4, and a missing
    // total against 1 gives 1.
    const Case kCases[] = {
        {"the page's count above what it carries", "5", 3, "5"},
        {"more carried than counted", "2", 4, "4"},
        {"no count", "", 1, "1"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A floor laid out again takes its mark off; a floor left alone keeps it.
        for (size_t row = 0; row < entries(); ++row)
            entry(row)->needRefresh = true;
        auto info = std::make_shared<ZQCFloorListItem>();
        info->total_count = c.totalCount;
        info->subpostArray = base::Array::create();
        for (size_t i = 0; i < c.held; ++i)
            info->subpostArray->add(base::Value(std::make_shared<ZQCFloorItem>()));
        screen_->returnFromFloorAfterReplyedOrDeleted(info, floor->iPostID);
        table().layoutIfNeeded();
        EXPECT_EQ(floor->iReplayNum, c.shown);
        // The floor takes over the report's own array, which is checked by pointer and not by
        // content.
        EXPECT_EQ(floor->replyFloorArray, info->subpostArray);
        EXPECT_TRUE(floor->isDisPlayFloor);
        // Row 2 must have lost its mark and the other visible rows must still have theirs. A
        // reload of the whole table would clear them all and fail here.
        for (const auto& path : visible)
            EXPECT_EQ(entry(static_cast<size_t>(path.row()))->needRefresh, path.row() != 2) << "row " << path.row();
    }

    // A floor no longer listed, or a report without its floor, changes nothing.
    const auto before = floor->iReplayNum;
    auto info = std::make_shared<ZQCFloorListItem>();
    // The total is far above the count shown so far, so a report taken by mistake could not go
    // unnoticed.
    info->total_count = "50";
    screen_->returnFromFloorAfterReplyedOrDeleted(info, std::string("999999999"));
    screen_->returnFromFloorAfterReplyedOrDeleted(nullptr, floor->iPostID);
    screen_->returnFromFloorAfterReplyedOrDeleted(info, std::nullopt);
    EXPECT_EQ(floor->iReplayNum, before);
}

// Checks both ways into the list. An unknown post id gives null, and a row is accepted from 0 up
// to, but not including, the number of floors.
TEST_F(ZQCPBViewControllerFloorListTest, LookupsByPostIdAndByRowNeverReachOutsideTheList) {
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_GT(entries(), 1u);
    const auto id = entry(1)->iPostID;
    EXPECT_EQ(screen_->getTheIndexOfPBItemInList(id), 1);
    EXPECT_EQ(screen_->pbCellItemWithPostId(id), entry(1));
    EXPECT_FALSE(screen_->pbCellItemWithPostId(std::string("999999999")));
    EXPECT_FALSE(screen_->floorCellAtRow(-1)) << "the row above the first is no row";
    // This row does exist in the table, so the limit has to come from the list of floors and not
    // from the table's row count.
    EXPECT_FALSE(screen_->floorCellAtRow(static_cast<long>(entries()))) << "the load-more row is no floor";
    EXPECT_TRUE(screen_->floorCellAtRow(0));
}

} // namespace
