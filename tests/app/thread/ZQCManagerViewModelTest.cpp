/*
 * Drives the manager view model against a test peer whose /c/ route sends back whatever reply_
 * holds and keeps the request it received. A test sets reply_, calls the model, waits until the
 * completion block has raised ends_, and then reads the model's state and the recorded requests.
 * The route handler and the tests share requests_ under mutex_, so a test has to let go of the
 * lock before it waits for another reply.
 */
#include "app/thread/ZQCManagerViewModel.h"

#include "app/request/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace {

class ZQCManagerViewModelTest : public zqtest::ForumPeerFixture {
protected:
    void SetUp() override {
        zqtest::ForumPeerFixture::SetUp();
        server_.routePrefix("/c/", [this](const peer::Request& request) {
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
            return peer::Response::json(reply_);
        });
        model_ = ZQCManagerViewModel::create();
        model_->setCompletionBlock([this] { ++ends_; });
    }

    // Takes the count at the moment of the call, so it belongs right after the request: an end
    // that came in before waitForEnd was entered is not counted, and the wait would go on for
    // another one.
    bool waitForEnd() {
        const int before = ends_;
        return runUntil([&] { return ends_ > before; });
    }

    std::string reply_ = R"({"error_code": "0"})";
    std::mutex mutex_;
    std::vector<peer::Request> requests_;
    std::shared_ptr<ZQCManagerViewModel> model_;
    std::atomic<int> ends_{0};
};

TEST_F(ZQCManagerViewModelTest, AServerListReplacesTheDefaultReasonsOnlyWhenItHasAny) {
    ASSERT_EQ(model_->reasonList().size(), 5u);
    EXPECT_EQ(model_->reasonList()[0], "辱骂吧务，对吧务工作造成干扰，给予封禁处罚。");
    struct Case {
        const char* name;
        const char* reply;
        size_t reasons;
    };
    const Case kCases[] = {
        {"an empty list keeps the defaults", R"({"error_code": "0", "reason": []})", 5},
        {"no list keeps them too", R"({"error_code": "0"})", 5},
        {"the forum's own reasons", R"({"error_code": "0", "reason": ["刷屏", "广告"]})", 2},
    };
    // One model runs all three rows, so the two that expect the five defaults stand before the row
    // whose two reasons replace them.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        reply_ = c.reply;
        model_->loadPrisonReasonListWithFid("81570");
        ASSERT_TRUE(waitForEnd());
        EXPECT_EQ(model_->actionType(), ZQCManagerViewModel::kReasonList);
        EXPECT_EQ(model_->reasonList().size(), c.reasons);
        EXPECT_EQ(model_->errorNum(), "0");
    }
    std::lock_guard lock(mutex_);
    EXPECT_EQ(requests_.back().path, ZQCManagerViewModel::kReasonListPath);
}

TEST_F(ZQCManagerViewModelTest, ABanNeedsAllNineValues) {
    // Eight values are filled in and the ninth, which is sent as post_id, is empty.
    model_->commitPrisonWithDay("1", "81570", "banid", "刷屏", "路人", "摄影", "token", "900", "");
    model_->loadPrisonReasonListWithFid("");
    {
        // The block gives the lock back before the next wait; held any longer, it would keep the
        // handler from recording and answering the ban.
        std::lock_guard lock(mutex_);
        EXPECT_TRUE(requests_.empty()) << "nothing is asked with a value missing";
    }
    reply_ = R"({"error_code": "0"})";
    model_->commitPrisonWithDay("1", "81570", "banid", "刷屏", "路人", "摄影", "token", "900", "3");
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(model_->actionType(), ZQCManagerViewModel::kCommitPrison);
    EXPECT_EQ(model_->errorNum(), "0");
    std::lock_guard lock(mutex_);
    // Exactly one request also rules out a late one from the two incomplete calls above.
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].path, ZQCManagerViewModel::kCommitPrisonPath);
    // The nine values all differ, so two arguments swapped on their way into the form would fail
    // here.
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{{"day", "1"},
                                                                                     {"fid", "81570"},
                                                                                     {"ntn", "banid"},
                                                                                     {"reason", "刷屏"},
                                                                                     {"un", "路人"},
                                                                                     {"word", "摄影"},
                                                                                     {"zqs", "token"},
                                                                                     {"z", "900"},
                                                                                     {"post_id", "3"}}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(requests_[0].formValue(key), value);
    }
}

} // namespace
