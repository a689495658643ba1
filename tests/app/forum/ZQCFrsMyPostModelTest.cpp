/*
 * Checks that ZQCFrsMyPostModel turns a record of a just-made post into a request and its answer
 * into a list item. The route echoes the requested thread id, so a test can tell which answer the
 * model holds, and ends_ counts completions, failures included. Records lacking an id must not
 * reach the server.
 */
#include "app/forum/ZQCFrsMyPostModel.h"

#include "app/items/ZQCFrsMyPostItem.h"
#include "app/request/ModelTestSupport.h"

#include "peer/ForumApi.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace {

class ZQCFrsMyPostModelTest : public zqtest::ForumPeerFixture {
protected:
    void SetUp() override {
        zqtest::ForumPeerFixture::SetUp();
        server_.route(ZQCFrsMyPostModel::kPath,
                      peer::ForumApi::requireSign(kSignSuffix, [](const peer::Request& request) {
                          // Thread "0" stands for a failed lookup; other ids come back as the
                          // thread's own id, with author 7 matching the user.
                          const auto tid = request.formValue("thread_id").value_or("");
                          if (tid == "0")
                              return peer::Response::json(R"({"error_code": "4", "error_msg": "贴子不存在"})");
                          return peer::Response::json(R"({"error_code": "0", "user_info": {"id": 7, "name_show": "甲"},
                              "thread_info": {"id": )" +
                                                      tid + R"(, "title": "新帖", "author_id": 7}})");
                      }));
        // Made once the fixture's queue is in place.
        model_ = ZQCFrsMyPostModel::create();
        model_->setShowToastOnError(false);
        model_->setCompletionBlock([this] { ++ends_; });
    }

    // Only the thread id varies; post and forum ids are fixed and are checked in the sent form.
    void post(const char* tid) { model_->loadMyPostData(zqtest::dict({{"tid", tid}, {"pid", "2"}, {"fid", "81570"}})); }

    std::shared_ptr<ZQCFrsMyPostModel> model_;
    std::atomic<int> ends_{0};
};

TEST_F(ZQCFrsMyPostModelTest, TheLastPostedThreadComesBackAsAListRow) {
    // These ids are above 4294967295, so one cut to 32 bits would come back changed.
    post("9000000001");
    ASSERT_TRUE(runUntil([&] { return ends_ == 1; }));
    post("9000000002");
    ASSERT_TRUE(runUntil([&] { return ends_ == 2; }));
    ASSERT_TRUE(model_->myPostItem() && model_->myPostItem()->threadInfo && model_->myPostItem()->userInfo);
    EXPECT_EQ(model_->myPostItem()->threadInfo->tID, "9000000002");
    EXPECT_EQ(model_->myPostItem()->userInfo->uNameShow, "甲");

    const auto sent = server_.requestsTo(ZQCFrsMyPostModel::kPath).back();
    // The record's pid and fid go out under the names post_id and forum_id.
    EXPECT_EQ(sent.formValue("post_id"), "2");
    EXPECT_EQ(sent.formValue("forum_id"), "81570");
    // The test fixes no values for these, only that each is present and made of digits.
    for (const char* key : {"scr_w", "scr_h", "q_type"}) {
        const auto value = sent.formValue(key).value_or("");
        EXPECT_FALSE(value.empty()) << key;
        EXPECT_EQ(value.find_first_not_of("0123456789"), std::string::npos) << key << " " << value;
    }

    post("0");
    // The failed request still runs the completion block, so the wait ends.
    ASSERT_TRUE(runUntil([&] { return ends_ == 3; }));
    EXPECT_EQ(model_->myPostItem()->threadInfo->tID, "9000000002") << "a failure keeps the last answer";
}

TEST_F(ZQCFrsMyPostModelTest, APostRecordWithoutAllThreeIdsSendsNothing) {
    // In order: no pid, an empty pid, no tid, no fid, and no record.
    const std::shared_ptr<base::Dictionary> kRecords[] = {
        zqtest::dict({{"tid", "1"}, {"fid", "81570"}}),
        zqtest::dict({{"tid", "1"}, {"pid", ""}, {"fid", "81570"}}),
        zqtest::dict({{"pid", "2"}, {"fid", "81570"}}),
        zqtest::dict({{"tid", "1"}, {"pid", "2"}}),
        nullptr,
    };
    for (const auto& record : kRecords)
        model_->loadMyPostData(record);
    EXPECT_FALSE(model_->isLoading());
    // Gives a wrongly queued request the chance to go out before the server's list is checked.
    base::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(server_.requestsTo(ZQCFrsMyPostModel::kPath).empty());
    EXPECT_FALSE(model_->myPostItem());
}

} // namespace
