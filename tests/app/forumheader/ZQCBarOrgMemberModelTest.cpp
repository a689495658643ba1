/*
 * Runs the member page model against a scripted server and checks what it shows, what it caches
 * and when it is free to load again. Each model from makeModel bumps a shared counter on
 * completion, and load waits for that counter to move, so a test steps through the answers one by
 * one. Cached pages outlive the model that stored them: a second model in the same test reads them
 * back, under a key made from the forum and the signed-in user.
 */
#include "app/forumheader/ForumHeaderPeerFixture.h"

#include "app/forumheader/ZQCBarOrgMemberModel.h"

#include "app/items/ZQCBarOrgMemberItem.h"
#include "app/support/TestLogin.h"

#include "peer/Gate.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kMemberPath = "/c/f/forum/getMemberInfo";
// A successful answer with a standing but no groups. Its score of 2 lets a test recognise this
// answer when it comes back from the cache.
constexpr const char* kStatusOnly =
    R"({"error": {"errorno": 0}, "data": {"forum_member_info": {"is_like": 0, "user_level": 1, "cur_score": 2}}})";

class ZQCBarOrgMemberModelTest : public zqtest::ForumHeaderPeerFixture {
protected:
    std::shared_ptr<ZQCBarOrgMemberModel> makeModel(const char* forumId = "81570") {
        auto model = ZQCBarOrgMemberModel::create();
        model->setForumID(forumId);
        model->setCompletionBlock([this] { ++completions_; });
        return model;
    }
    // The counter is read before the request goes out, so a completion that comes at once is not
    // missed. True means only that the load ended: failed loads run the completion block too, so
    // the outcome has to be read from the model.
    bool load(ZQCBarOrgMemberModel& model) {
        const int before = completions_;
        model.getBarOrgMemberData();
        return runUntil([&] { return completions_ > before; });
    }

    int completions_ = 0;
    zqtest::TestLogin login_{"345"};
};

TEST_F(ZQCBarOrgMemberModelTest, TheAnswerIsShownAndCachedForThisForumAndUser) {
    auto model = makeModel();
    EXPECT_FALSE(model->loadDataFromCach());
    ASSERT_TRUE(load(*model));
    const auto& item = model->orgMemberItem();
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->currentStatus);
    EXPECT_EQ(item->currentStatus->isLike, "1");
    EXPECT_EQ(item->currentStatus->levelUpScore, "50");
    ASSERT_TRUE(item->barOrgSectionArr);
    EXPECT_EQ(item->barOrgSectionArr->count(), 2u);

    auto requests = server_.requests();
    ASSERT_FALSE(requests.empty());
    auto decoded = peer::ProtobufCommands::decode(requests.back());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->cmd, 301004);
    EXPECT_NE(decoded->json.find("81570"), std::string::npos) << decoded->json;

    // The completion block can run before the page is stored, so pending writes are waited for
    // before another model looks in the cache.
    finishCacheWrites();
    auto again = makeModel();
    ASSERT_TRUE(again->loadDataFromCach());
    EXPECT_EQ(again->orgMemberItem()->currentStatus->levelName, "常来常往");
    // "815" is the beginning of "81570" and must still miss, so the forum id has to match as a
    // whole.
    EXPECT_FALSE(makeModel("815")->loadDataFromCach());
    login_.logInAs(std::nullopt);
    EXPECT_FALSE(makeModel()->loadDataFromCach()) << "a visitor never reads a user's member page";
}

TEST_F(ZQCBarOrgMemberModelTest, AnAnswerWithoutGroupsIsCachedButNotShown) {
    auto model = makeModel();
    ASSERT_TRUE(load(*model));
    auto shown = model->orgMemberItem();
    scriptReply(kMemberPath, 301004, kStatusOnly);
    ASSERT_TRUE(load(*model));
    // Compares pointers, so the model must still hold the very same item, not an equal copy.
    EXPECT_EQ(model->orgMemberItem(), shown);
    finishCacheWrites();
    auto next = makeModel();
    ASSERT_TRUE(next->loadDataFromCach()) << "the next visit takes what the cache holds";
    EXPECT_EQ(next->orgMemberItem()->currentStatus->curScore, "2");
    // The groups may come back from the cache as null or as an empty array; both count as having
    // none.
    const auto& groups = next->orgMemberItem()->barOrgSectionArr;
    EXPECT_TRUE(!groups || groups->empty());
}

