/*
 * Exercises the models behind a user's friend list, user record and group list. Requests are
 * checked by what reaches the fixture's server or by the parameters a model has prepared; replies
 * are mostly handed straight to the handler, so no network timing is involved. Cache checks write
 * through one model, wait for the entry and read it through another, which proves that the data
 * came from the cache and not from memory. The signed-in account matters throughout: it supplies
 * the owner's id and separates cached group lists, so tests that depend on it log in first.
 */
#include "app/models/UserModelFixture.h"

#include "app/items/ZQCPersonRelationItem.h"
#include "app/items/ZQCPersonRelationSuggestListItem.h"
#include "app/models/ZQCGetUserInfoModel.h"
#include "app/models/ZQCMemberInfoReminder.h"
#include "app/models/ZQCPersonRelationModel.h"
#include "app/models/ZQCPersonalInfoModel.h"
#include "app/models/ZQCUserGroupListModel.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using zqtest::NotificationRecorder;

// Flattens a user list to its names so that order and content can be compared in one step. A user
// without a name becomes "?", which shows up as a mismatch in the comparison.
std::vector<std::string> namesOf(const std::shared_ptr<base::Array>& users) {
    std::vector<std::string> names;
    for (const auto& value : *users)
        names.push_back(value.objectAs<ZQCUserItem>()->uName.value_or("?"));
    return names;
}

class ZQCUserRelationModelsTest : public zqtest::UserModelFixture {
protected:
    // Builds one reply page as JSON and parses it. The names are pasted in unescaped, so they must
    // not contain quotes or backslashes. Each page also brings exactly one common friend, so the
    // length of the common list tells how many pages a model has kept.
    std::shared_ptr<ZQCPersonRelationItem> friendsPage(int page, std::vector<std::string> names) {
        std::string users;
        for (const auto& name : names)
            users += std::string(users.empty() ? "" : ",") + R"({"name": ")" + name + R"(", "name_show": ")" + name +
                     R"("})";
        return item<ZQCPersonRelationItem>(R"({"page": {"current_page": ")" + std::to_string(page) +
                                           R"(", "total_count": "40"}, "user_list": [)" + users +
                                           R"(], "common_user_list": [{"name": "common"}], "tafriendnum": "40",
                                             "commonfriendnum": "1"})");
    }
};

// A friend list of another user whose replies the test hands over.
class RelationProbe : public ZQCPersonRelationModel {
public:
    // Fixes the list type to 3, and the using declaration below lets tests call the reply handler
    // directly.
    explicit RelationProbe(std::string userID) : ZQCPersonRelationModel(std::move(userID), false, 3) {}
    using ZQCPersonRelationModel::handleParsedData;
};

