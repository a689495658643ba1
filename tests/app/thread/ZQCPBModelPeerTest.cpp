/*
 * Runs ZQCPBModel against a local peer that serves a made-up thread of 60 floors, so requests,
 * answers, paging state and cache work together. The route handler records what was asked and
 * answers with threadPage(); the model merges the page and calls its completion block, which
 * counts the end and lets step() return. Tests then compare the rows with numbers() and the
 * requests with sentPages(). The model needs its loading flag cleared after an answer before the
 * next step, which the block does in place of the screen.
 */
#include "app/thread/ThreadTestSupport.h"

#include "app/request/ModelTestSupport.h"
#include "app/support/TestLogin.h"
#include "app/thread/ZQCPBViewController.h"

#include "mxp/core/storage/MXPStorageQueues.h"

#include "platform/base/Json.h"
#include "platform/ui/TextEngineScope.h"
#include "platform/ui/text/FixedTextEngine.h"

#include "peer/ProtobufCommands.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace {

using threadtest::rows;

// threadPage writes the total of 3 into its JSON as plain text, so the two have to change
// together.
constexpr int kPages = 3;
constexpr int kFloorsPerPage = 20;

// What the peer was asked: page, order, anchor and flags, as sent.
struct Asked {
    std::string pn;
    std::string r;
    std::string pid;
    std::string mark;
};

// Values may arrive as text or as numbers and are compared as text. A missing key gives "", which
// the handler reads as no page asked for.
std::string sentText(const base::Value& data, const char* key) {
    const auto dict = data.dictionary();
    const base::Value value = dict ? dict->get(key) : base::Value();
    return value.string() ? *value.string() : value.isNumber() ? std::to_string(value.int64Value()) : std::string();
}

// A thread of three pages of twenty floors: page p holds floors
// 20(p−1)+1 … 20p, newest first when asked in reverse ("r" 1). Paging flags
// follow the order asked for.
std::string threadPage(int page, bool reverse) {
    std::string floors;
    for (int step = 0; step < kFloorsPerPage; ++step) {
        // For page 2 the forward order runs from 21 to 40 and the reverse from 40 down to 21, so a
        // page number means the same floors in both orders.
        const int n = reverse ? page * kFloorsPerPage - step : (page - 1) * kFloorsPerPage + step + 1;
        floors += (floors.empty() ? "" : ", ") + std::string(R"({"id": )") + std::to_string(n) + R"(, "floor": )" +
                  std::to_string(n) + R"(, "time": 1700000000, "author_id": 7, "content": )" +
                  R"([{"type": 0, "text": "第)" + std::to_string(n) + R"(楼"}]})";
    }
    // More means further in the direction of reading: in reverse, page 3 has more and page 1 does
    // not.
    const bool hasMore = reverse ? page > 1 : page < kPages;
    const bool hasPrev = reverse ? page < kPages : page > 1;
    return R"({"error": {"errorno": 0}, "data": {"forum": {"id": 81570, "name": "天气"},
        "anti": {"zqs": "live-token"}, "thread": {"id": 900, "title": "主题", "author": {"id": 7}},
        "page": {"current_page": )" +
           std::to_string(page) + R"(, "total_page": 3, "has_more": )" + (hasMore ? "1" : "0") + R"(, "has_prev": )" +
           (hasPrev ? "1" : "0") + R"(}, "post_list": [)" + floors + "]}}";
}

class ZQCPBModelPeerTest : public zqtest::ForumPeerFixture {
protected:
    void SetUp() override {
        // The base fixture has to be set up before a route can be added to its server.
        zqtest::ForumPeerFixture::SetUp();
        server_.route(
            ZQCPBModel::kPath, ZQCPBModel::kCommand,
            peer::ProtobufCommands::serve(kSignSuffix, [this](const peer::ProtobufCommands::Decoded& d) {
                const auto data = zqtest::jsonDictionary(d.json)->get("data");
                Asked asked{sentText(data, "pn"), sentText(data, "r"), sentText(data, "pid"), sentText(data, "mark")};
                {
                    // The handler and the test body both use the list, so access goes through the
                    // mutex; it is released before the answer is built.
                    std::lock_guard lock(mutex_);
                    asked_.push_back(asked);
                }
                // Works for one request only, as the exchange clears the flag. The request has
                // been recorded by then, so a failed one still shows in sentPages().
                if (failNext_.exchange(false))
                    return std::string(R"({"error": {"errorno": 4, "errmsg": "busy", "usermsg": "busy"}})");
                // A request around a post carries no page and is served page 1. The clamp keeps a
                // page outside the thread from producing floors that do not exist.
                int page = asked.pn.empty() ? 1 : std::stoi(asked.pn);
                page = std::clamp(page, 1, kPages);
                return threadPage(page, asked.r == "1");
            }));
        model_ = makeModel();
    }

