/*
 * These tests check which pictures the controller fetches for a thread page, depending on the
 * network and on the rows in view. A sample thread is loaded into the screen's model, a small data
 * source turns its entries into table rows, and the controller is then started once by hand. On
 * Wi-Fi the result is read from the prefetch list, which covers floors below the screen. On a
 * mobile network it is read from the image views of the visible cells. The table must be reloaded
 * and laid out before the controller starts, since the visible rows decide what it does.
 */
#include "app/thread/ZQCPBImageDownController.h"

#include "app/thread/ThreadScreenFixture.h"

#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/items/ZQRichTextVO.h"
#include "app/media/ZQCImagePrefetch.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/thread/ZQCPBCell.h"
#include "app/thread/ZQCPBModel.h"
#include "app/thread/ZQCPBViewController.h"
#include "app/thread/ZQCPBViewControllerCellHost.h"
#include "app/widgets/ZQCPullingRefreshTableView.h"
#include "app/widgets/ZQNetImageView.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The thread page's rows as the list shows them: an optional row in
// section 0 (the load-earlier row) and the list item's entries in section 1,
// floors in post cells.
class ThreadRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    ThreadRows(std::shared_ptr<ZQCPBViewController> screen)
        : screen_(screen), host_(ZQCPBViewControllerCellHost::create(screen)) {}

    // The table sees a change of this flag only after a reload, so set it before calling showTop.
    bool loadEarlierRow = false;

    long numberOfSections(ui::TableView&) override { return 2; }
    long numberOfRows(ui::TableView&, long section) override {
        if (section == 0)
            return loadEarlierRow ? 1 : 0;
        // Before a thread has loaded there may be no list or no entries, and the section then has
        // zero rows.
        const auto& list = screen_->pbModel()->pbListItem();
        return list && list->items ? static_cast<long>(list->items->count()) : 0;
    }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath& path) override {
        // A null floor means the section 0 row or an entry of another type. Both get a plain cell,
        // which is how a row that is no floor reaches the controller.
        auto floor = floorAt(path);
        if (!floor)
            return ui::TableViewCell::create(ui::TableViewCellStyle::Default, "other");
        auto cell = ZQCPBCell::create();
        // The host, path and loading flag are given to the cell before its item, so they are
        // already in place when the item is bound.
        cell->setPbViewController(host_);
        cell->setIndexPath(path);
        cell->setIsLoadImage(true);
        cell->setPBTableViewItem(floor);
        return cell;
    }
    bool answersHeightForRow() const override { return true; }
    double heightForRow(ui::TableView&, const ui::IndexPath& path) override {
        auto floor = floorAt(path);
        // Floors are measured by the cell class itself, so the set of visible rows follows from
        // the real content. Other rows take a fixed 60.
        return floor ? ZQCPBCell::calculateCellHeight(*floor) : 60;
    }

private:
    // The section is checked before the list is touched. For section 1 the list must exist and the
    // row must be in range, which holds for paths that come from the row counts above.
    std::shared_ptr<ZQCPBCellItem> floorAt(const ui::IndexPath& path) const {
        if (path.section() != 1)
            return nullptr;
        return (*screen_->pbModel()->pbListItem()->items)[static_cast<size_t>(path.row())].objectAs<ZQCPBCellItem>();
    }

    std::shared_ptr<ZQCPBViewController> screen_;
    std::shared_ptr<ZQCPBViewControllerCellHost> host_;
};

// The picture addresses of a floor, as its records give them.
std::vector<std::string> addressesOf(const ZQCPBCellItem& floor) {
    std::vector<std::string> addresses;
    if (!floor.iRichTextVO)
        return addresses;
    for (const auto& record : floor.iRichTextVO->iImageArray) {
        auto address = MXPExtension::stringAtPath(record, "cdn_pic_url");
        // A record without a CDN address falls back to the small form of its plain one. If that is
        // absent or empty too, the result is empty and the record is skipped.
        if (!address)
            address = ZQCPBImageDownController::getSmallImageUrl(MXPExtension::stringAtPath(record, "url"));
        if (address)
            addresses.push_back(*address);
    }
    return addresses;
}

