/*
 * Hands prepared answers to a ZQCPBModel through handleDataCore and compares the list it holds
 * afterwards. Many tests build a page with answer(), let shown() take it as the first one, set a
 * request style and hand over a second page; the style decides how the two are merged. rows()
 * turns the list into text, floors by number and adverts as "ad:" plus their id, so one string
 * states the whole result. The ids of shown adverts and the visitor mode live in shared objects
 * that outlast a model, so tests that depend on them start from a known state.
 */
#include "app/thread/ThreadTestSupport.h"

#include "app/settings/SettingsTestHome.h"
#include "app/support/TestLogin.h"
#include "app/telemetry/ZQCSendLogService.h"

#include "platform/ui/TextEngineScope.h"
#include "platform/ui/text/FixedTextEngine.h"

#include <gtest/gtest.h>

namespace {

using threadtest::answer;
using threadtest::rows;

class ZQCPBModelAnswerTest : public ::testing::Test {
protected:
    // The send log is a singleton, so ids left behind by another test would otherwise turn up in
    // pbLastIdsArray.
    ZQCPBModelAnswerTest() { ZQCSendLogService::sharedInstance()->setPbLastIdsArray({}); }

    // The model after its first answer, as the screen has it.
    std::shared_ptr<ZQCPBModel> shown(const std::shared_ptr<ZQCPBListItem>& first,
                                      int64_t mode = ZQCPBModel::kAscending) {
        // The mode has to be set before the answer goes in, because advert placement depends on it
        // at that moment. The request style is left alone and still reads kFirstPage afterwards.
        auto model = ZQCPBModel::create();
        model->setPbViewMode(mode);
        model->handleDataCore(first);
        return model;
    }