    std::shared_ptr<ZQCPBModel> makeModel() {
        auto model = ZQCPBModel::create();
        model->setThemeID("900");
        // The model owns the block, so a strong pointer inside it would keep the model alive
        // forever.
        std::weak_ptr<ZQCPBModel> weak = model;
        // As the screen does: the load is over once the block has run.
        model->setPBCompletionBlock([this, weak](const std::shared_ptr<ZQCPBModel>& answered) {
            if (auto self = weak.lock())
                self->setIsLoadingData(false);
            // A null model means the step had nothing to ask for. A failed page still passes the
            // model and counts as an end, so step() returns for it too. The loading flag is
            // cleared before the count rises, so a waiting test finds the model ready.
            answered ? ++ends_ : ++nothing_;
        });
        return model;
    }

    // Runs one paging step and waits for its answer.
    void step(void (ZQCPBModel::*operation)()) {
        // Taken before the step starts, or an answer arriving quickly would be missed and the wait
        // would run out.
        const int before = ends_;
        ((*model_).*operation)();
        ASSERT_TRUE(runUntil([&] { return ends_ > before; }));
    }

    // Writes page and order of each request in turn, for example "1/0 2/0" for two ascending
    // pages.
    std::string sentPages() {
        std::lock_guard lock(mutex_);
        std::string out;
        for (const auto& asked : asked_)
            out += (out.empty() ? "" : " ") + asked.pn + "/" + asked.r;
        return out;
    }

    // Counts in either direction with both ends included, so numbers(60, 41) gives the rows of the
    // last page in reverse. The end is tested after the number is written, so equal ends give a
    // single number.
    static std::string numbers(int first, int last) {
        std::string out;
        const int stride = first <= last ? 1 : -1;
        for (int n = first;; n += stride) {
            out += (out.empty() ? "" : " ") + std::to_string(n);
            if (n == last)
                break;
        }
        return out;
    }

    zqtest::TextEngineScope engine_{std::make_shared<ui::FixedTextEngine>()};
    std::shared_ptr<ZQCPBModel> model_;
    std::atomic<int> ends_{0};
    std::atomic<int> nothing_{0};
    std::atomic<bool> failNext_{false};
    std::mutex mutex_;
    std::vector<Asked> asked_;
};

// Three pages hold floors 1 to 60, and floor 1 is kept apart, which leaves 2 to 60. The fourth
// step asks for page 3 again, where new replies would appear, and adds nothing here.
TEST_F(ZQCPBModelPeerTest, AscendingPagesDownToTheEndWithoutRepeats) {
    step(&ZQCPBModel::gotoFirstPage);
    EXPECT_EQ(rows(*model_), numbers(2, 20));
    ASSERT_TRUE(model_->pbListItem()->firstLoorItem);
    EXPECT_EQ(model_->pbListItem()->firstLoorItem->iPostID, "1");
    step(&ZQCPBModel::gotoNextPage);
    step(&ZQCPBModel::gotoNextPage);
    EXPECT_EQ(rows(*model_), numbers(2, 60));
    // At the end a further step merges the last page again.
    step(&ZQCPBModel::gotoNextPage);
    EXPECT_EQ(rows(*model_), numbers(2, 60));
    EXPECT_EQ(sentPages(), "1/0 2/0 3/0 3/0");
    EXPECT_EQ(model_->pbListItem()->zqs, "live-token");
}

TEST_F(ZQCPBModelPeerTest, PullingDownLoadsTheEarlierPageAboveInReadingOrder) {
    step(&ZQCPBModel::gotoFirstPage);
    const int before = ends_;
    // Called directly because step() only takes operations without arguments. The jump replaces
    // the list with floors 21 to 40.
    model_->gotoPage(2);
    ASSERT_TRUE(runUntil([&] { return ends_ > before; }));
    EXPECT_EQ(rows(*model_), numbers(21, 40));
    step(&ZQCPBModel::gotoPrevPage);
    EXPECT_EQ(rows(*model_), numbers(2, 40));
    // The earlier page is asked for in reverse although the view is ascending: 20 arrives first,
    // and placing each floor above the last one restores the reading order.
    EXPECT_EQ(sentPages(), "1/0 2/0 1/1");
    // At the thread's start nothing is left to load above.
    const int none = nothing_;
    model_->gotoPrevPage();
    // No wait is needed, because the block runs within the call when there is nothing to load.
    EXPECT_EQ(nothing_, none + 1);
}