// Each case starts one kind of load and names the path it must use, the form fields it must send
// and the fields it must leave out.
TEST_F(ZQCUserRelationModelsTest, FriendListRequests) {
    login();
    struct Case {
        const char* name;
        std::optional<std::string> userID;
        std::function<void(ZQCPersonRelationModel&)> load;
        const char* path;
        std::vector<std::pair<std::string, std::string>> form;
        std::vector<std::string> absent;
    };
    // With an account signed in, the empty id means that account, so friend_uid and is_guest stay
    // away. For 2002 a paged load sends both, while loadNum for the same user leaves friend_uid
    // out.
    const Case kCases[] = {
        {"owner by empty id",
         "",
         [](auto& m) { m.load(1); },
         "/c/r/friend/listFriend",
         {{"page_num", "1"}},
         {"friend_uid", "is_guest"}},
        {"other user",
         "2002",
         [](auto& m) { m.load(2); },
         "/c/r/friend/listFriend",
         {{"page_num", "2"}, {"friend_uid", "2002"}, {"is_guest", "1"}},
         {}},
        {"first friends",
         "2002",
         [](auto& m) { m.loadNum(5); },
         "/c/r/friend/listFriend",
         {{"page_num", "1"}, {"res_num", "5"}},
         {"friend_uid"}},
        {"contacts and follows",
         std::nullopt,
         [](auto& m) { m.loadContactsAndFollows(); },
         "/c/u/follow/list",
         {{"rn", "1000"}},
         {}},
        {"suggestions",
         "2002",
         [](auto& m) { m.loadSuggest(std::string("ab")); },
         "/c/u/follow/sug",
         {{"uid", "2002"}, {"q", "ab"}},
         {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Three cases use the same path, so older records must go or the lookup could find a
        // previous case's request.
        server_.clearRecords();
        replyJson(c.path);
        auto model = ZQCPersonRelationModel::initWithUserID(c.userID);
        c.load(*model);
        auto request = requestTo(c.path);
        expectForm(request, c.form);
        for (const auto& key : c.absent)
            EXPECT_FALSE(request.formValue(key)) << key;
        // Let the load finish before the model goes out of scope and the next case clears the
        // records.
        ASSERT_TRUE(runUntil([&] { return !model->isLoading(); }));
    }
}

// The empty id is replaced by the account's own id, which is why the login comes first. Leaving
// out the type gives 3, and naming another user makes the model a non-owner.
TEST_F(ZQCUserRelationModelsTest, OwnerModelTakesTheAccountsID) {
    login();
    auto owner = ZQCPersonRelationModel::initWithUserID(std::string(""));
    EXPECT_TRUE(owner->isOwner());
    EXPECT_EQ(owner->userID(), kOwnID);
    EXPECT_EQ(owner->type(), 3);
    EXPECT_FALSE(ZQCPersonRelationModel::initWithUserID(std::string("2002"), 5)->isOwner());
}

TEST_F(ZQCUserRelationModelsTest, PagesAppendAndRefreshReplacesOnReply) {
    login();
    // The server holds back its answers, so the pages handed over below are the only data the
    // models receive.
    auto gate = server_.stallUntilReleased("/c/r/friend/listFriend");
    auto model = std::make_shared<RelationProbe>("2002");
    model->handleParsedData(friendsPage(3, {"a", "b"}));
    // Both pages carry the number 3 and are still appended: a, b plus c gives three users, and one
    // common friend from each page gives two.
    model->handleParsedData(friendsPage(3, {"c"}));
    EXPECT_EQ(namesOf(model->userList()), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(model->commonUserList()->count(), 2u);
    EXPECT_EQ(model->pageNum(), 3);
    EXPECT_EQ(model->total(), 40);
    EXPECT_EQ(model->friendNum(), "40");
    EXPECT_EQ(model->commonFriendNum(), "1");

    // The next page is counted from the last reply, so page 3 leads to a request for page 4.
    model->nextPage();
    EXPECT_FALSE(model->isRefresh());
    EXPECT_EQ(model->params()->get("page_num").int64Value(), 4);
    model->cancel();

    auto refreshed = std::make_shared<RelationProbe>("2002");
    refreshed->handleParsedData(friendsPage(3, {"a", "b"}));
    refreshed->refresh();
    EXPECT_TRUE(refreshed->isRefresh());
    EXPECT_EQ(refreshed->params()->get("page_num").int64Value(), 1);
    // Refreshing keeps the old rows until the answer is there: the two users remain after the
    // request and are replaced only when page 1 arrives with z.
    EXPECT_EQ(refreshed->userList()->count(), 2u);
    refreshed->handleParsedData(friendsPage(1, {"z"}));
    EXPECT_EQ(namesOf(refreshed->userList()), (std::vector<std::string>{"z"}));
    EXPECT_EQ(refreshed->commonUserList()->count(), 1u);
    // Cancel before the gate opens, so that this load is no longer wanted when the held answer is
    // let go.
    refreshed->cancel();
    gate->release();
}

TEST_F(ZQCUserRelationModelsTest, SuggestionsPickLoadedFriendsByShownName) {
    auto model = std::make_shared<RelationProbe>("2002");
    model->handleParsedData(friendsPage(1, {"ann", "bob", "cy"}));
    // A suggestion reply holds bare names, which are looked up among the loaded friends. The
    // result keeps the reply's order, cy before ann, and drops a name that matches no friend.
    model->handleParsedData(item<ZQCPersonRelationSuggestListItem>(R"({"uname": ["cy", "nobody", "ann"]})"));
    EXPECT_EQ(namesOf(model->suggestList()), (std::vector<std::string>{"cy", "ann"}));
}

// Covers both reasons for not sending: no user, because nobody is signed in and no id is given,
// and no query, either empty or missing. The address stays unset when a request is refused.
TEST_F(ZQCUserRelationModelsTest, RequestsWithoutUserOrQuerySendNothing) {
    auto loggedOut = ZQCPersonRelationModel::initWithUserID(std::nullopt);
    loggedOut->load(1);
    loggedOut->loadSuggest(std::string("a"));
    auto model = ZQCPersonRelationModel::initWithUserID(std::string("2002"));
    model->loadSuggest(std::string(""));
    model->loadSuggest(std::nullopt);
    EXPECT_FALSE(loggedOut->isLoading());
    EXPECT_FALSE(model->isLoading());
    EXPECT_FALSE(model->address());
}

TEST_F(ZQCUserRelationModelsTest, UserRecordRequest) {
    auto model = ZQCGetUserInfoModel::create();
    // A missing id must leave the model unprepared, and the same model must still work with a
    // valid id afterwards.
    model->getUserInfoByUid(std::nullopt);
    EXPECT_FALSE(model->address());
    model->getUserInfoByUid(std::string("2002"));
    EXPECT_EQ(model->address(), "/c/u/user/getuserinfo");
    EXPECT_EQ(model->requestCMD(), 303024);
    EXPECT_EQ(model->parseDataClassType(), &ZQCGetUserInfoIDL::staticClassInfo());
    expectParams(model->params(), MXPExtension::JSONValue(R"({"uid": "2002"})"));
    model->cancel();
}

// A user record updates the cached profile, and for the signed-in user it can also announce
// membership data. The recorder has to exist before the first reply, or a notification could be
// missed.
TEST_F(ZQCUserRelationModelsTest, UserRecordReplyFreshensTheCachedProfile) {
    login();
    NotificationRecorder member({ZQCMemberInfoReminder::kPostMemberInfoNotification});
    auto model = ZQCGetUserInfoModel::create();
    model->handleMessage(answer(item<ZQCGetUserInfoIDL>(
        R"({"user": {"id": "2002", "name": "you", "portrait": "p2", "sex": "2", "intro": "not kept"}})")));
    ASSERT_TRUE(model->userInfoIDL());
    // This reply is about another user and has no membership data, so nothing is posted.
    EXPECT_TRUE(member.posts().empty());

    auto profiles = ZQCPersonalInfoModel::create();
    // Reading before the entry has been written would look like a miss.
    waitForCache(*profiles, ZQCPersonalInfoModel::profileCacheKey("2002"));
    ASSERT_TRUE(profiles->loadFromCache(std::string("2002")));
    const auto& user = profiles->profile()->user;
    EXPECT_EQ(user->uName, "you");
    EXPECT_EQ(user->uPortrait, "p2");
    EXPECT_EQ(user->uSex, "2");
    // The reply did contain an intro; only part of the record is carried into the cached profile.
    EXPECT_FALSE(user->uIntro);

    // Now the id is 1001 and membership data is present: one notification follows, with the
    // reply's url under the key picURL.
    model->handleMessage(answer(item<ZQCGetUserInfoIDL>(
        R"({"user": {"id": "1001", "pay_member_info": {"end_time": "9", "expire_remind": "r", "url": "u"}}})")));
    ASSERT_EQ(member.posts().size(), 1u);
    EXPECT_EQ(member.posts()[0].objectAs<base::Dictionary>()->get("picURL").stringOr(), "u");
}

TEST_F(ZQCUserRelationModelsTest, UserRecordFromCache) {
    // The entries are written through the shared manager's model, while the lookups below use a
    // new model for each case. Id 8 holds a profile without a user, id 9 an object of a different
    // class, and id 6 is never stored.
    auto profiles = ZQCPersonalInfoManager::sharedInstance()->personalInfoModel();
    profiles->setCacheItems(item<ZQCUserProfileItem>(R"({"user": {"id": "7", "name": "cached", "iconinfo": [{}]}})"),
                            ZQCPersonalInfoModel::profileCacheKey("7"));
    profiles->setCacheItems(item<ZQCUserProfileItem>("{}"), ZQCPersonalInfoModel::profileCacheKey("8"));
    profiles->setCacheItems(item<ZQCUserItem>(R"({"id": "9"})"), ZQCPersonalInfoModel::profileCacheKey("9"));
    // Wait for all three entries; otherwise the cases that expect a miss could pass merely because
    // nothing had been written yet.
    for (const char* id : {"7", "8", "9"})
        waitForCache(*profiles, ZQCPersonalInfoModel::profileCacheKey(id));
    struct Case {
        const char* name;
        std::optional<std::string> userID;
        bool found;
    };
    for (const auto& c :
         {Case{"missing id", std::nullopt, false}, Case{"nothing cached", "6", false}, Case{"cached", "7", true},
          Case{"profile without user", "8", false}, Case{"not a profile", "9", false}}) {
        SCOPED_TRACE(c.name);
        auto model = ZQCGetUserInfoModel::create();
        int completions = 0;
        model->setCompletionBlock([&] { ++completions; });
        EXPECT_EQ(model->loadFromCache(c.userID), c.found);
        // The completion block runs once for a hit and not at all for a miss.
        EXPECT_EQ(completions, c.found ? 1 : 0);
        if (c.found) {
            EXPECT_EQ(model->userInfoIDL()->user->uName, "cached");
            // The stored profile had one icon entry, which is not carried over into the user
            // record.
            EXPECT_FALSE(model->userInfoIDL()->user->userIconInfoArray);
        }
    }
}

// Records what the group list model reports. Errors are kept as optionals, so a failure without an
// error can be told from one that has it.
class GroupListDelegate : public ZQCUserGroupListModelDelegate {
public:
    void dataReturnSucess() override { ++successes; }
    void dataReturnFailtureWithError(const std::optional<base::Error>& error) override { failures.push_back(error); }

    int successes = 0;
    std::vector<std::optional<base::Error>> failures;
};

TEST_F(ZQCUserRelationModelsTest, GroupListAnswersReachTheDelegateAndTheCache) {
    auto delegate = std::make_shared<GroupListDelegate>();
    auto model = ZQCUserGroupListModel::create(std::string("2002"));
    model->setDelegate(delegate);

    // The long connection is not part of this build: the send is refused.
    model->getUserGroupListData();
    // The refusal is reported before the call returns, so no waiting is needed.
    EXPECT_FALSE(model->isLoading());
    ASSERT_EQ(delegate->failures.size(), 1u);
    EXPECT_TRUE(delegate->failures[0]);

    model->handleMessage(failure(300001, "busy"));
    ASSERT_EQ(delegate->failures.size(), 2u);
    EXPECT_EQ(delegate->failures[1]->code(), 300001);

    model->handleMessage(answer(item<ZQCGroupListIDL>(R"({"groups": [{"group_id": "5"}], "groupnum": "1"})")));
    EXPECT_EQ(delegate->successes, 1);
    // A second model for the same user has no list in memory and must take it from the cache. User
    // 3003 finds nothing, because the key contains the user id.
    auto fresh = ZQCUserGroupListModel::create(std::string("2002"));
    waitForCache(*fresh, "2002_usergroupList");
    EXPECT_TRUE(fresh->getUserGroupListFromCache());
    EXPECT_EQ(fresh->groupListIDL()->groupNum, "1");
    EXPECT_FALSE(ZQCUserGroupListModel::create(std::string("3003"))->getUserGroupListFromCache());
}

// Another user's list carries the groups shared with the viewer: an account
// signed in later on the device never sees the list another one was given.
TEST_F(ZQCUserRelationModelsTest, AnotherUsersGroupsAreCachedPerSignedInAccount) {
    login("1001");
    auto first = ZQCUserGroupListModel::create(std::string("2002"));
    first->handleMessage(answer(item<ZQCGroupListIDL>(
        R"({"groups": [{"group_id": "5"}], "commonGroups": [{"group_id": "5"}], "commongroupnum": "1"})")));
    waitForCache(*first, "2002_usergroupList");
    EXPECT_TRUE(ZQCUserGroupListModel::create(std::string("2002"))->getUserGroupListFromCache());

    login("1002");
    auto second = ZQCUserGroupListModel::create(std::string("2002"));
    EXPECT_FALSE(second->getUserGroupListFromCache());
    // The very key that held the list under account 1001 is empty here, so the separation applies
    // to direct cache reads too, not just to the list lookup.
    EXPECT_TRUE(second->getItemsFromCache("2002_usergroupList").isNothing());

    // Switching accounts hides the first list without erasing it: back under 1001 it is found
    // again.
    login("1001");
    auto back = ZQCUserGroupListModel::create(std::string("2002"));
    ASSERT_TRUE(back->getUserGroupListFromCache());
    EXPECT_EQ(back->groupListIDL()->commonGroupNum, "1");
}

} // namespace