TEST_F(ZQCBarOrgMemberModelTest, FailuresKeepTheDataAndReleaseTheGuard) {
    auto model = makeModel();
    ASSERT_TRUE(load(*model));
    auto shown = model->orgMemberItem();
    server_.script(kMemberPath, 301004, peer::ScriptedReply::reply(peer::ProtobufCommands::errorReply(301004, 4, "忙")));
    ASSERT_TRUE(load(*model));
    EXPECT_FALSE(model->isLoading());
    EXPECT_FALSE(model->isNetworkRequestSuccessful());
    EXPECT_EQ(model->orgMemberItem(), shown);
    // Here no reply arrives at all, unlike the error reply above, yet the completion block must
    // still run or load would wait in vain.
    server_.script(kMemberPath, 301004, peer::ScriptedReply::dropped());
    ASSERT_TRUE(load(*model));
    EXPECT_FALSE(model->isLoading());

    // The gate holds the answer back on the server, so that cancel is sure to meet a load in
    // flight. A zero wait only polls the gate and leaves the waiting to runUntil.
    auto gate = std::make_shared<peer::Gate>();
    scriptReply(kMemberPath, 301004, kStatusOnly, gate);
    model->getBarOrgMemberData();
    ASSERT_TRUE(runUntil([&] { return gate->waitUntilHeld(1, std::chrono::milliseconds(0)); }));
    model->cancel();
    EXPECT_FALSE(model->isLoading());
    gate->release();
    // The block is set again after the cancel, since load learns of the end of a request only
    // through completions_.
    model->setCompletionBlock([this] { ++completions_; });
    ASSERT_TRUE(load(*model)) << "a cancelled load leaves the model free to load again";
}

TEST_F(ZQCBarOrgMemberModelTest, AnAnswerIsCachedForTheUserItWasAskedFor) {
    auto gate = std::make_shared<peer::Gate>();
    scriptReply(kMemberPath, 301004, kStatusOnly, gate);
    auto model = makeModel();
    model->getBarOrgMemberData();
    ASSERT_TRUE(runUntil([&] { return gate->waitUntilHeld(1, std::chrono::milliseconds(0)); }));
    // The user changes between request and answer. The entry must go under the user known when the
    // request was made: the visitor finds nothing below, and user 345 finds the page after signing
    // in again.
    login_.logInAs(std::nullopt);
    gate->release();
    ASSERT_TRUE(runUntil([&] { return completions_ == 1; }));
    finishCacheWrites();
    EXPECT_FALSE(makeModel()->loadDataFromCach()) << "the visitor's entry stays empty";
    login_.logInAs("345");
    EXPECT_TRUE(makeModel()->loadDataFromCach());
}

TEST(ZQCBarOrgMemberModelKeys, NoTwoForumAndUserPairsShareAKey) {
    zqtest::AppTestHome home;
    zqtest::TestLogin login;
    auto keyOf = [&](const char* forum, std::optional<std::string> uid) {
        login.logInAs(std::move(uid));
        auto model = ZQCBarOrgMemberModel::create();
        model->setForumID(forum);
        return model->cacheKey();
    };
    // Joining the two ids with nothing between them would make these pairs collide: "12" with
    // "345", "123" with "45" and "12345" with no user all read "12345", and "12" with no user
    // reads the same as "1" with "2".
    const std::string forum12User345 = keyOf("12", "345");
    EXPECT_NE(forum12User345, keyOf("123", "45"));
    EXPECT_NE(forum12User345, keyOf("12345", std::nullopt)) << "a visitor's key is never a user's";
    EXPECT_NE(keyOf("12", std::nullopt), keyOf("1", "2"));
    auto model = ZQCBarOrgMemberModel::create();
    EXPECT_EQ(model->mxpCache().nameSpace(), "ZQCBarOrgMemberModel");
    EXPECT_EQ(model->mxpCache().getDiskExpiredTime(), 3600u) << "the sweep forgets an hour-old member page";
}

} // namespace
