/*
 * Checks how a list table passes platform calls on to its own delegate, how it sizes rows, and how
 * the screen around it shows an empty state or changes its data source. The recording delegate
 * answers according to settable flags and writes the calls it gets into a list of strings. A case
 * sets the flags, calls the table's delegate methods by hand and compares that list. The fixture
 * gives each test a fresh table with two sections of style 2, whose rows are 78 high. The screen
 * tests build a table of their own through the controller.
 */
#include "app/uifoundation/ZQCTableView.h"

#include "app/uifoundation/ListTestSupport.h"
#include "app/uifoundation/ScreenTestSupport.h"
#include "app/uifoundation/ZQCExceptionView.h"
#include "app/uifoundation/ZQCTableViewController.h"
#include "app/widgets/ZQCScrollPullToRefresh.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
using zqtest::titledSections;

// A list delegate that writes down what reaches it and answers what the
// case declares.
class RecordingListDelegate : public ZQCTableViewDelegate {
public:
    // The delegate overrides every method below, but what it declares comes from this mask and the
    // flags after it. Left at their defaults, they make up the case where nothing is declared.
    ZQCTableOperations operations = 0;
    bool platformHeader = false;
    bool platformEditing = false;
    Strings calls;

    ZQCTableOperations answeredOperations() const override { return operations; }
    void didSelectObject(const std::shared_ptr<base::Object>& object, const ui::IndexPath&) override {
        auto item = std::dynamic_pointer_cast<ZQCTableViewItem>(object);
        // A null object, or one that is not a list item, is written as "none", while an item
        // without a title leaves the text after the space empty.
        calls.push_back("didSelectObject " + (item ? item->itemTitle.value_or("") : std::string("none")));
    }
    void didSelectRow(ui::TableView&, const ui::IndexPath&) override { calls.push_back("didSelectRow"); }
    double headerViewHeightForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>& section, long) override {
        // Records only whether a section object was given, which is how a section out of range
        // shows up in the list.
        calls.push_back(section ? "section object" : "no section object");
        // Differs from the 12 of the platform method, so the height alone tells which of the two
        // was used.
        return 30;
    }
    bool answersHeightForHeader() const override { return platformHeader; }
    double heightForHeader(ui::TableView&, long) override {
        calls.push_back("heightForHeader");
        return 12;
    }
    std::shared_ptr<ui::View> headerViewForSectionObject(const std::shared_ptr<ZQCTableViewSectionObject>&,
                                                         long) override {
        calls.push_back("headerViewForSectionObject");
        return ui::View::create();
    }
    std::shared_ptr<ui::View> viewForHeader(ui::TableView&, long) override {
        calls.push_back("viewForHeader");
        // There is no flag for this method, so the call is recorded even in the case where nothing
        // is declared.
        return nullptr;
    }
    bool answersEditingStyleForRow() const override { return platformEditing; }
    ui::TableViewCellEditingStyle editingStyleForRow(ui::TableView&, const ui::IndexPath&) override {
        return ui::TableViewCellEditingStyle::Delete;
    }
    bool answersHeightForRow() const override { return true; }
    // A height no row should ever get. The method is declared as answered, so a table that asked
    // it would fail the checks for 78.
    double heightForRow(ui::TableView&, const ui::IndexPath&) override { return 999; }
    void pullDownToRefreshAction() override { calls.push_back("pullDown"); }
    void pullUpToRefreshAction() override { calls.push_back("pullUp"); }
};

class ListViewTest : public zqtest::ScreenTest {
protected:
    ListViewTest() {
        // The 2 is the cell style. It leads to rows of 78, where style 1 gives 63 in the last test
        // of the file.
        dataSource_ = titledSections({{"a", "b"}, {"c"}}, 2);
        table_ = ZQCTableView::create({0, 0, 768, 900}, ui::TableViewStyle::Plain);
        table_->setZqDataSource(dataSource_);
        window_->addSubview(table_);
        table_->reloadData();
    }

    std::shared_ptr<ZQCTableViewDataSource> dataSource_;
    std::shared_ptr<ZQCTableView> table_;
};

