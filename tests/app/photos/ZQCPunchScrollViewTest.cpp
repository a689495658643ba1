// The pager's slots, index paths, page recycling and moves, with plain pages.
#include "app/photos/ZQCPunchScrollView.h"

#include "support/VirtualTime.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Value.h"
#include "platform/ui/application/StatusBar.h"
#include "platform/ui/view/Screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace punchscrolltest {

// Plain pages of a fixed size, sections of given page counts; remembers
// what it was asked and what the pager told it.
class Pages : public PunchScrollViewDataSource, public PunchScrollViewDelegate {
public:
    // The default size equals the frame that pagerOver() gives the pager, so a page fills it
    // exactly.
    explicit Pages(std::vector<long> sections, ui::Size size = {1024, 768})
        : sections_(std::move(sections)), size_(size) {}

    long numberOfSectionsInPunchScrollView(ZQCPunchScrollView&) override { return long(sections_.size()); }
    long punchscrollViewNumberOfPagesInSection(ZQCPunchScrollView&, long section) override {
        return sections_[size_t(section)];
    }
    std::shared_ptr<ui::View> punchScrollViewViewForPageAtIndexPath(ZQCPunchScrollView& pager,
                                                                    const ui::IndexPath& path) override {
        // Recorded before the pool is tried, so the list counts every request, including those
        // answered with a reused page.
        asked.push_back(path);
        // The pool comes first, and a new page is made when it has none to give. This is why an
        // unchanged count of made pages proves reuse.
        auto page = pager.dequeueRecycledPage();
        if (!page) {
            page = ui::View::create({{0, 0}, size_});
            ++made;
        }
        return page;
    }
    void punchScrollViewPageChanged(ZQCPunchScrollView&, const ui::IndexPath& path) override {
        changes.push_back(path);
    }

    std::vector<ui::IndexPath> asked;
    std::vector<ui::IndexPath> changes;
    int made = 0;

private:
    std::vector<long> sections_;
    ui::Size size_;
};

// Runs the pager on virtual time, without a window or a screen controller: layout is forced by
// hand where pages are to be looked at.
class PunchScrollViewTest : public ::testing::Test {
protected:
    PunchScrollViewTest() { base::RunLoop::setMainThread(); }

    // The source and the delegate are the same object, and the caller keeps it. The layout at the
    // end places the first pages, so a test can look at them without running the loop.
    std::shared_ptr<ZQCPunchScrollView> pagerOver(const std::shared_ptr<Pages>& pages) {
        auto pager = ZQCPunchScrollView::initWithFrame({0, 0, 1024, 768});
        pager->setDataSource(pages);
        pager->setDelegate(pages);
        pager->layoutIfNeeded();
        return pager;
    }

    // The slots that hold a page, read from the page tags, which the pager sets to the slot
    // number. Empty entries in the list are skipped.
    static std::set<long> placed(const ZQCPunchScrollView& pager) {
        std::set<long> tags;
        for (const auto& page : pager.visiblePages())
            if (page)
                tags.insert(page->tag());
        return tags;
    }

    zqtest::VirtualTime time_;
};

TEST_F(PunchScrollViewTest, PaddingWidensTheFrameAndSpacesThePages) {
    auto pages = std::make_shared<Pages>(std::vector<long>{4});
    auto pager = pagerOver(pages);
    EXPECT_EQ(pager->pagePadding(), 10);
    // The default padding of 10 is added on both sides: 1024 + 20 = 1044, starting at -10. Slots
    // are 1044 apart and a page sits 10 into its slot, so page 1 is at 1044 + 10 = 1054.
    EXPECT_EQ(pager->frame(), ui::Rect(-10, 0, 1044, 768));
    EXPECT_EQ(pager->pageSizeWithPadding(), ui::Size(1044, 768));
    EXPECT_EQ(pager->contentSize(), ui::Size(4 * 1044, 768));
    ASSERT_TRUE(pager->isDisplayingPageForIndex(1));
    EXPECT_EQ(pager->pageAtIndex(0)->frame(), ui::Rect(10, 0, 1024, 768));
    EXPECT_EQ(pager->pageAtIndex(1)->frame(), ui::Rect(1054, 0, 1024, 768));

    // A second padding widens by it again.
    pager->setPagePadding(20);
    // The frame grows from where it already was: -10 - 20 = -30 and 1044 + 40 = 1084. The slot is
    // worked out afresh from the page, 1024 + 40 = 1064, so after a second padding the two no
    // longer agree.
    EXPECT_EQ(pager->frame(), ui::Rect(-30, 0, 1084, 768));
    EXPECT_EQ(pager->pageSizeWithPadding(), ui::Size(1064, 768));
}

