/*
 * Checks the forum tab that shows a web page inside a table row, from the rule that judges an
 * address up to the cell and its web view. Binding an address to the data source makes the rows,
 * and the cell that is given the page row asks the loader for the address. The web delegate then
 * measures the page and hands the height back to the data source, which the row height and the web
 * view's frame follow. Links followed after that pass through the same delegate, which sends them
 * to a pushed screen or to the outside opener.
 */
#include "app/forum/ZQCBaOrgExpandCell.h"
#include "app/forum/ZQCBaOrgExpandDataSource.h"
#include "app/forum/ZQCBaOrgExpandNavigation.h"
#include "app/forum/ZQCBaOrgExpandWebDelegate.h"
#include "app/forum/ZQCTopEmptyCell.h"

#include "app/items/ZQCBaOrgItem.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/uifoundation/WebTestSupport.h"
#include "app/uifoundation/ZQCOutsideLinks.h"
#include "app/uifoundation/ZQCWebViewController.h"
#include "app/utils/ZQCScreenSize.h"

#include "platform/ui/lists/TableView.h"
#include "platform/ui/web/WebView.h"

#include <gtest/gtest.h>

namespace {

using ZQCBaOrgExpandNavigation::Decision;

// The service lives at example.com (WebScreenTest).
class ZQCBaOrgExpandTest : public zqtest::WebScreenTest {
protected:
    // Reset on both sides of a test: the constructor clears what an earlier test left in these
    // process-wide objects, and the destructor keeps this test's events and schemes from reaching
    // the next one.
    ZQCBaOrgExpandTest() { resetExpandState(); }
    ~ZQCBaOrgExpandTest() override { resetExpandState(); }
    static void resetExpandState() {
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
        ZQCOutsideLinks::resetForTesting();
        ui::Application::shared().setOpenableSchemes({});
    }

    // Goes through the class object instead of a constructor. The cast is unchecked and relies on
    // that class object making a ZQCBaOrgExpandCell.
    static std::shared_ptr<ZQCBaOrgExpandCell> makeCell() {
        auto cell = ZQCBaOrgExpandCell::cellClass().makeCell(
            ZQCCellInit::platform(ui::TableViewCellStyle::Default, "ZQCBaOrgExpandCell"));
        return std::static_pointer_cast<ZQCBaOrgExpandCell>(cell);
    }
    // Row 1 is the page, row 0 the spacer. The index is not checked, so bind a non-empty address
    // first: after nothing but an empty bind there are no sections. The row is looked up on each
    // call, so a call after a rebind sees the new state.
    std::shared_ptr<ZQCBaOrgItem> pageRow() const {
        return std::dynamic_pointer_cast<ZQCBaOrgItem>((*dataSource_->firstSectionItems())[1]);
    }

    // The web delegate is handed this same object, so what it measures shows up in pageRow().
    std::shared_ptr<ZQCBaOrgExpandDataSource> dataSource_ = ZQCBaOrgExpandDataSource::create();
};

TEST_F(ZQCBaOrgExpandTest, TheTabLoadsOnlyServicePagesAndSendsLinksAway) {
    struct Case {
        const char* url;
        bool loaded;
        Decision expected;
    };
    const Case kCases[] = {
        {"https://www.example.com/mo/q/tab?kw=a&fid=12", false, Decision::Load},
        {"http://m.example.com/page", false, Decision::Load},
        {"HTTPS://EXAMPLE.COM/", false, Decision::Load},
        {"https://www.example.com.example.org/", false, Decision::Refuse},
        {"https://badexample.com/", false, Decision::Refuse},
        {"https://someone@www.example.com/", false, Decision::Refuse},
        {"https://example.org/?r=www.example.com", false, Decision::Refuse},
        {"zqjsbridge://share?x=1", false, Decision::Refuse},
        {"javascript:alert(1)", false, Decision::Refuse},
        {"file:///etc/passwd", false, Decision::Refuse},
        {"tel:10086", false, Decision::Refuse},
        {"about:blank", false, Decision::Refuse},
        {"/mo/q/tab", false, Decision::Refuse},
        {"", false, Decision::Refuse},
        {"https://example.org/news", true, Decision::OpenInPage},
        {"https://www.example.com/next", true, Decision::OpenInPage},
        {"tel:10086", true, Decision::OpenOutside},
        {"mailto:help@example.com", true, Decision::OpenOutside},
        {"zqjsbridge://share?x=1", true, Decision::Refuse},
        {"javascript:alert(1)", true, Decision::Refuse},
        {"file:///etc/passwd", true, Decision::Refuse},
        {"market://details?id=1", true, Decision::Refuse},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.url) + (c.loaded ? " after the first load" : " before it"));
        EXPECT_EQ(ZQCBaOrgExpandNavigation::shouldStartLoad(c.url, c.loaded), c.expected);
    }
}

