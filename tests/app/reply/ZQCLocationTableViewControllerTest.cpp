/*
 * Runs the location picker from opening to answer against a local peer: nearby places for a
 * simulated fix, search suggestions, and the choice handed to the completion. Most tests start
 * from openLocated, which returns once the nearby places are listed, and then read the answers
 * collected in choices_. Two kinds of waiting are in play: virtual time moves pages on and off the
 * stack, while runUntil waits for replies from the peer. The location manager, the locator, the
 * rich media manager and the window list are shared by the process, so the fixture resets them
 * before and after each test.
 */
#include "TailScreensFixture.h"
#include "app/media/MediaTestSupport.h"

#include "app/items/ZQCLocationItem.h"
#include "app/reply/ZQCLocationSearchController.h"
#include "app/reply/ZQCLocationTableViewCell.h"
#include "app/reply/ZQCLocationTableViewController.h"
#include "app/services/ZQCLocationModel.h"
#include "app/services/ZQCLocator.h"
#include "app/services/ZQCRichMediaManager.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/uifoundation/ZQCTableViewDataSource.h"
#include "mxp/ui/controls/MXPSearchBar.h"

#include "platform/base/NotificationCenter.h"
#include "platform/services/LocationManager.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include "support/VirtualTime.h"

#include <gtest/gtest.h>

namespace {

using Picker = ZQCLocationTableViewController;

// One answer of the picker. The choice of no place comes as show false without a name.
struct Choice {
    bool show = false;
    std::optional<std::string> name;
};

// Gives the picker a window and a navigation stack to live in, and counts both its answers and the
// searches it reports as started.
class LocationPickerTest : public mediatest::MediaPeerFixture {
protected:
    void SetUp() override {
        MediaPeerFixture::SetUp();
        services::LocationManager::resetForTesting();
        ZQCLocator::sharedInstance()->resetForTesting();
        ZQCRichMediaManager::resetForTesting();
        ui::WindowList::resetForTesting();
        window_ = ui::Window::create();
        window_->makeKeyAndVisible();
        // An empty page at the bottom, so closing the picker has something to go back to and an
        // unopened picker leaves a stack of one.
        navigation_ = ui::NavigationController::create(ui::ViewController::create());
        window_->setRootViewController(navigation_);
    }

    void TearDown() override {
        // The pages go first, so that no picker is still alive when the managers it works with are
        // reset.
        navigation_.reset();
        window_.reset();
        ui::WindowList::resetForTesting();
        ZQCRichMediaManager::resetForTesting();
        ZQCLocator::sharedInstance()->resetForTesting();
        services::LocationManager::resetForTesting();
        MediaPeerFixture::TearDown();
    }

    // Opens the picker and lets the device find its place and the places
    // near it.
    std::shared_ptr<Picker> openLocated() {
        Picker::pushLocationViewController(
            navigation_,
            [this](bool show, const std::shared_ptr<ZQCLocationItem>& place) {
                // The place is null when the person wants none, so it is tested before its name is
                // read.
                choices_.push_back({show, place ? place->name : std::nullopt});
            },
            [this] { ++searchStarts_; });
        time_.advance(1);
        auto picker = std::dynamic_pointer_cast<Picker>(navigation_->topViewController());
        // The callers assert on the pointer, so a picker that didn't open ends the test instead of
        // crashing it.
        if (!picker)
            return nullptr;
        // Sent only now that the picker is up, as the position it is meant to pick up.
        services::LocationManager::simulateFix(30.25, 120.16, 10);
        // The row for no place counts as one, so more than one row means that places have arrived
        // from the peer.
        EXPECT_TRUE(runUntil([&] { return rowNames(*picker).size() > 1; }));
        return picker;
    }

    // Gives the rows in order, with a star before a checked one, so one comparison covers names,
    // order and check mark. Objects of another type are left out, and a missing section gives an
    // empty list.
    static std::vector<std::string> rowNames(Picker& picker) {
        std::vector<std::string> names;
        auto items = picker.dataSource()->firstSectionItems();
        if (!items)
            return names;
        for (const auto& object : *items)
            if (auto place = std::dynamic_pointer_cast<ZQCLocationItem>(object))
                names.push_back((place->isChecked ? "*" : "") + place->name.value_or(""));
        return names;
    }

    // Plays the calls a search bar makes when a person types and presses search. An empty text
    // sends no request, so there is nothing to wait for. A wait that runs out ends just this
    // helper, not the calling test.
    void search(Picker& picker, const std::string& text) {
        picker.didBeginEditing(*picker.searchBar());
        picker.searchBar()->setText(text);
        picker.searchButtonClicked(*picker.searchBar());
        if (!text.empty()) {
            ASSERT_TRUE(runUntil([&] { return !picker.locationModel()->isLoading(); }));
        }
    }

    // Counts what reached the peer, which is how a test proves that a search was never sent.
    size_t suggestionCalls() const { return server_.requestsTo(ZQCLocationModel::kSuggestionsPath).size(); }
    bool pickerShown() const { return std::dynamic_pointer_cast<Picker>(navigation_->topViewController()) != nullptr; }

