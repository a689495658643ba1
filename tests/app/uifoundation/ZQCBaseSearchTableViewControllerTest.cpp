/*
 * Drives the search table screen by calling its search bar callbacks directly and checks what
 * reaches the filter, how the swipe-back gesture follows the search state, and how a search ends.
 * A recording subclass notes the filter calls while still running the base behaviour. The last
 * test leaves the screen out and checks the data source's index titles and headers on a bare
 * table.
 */
#include "app/uifoundation/ZQCBaseSearchTableViewController.h"

#include "app/uifoundation/ScreenTestSupport.h"
#include "app/uifoundation/ZQCBaseSearchTableViewDataSource.h"
#include "app/uifoundation/ZQCTableView.h"
#include "mxp/ui/controls/MXPSearchBar.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/ApplicationNotifications.h"
#include "platform/ui/view/PanGestureRecognizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SearchFilterRecorder : public ZQCBaseSearchTableViewController {
public:
    void createDataSource() override { setDataSource(std::make_shared<ZQCBaseSearchTableViewDataSource>()); }
    // The base runs first, so its own handling stays under test. A missing scope is written as
    // "|none", which keeps it apart from an empty one: "ABC|none" against "ABC|".
    void filterContentForSearchText(const std::string& text, const std::optional<std::string>& scope) override {
        ZQCBaseSearchTableViewController::filterContentForSearchText(text, scope);
        filters.push_back(text + (scope ? "|" + *scope : "|none"));
    }
    std::vector<std::string> filters;

protected:
    using ZQCBaseSearchTableViewController::ZQCBaseSearchTableViewController;
    // openScreen() builds this class through ZQCTableViewController::create, which needs access to
    // the protected part.
    friend class ZQCTableViewController;
};

class BaseSearchTest : public zqtest::ScreenTest {
protected:
    std::shared_ptr<SearchFilterRecorder> openScreen(bool slideBackWhileSearching) {
        // A plain screen goes below, so the search screen has something to swipe back to.
        push(ZQCBaseViewController::create());
        auto screen = ZQCTableViewController::create<SearchFilterRecorder>(ui::TableViewStyle::Plain);
        screen->setEnableSlideBackInSearchStatus(slideBackWhileSearching);
        push(screen);
        return screen;
    }

    bool popGestureOn() const { return navigation_->interactivePopGestureRecognizer()->isEnabled(); }
};

TEST_F(BaseSearchTest, TypingFiltersWithoutAScopeAndTheBaseFindsNothing) {
    auto screen = openScreen(false);
    ASSERT_NE(screen->searchBar(), nullptr);
    EXPECT_EQ(screen->searchBar()->placeholder(), "搜索");
    screen->didBeginEditing(*screen->searchBar());
    screen->searchBar()->setText("ABC");
    screen->textDidChange(*screen->searchBar(), "ABC");
    // The filter gets the text as typed, while getSearchBarText() below gives it in lower case.
    EXPECT_EQ(screen->filters, std::vector<std::string>{"ABC|none"});
    EXPECT_EQ(screen->numberOfRows(*screen->searchResultsTableView(), 0), 0);
    EXPECT_EQ(screen->getSearchBarText(), "abc");
    EXPECT_TRUE(screen->isSearchTableView(*screen->searchResultsTableView()));
    EXPECT_FALSE(screen->isSearchTableView(*screen->tableView()));
}

TEST_F(BaseSearchTest, SwipeBackFollowsTheSettingWhileSearching) {
    // Both passes push onto the same navigation stack, so the first must leave the gesture
    // switched on for the second.
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept on" : "off while searching");
        auto screen = openScreen(keep);
        screen->beginSearch();
        EXPECT_TRUE(screen->isSearchActive());
        EXPECT_EQ(screen->slideBackEnabled(), keep);
        EXPECT_EQ(popGestureOn(), keep);
        EXPECT_EQ(screen->searchBar()->frame().size.height, ZQCBaseSearchTableViewController::kSearchingBarHeight);
        screen->cancelButtonClicked(*screen->searchBar());
        EXPECT_FALSE(screen->isSearchActive());
        EXPECT_TRUE(screen->slideBackEnabled());
        EXPECT_TRUE(popGestureOn());
        // Cancelling restores the swipe but leaves the bar at its searching height.
        EXPECT_EQ(screen->searchBar()->frame().size.height, ZQCBaseSearchTableViewController::kSearchingBarHeight);
    }
}

TEST_F(BaseSearchTest, GoingToTheBackgroundEndsTheSearch) {
    auto screen = openScreen(false);
    screen->beginSearch();
    base::NotificationCenter::defaultCenter().post(ui::kApplicationDidEnterBackgroundNotification);
    EXPECT_FALSE(screen->isSearchActive());
    // The results table is taken out of the view tree, not just hidden.
    EXPECT_EQ(screen->searchResultsTableView()->superview(), nullptr);
}

TEST_F(BaseSearchTest, IndexTitlesComeFromTheCollationAndHeadersOnlyForFilledSections) {
    auto dataSource = std::make_shared<ZQCBaseSearchTableViewDataSource>();
    ASSERT_EQ(dataSource->indexTitles().size(), 27u);
    EXPECT_EQ(dataSource->indexTitles().front(), "A");
    EXPECT_EQ(dataSource->indexTitles()[25], "Z");
    EXPECT_EQ(dataSource->indexTitles().back(), "#");
    // Sections match index titles by position. Section 0 ("A") stays empty and gets no header,
    // while section 1 holds one item and gets "B".
    dataSource->mutableSections().push_back(ZQCTableViewSectionObject::create());
    dataSource->mutableSections().push_back(ZQCTableViewSectionObject::create());
    dataSource->mutableSections()[1]->items().push_back(std::make_shared<base::Object>());
    auto table = ui::TableView::create({0, 0, 320, 400});
    table->setDataSource(dataSource);
    table->reloadData();
    EXPECT_EQ(dataSource->titleForHeader(*table, 0), std::nullopt);
    EXPECT_EQ(dataSource->titleForHeader(*table, 1), std::optional<std::string>("B"));
    // The title's position is the section number: "C" is third, so 2.
    EXPECT_EQ(dataSource->sectionForSectionIndexTitle(*table, "C", 2), 2);
}

} // namespace