TEST_F(PunchScrollViewTest, EmptySectionsAddNoPathsAndChangesNameTheirPlaceInTheList) {
    // Two pages, none, then three give five slots. Slots 0 and 1 are pages of section 0, and slots
    // 2 to 4 are pages 0 to 2 of section 2.
    auto pages = std::make_shared<Pages>(std::vector<long>{2, 0, 3});
    auto pager = pagerOver(pages);
    ASSERT_EQ(pager->numPagesInDataSource(), 5u);
    // The page comes first in this call and the section second: page 1 of section 2, which is slot
    // 3.
    const ui::IndexPath second = PunchScrollView::indexPathForPage(1, 2);
    EXPECT_EQ(pager->indexPathForIndex(3), second);
    // An index on either side of the list gives no path at all; it is not moved to the nearest
    // end.
    EXPECT_EQ(pager->indexPathForIndex(5), std::nullopt);
    EXPECT_EQ(pager->indexPathForIndex(-1), std::nullopt);
    EXPECT_EQ(pager->lastIndexPath(), PunchScrollView::indexPathForPage(2, 2));
    EXPECT_EQ(pager->flattenedIndexForIndexPath(PunchScrollView::indexPathForPage(0, 1)),
              ZQCPunchScrollView::kNotFound);

    std::vector<base::Value> posted;
    // Listens to this pager alone. The user info is copied into a value, so it can be examined
    // after the notification has been delivered.
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        ZQCPunchScrollView::kPageChangedNotification, pager,
        [&](const base::Notification& note) { posted.push_back(base::Value(note.userInfo())); });
    pager->scrollToIndex(3, false);
    EXPECT_EQ(pager->currentIndexPath(), second);
    EXPECT_EQ(pages->changes, std::vector<ui::IndexPath>{second});
    ASSERT_EQ(posted.size(), 1u);
    const auto info = posted[0].dictionary();
    ASSERT_TRUE(info);
    // The index posted is the place in the flat list, 3 of 5, and not the page number within its
    // section, which is 1.
    EXPECT_EQ(info->get(ZQCPunchScrollView::kNewPageFlattenedIndexKey).int64Value(), 3);
    EXPECT_EQ(info->get(ZQCPunchScrollView::kTotalPagesNumberKey).int64Value(), 5);
    const auto pathValue = info->get(ZQCPunchScrollView::kNewPageIndexPathKey);
    const auto path = pathValue.array();
    ASSERT_TRUE(path && path->items().size() == 2);
    // Inside the array the section comes first and the page second, the reverse of the order
    // indexPathForPage() takes them in.
    EXPECT_EQ(path->items()[0].int64Value(), 2);
    EXPECT_EQ(path->items()[1].int64Value(), 1);

    // The slot shown already: nothing changes, nothing is posted.
    pager->scrollToIndex(3, false);
    EXPECT_EQ(posted.size(), 1u);
    EXPECT_EQ(pages->changes.size(), 1u);
}