TEST_F(ZQCPBModelPeerTest, DescendingStartsAtTheLastPageAndPagesBackToTheFirst) {
    // This ascending page brings the total of 3, which tells the model where the descending order
    // starts.
    step(&ZQCPBModel::gotoFirstPage);
    model_->setPbViewMode(ZQCPBModel::kDescending);
    step(&ZQCPBModel::gotoFirstPage);
    EXPECT_EQ(rows(*model_), numbers(60, 41));
    step(&ZQCPBModel::gotoNextPage);
    step(&ZQCPBModel::gotoNextPage);
    // Page 1 ends with floor 1 in this order, and it is again kept apart, so the list stops at 2.
    EXPECT_EQ(rows(*model_), numbers(60, 2));
    EXPECT_EQ(model_->pbListItem()->firstLoorItem->iPostID, "1");
    // Page 1 is shown: "已经是第一页", and the screen's refresh ends.
    const int none = nothing_;
    model_->gotoNextPage();
    EXPECT_EQ(nothing_, none + 1);
    EXPECT_EQ(sentPages(), "1/0 3/1 2/1 1/1");
}

// The page counter has to go back after a failure. Otherwise the retry would ask for page 3 and
// leave floors 21 to 40 out of the list.
TEST_F(ZQCPBModelPeerTest, AFailedPageIsAskedForAgainAndAStaleErrorBlocksNothing) {
    step(&ZQCPBModel::gotoFirstPage);
    failNext_ = true;
    step(&ZQCPBModel::gotoNextPage);
    EXPECT_EQ(model_->currentLastPage(), 1) << "the failed step is undone";
    EXPECT_EQ(rows(*model_), numbers(2, 20));
    step(&ZQCPBModel::gotoNextPage);
    EXPECT_EQ(rows(*model_), numbers(2, 40));
    EXPECT_EQ(sentPages(), "1/0 2/0 2/0");
}

TEST_F(ZQCPBModelPeerTest, AThreadOpenedAtAPostIsCachedWithoutItsToken) {
    // The user id is part of the cache key, so the login has to last until the final lookup.
    zqtest::TestLogin login("42");
    model_->setStorePostID("30");
    step(&ZQCPBModel::gotoFirstPage);
    {
        std::lock_guard lock(mutex_);
        ASSERT_EQ(asked_.size(), 1u);
        EXPECT_EQ(asked_[0].pid, "30");
        EXPECT_EQ(asked_[0].pn, "") << "the page is the floors around the post";
        EXPECT_EQ(asked_[0].mark, "1");
    }
    // Made of thread, anchor and user, so the same thread opened at another post or by another
    // user has its own entry.
    EXPECT_EQ(model_->cacheKey(), "900_30_42");

    // The page is written on the storage queue; an empty block run there waits for that write
    // before the cache is read.
    MXPStorageQueues::asyncQueue()->sync([] {});
    auto reopened = makeModel();
    // Without the same anchor the key would differ and the stored page would not be found.
    reopened->setStorePostID("30");
    ASSERT_TRUE(reopened->getFromCache());
    EXPECT_EQ(rows(*reopened), numbers(2, 20));
    EXPECT_FALSE(reopened->pbListItem()->zqs) << "the anti-forgery token never reaches the disk";

    reopened->removeCache();
    // The removal runs on the same queue and must be through before the third model looks.
    MXPStorageQueues::asyncQueue()->sync([] {});
    auto third = makeModel();
    third->setStorePostID("30");
    EXPECT_FALSE(third->getFromCache());
}

// The screen has a model of its own without the fixture's block, so ends_ does not move here. The
// test waits for the request at the peer first and then for the list in the model.
TEST_F(ZQCPBModelPeerTest, LoggingInReloadsTheFirstPageAndSwitchingToVisitorDoesNot) {
    auto screen = ZQCPBViewController::create();
    screen->pbModel()->setThemeID("900");
    auto account = ZQCAccountSettings::sharedSettings();
    account->setVisitorMode(true);
    EXPECT_FALSE(screen->pbModel()->isLoadingData());
    account->setVisitorMode(false);
    ASSERT_TRUE(runUntil([&] {
        std::lock_guard lock(mutex_);
        return !asked_.empty();
    }));
    EXPECT_EQ(sentPages(), "1/0");
    ASSERT_TRUE(runUntil([&] { return screen->pbModel()->pbListItem() != nullptr; }));
    EXPECT_EQ(rows(*screen->pbModel()), numbers(2, 20));
}

} // namespace
