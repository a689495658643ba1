/*
 * Drives the in-forum search page against a scripted peer server and checks both what the page
 * sends and what it then shows. A fixture opens the page, puts text in its search bar, fires the
 * search button and waits for the model to stop loading before results are read. Expected hits
 * come from the sample forum's own search data, not from fixed lists. The search history lives in
 * storage shared between pages, so it is cleared before and after each test. Selected hits leave
 * as messages, which two tasks registered by the fixture write down as strings.
 */
#include "app/forum/ForumScreenFixture.h"

#include "app/forumheader/ZQCFrsSearchDataSource.h"
#include "app/forumheader/ZQCFrsSearchDelegate.h"
#include "app/forumheader/ZQCFrsSearchPage.h"
#include "app/forumheader/ZQCFrsSearchPageView.h"

#include "app/items/ZQCSearchHistoryTableViewItem.h"
#include "app/items/ZQCSearchPostIDL.h"
#include "app/messageconfig/ZQCFloorMessageDataConfig.h"
#include "app/messageconfig/ZQCPbMessageDataConfig.h"
#include "app/search/ZQCCommonSearchView.h"
#include "app/search/ZQCSearchBar.h"
#include "app/search/ZQCSearchPostModel.h"
#include "app/uifoundation/ZQCEmotionPromptView.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/widgets/ZQCLoadingView.h"
#include "app/widgets/ZQCSubMenuSegmentedControl.h"

#include "mxp/core/storage/MXPStorageQueues.h"

#include "peer/Gate.h"
#include "peer/ScriptedReply.h"

#include "platform/base/Json.h"
#include "platform/ui/controls/Button.h"

#include <gtest/gtest.h>

namespace {

using peer::SampleForum;

// Counts the page's reports that searching has ended, so that the cancel test can tell one report
// from none or two.
class EndRecorder : public ZQCFrsSearchDelegate {
public:
    void endSearch() override { ++ends; }
    int ends = 0;
};

// The helpers work on page_, so open() has to run before bar(), search(), settled(), history() or
// shownTids() is used.
class ZQCFrsSearchPageTest : public zqtest::ForumScreenFixture {
protected:
    void SetUp() override {
        ForumScreenFixture::SetUp();
        // A history left in storage would be read by the page under test and spoil exact
        // comparisons such as the list holding just one text.
        clearHistory();
        // This task stands at the end of the thread command: it notes the ids and returns no
        // response. A hit with tid 11 and pid 110 is noted as "thread 11/110", and a message with
        // another kind of config as "thread ?".
        MXPMessageManager::sharedInstance()->registerTaskConfig(std::make_shared<MXPCustomMessageTaskConfig>(
            ZQCPbMessageDataConfig::kOpenCommand,
            [this](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
                auto config = message->dataConfig.objectAs<ZQCPbMessageDataConfig>();
                opened_.push_back("thread " +
                                  (config ? config->themeID.value_or("") + "/" + config->postID.value_or("") : "?"));
                return nullptr;
            }));
        // The floor command carries its ids in another config type with other field names, so it
        // needs its own task. The prefix tells which of the two commands was sent.
        MXPMessageManager::sharedInstance()->registerTaskConfig(std::make_shared<MXPCustomMessageTaskConfig>(
            ZQCFloorMessageDataConfig::kOpenCommand,
            [this](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
                auto config = message->dataConfig.objectAs<ZQCFloorMessageDataConfig>();
                opened_.push_back("floor " +
                                  (config ? config->threadId.value_or("") + "/" + config->postId.value_or("") : "?"));
                return nullptr;
            }));
    }
    void TearDown() override {
        // The page was created with the fixture's navigation and window bounds, so the fixture's
        // hold on it is dropped before the base class tears its own parts down.
        page_.reset();
        clearHistory();
        ForumScreenFixture::TearDown();
    }

    // Clearing is a method of the page, so a throwaway page without a forum name does it. The
    // empty block run synchronously on the storage queue waits for the removal, so that the next
    // page doesn't read the old list.
    static void clearHistory() {
        auto page = ZQCFrsSearchPage::create({0, 0, 320, 480}, {}, std::nullopt);
        page->clearHistoryCache(ZQCFrsSearchPage::kHistoryKey);
        MXPStorageQueues::asyncQueue()->sync([] {});
    }

    // The recorder is attached before the page is shown, and the zero duration leaves the page
    // ready for assertions straight after the call.
    std::shared_ptr<ZQCFrsSearchPage> open() {
        page_ = ZQCFrsSearchPage::create(window_->bounds(), navigation_, std::string(SampleForum::kForumName));
        page_->setDelegate(recorder_);
        page_->showWithSearchBarAnimation(0);
        return page_;
    }

    ui::SearchBar& bar() { return *page_->commonSearchView()->searchBar(); }