    zqtest::VirtualTime time_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;
    std::vector<Choice> choices_;
    int searchStarts_ = 0;
};

// Leaves out the navigation first and the completion second; in both cases the stack must still
// hold only its root page.
TEST_F(LocationPickerTest, OpensOnlyWithANavigationAndACompletion) {
    Picker::pushLocationViewController(nullptr, [](bool, const std::shared_ptr<ZQCLocationItem>&) {}, {});
    Picker::pushLocationViewController(navigation_, {}, {});
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);
}

TEST_F(LocationPickerTest, ListsTheNearbyPlacesAndReportsTheChoice) {
    auto picker = openLocated();
    ASSERT_TRUE(picker);
    EXPECT_EQ(zqtest::shownTitle(*picker), "当前位置");
    // The row for no place comes first, and the first nearby place starts out checked.
    EXPECT_EQ(rowNames(*picker), (std::vector<std::string>{"不显示位置", "*湖畔书店", "中心广场"}));
    // Object and index path name the same row: 2 is the second place, since row 0 is the one for
    // no place.
    picker->didSelectObject(picker->dataSource()->firstSectionItems()->at(2), ui::IndexPath(0, 2));
    time_.advance(1);
    ASSERT_EQ(choices_.size(), 1u);
    EXPECT_TRUE(choices_[0].show);
    EXPECT_EQ(choices_[0].name, "中心广场");
    // The choice also has to reach the shared manager, not just the completion.
    EXPECT_EQ(ZQCRichMediaManager::sharedInstance()->currentLocationItem()->name, "中心广场");
    EXPECT_FALSE(pickerShown());
}

TEST_F(LocationPickerTest, NoPlaceAnswersNoAndStopsAttachingOne) {
    auto picker = openLocated();
    ASSERT_TRUE(picker);
    picker->didSelectObject(picker->dataSource()->firstSectionItems()->at(0), ui::IndexPath(0, 0));
    // Checked without advancing the time, so the answer comes within the selection itself and
    // doesn't wait for the page to close.
    ASSERT_EQ(choices_.size(), 1u);
    EXPECT_FALSE(choices_[0].show);
    EXPECT_FALSE(choices_[0].name);
    EXPECT_FALSE(ZQCRichMediaManager::sharedInstance()->isLocated());
}