TEST_F(ZQCBaOrgExpandTest, RowsAreASpacerAndThePageUntilMeasured) {
    // With nothing bound before, an empty address makes no rows at all. The empty bind at the end
    // of this test finds rows already there.
    dataSource_->bindExpandBaOrgData("");
    EXPECT_TRUE(dataSource_->sections().empty());

    dataSource_->bindExpandBaOrgData("https://www.example.com/tab&fid=12");
    auto items = dataSource_->firstSectionItems();
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2u);
    auto table = ui::TableView::create({0, 0, 100, 100});
    // Class objects are compared by address, so cellClass() has to return the same instance on
    // every call.
    EXPECT_EQ(&dataSource_->cellClassForObject(*table, (*items)[0].get()), &ZQCTopEmptyCell::cellClass());
    EXPECT_EQ(&dataSource_->cellClassForObject(*table, (*items)[1].get()), &ZQCBaOrgExpandCell::cellClass());
    EXPECT_EQ(pageRow()->requestURL, "https://www.example.com/tab&fid=12");
    EXPECT_FALSE(pageRow()->isLoaded);

    // The screen less the bars until the page is measured.
    const double unmeasured = double(ZQCScreenHeight()) - 104;
    // A screen 667 points high would give 667 - 104 = 563 here.
    EXPECT_EQ(ZQCBaOrgExpandCell::tableViewRowHeightForObject(nullptr, pageRow().get()), unmeasured);
    // Handing over a height also marks the row as loaded, which the last check of this test reads.
    dataSource_->updateWebViewCellHeight(2000);
    EXPECT_EQ(ZQCBaOrgExpandCell::tableViewRowHeightForObject(nullptr, pageRow().get()), 2000);
    EXPECT_EQ(ZQCBaOrgExpandCell::tableViewRowHeightForObject(nullptr, nullptr), 44);

    // An empty address keeps the measured rows.
    dataSource_->bindExpandBaOrgData("");
    EXPECT_TRUE(pageRow()->isLoaded);
}

// Follows the loader's count through the life of one cell: 1 after the first bind, still 1 after a
// repeat and after measuring, 2 after a second bind of the same address, and still 2 for a refused
// one.
TEST_F(ZQCBaOrgExpandTest, TheCellLoadsEachBoundPageOnce) {
    auto cell = makeCell();
    dataSource_->bindExpandBaOrgData("https://www.example.com/tab&fid=12");
    cell->setObject(pageRow());
    cell->setObject(pageRow());
    EXPECT_EQ(loader_->urls(), (std::vector<std::string>{"https://www.example.com/tab&fid=12"}))
        << "a reload of the list does not start the page over";
    EXPECT_EQ(cell->webView()->frame().height(), double(ZQCScreenHeight()) - 104);

    dataSource_->updateWebViewCellHeight(2000);
    cell->setObject(pageRow());
    EXPECT_EQ(cell->webView()->frame().height(), 2000);
    EXPECT_EQ(loader_->urls().size(), 1u) << "a measured page is not loaded again";

    // Pulling down binds the address again: the page loads anew.
    dataSource_->bindExpandBaOrgData("https://www.example.com/tab&fid=12");
    // The address equals the one already shown, so comparing addresses alone would not be enough
    // to start this load.
    cell->setObject(pageRow());
    EXPECT_EQ(loader_->urls().size(), 2u);

    // An address the tab may not show is never fetched.
    dataSource_->bindExpandBaOrgData("https://example.org/tab");
    cell->setObject(pageRow());
    EXPECT_EQ(loader_->urls().size(), 2u);
}