TEST_F(PunchScrollViewTest, OnlyTheSlotsAroundTheShownOneHoldPagesTheRestAreReused) {
    auto pages = std::make_shared<Pages>(std::vector<long>{10});
    auto pager = pagerOver(pages);
    // At the first slot there is nothing before it, so two pages are placed instead of three.
    EXPECT_EQ(placed(*pager), (std::set<long>{0, 1}));

    pager->scrollToIndex(4, false);
    pager->layoutIfNeeded();
    EXPECT_EQ(placed(*pager), (std::set<long>{3, 4, 5}));
    // Slots 3 and 4 are the two that fall out of range when the pager goes to 6; slot 5 stays in
    // range and keeps its page.
    auto third = pager->pageAtIndex(3);
    auto fourth = pager->pageAtIndex(4);

    // Noted before the move: slots 6 and 7 have to be filled without raising it.
    const int made = pages->made;
    pager->scrollToIndex(6, false);
    pager->layoutIfNeeded();
    EXPECT_EQ(placed(*pager), (std::set<long>{5, 6, 7}));
    // The pages that left slots 3 and 4 went to the pool first, and the
    // source took them from there for slots 6 and 7.
    EXPECT_EQ((std::set{pager->pageAtIndex(6), pager->pageAtIndex(7)}), (std::set{third, fourth}));
    EXPECT_EQ(pages->made, made);
    // Three pages are placed at this point, and the other stored ones are waiting in the pool. A
    // page missing from this sum would have been lost on the way.
    EXPECT_EQ(pager->storedPages().size(), pager->recycledPages().size() + 3);

    // Between slots 6 and 7 the slot after them loads too.
    pager->setContentOffset({6.5 * 1044, 0});
    // At an offset of 6.5 slots, 6786, both 6 and 7 are partly in sight. Their outer neighbours 5
    // and 8 are loaded as well, which makes four pages.
    pager->layoutIfNeeded();
    EXPECT_EQ(placed(*pager), (std::set<long>{5, 6, 7, 8}));
}

TEST_F(PunchScrollViewTest, ReloadAsksTheSourceAgainAndStartsFromTheFirstPage) {
    auto pages = std::make_shared<Pages>(std::vector<long>{3});
    auto pager = pagerOver(pages);
    pager->scrollToIndex(2, false);
    pager->layoutIfNeeded();
    // Counted after the scroll, so that any increase comes from the reload.
    auto before = pages->asked.size();
    pager->reloadData();
    // The reload does not leave old pages waiting in the pool, where the source could be handed
    // one that belonged to the data before.
    EXPECT_TRUE(pager->recycledPages().empty());
    EXPECT_EQ(pager->currentInternalIndex(), 0);
    EXPECT_EQ(placed(*pager), (std::set<long>{0, 1}));
    EXPECT_GT(pages->asked.size(), before);
    for (const auto& page : pager->visiblePages())
        EXPECT_EQ(page->superview(), pager);

    // Without a source every page goes.
    pager->setDataSource(nullptr);
    // Removing the source clears the content size as well as the pages, so there is no empty space
    // left to scroll through.
    EXPECT_TRUE(pager->visiblePages().empty());
    EXPECT_EQ(pager->contentSize(), ui::Size());
}