// The name's top depends on what the row holds: 13 with an address beneath it, 19 for a name
// alone, 21 for the row of no place. The second case is checked but has no address, and its check
// mark stays hidden.
TEST_F(LocationPickerTest, TheCellShowsEachKindOfPlace) {
    struct Case {
        const char* name;
        bool showLocation;
        std::optional<std::string> addr;
        bool checked;
        double nameTop;
        bool addressShown;
        bool checkShown;
    };
    const Case cases[] = {
        {"no place, chosen", false, std::nullopt, true, 21, false, true},
        {"name only", true, std::nullopt, true, 19, false, false},
        {"full, chosen", true, std::string("湖滨路 1 号"), true, 13, true, true},
        {"full", true, std::string("湖滨路 1 号"), false, 13, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = std::static_pointer_cast<ZQCLocationTableViewCell>(ZQCLocationTableViewCell::cellClass().makeCell(
            ZQCCellInit::platform(ui::TableViewCellStyle::Default, "x")));
        auto place = std::make_shared<ZQCLocationItem>();
        place->name = "湖畔书店";
        place->addr = c.addr;
        place->showLocation = c.showLocation;
        place->isChecked = c.checked;
        cell->bindLocationItem(place);
        EXPECT_EQ(cell->positionNameLabel()->frame().origin.y, c.nameTop);
        EXPECT_EQ(cell->positionNameLabel()->text(), "湖畔书店");
        EXPECT_EQ(!cell->positionAddressLabel()->isHidden(), c.addressShown);
        EXPECT_EQ(!cell->checkIcon()->isHidden(), c.checkShown);
    }
    // Even a blank item gets the fixed height, and no table is needed to ask. The temporary item
    // lives until the whole expression is done, so the raw pointer holds during the call.
    EXPECT_EQ(ZQCLocationTableViewCell::tableViewRowHeightForObject(nullptr, std::make_shared<ZQCLocationItem>().get()),
              60);
}

TEST_F(LocationPickerTest, ASearchFindsPlacesWithCoordinatesAndReportsTheOneChosen) {
    auto picker = openLocated();
    ASSERT_TRUE(picker);
    // The empty search comes first, while the count of requests is still zero. It is still
    // reported as one started search.
    search(*picker, "");
    EXPECT_EQ(suggestionCalls(), 0u) << "an empty search sends nothing";
    EXPECT_EQ(searchStarts_, 1);
    search(*picker, "湖");
    auto& results = *picker->searchResultsTableView();
    ASSERT_EQ(results.numberOfRows(0), 2);
    EXPECT_EQ(results.rectForRow(ui::IndexPath(0, 0)).size.height, ZQCLocationSearchController::kResultRowHeight);
    EXPECT_TRUE(picker->noSearchResultLabel()->isHidden());
    const auto first = picker->getSearchTableViewItem(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, "湖畔书店");
    // A missing latitude is folded into an empty one, so a single check rules out both.
    EXPECT_FALSE(first->lat.value_or("").empty());

    // Picks the second result, so an answer that always took the first one would fail.
    picker->searchController()->didSelectRow(results, ui::IndexPath(0, 1));
    time_.advance(1);
    ASSERT_EQ(choices_.size(), 1u);
    EXPECT_TRUE(choices_[0].show);
    EXPECT_EQ(choices_[0].name, "湖滨咖啡馆");
    EXPECT_FALSE(pickerShown());
}

// An unknown place still gives the table one row, a notice with its own height and identifier in
// place of a result.
TEST_F(LocationPickerTest, NoSuggestionsShowOneRowThatCannotBeChosen) {
    auto picker = openLocated();
    ASSERT_TRUE(picker);
    search(*picker, "火星");
    auto& results = *picker->searchResultsTableView();
    ASSERT_EQ(results.numberOfRows(0), 1);
    EXPECT_EQ(results.rectForRow(ui::IndexPath(0, 0)).size.height, ZQCLocationSearchController::kNoResultRowHeight);
    auto cell = picker->searchController()->cellForRow(results, ui::IndexPath(0, 0));
    EXPECT_EQ(cell->reuseIdentifier(), ZQCLocationSearchController::kNoResultIdentifier);
    EXPECT_FALSE(cell->isUserInteractionEnabled());
    EXPECT_FALSE(picker->noSearchResultLabel()->isHidden());
    EXPECT_EQ(picker->noSearchResultLabel()->text(), "换个地址试试");
    // Calls the selection directly, past the cell's switched-off touches: the controller itself
    // has to ignore this row.
    picker->searchController()->didSelectRow(results, ui::IndexPath(0, 0));
    EXPECT_TRUE(choices_.empty());

    // The hint belongs to a search that found nothing, so an emptied field has to hide it.
    picker->textDidChange(*picker->searchBar(), "");
    EXPECT_TRUE(picker->noSearchResultLabel()->isHidden());
}

// After the field is emptied, the count of places and the number of rows differ: no places, but
// one row that stays blank. Code that takes a row for a place would go wrong here.
TEST_F(LocationPickerTest, EmptyingTheSearchDropsTheFoundPlacesAndAnEmptySearchSendsNothing) {
    auto picker = openLocated();
    ASSERT_TRUE(picker);
    search(*picker, "湖");
    auto& results = *picker->searchResultsTableView();
    ASSERT_EQ(picker->searchResultTableViewCount(), 2);
    // Noted after the first search, so the last check counts new requests and not the one already
    // sent.
    const size_t sent = suggestionCalls();

    picker->searchBar()->setText("");
    picker->textDidChange(*picker->searchBar(), "");
    EXPECT_EQ(picker->searchResultTableViewCount(), 0);
    // Row 0 exists in the table but has no place behind it, and asking for it gives null.
    EXPECT_FALSE(picker->getSearchTableViewItem(0));
    // The single no-result row, with its picture and text hidden.
    ASSERT_EQ(results.numberOfRows(0), 1);
    EXPECT_EQ(results.rectForRow(ui::IndexPath(0, 0)).size.height, ZQCLocationSearchController::kNoResultRowHeight);
    EXPECT_TRUE(picker->noSearchResultLabel()->isHidden());
    EXPECT_TRUE(picker->noSearchResultImageView()->isHidden());
    // Pressing search on the empty field asks nothing.
    picker->searchButtonClicked(*picker->searchBar());
    EXPECT_FALSE(picker->locationModel()->isLoading());
    EXPECT_EQ(suggestionCalls(), sent);
    EXPECT_TRUE(choices_.empty());
}

TEST_F(LocationPickerTest, ASecondSearchWhileOneLoadsIsDropped) {
    auto picker = openLocated();
    ASSERT_TRUE(picker);
    picker->didBeginEditing(*picker->searchBar());
    picker->searchBar()->setText("湖");
    picker->searchButtonClicked(*picker->searchBar());
    // Pressed again before anything waits on the peer, so the first request is still under way. A
    // single request at the end shows that the second press was dropped and not queued.
    picker->searchButtonClicked(*picker->searchBar());
    ASSERT_TRUE(runUntil([&] { return !picker->locationModel()->isLoading(); }));
    EXPECT_EQ(suggestionCalls(), 1u);
}

// A cancel closes the page but gives no answer. That differs from choosing no place, which reports
// show as false.
TEST_F(LocationPickerTest, TheManagersCancelClosesThePickerWithoutAnAnswer) {
    auto picker = openLocated();
    ASSERT_TRUE(picker);
    base::NotificationCenter::defaultCenter().post(ZQCRichMediaManager::kCancelNotification);
    time_.advance(1);
    EXPECT_FALSE(pickerShown());
    EXPECT_TRUE(choices_.empty());
}

} // namespace