TEST_F(ZQCBaOrgExpandTest, TheFirstLoadMeasuresThePageAndLaterLinksLeaveTheTab) {
    int reloads = 0;
    // The callback counts how often the delegate asks for the list to be reloaded; one finished
    // load must give one.
    auto delegate = std::make_shared<ZQCBaOrgExpandWebDelegate>(dataSource_, navigation_, [&] { ++reloads; });
    auto engine = std::make_shared<ui::ScriptedPageEngine>();
    engine->answer("document.body.offsetHeight", "2000");
    auto cell = makeCell();
    // The delegate has to be in place before setObject, which starts the load. The engine has to
    // be there before the loader answers, because the height is asked for after that. Its answer
    // is the text "2000", which ends up as a number in webHeight and in the frame.
    cell->webView()->setPageEngine(engine);
    cell->setWebDelegate(delegate);
    dataSource_->bindExpandBaOrgData("https://www.example.com/tab&fid=12");
    cell->setObject(pageRow());
    loader_->answer("<html><body>tab</body></html>");
    time_.runUntilIdle();

    EXPECT_TRUE(delegate->isLoadedSucceed());
    EXPECT_TRUE(pageRow()->isLoaded);
    EXPECT_EQ(pageRow()->webHeight, 2000);
    EXPECT_EQ(cell->webView()->frame().height(), 2000);
    EXPECT_EQ(reloads, 1);
    const auto& events = ZQCNewStatisticLogService::sharedInstance()->events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key, ZQCBaOrgExpandWebDelegate::kFirstLoadEvent);

    // A link the user follows opens a web screen of its own.
    cell->webView()->navigateFromPage({"https://example.org/news", {}});
    time_.runUntilIdle();
    EXPECT_EQ(cell->webView()->page().url, "https://www.example.com/tab&fid=12") << "the tab keeps its page";
    EXPECT_FALSE(cell->webView()->isLoading());
    EXPECT_TRUE(std::dynamic_pointer_cast<ZQCWebViewController>(navigation_->topViewController()));
    EXPECT_EQ(ZQCNewStatisticLogService::sharedInstance()->events().back().key,
              ZQCBaOrgExpandWebDelegate::kLeaveTabEvent);

    // Another scheme goes only to the outside opener, and only if allowed.
    ui::Application::shared().setOpenableSchemes({"tel", "zqjsbridge"});
    // The fixture does not ask for the list of opened addresses to be cleared, so the check
    // compares with the count taken here.
    const size_t openedBefore = ui::Application::shared().openedURLs().size();
    cell->webView()->navigateFromPage({"zqjsbridge://share", {}});
    // The scheme was made openable just above, so the absence of a pending question comes from the
    // tab's own rule and not from the list of schemes.
    EXPECT_FALSE(ZQCOutsideLinks::answerPendingConfirmation(0));
    cell->webView()->navigateFromPage({"tel:10086", {}});
    EXPECT_TRUE(ZQCOutsideLinks::answerPendingConfirmation(0)) << "the user is asked first";
    EXPECT_EQ(ui::Application::shared().openedURLs().size(), openedBefore) << "the user said no";
    EXPECT_EQ(cell->webView()->page().url, "https://www.example.com/tab&fid=12");
}

TEST_F(ZQCBaOrgExpandTest, BeforeItsFirstLoadTheTabRefusesOtherHosts) {
    auto delegate = std::make_shared<ZQCBaOrgExpandWebDelegate>(dataSource_, navigation_, nullptr);
    // A bare web view, with no cell around it: the refusals below are the delegate's work alone.
    auto web = ui::WebView::create({0, 0, 300, 300});
    web->setDelegate(delegate);
    web->loadRequest({"https://example.org/tab", {}});
    web->loadRequest({"zqjsbridge://share", {}});
    EXPECT_TRUE(loader_->urls().empty());
    web->loadRequest({"https://www.example.com/tab", {}});
    EXPECT_EQ(loader_->urls().size(), 1u);
    loader_->fail(-1009);
    time_.runUntilIdle();
    EXPECT_TRUE(web->isHidden()) << "a failed page hides the view";
    EXPECT_FALSE(delegate->isLoadedSucceed());
}

} // namespace