    zqtest::SettingsTestHome home_;
    // Floors are measured while an answer is handled, so the text engine must be in place before a
    // test body runs.
    zqtest::TextEngineScope engine_{std::make_shared<ui::FixedTextEngine>()};
};

// Before (the first answer), the style of the request, its answer, after.
TEST_F(ZQCPBModelAnswerTest, EachStyleMergesItsPageWithoutRepeats) {
    // Floor 1 is taken out of the list by the first answer already, so it is missing from the
    // expected text: "1 2 3" followed by "4 5" gives "2 3 4 5".
    struct Case {
        const char* name;
        int64_t mode;
        const char* first;
        int32_t style;
        const char* next;
        const char* after;
    };
    const Case kCases[] = {
        {"next page appended", ZQCPBModel::kAscending, "1 2 3", ZQCPBModel::kNextPage, "4 5", "2 3 4 5"},
        {"next page repeats skipped", ZQCPBModel::kAscending, "1 2 3", ZQCPBModel::kNextPage, "3 4", "2 3 4"},
        {"merged next page adds only new floors", ZQCPBModel::kAscending, "1 2 3", ZQCPBModel::kMergeNextPage,
         "2 3 4 5", "2 3 4 5"},
        // A page asked for in reverse comes newest first; put above one by
        // one it keeps reading order.
        {"previous page above in reading order", ZQCPBModel::kAscending, "21 22", ZQCPBModel::kPrevPage, "20 19 18",
         "18 19 20 21 22"},
        {"merged previous page skips what is shown", ZQCPBModel::kAscending, "21 22", ZQCPBModel::kMergePrevPage,
         "22 21 20", "20 21 22"},
        {"first page replaces the list", ZQCPBModel::kAscending, "21 22", ZQCPBModel::kFirstPage, "1 2 3", "2 3"},
        {"jump replaces the list", ZQCPBModel::kAscending, "1 2 3", ZQCPBModel::kJumpToPage, "41 42", "41 42"},
        {"refresh around a post adds nothing", ZQCPBModel::kAscending, "1 2 3 4", ZQCPBModel::kRefreshAroundPost, "3 5",
         "2 3 4"},
        {"descending next page keeps the opening post apart", ZQCPBModel::kDescending, "30 29 1", ZQCPBModel::kNextPage,
         "28 27", "30 29 28 27"},
        {"starter only keeps floors only", ZQCPBModel::kAscending | ZQCPBModel::kStarterOnly, "1 2 3",
         ZQCPBModel::kNextPage, "4", "2 3 4"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto model = shown(answer(c.first), c.mode);
        // The style belongs to the request whose answer comes next, so it is set between the two
        // answers. With kRefreshAroundPost the answer "3 5" may replace floor 3, but 5 is dropped
        // because the list does not hold it yet.
        model->setPbRequestStyle(c.style);
        model->handleDataCore(answer(c.next, 2));
        EXPECT_EQ(rows(*model), c.after);
    }
}

// The row text is the same before and after a refresh, so this test compares object identity
// instead: the list must hold the very item that came with the new answer.
TEST_F(ZQCPBModelAnswerTest, RefreshAroundAPostTakesTheFreshCopies) {
    auto model = shown(answer("1 2 3 4"));
    model->setPbRequestStyle(ZQCPBModel::kRefreshAroundPost);
    auto fresh = answer("3");
    // Fetched before the answer is handed over, so the test does not depend on what the model does
    // with the answer's own list.
    auto freshFloor = (*fresh->items)[0].objectAs<ZQCPBCellItem>();
    model->handleDataCore(fresh);
    // Index 1 is floor 3, because floor 1 has left the list and 2 3 4 remain.
    EXPECT_EQ((*model->pbListItem()->items)[1].objectAs<ZQCPBCellItem>(), freshFloor);
}

TEST_F(ZQCPBModelAnswerTest, TheFirstFloorNeverStaysInTheList) {
    // The opening post stands in the middle here, so taking the first entry of the answer would
    // pick floor 2 by mistake.
    auto model = shown(answer("2 1 3"));
    EXPECT_EQ(rows(*model), "2 3");
    ASSERT_TRUE(model->pbListItem()->firstLoorItem);
    EXPECT_EQ(model->pbListItem()->firstLoorItem->iPostID, "1");
    // The first floor carries the thread's title and the model's flags.
    EXPECT_EQ(model->pbListItem()->firstLoorItem->postTitle, "主题");
    EXPECT_TRUE(model->pbListItem()->showPostTime);
}

TEST_F(ZQCPBModelAnswerTest, PageCountersFollowEachAnswer) {
    struct Case {
        const char* name;
        int page;
        int total;
        int64_t last;
        int64_t pre;
    };
    // The last page is bounded by the total while the previous-page counter keeps the page as
    // answered: page 5 of 3 gives 3 and 5.
    const Case kCases[] = {
        {"inside the thread", 2, 3, 2, 2},
        {"a page past the end leaves the last page at the total", 5, 3, 3, 5},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto model = shown(answer("1 2", c.page, c.total));
        EXPECT_EQ(model->currentLastPage(), c.last);
        EXPECT_EQ(model->currentPrePage(), c.pre);
        EXPECT_EQ(model->totalPage(), c.total);
    }
}

TEST_F(ZQCPBModelAnswerTest, AdvertsArePlacedOnTheFirstPageOnly) {
    using threadtest::advert;
    // Positions count from 1 over the rows as shown, without the first floor but including adverts
    // already placed. Position 2 therefore lands between floors 2 and 3, and position 5 is past
    // the four rows 2 3 4 5.
    struct Case {
        const char* name;
        int64_t mode;
        int page;
        std::vector<std::shared_ptr<ZQCPromotionItem>> ads;
        const char* after;
    };
    // In the sorting case a and b both ask for row 1. The order of arrival is kept among equals,
    // so a takes the row and b is left out; c then takes row 3, after a and floor 2.
    const Case kCases[] = {
        {"placed at its position", ZQCPBModel::kAscending, 1, {advert("a", "2")}, "2 ad:a 3 4 5"},
        {"sorted by position, equal ones in order",
         ZQCPBModel::kAscending,
         1,
         {advert("c", "3"), advert("a", "1"), advert("b", "1")},
         "ad:a 2 ad:c 3 4 5"},
        {"position 0", ZQCPBModel::kAscending, 1, {advert("a", "0")}, "2 3 4 5"},
        {"beyond the list", ZQCPBModel::kAscending, 1, {advert("a", "5")}, "2 3 4 5"},
        {"without goods", ZQCPBModel::kAscending, 1, {advert("a", "2", false)}, "2 3 4 5"},
        {"app link without its address", ZQCPBModel::kAscending, 1, {advert("a", "2", true, "2")}, "2 3 4 5"},
        {"unknown link type", ZQCPBModel::kAscending, 1, {advert("a", "2", true, "3")}, "2 3 4 5"},
        {"not on a later page", ZQCPBModel::kAscending, 2, {advert("a", "2")}, "2 3 4 5"},
        {"none stays in descending order", ZQCPBModel::kDescending, 1, {advert("a", "2")}, "2 3 4 5"},
        {"none stays for the starter only",
         ZQCPBModel::kAscending | ZQCPBModel::kStarterOnly,
         1,
         {advert("a", "2")},
         "2 3 4 5"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto first = answer("1 2 3 4 5", c.page);
        // Adverts travel with the answer, so they are attached before shown() hands it to the
        // model.
        first->appList = base::Array::create();
        for (const auto& ad : c.ads)
            first->appList->add(base::Value(ad));
        auto model = shown(first, c.mode);
        EXPECT_EQ(rows(*model), c.after);
    }
}

// The second answer brings no adverts, but the merged list still contains the one placed earlier.
// Placing it again over the longer list would show it twice, and the logged ids must name it once.
TEST_F(ZQCPBModelAnswerTest, AnAdvertIsNotPlacedTwiceAfterLaterPages) {
    auto first = answer("1 2 3 4 5");
    first->appList = base::Array::create({base::Value(threadtest::advert("a", "2"))});
    auto model = shown(first);
    model->setPbRequestStyle(ZQCPBModel::kNextPage);
    model->handleDataCore(answer("6 7", 2));
    EXPECT_EQ(rows(*model), "2 ad:a 3 4 5 6 7");
    EXPECT_EQ(ZQCSendLogService::sharedInstance()->pbLastIdsArray(), std::vector<std::string>{"a"});
}

TEST_F(ZQCPBModelAnswerTest, AVisitorSeesTwentyFloorsAtMost) {
    // Counting from 2 leaves no opening post to take out, so the number of floors sent equals the
    // number listed: 2 to 26 is 25 floors.
    auto numbers = [](int first, int last) {
        std::string out;
        for (int n = first; n <= last; ++n)
            out += std::to_string(n) + " ";
        return out;
    };
    struct Case {
        const char* name;
        bool visitor;
        std::string floors;
        bool hasMore;
        size_t count;
        bool cut;
    };
    // The flag says that a visitor is missing something: either floors were cut off, or exactly 20
    // are shown and the thread has more. With 19 floors it stays false even though more pages
    // exist.
    const Case kCases[] = {
        {"25 cut to 20", true, numbers(2, 26), false, 20, true},
        {"20 with more", true, numbers(2, 21), true, 20, true},
        {"20 without more", true, numbers(2, 21), false, 20, false},
        {"19", true, numbers(2, 20), true, 19, false},
        {"a logged-in user is never cut", false, numbers(2, 26), true, 25, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ZQCAccountSettings::sharedSettings()->setVisitorMode(c.visitor);
        auto model = shown(answer(c.floors, 1, 3, c.hasMore));
        EXPECT_EQ(model->pbDatacount(), static_cast<int64_t>(c.count));
        EXPECT_EQ(model->exceedFloorCountThreshold(), c.cut);
    }
    // The settings object is shared, so the mode is put back for whatever runs next.
    ZQCAccountSettings::sharedSettings()->setVisitorMode(false);
}

TEST_F(ZQCPBModelAnswerTest, AfterALoginTheReloadedPageIsNotCutAnyMore) {
    ZQCAccountSettings::sharedSettings()->setVisitorMode(true);
    std::string floors;
    for (int n = 2; n <= 26; ++n)
        floors += std::to_string(n) + " ";
    auto model = shown(answer(floors));
    ASSERT_TRUE(model->exceedFloorCountThreshold());
    // The model keeps its cut list and its flag until another answer arrives; only the reload
    // below, handled in the new mode, brings back the full 25 floors.
    ZQCAccountSettings::sharedSettings()->setVisitorMode(false);
    model->setPbRequestStyle(ZQCPBModel::kFirstPage);
    model->handleDataCore(answer(floors));
    EXPECT_FALSE(model->exceedFloorCountThreshold());
    EXPECT_EQ(model->pbDatacount(), 25);
}

TEST_F(ZQCPBModelAnswerTest, LaterAnswersRefreshTheThreadStateAndTheLiveToken) {
    auto cached = answer("1 2");
    // Stands for a page read from the cache, which is stored without its token. The answer from
    // the network then has to supply it.
    cached->zqs.reset();
    auto model = shown(cached);
    auto fresh = answer("1 2 3");
    fresh->zqs = "fresh-token";
    fresh->iReplayNum = "42";
    model->setPbRequestStyle(ZQCPBModel::kFirstPage);
    model->handleDataCore(fresh);
    EXPECT_EQ(model->pbListItem()->zqs, "fresh-token");
    EXPECT_EQ(model->pbListItem()->iReplayNum, "42");
}

TEST_F(ZQCPBModelAnswerTest, AJumpOutsideTheThreadAsksForNothing) {
    auto model = shown(answer("1 2", 1, 3));
    // The thread has pages 1 to 3, so 0 and 4 are the nearest values outside on either side.
    for (uint64_t page : {uint64_t{0}, uint64_t{4}}) {
        SCOPED_TRACE(page);
        model->gotoPage(page);
        EXPECT_FALSE(model->isLoadingData());
        // The unchanged style shows that the page is refused before the model prepares a jump;
        // otherwise a later answer would be merged under the wrong style.
        EXPECT_EQ(model->pbRequestStyle(), ZQCPBModel::kFirstPage);
    }
}

} // namespace