// Sets up a screen, its table and a controller for that screen, with the table filled by
// ThreadRows. No thread is loaded yet, so tests that need rows call openThreadWithPictures first.
class ZQCPBImageDownControllerTest : public zqtest::ThreadScreenFixture {
protected:
    void SetUp() override {
        // The base fixture is set up first, because the steps below use its window.
        zqtest::ThreadScreenFixture::SetUp();
        screen_ = ZQCPBViewController::create();
        rows_ = std::make_shared<ThreadRows>(screen_);
        auto table = screen_->pbTableView();
        table->setFrame({0, 64, 768, 960});
        table->setDataSource(rows_);
        table->setDelegate(rows_);
        window_->addSubview(table);
        controller_ = ZQCPBImageDownController::create(screen_);
    }

    // Opens the sample thread with the most pictures among the first few and
    // shows its first page.
    void openThreadWithPictures() {
        int64_t best = 0;
        size_t most = 0;
        const auto ids = forum_->threadIds();
        for (size_t i = 0; i < ids.size() && i < 6; ++i) {
            auto model = ZQCPBModel::create();
            model->setThemeID(std::to_string(ids[i]));
            bool done = false;
            // The block writes to a local by reference, so the wait below has to see the load
            // finish before this scope ends.
            model->setPBCompletionBlock([&](const std::shared_ptr<ZQCPBModel>&) { done = true; });
            model->gotoFirstPage();
            // An ASSERT returns from the function it stands in, which is why this helper returns
            // void. A failure here ends the helper, not the calling test.
            ASSERT_TRUE(waitFor([&] { return done; }));
            size_t pictures = 0;
            if (const auto& list = model->pbListItem(); list && list->items)
                for (const auto& entry : *list->items)
                    if (auto floor = entry.objectAs<ZQCPBCellItem>())
                        pictures += addressesOf(*floor).size();
            // The strict comparison keeps the earlier thread when two have equally many pictures.
            if (pictures > most) {
                most = pictures;
                best = ids[i];
            }
        }
        ASSERT_GT(most, 2u) << "a sample thread with pictures";
        bool done = false;
        // The search used models of its own, so the chosen thread is now loaded again into the
        // screen's model, the one the rows read.
        screen_->pbModel()->setThemeID(std::to_string(best));
        screen_->pbModel()->setPBCompletionBlock([&](const std::shared_ptr<ZQCPBModel>&) { done = true; });
        screen_->pbModel()->gotoFirstPage();
        ASSERT_TRUE(waitFor([&] { return done; }));
        showTop();
    }

    // Gives a floor `count` pictures of its own, one of them without any
    // address.
    static void givePictures(ZQCPBCellItem& floor, size_t count) {
        if (!floor.iRichTextVO)
            floor.iRichTextVO = std::make_shared<ZQRichTextVO>();
        // The floor's own records are dropped, so its number of addresses is known exactly. For a
        // count of 30 the array holds 31 records, of which 30 have an address, numbered 0 to 29.
        floor.iRichTextVO->iImageArray.clear();
        floor.iRichTextVO->iImageArray.push_back(base::Dictionary::create({{"picsize", "100,100"}}));
        for (size_t i = 0; i < count; ++i)
            floor.iRichTextVO->iImageArray.push_back(base::Dictionary::create(
                {{"cdn_pic_url", "http://example.com/pic/" + floor.iPostID.value_or("") + "/" + std::to_string(i)}}));
    }