TEST_F(PunchScrollViewTest, InfiniteModeWrapsAroundWithCopiesAtBothEnds) {
    // The number of real pages, the slots expected once wrapping is on, and the slot the pager
    // then starts from.
    struct Case {
        long pages;
        int64_t slots;
        int64_t first;
    };
    // Three pages become five slots: a copy of page 2, then pages 0, 1 and 2, then a copy of page
    // 0. The start is slot 1, the real first page. A single page has nothing to wrap to, so it
    // gets no copies and stays at slot 0.
    for (const Case c : {Case{1, 1, 0}, Case{3, 5, 1}}) {
        SCOPED_TRACE(c.pages);
        auto pages = std::make_shared<Pages>(std::vector<long>{c.pages});
        auto pager = pagerOver(pages);
        pager->setInfiniteScrolling(true);
        EXPECT_EQ(pager->pagesCount(), c.slots);
        EXPECT_EQ(pager->currentInternalIndex(), c.first);
        if (c.pages < 3)
            continue;
        EXPECT_EQ(pager->indexPathForIndex(0), PunchScrollView::indexPathForPage(2, 0));
        EXPECT_EQ(pager->indexPathForIndex(4), PunchScrollView::indexPathForPage(0, 0));
        // The copy of the first page jumps to the real one, the copy of the
        // last to the real last.
        pager->setContentOffset({4 * 1044, 0});
        pager->layoutIfNeeded();
        // Slot 4, at 4176, shows page 0, whose real slot is 1, at 1044. The jump lands on the same
        // content, so it cannot be seen.
        EXPECT_EQ(pager->contentOffset().x, 1044);
        pager->setContentOffset({0, 0});
        pager->layoutIfNeeded();
        // The other way round: slot 0 copies page 2, whose real slot is 3, at 3132.
        EXPECT_EQ(pager->contentOffset().x, 3 * 1044);
    }
}

TEST_F(PunchScrollViewTest, NextAndPreviousMoveOnTheNextTurnAndStopAtTheEnds) {
    auto pages = std::make_shared<Pages>(std::vector<long>{3});
    auto pager = pagerOver(pages);
    pager->scrollToPreviousPage(false);
    time_.runUntilIdle();
    EXPECT_EQ(pager->contentOffset().x, 0) << "nothing before the first";

    pager->scrollToNextPage(false);
    // The call just queues the move. Code that reads the index straight after it still gets the
    // old page.
    EXPECT_EQ(pager->currentInternalIndex(), 0) << "not before the next turn";
    // Time must pass, not merely one turn of the loop, because the move is animated even though
    // false was passed.
    time_.advance(1);
    EXPECT_EQ(pager->contentOffset().x, 1044) << "animated whatever it was told";
    EXPECT_EQ(pager->currentInternalIndex(), 1);

    // Unlike the step to the next page, this move is complete once the loop is idle, with no time
    // advanced.
    pager->scrollToIndexPath(PunchScrollView::indexPathForPage(2, 0), false);
    time_.runUntilIdle();
    EXPECT_EQ(pager->currentInternalIndex(), 2);
    pager->scrollToNextPage(true);
    time_.advance(1);
    EXPECT_EQ(pager->currentInternalIndex(), 2) << "nothing after the last";
}

TEST_F(PunchScrollViewTest, ALandscapeHalfTurnHidesTheOtherPagesAndWidensTheContentOnly) {
    auto pages = std::make_shared<Pages>(std::vector<long>{3});
    auto pager = pagerOver(pages);
    pager->scrollToIndex(1, false);
    pager->layoutIfNeeded();
    // Taken before the turn, three slots of 1044 or 3132, to compare with the width both during
    // the turn and after it.
    const auto width = pager->contentSize().width;
    // The pager is 1024 by 768 before and after such a turn, so no new page size is needed. Just
    // the extra content width and the hidden neighbours mark the turn, and both must be undone at
    // its end.
    pager->willRotateToInterfaceOrientation(ui::InterfaceOrientation::LandscapeRight, 0.3);
    EXPECT_TRUE(pager->rotating());
    EXPECT_EQ(pager->contentSize().width, width + ZQCPunchScrollView::kRotationSlack);
    for (const auto& page : pager->visiblePages())
        EXPECT_EQ(page->isHidden(), page != pager->currentPage()) << page->tag();
    pager->didRotateFromInterfaceOrientation(ui::InterfaceOrientation::Portrait);
    EXPECT_FALSE(pager->rotating());
    // The extra width is taken off again. Were it to stay, each turn would make the content wider
    // and let the pager scroll past its last page.
    EXPECT_EQ(pager->contentSize().width, width);
    for (const auto& page : pager->visiblePages())
        EXPECT_FALSE(page->isHidden());
}

} // namespace punchscrolltest