    // The click handler is called directly, as the bar would call it. The text must be set first
    // because the handler is given only the bar.
    void search(const std::string& text) {
        bar().setText(text);
        page_->searchButtonClicked(bar());
    }

    // The answer is in and its completion has run.
    bool settled() {
        // The result is returned and not asserted here, so that a caller's ASSERT_TRUE stops the
        // test itself when the wait runs out.
        const bool done = zqtest::runUntil([&] { return !page_->frsSearchModel()->isLoading(); });
        // The model can stop loading before the page has finished with the answer; moving the test
        // clock on by 0.2 seconds lets that remaining work run.
        time_.advance(0.2);
        return done;
    }

    // A page without a history list and one with an empty list both give an empty vector.
    std::vector<std::string> history() const {
        std::vector<std::string> texts;
        if (page_->searchHistory())
            for (const auto& value : *page_->searchHistory())
                texts.push_back(value.stringOr());
        return texts;
    }

    // Rows that are not post hits are skipped. A hit without a tid still adds an empty string, so
    // a broken row shows up as a difference and doesn't vanish.
    std::vector<std::string> shownTids() const {
        std::vector<std::string> tids;
        for (const auto& section : page_->frsSearchDataSource()->sections())
            for (const auto& item : section->items())
                if (auto hit = std::dynamic_pointer_cast<ZQCSearchPostItem>(item))
                    tids.push_back(hit->tid.value_or(""));
        return tids;
    }

    // Keeps the order of the forum's answer, so comparisons check the order of rows as well as
    // their content. The answer must hold a post_list array, since the pointer is used without a
    // check.
    std::vector<std::string> expectedTids(const std::string& word, int pn, bool relevance = false,
                                          bool threads = false) const {
        std::vector<std::string> tids;
        const auto data = forum_->searchData(word, pn, relevance, threads);
        for (const auto& post : *data.dictionary()->lookup("post_list").array())
            tids.push_back(post.dictionary()->get("tid").stringOr());
        return tids;
    }

    // Reads the latest search request only, so it belongs after settled(). No request and a
    // missing field both come back as an empty string.
    std::string formOfLast(const char* name) const {
        auto requests = server_.requestsTo(SampleForum::kSearchPath);
        return requests.empty() ? std::string() : requests.back().formValue(name).value_or("");
    }