    // Reloads first so that changed items and flags take effect, then goes back to the top and
    // lays out, which settles the visible rows. Pending work is run last, so a test starts from a
    // quiet state.
    void showTop() {
        auto table = screen_->pbTableView();
        table->reloadData();
        table->setContentOffset({0, 0});
        window_->layoutIfNeeded();
        time_.runUntilIdle();
    }

    std::vector<std::shared_ptr<ZQCPBCellItem>> floors() const {
        std::vector<std::shared_ptr<ZQCPBCellItem>> found;
        // Entries that are no floors stay in the list as null, so an index here equals the row
        // number in section 1. Callers must check for null.
        for (const auto& entry : *screen_->pbModel()->pbListItem()->items)
            found.push_back(entry.objectAs<ZQCPBCellItem>());
        return found;
    }

    std::shared_ptr<ZQCPBViewController> screen_;
    std::shared_ptr<ThreadRows> rows_;
    std::shared_ptr<ZQCPBImageDownController> controller_;
};

TEST_F(ZQCPBImageDownControllerTest, OnWifiWholeFloorsBelowTheScreenArePrefetchedUntilPastTwenty) {
    openThreadWithPictures();
    setNetwork(net::NetworkStatus::ReachableViaWiFi);
    const auto visible = screen_->pbTableView()->indexPathsForVisibleRows();
    ASSERT_FALSE(visible.empty());
    // The visible paths run from top to bottom, and section 0 is empty in this test, so the last
    // one gives the lowest floor row on screen.
    const size_t firstBelow = static_cast<size_t>(visible.back().row() + 1);
    // The second floor below the screen holds 30 pictures: taken whole, and
    // the walk ends after it.
    auto all = floors();
    size_t busy = firstBelow + 1;
    // Skips entries that are no floors, so the pictures go to a real floor with at most one other
    // floor between it and the screen.
    while (busy < all.size() && !all[busy])
        ++busy;
    ASSERT_LT(busy, all.size());
    // The pictures must be in place before the controller starts, because it gathers the addresses
    // during that call.
    givePictures(*all[busy], 30);

    controller_->startPreLoadImageAndLoadCurrImage();
    const auto& list = controller_->prefetch().imageList();
    // Floor by floor from the first below the screen, each whole, stopping
    // at the first floor that takes the list past twenty.
    std::vector<std::string> expected;
    // The limit is tested before a floor is taken, never within one. If the first floor below
    // gives 3 addresses, 3 is not past the limit, so the busy floor adds its 30 and the walk ends
    // at 33.
    for (size_t i = firstBelow; i < all.size() && expected.size() <= ZQCPBImageDownController::kPrefetchLimit; ++i)
        if (all[i])
            for (const auto& address : addressesOf(*all[i]))
                expected.push_back(address);
    EXPECT_EQ(list, expected);
    ASSERT_FALSE(list.empty());
    EXPECT_GT(list.size(), ZQCPBImageDownController::kPrefetchLimit);
    // This also relies on the floor before the busy one staying within the limit. Otherwise the
    // walk would end there and the last address would be a different one.
    EXPECT_EQ(list.back(), "http://example.com/pic/" + all[busy]->iPostID.value_or("") + "/29")
        << "the busy floor whole, and nothing after it";
    std::set<std::string> onScreen;
    for (const auto& path : visible)
        if (all[static_cast<size_t>(path.row())])
            for (const auto& address : addressesOf(*all[static_cast<size_t>(path.row())]))
                onScreen.insert(address);
    for (const auto& address : list)
        EXPECT_FALSE(onScreen.count(address)) << address << " is on screen already";
    // Started in the middle, reaching both ends.
    const auto& window = ZQCWebImagePrefetcher::sharedImagePrefetcher()->prefetchURLs();
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(window.front(), list.front());
    EXPECT_EQ(window.back(), list.back());
}