TEST_F(ListViewTest, ForwardingFollowsWhatTheDelegateDeclares) {
    struct Case {
        const char* name;
        ZQCTableOperations operations;
        bool platformHeader;
        bool hasDelegate;
        Strings selectCalls;
        bool staysSelected;
        double headerHeight;
        Strings headerCalls;
    };
    // The cases go from no delegate to one that declares both kinds of answer. In the last one the
    // platform's header height is declared as well, yet the object methods win: the height is 30
    // and heightForHeader is not called.
    const Case kCases[] = {
        {"no delegate", 0, false, false, {}, true, 0, {}},
        {"nothing declared", 0, false, true, {"didSelectRow"}, true, 0, {"viewForHeader"}},
        {"the platform's header height",
         0,
         true,
         true,
         {"didSelectRow"},
         true,
         12,
         {"heightForHeader", "viewForHeader"}},
        {"objects declared win over the platform's",
         ZQCTableOperationDidSelectObject | ZQCTableOperationHeaderViewHeightForSectionObject |
             ZQCTableOperationHeaderViewForSectionObject,
         true,
         true,
         {"didSelectObject b"},
         false,
         30,
         {"section object", "headerViewForSectionObject"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Built even for the case without a delegate, so its empty list can show that nothing
        // reached it.
        auto delegate = std::make_shared<RecordingListDelegate>();
        delegate->operations = c.operations;
        delegate->platformHeader = c.platformHeader;
        table_->setZqDelegate(c.hasDelegate ? delegate : nullptr);

        // Selecting in code does not report to the delegate, so the report is made by hand on the
        // next line. If both reported, the list would hold two entries instead of one.
        table_->selectRow(ui::IndexPath(0, 1), false, ui::TableViewScrollPosition::None);
        table_->didSelectRow(*table_, {0, 1});
        // Gives a deselection time to finish. The row loses its selection only in the case that
        // declares didSelectObject.
        time_.advance(1);
        EXPECT_EQ(delegate->calls, c.selectCalls);
        EXPECT_EQ(table_->indexPathForSelectedRow().has_value(), c.staysSelected);
        // Clears the selection, so the next case does not start with a row still selected.
        table_->selectRow(std::nullopt, false, ui::TableViewScrollPosition::None);

        // Drops the selection calls, so the header calls can be compared on their own.
        delegate->calls.clear();
        EXPECT_EQ(table_->heightForHeader(*table_, 0), c.headerHeight);
        table_->viewForHeader(*table_, 0);
        EXPECT_EQ(delegate->calls, c.headerCalls);

        // Whatever is declared: the row height comes from the cell class.
        EXPECT_EQ(table_->heightForRow(*table_, {0, 0}), 78);
        EXPECT_EQ(table_->titleForDeleteConfirmationButton(*table_, {0, 0}), "删除");
        // The delegate would answer Delete, but no case sets platformEditing, so the table stays
        // at None.
        EXPECT_EQ(table_->editingStyleForRow(*table_, {0, 0}), ui::TableViewCellEditingStyle::None);
    }
}

TEST_F(ListViewTest, SectionObjectBeyondTheSectionsIsNone) {
    auto delegate = std::make_shared<RecordingListDelegate>();
    delegate->operations = ZQCTableOperationHeaderViewHeightForSectionObject;
    table_->setZqDelegate(delegate);
    // The fixture has two sections, so index 5 has no object. The delegate is asked all the same
    // and gets null.
    table_->heightForHeader(*table_, 5);
    EXPECT_EQ(delegate->calls, Strings{"no section object"});
}

TEST_F(ListViewTest, RowsAreLaidOutAtTheirCellClassHeights) {
    auto delegate = std::make_shared<RecordingListDelegate>();
    table_->setZqDelegate(delegate);
    table_->reloadData();
    // Row 1 starts directly below one row of 78, with no header height above it, since the
    // delegate declares none.
    EXPECT_EQ(table_->rectForRow({0, 1}).origin.y, 78);
    EXPECT_EQ(table_->rectForRow({1, 0}).size.height, 78) << "the delegate's 999 is never asked";
}

TEST_F(ListViewTest, PullSwitchesInstallOneActionAndRemoveIt) {
    auto delegate = std::make_shared<RecordingListDelegate>();
    table_->setZqDelegate(delegate);
    table_->setIsNeedPullDownToRefreshAction(true);
    // Switching on twice must not install a second action: the one trigger below may add only one
    // "pullDown".
    table_->setIsNeedPullDownToRefreshAction(true);
    EXPECT_TRUE(table_->isNeedPullDownToRefreshAction());
    table_->triggerRefresh();
    EXPECT_EQ(delegate->calls, Strings{"pullDown"});
    // Ends the running refresh first, so the unchanged list after the next trigger is due to the
    // removed action and not to a refresh still under way.
    table_->stopPullDownToRefreshAnimation();

    table_->setIsNeedPullDownToRefreshAction(false);
    table_->triggerRefresh();
    EXPECT_EQ(delegate->calls, Strings{"pullDown"}) << "no action any more";

    table_->setIsNeedPullUpToRefreshAction(true);
    table_->pullUpToRefreshView()->triggerRefresh();
    // The inner parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(delegate->calls, (Strings{"pullDown", "pullUp"}));
}

// The empty state of a list screen whose data source says what to show.
class EmptyStateDataSource : public ZQCTableViewDataSource {
public:
    std::optional<std::string> title;
    std::shared_ptr<const ui::Image> image;
    std::optional<std::string> titleForEmpty() override { return title; }
    std::shared_ptr<const ui::Image> imageForEmpty() override { return image; }
};

class EmptyStateScreen : public ZQCTableViewController {
public:
    // Puts the special source in place when the screen creates its own, so a test can set title
    // and picture on it afterwards.
    void createDataSource() override { setDataSource(std::make_shared<EmptyStateDataSource>()); }
    // The cast holds only while the screen still has the source created above. After setDataSource
    // with another type this must not be called.
    EmptyStateDataSource& empty() { return static_cast<EmptyStateDataSource&>(*dataSource()); }

protected:
    using ZQCTableViewController::ZQCTableViewController;
    friend class ZQCTableViewController;
};

TEST_F(ListViewTest, EmptyStateShowsWhatTheDataSourceGives) {
    auto screen = ZQCTableViewController::create<EmptyStateScreen>(ui::TableViewStyle::Plain);
    push(screen);
    // Showing the screen is what makes the table available, so this is checked before anything
    // uses it.
    ASSERT_NE(screen->tableView(), nullptr);
    EXPECT_EQ(screen->dataSource()->tableViewController(), screen);

    screen->empty().title = "";
    screen->showEmpty(true);
    EXPECT_EQ(screen->emptyView(), nullptr) << "an empty title and no picture add nothing";

    screen->empty().title = "还没有内容";
    screen->showEmpty(true);
    auto shown = std::dynamic_pointer_cast<ZQCExceptionView>(screen->emptyView());
    ASSERT_NE(shown, nullptr);
    // A title alone is enough for the empty view. The image view has no picture but keeps its
    // place in the layout.
    EXPECT_EQ(shown->imageView()->image(), nullptr);
    EXPECT_EQ(shown->titleLabel()->text(), "还没有内容");
    // Both frames are centred on x = 160: 108 + 52 for the picture and 50 + 110 for the title. The
    // picture ends at 75 + 104 = 179, and the title starts 25 below that, at 204.
    EXPECT_EQ(shown->imageView()->frame(), ui::Rect(108, 75, 104, 104));
    EXPECT_EQ(shown->titleLabel()->frame(), ui::Rect(50, 204, 220, 200));
    ASSERT_NE(screen->tableWatermarkView(), nullptr);
    EXPECT_EQ(screen->tableWatermarkView()->superview(), screen->tableView());
    EXPECT_EQ(shown->superview(), screen->tableWatermarkView());

    // Setting the view that is already shown must keep it, not take it down.
    screen->setEmptyView(shown);
    EXPECT_EQ(screen->emptyView(), shown);
    screen->showEmpty(false);
    EXPECT_EQ(screen->emptyView(), nullptr);
    EXPECT_EQ(screen->tableWatermarkView(), nullptr);
    // The local pointer keeps the view alive, so its missing superview shows it was really
    // detached.
    EXPECT_EQ(shown->superview(), nullptr);
}

TEST_F(ListViewTest, ReplacedDataSourceIsNeverAnsweredFrom) {
    auto screen = ZQCTableViewController::create<EmptyStateScreen>(ui::TableViewStyle::Plain);
    push(screen);
    // Held weakly, so the test itself does not keep the first source alive and the check below can
    // see it go.
    std::weak_ptr<ZQCTableViewDataSource> first = screen->dataSource();
    auto second = titledSections({{"x"}}, 1);
    screen->setDataSource(second);
    ASSERT_TRUE(first.expired()) << "the screen let the first one go";

    const auto& table = screen->tableView();
    EXPECT_EQ(table->zqDataSource(), second);
    // The table's own property and the platform's must both point at the new source, or rows and
    // heights would come from different ones.
    EXPECT_EQ(table->dataSource(), second);
    table->reloadData();
    // Style 1 gives 63, so the height comes from the new source's item.
    EXPECT_EQ(table->heightForRow(*table, {0, 0}), 63);
    EXPECT_EQ(table->numberOfRows(0), 1);
}

} // namespace