    std::shared_ptr<ZQCFrsSearchPage> page_;
    std::shared_ptr<EndRecorder> recorder_ = std::make_shared<EndRecorder>();
    std::vector<std::string> opened_;
};

TEST_F(ZQCFrsSearchPageTest, AFirstPageThenEveryPageOnPullUpUntilTheLast) {
    auto page = open();
    EXPECT_TRUE(bar().isFirstResponder()) << "the keyboard comes up with the page";
    EXPECT_TRUE(page->frsSearchView()->superview());
    search("湖");
    // These two checks come before settled() because the indicator turns only while the answer is
    // awaited.
    EXPECT_TRUE(page->indicator()->isAnimating());
    EXPECT_FALSE(bar().isFirstResponder());
    ASSERT_TRUE(settled());
    EXPECT_EQ(formOfLast("word"), "湖");
    EXPECT_EQ(formOfLast("kw"), SampleForum::kForumName);
    EXPECT_EQ(formOfLast("pn"), "1");
    EXPECT_EQ(formOfLast("sm"), "1");
    EXPECT_EQ(formOfLast("only_thread"), "0");
    std::vector<std::string> expected = expectedTids("湖", 1);
    EXPECT_EQ(shownTids(), expected);
    EXPECT_EQ(history(), std::vector<std::string>{"湖"});

    const auto firstPage = forum_->searchData("湖", 1, false, false);
    // The forum's own page count drives both the loop and the request count below. With a total of
    // 3, the loop asks for pages 2 and 3.
    const int pages =
        std::stoi(firstPage.dictionary()->lookup("page").dictionary()->get("total_page").stringOr());
    for (int pn = 2; pn <= pages; ++pn) {
        SCOPED_TRACE(pn);
        page->pullUpToRefreshAction();
        // A second pull while the page loads sends nothing.
        page->pullUpToRefreshAction();
        ASSERT_TRUE(settled());
        EXPECT_EQ(formOfLast("pn"), std::to_string(pn));
        const auto more = expectedTids("湖", pn);
        // Later pages are appended to the rows on show, so the expected list grows and is compared
        // whole each time.
        expected.insert(expected.end(), more.begin(), more.end());
        EXPECT_EQ(shownTids(), expected);
    }
    // This also proves that the doubled pulls were dropped: with 3 pages, sending them all would
    // make 5 requests where 3 are expected.
    EXPECT_EQ(server_.requestsTo(SampleForum::kSearchPath).size(), static_cast<size_t>(pages));
    EXPECT_EQ(page->frsSearchPage()->tableFooterView(), page->loadMoreView()) << "the end of the hits";
    EXPECT_EQ(history(), std::vector<std::string>{"湖"}) << "later pages add nothing";
}

TEST_F(ZQCFrsSearchPageTest, TheSortShownIsTheSortSearched) {
    auto page = open();
    search("湖");
    ASSERT_TRUE(settled());
    // Choosing a segment repeats the current search by itself, with no new click on the search
    // button. Index 1 shows up as sm 2, and index 2 as only_thread 1.
    page->buttonClickedAtIndex(*page->segmentedControl(), 1);
    ASSERT_TRUE(settled());
    EXPECT_EQ(formOfLast("sm"), "2");
    EXPECT_EQ(shownTids(), expectedTids("湖", 1, true));
    page->buttonClickedAtIndex(*page->segmentedControl(), 2);
    ASSERT_TRUE(settled());
    EXPECT_EQ(formOfLast("only_thread"), "1");
    EXPECT_EQ(shownTids(), expectedTids("湖", 1, false, true));
    // A new text keeps the sort chosen.
    search("桥");
    ASSERT_TRUE(settled());
    EXPECT_EQ(formOfLast("only_thread"), "1");
    EXPECT_EQ(history(), (std::vector<std::string>{"桥", "湖"}));
}

TEST_F(ZQCFrsSearchPageTest, ASearchInFlightGivesWayToTheNextText) {
    auto page = open();
    auto gate = peer::Gate::create();
    // The late answer has to be a complete, successful one with real hits. If it were empty or an
    // error, finding none of its rows later would prove nothing.
    const auto stale = forum_->searchData("湖", 1, false, false);
    auto reply = base::Dictionary::create({{"error_code", "0"}, {"error_msg", ""}});
    for (const auto& [key, value] : *stale.dictionary())
        reply->set(key, value);
    server_.script(SampleForum::kSearchPath,
                   peer::ScriptedReply::stalled(gate, peer::Response::jsonValue(base::Value(reply))));
    search("湖");
    // The second search must wait until the first request is held at the gate, or the request for
    // the second text could take the scripted reply. The zero timeout makes each check return at
    // once, so runUntil can keep the page's work going between checks.
    ASSERT_TRUE(zqtest::runUntil([&] { return gate->waitUntilHeld(1, std::chrono::milliseconds(0)); }));
    search("桥");
    // Releasing the gate only after the second search makes the old answer arrive late, when the
    // page has already moved on.
    gate->release();
    ASSERT_TRUE(settled());
    // The extra time gives the late answer a chance to reach the table if the page failed to drop
    // it.
    time_.advance(0.3);
    EXPECT_EQ(shownTids(), expectedTids("桥", 1)) << "no hit of the first text";
    EXPECT_EQ(history(), std::vector<std::string>{"桥"}) << "the first text never ran to its end";
}

TEST_F(ZQCFrsSearchPageTest, TheHistoryKeepsFiveTextsNewestFirstAndClears) {
    auto page = open();
    // A text searched again keeps its place; a sixth text drops the oldest.
    for (const char* text : {"一", "二", "三", "二", "四", "五"})
        page->updateHistoryCache(ZQCFrsSearchPage::kHistoryKey, text);
    auto list = page->updateHistoryCache(ZQCFrsSearchPage::kHistoryKey, "六");
    ASSERT_TRUE(list);
    std::vector<std::string> texts;
    for (const auto& value : *list)
        texts.push_back(value.stringOr());
    // Before the last call the list is 五, 四, 三, 二, 一, since the repeated 二 changed nothing. 六 goes
    // to the front and 一 falls off the end.
    EXPECT_EQ(texts, (std::vector<std::string>{"六", "五", "四", "三", "二"}));
    // An empty key or an empty text yields no list at all, which callers must tell apart from an
    // empty list.
    EXPECT_FALSE(page->updateHistoryCache("", "八"));
    EXPECT_FALSE(page->updateHistoryCache(ZQCFrsSearchPage::kHistoryKey, ""));
    // The list is written on the storage queue, so the queue has to drain before another page can
    // be expected to find it.
    MXPStorageQueues::asyncQueue()->sync([] {});

    // Another page, in any forum, finds the list and shows it under its title.
    auto other = ZQCFrsSearchPage::create(window_->bounds(), navigation_, std::string("别的吧"));
    other->showWithSearchBarAnimation(0);
    ASSERT_TRUE(other->searchHistory());
    EXPECT_EQ(other->searchHistory()->count(), ZQCFrsSearchPage::kHistoryLength);
    other->didBeginEditing(*other->commonSearchView()->searchBar());
    EXPECT_TRUE(other->isHistory());
    EXPECT_FALSE(other->searchHistoryView()->isHidden());
    EXPECT_EQ(other->headerViewHeightForSectionObject(nullptr, 0), 32);

    // "清空搜索记录", then the alert's second button.
    auto footer = other->footerViewForSectionObject(nullptr, 0);
    // The clear button is taken as the footer's first subview, so a view added in front of it
    // would break the cast below.
    ASSERT_TRUE(footer && !footer->subviews().empty());
    auto clear = std::dynamic_pointer_cast<ui::Button>(footer->subviews().front());
    ASSERT_TRUE(clear);
    clear->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    auto alerts = ui::AlertViewBase::visible();
    ASSERT_EQ(alerts.size(), 1u);
    alerts.front()->tapButton(1);
    time_.advance(0.3);
    EXPECT_TRUE(other->searchHistory()->empty());
    MXPStorageQueues::asyncQueue()->sync([] {});
    // A fresh page reads the stored list, which shows that clearing reached storage and not just
    // the memory of the page that did it. A missing list counts as cleared too.
    auto third = ZQCFrsSearchPage::create(window_->bounds(), navigation_, std::nullopt);
    EXPECT_TRUE(!third->searchHistory() || third->searchHistory()->empty());
    // This page is a local one that TearDown doesn't know, so the test closes it and gives it half
    // a second to leave.
    other->cancelSearch();
    time_.advance(0.5);
}

TEST_F(ZQCFrsSearchPageTest, ALongTextIsCutAndTheHistoryKeepsWhatWasSearched) {
    auto page = open();
    std::string text;
    // Two characters fifty times make 100 characters, 20 more than the page sends.
    for (int i = 0; i < 50; ++i)
        text += "湖面";
    // No post holds so long a text: the service answers with hits anyway.
    const auto answer = forum_->searchData("湖", 1, false, false);
    auto hits = answer.dictionary();
    hits->set("error_code", "0");
    server_.script(SampleForum::kSearchPath, peer::ScriptedReply::reply(peer::Response::jsonValue(base::Value(hits))));
    search(text);
    ASSERT_TRUE(settled());
    const std::string sent = formOfLast("word");
    // Each of these characters takes 3 bytes in UTF-8, so 80 characters are 240 bytes. Cutting by
    // bytes at another length could split a character.
    EXPECT_EQ(sent, text.substr(0, 80 * 3));
    ASSERT_EQ(history().size(), 1u);
    EXPECT_EQ(history().front(), sent);
}

TEST_F(ZQCFrsSearchPageTest, NoHitsShowThePromptAndRecordNothing) {
    auto page = open();
    search("不存在的词语");
    ASSERT_TRUE(settled());
    EXPECT_TRUE(shownTids().empty());
    ASSERT_TRUE(page->frsSearchPage()->emotionPromptView());
    EXPECT_FALSE(page->frsSearchPage()->emotionPromptView()->isHidden());
    EXPECT_TRUE(history().empty());
    // Blank text is not searched.
    const size_t sent = server_.requestsTo(SampleForum::kSearchPath).size();
    // settled() would be of no use here, as no load should start. Running the loop until idle
    // gives an unwanted request the chance to go out before the counts are compared.
    search("   ");
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(server_.requestsTo(SampleForum::kSearchPath).size(), sent);
}

TEST_F(ZQCFrsSearchPageTest, AHitOpensItsThreadOrFloorAndCancelClosesThePage) {
    auto page = open();
    search("湖");
    ASSERT_TRUE(settled());
    // The hit is built by hand so that its ids are known. The same object is changed and selected
    // again, so the page must read the ids during the call: reading them later would give floor
    // 112 twice.
    auto hit = std::make_shared<ZQCSearchPostItem>();
    hit->tid = "11";
    hit->pid = "110";
    hit->isFloor = "0";
    page->didSelectObject(hit, ui::IndexPath(0, 0));
    hit->isFloor = "1";
    hit->pid = "112";
    page->didSelectObject(hit, ui::IndexPath(0, 0));
    // The messages may be handled after didSelectObject returns, hence the wait for both entries.
    ASSERT_TRUE(zqtest::runUntil([&] { return opened_.size() == 2; }));
    EXPECT_EQ(opened_, (std::vector<std::string>{"thread 11/110", "floor 11/112"}));

    // A history row searches its text.
    auto row = std::make_shared<ZQCSearchHistoryTableViewItem>();
    row->text = "桥";
    page->didSelectObject(row, ui::IndexPath(0, 0));
    ASSERT_TRUE(settled());
    EXPECT_EQ(formOfLast("word"), "桥");
    // The row's text must also land in the bar, so that what is shown there matches the search
    // that ran.
    EXPECT_EQ(bar().text(), "桥");

    page->cancelSearch();
    time_.advance(0.5);
    EXPECT_FALSE(page->frsSearchView()->superview());
    EXPECT_EQ(recorder_->ends, 1);
}

} // namespace