TEST_F(ZQCPBImageDownControllerTest, WithTheLastRowOnScreenNothingIsLeftToPrefetch) {
    openThreadWithPictures();
    setNetwork(net::NetworkStatus::ReachableViaWiFi);
    auto table = screen_->pbTableView();
    // Scrolls to the very end. Content 2500 high in a table of 960 gives an offset of 1540, and
    // content shorter than the table gives 0 instead of a negative offset.
    table->setContentOffset({0, std::max(0.0, table->contentSize().height - table->bounds().height())});
    window_->layoutIfNeeded();
    controller_->startPreLoadImageAndLoadCurrImage();
    EXPECT_TRUE(controller_->prefetch().imageList().empty());
}

TEST_F(ZQCPBImageDownControllerTest, OffWifiTheVisibleFloorsLoadTheirPicturesNow) {
    openThreadWithPictures();
    struct Case {
        const char* name;
        bool loadEarlierRowOnTop;
        bool loads;
    };
    const Case kCases[] = {
        {"floors from the top", false, true},
        {"a row that is no floor on top stops the pass", true, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        setNetwork(net::NetworkStatus::ReachableViaWWAN);
        rows_->loadEarlierRow = c.loadEarlierRowOnTop;
        // Runs after the flag is set and before the pictures are collected: the data source
        // creates new cells on a reload, so views gathered earlier would no longer be the ones on
        // screen.
        showTop();
        std::vector<std::pair<std::string, std::shared_ptr<ZQNetImageView>>> pictures;
        // The cast drops the plain row on top, so both cases gather pictures from floors alone.
        for (const auto& cell : screen_->pbTableView()->visibleCells())
            if (auto floor = std::dynamic_pointer_cast<ZQCPBCell>(cell))
                for (const auto& entry : floor->zqcImageViewDic())
                    pictures.push_back(entry);
        ASSERT_FALSE(pictures.empty());
        // One already shows its address and is left alone.
        pictures.front().second->loadFromURL(pictures.front().first, ZQCPBImageDownController::kDefaultImage);
        // Counts the views not yet showing their address. With five pictures and one loaded by
        // hand, four wait: the first case then expects all five to match, the second only the one.
        size_t waiting = 0;
        for (const auto& [address, view] : pictures)
            waiting += view->netCurrentURL() != address;

        controller_->startPreLoadImageAndLoadCurrImage();
        size_t loading = 0;
        for (const auto& [address, view] : pictures)
            loading += view->netCurrentURL() == address;
        EXPECT_EQ(loading, c.loads ? pictures.size() : pictures.size() - waiting);
        EXPECT_TRUE(controller_->prefetch().imageList().empty()) << "nothing is prefetched off Wi-Fi";
    }
}

// No thread is opened here, so both entry points run on a screen without floors. They must return
// without a crash and leave the prefetch list empty on either kind of network.
TEST_F(ZQCPBImageDownControllerTest, AThreadWithoutEntriesDoesNothing) {
    for (auto status : {net::NetworkStatus::ReachableViaWiFi, net::NetworkStatus::ReachableViaWWAN}) {
        setNetwork(status);
        controller_->startPreLoadImageAndLoadCurrImage();
        controller_->startLoadCurrentScreenBigEmoji();
        EXPECT_TRUE(controller_->prefetch().imageList().empty());
    }
}

TEST(ZQCPBImageDownControllerAddresses, AnEmptyAddressHasNoSmallForm) {
    EXPECT_EQ(ZQCPBImageDownController::getSmallImageUrl(std::nullopt), std::nullopt);
    // An empty string is treated like a missing address. addressesOf depends on this to leave out
    // records that have nothing to load.
    EXPECT_EQ(ZQCPBImageDownController::getSmallImageUrl(""), std::nullopt);
    const auto small = ZQCPBImageDownController::getSmallImageUrl("http://example.com/a.gif");
    ASSERT_TRUE(small);
    // Only the presence of the parameter is checked, so the rest of the small address may change
    // without failing this test.
    EXPECT_NE(small->find("first_gif=1"), std::string::npos);
}

} // namespace
