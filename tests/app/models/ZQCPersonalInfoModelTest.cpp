/*
 * Exercises the profile model from request to stored result: loading a profile, handling the
 * answer, caching it, following users and saving profile data, portraits and photo walls. An
 * answer for the logged-in user spreads to the shared settings, the manager and the membership
 * reminder, while another user's answer reaches only the cache and the listeners. HTTP calls are
 * checked at the peer; profile answers are passed straight to handleMessage. Cache files appear in
 * the background, so tests wait for them before reading, usually with a second model that cannot
 * answer from memory.
 */
#include "app/models/UserModelFixture.h"

#include "app/models/ZQCMemberInfoReminder.h"
#include "app/models/ZQCPersonalInfoModel.h"
#include "app/models/ZQCPersonalPhotoSetModel.h"
#include "app/shell/ZQClientAppDelegate.h"

#include "mxp/core/storage/MXPConfig.h"

#include "platform/ui/application/Application.h"
#include "platform/ui/image/ImageLibrary.h"

#include "platform/ui/controls/AlertViewBase.h"

#include <gtest/gtest.h>

namespace {

using zqtest::NotificationRecorder;

// Belongs to kOwnID. The membership has no picture address, and the two posts let a test recognise
// the list after a trip through the cache.
constexpr const char* kOwnProfile = R"({
    "user": {"id": "1001", "name": "me", "portrait": "p1001", "is_mem": "1",
             "pay_member_info": {"props_id": "7", "end_time": "1700000000", "expire_remind": "soon"},
             "priv_sets": {"like": "2", "location": "3", "post": "1", "friend": "2", "group": "3"}},
    "anti_stat": {"zqs": "anti-token"},
    "post_list": [{"thread_id": "1"}, {"thread_id": "2"}]})";
// Carries membership data too, so when no membership notification follows, the reason is the
// foreign user id and not missing data.
constexpr const char* kOtherProfile = R"({
    "user": {"id": "2002", "name": "you", "portrait": "p2002",
             "pay_member_info": {"end_time": "1700000000", "expire_remind": "soon"}},
    "tainfo": {"is_friend": "1", "location": {"distance": "3km", "time": "1600000000"}}})";

class ZQCPersonalInfoModelTest : public zqtest::UserModelFixture {
protected:
    void SetUp() override {
        zqtest::UserModelFixture::SetUp();
        // After the fixture pointed the forum server at the peer.
        model_ = ZQCPersonalInfoModel::create();
    }

    // For tests that need a single model; others create their own, either per row or to read the
    // cache with an empty one.
    std::shared_ptr<ZQCPersonalInfoModel> model_;
};

// The request depends on whose page is opened, who is logged in and where the user came from.
TEST_F(ZQCPersonalInfoModelTest, ProfileRequestParameters) {
    struct Case {
        const char* name;
        std::optional<std::string> account;
        std::string userID;
        std::optional<std::string> sourceType;
        const char* params;
    };
    // If the user id equals the account, only uid is sent. For "2002" the id moves to friend_uid
    // and is_guest is added, and while logged out uid is left out altogether. An empty source type
    // counts as none, so st_type is missing in the second row as in the first.
    const Case kCases[] = {
        {"own page", "1001", "1001", std::nullopt, R"({"uid": "1001", "pn": 1, "need_post_count": 1})"},
        {"own page, empty source", "1001", "1001", "", R"({"uid": "1001", "pn": 1, "need_post_count": 1})"},
        {"own page, source", "1001", "1001", "frs",
         R"({"uid": "1001", "pn": 1, "need_post_count": 1, "st_type": "frs"})"},
        {"guest", "1001", "2002", std::nullopt,
         R"({"uid": "1001", "friend_uid": "2002", "is_guest": "1", "pn": 1, "need_post_count": 1})"},
        {"guest while logged out", std::nullopt, "2002", "pb",
         R"({"friend_uid": "2002", "is_guest": "1", "pn": 1, "need_post_count": 1, "st_type": "pb"})"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Logins outlast a row, and the last row needs nobody logged in.
        logout();
        if (c.account)
            login(*c.account);
        auto model = ZQCPersonalInfoModel::create();
        model->setPersonSourceType(c.sourceType);
        model->load(c.userID);
        EXPECT_EQ(model->address(), "/c/u/user/profile");
        EXPECT_EQ(model->requestCMD(), 303012);
        EXPECT_EQ(model->parseDataClassType(), &ZQCUserProfileItem::staticClassInfo());
        // The comparison is exact, so a stray uid or st_type would fail the row.
        expectParams(model->params(), MXPExtension::JSONValue(c.params));
        model->cancel();
    }
}

// While a load is running, further loads are ignored and do not replace it.
TEST_F(ZQCPersonalInfoModelTest, SecondLoadWhileTheFirstRunsIsDropped) {
    login();
    // The held reply keeps the first load running for as long as the test needs.
    auto gate = server_.stallUntilReleased("/c/u/user/profile");
    model_->load(std::string("2002"), 1);
    ASSERT_TRUE(model_->isLoading());
    // Uses another user and another page, so either value would show up in the params checked
    // below if this call had got through.
    model_->load(std::string("3003"), 2);
    model_->load(std::nullopt);
    EXPECT_EQ(model_->params()->get("friend_uid").stringOr(), "2002");
    EXPECT_EQ(model_->params()->get("pn").int64Value(), 1);
    model_->cancel();
    gate->release();
}

// Follows the logged-in user's answer to everything that depends on it: listeners, membership
// reminder, privacy settings, manager and cache.
TEST_F(ZQCPersonalInfoModelTest, OwnProfileReplyReachesAccountManagerAndReminder) {
    login();
    NotificationRecorder updated({ZQCPersonalInfoModel::kProfileUpdatedNotification});
    NotificationRecorder member({ZQCMemberInfoReminder::kPostMemberInfoNotification});
    auto profile = item<ZQCUserProfileItem>(kOwnProfile);
    // The login decides that this is the own profile: the answer's user id matches the current
    // account.
    model_->handleMessage(answer(profile));

    EXPECT_EQ(model_->profile(), profile);
    ASSERT_EQ(updated.posts().size(), 1u);
    EXPECT_EQ(updated.posts()[0].objectAs<ZQCUserProfileItem>(), profile);
    ASSERT_EQ(member.posts().size(), 1u);
    // No picture address in the membership: the key is left out.
    EXPECT_EQ(base::Value(member.posts()[0].objectAs<base::Dictionary>()),
              MXPExtension::JSONValue(R"({"propsId": "7", "endTime": "1700000000", "expireRemind": "soon"})"));
    // Listed in the order like, location, post, friend, group, so the priv_sets values give 2, 3,
    // 1, 2, 3 as numbers although they arrive as strings.
    const auto& config = *ZQCSyncSettings::getInstance()->appConfig;
    EXPECT_EQ(std::vector<int32_t>({config.myLikePermission, config.myLocationPermission, config.myPostPermission,
                                    config.myFriendPermission, config.myGroupPermission}),
              std::vector<int32_t>({2, 3, 1, 2, 3}));
    EXPECT_EQ(ZQCPersonalInfoManager::sharedInstance()->cachedProfile(), profile);

    // A new model holds no profile, so what it shows after loadFromCache must have come from the
    // cache.
    auto fresh = ZQCPersonalInfoModel::create();
    waitForCache(*fresh, ZQCPersonalInfoModel::profileCacheKey(kOwnID));
    ASSERT_TRUE(fresh->loadFromCache(std::string(kOwnID)));
    ASSERT_TRUE(fresh->profile() && fresh->profile()->user);
    EXPECT_EQ(fresh->profile()->user->uName, "me");
    ASSERT_TRUE(fresh->profile()->postItemList);
    EXPECT_EQ(fresh->profile()->postItemList->count(), 2u);
}

// The counterpart of the test above: the account is "1001" and the answer is about "2002", so
// nothing that describes the own user may change.
TEST_F(ZQCPersonalInfoModelTest, OtherUsersProfileOnlyUpdatesCacheAndListeners) {
    login();
    // A marker value that must survive the answer.
    ZQCSyncSettings::getInstance()->appConfig->myLikePermission = 9;
    NotificationRecorder updated({ZQCPersonalInfoModel::kProfileUpdatedNotification});
    NotificationRecorder member({ZQCMemberInfoReminder::kPostMemberInfoNotification});
    model_->handleMessage(answer(item<ZQCUserProfileItem>(kOtherProfile)));

    EXPECT_EQ(updated.posts().size(), 1u);
    EXPECT_TRUE(member.posts().empty());
    EXPECT_EQ(ZQCSyncSettings::getInstance()->appConfig->myLikePermission, 9);
    EXPECT_FALSE(ZQCPersonalInfoManager::sharedInstance()->cachedProfile());
    auto fresh = ZQCPersonalInfoModel::create();
    waitForCache(*fresh, ZQCPersonalInfoModel::profileCacheKey("2002"));
    ASSERT_TRUE(fresh->loadFromCache(std::string("2002")));
    EXPECT_EQ(fresh->profile()->taUserInfoItem->distance, "3km");
}

// While the intro pages are showing, the membership data is parked in the configuration instead of
// being posted, and it is posted later on request.
TEST_F(ZQCPersonalInfoModelTest, MemberReminderWaitsForTheIntroPages) {
    // The launch below tidies the login table. Without the ticket this login would be dropped, and
    // the profile would no longer count as the user's own.
    login(kOwnID, kToken, "ticket-own");
    ui::Application::shared().resetForTesting();
    auto delegate = std::make_shared<ZQClientAppDelegate>();
    ASSERT_TRUE(ui::Application::shared().launch(delegate));
    // Must be set before the answer arrives, since handling the answer is what chooses between
    // posting and parking.
    delegate->setShowingIntroView(true);
    NotificationRecorder member({ZQCMemberInfoReminder::kPostMemberInfoNotification});
    model_->handleMessage(answer(item<ZQCUserProfileItem>(kOwnProfile)));
    EXPECT_TRUE(member.posts().empty());
    MXPConfig config(ZQCMemberInfoReminder::kNameSpace);
    ASSERT_TRUE(config.dictionaryForKey(ZQCMemberInfoReminder::kMemberInfoKey));

    // Posts the parked data and removes it from the configuration, so it is not announced twice.
    ZQCMemberInfoReminder::postParkedMemberInfo();
    ASSERT_EQ(member.posts().size(), 1u);
    EXPECT_EQ(member.posts()[0].objectAs<base::Dictionary>()->get("propsId").stringOr(), "7");
    EXPECT_FALSE(config.dictionaryForKey(ZQCMemberInfoReminder::kMemberInfoKey));
    // The launched tab bar answered the post with its expiry alert.
    ui::AlertViewBase::resetForTesting();
    ui::Application::shared().resetForTesting();
}

// Covers a missing id, an id without a cache file, a successful load and a cleaned cache.
TEST_F(ZQCPersonalInfoModelTest, LoadFromCache) {
    int completions = 0;
    model_->setCompletionBlock([&] { ++completions; });
    model_->setProfile(item<ZQCUserProfileItem>(kOtherProfile));
    // Without an id the call returns early and keeps the current profile; an unknown id empties
    // it. Neither runs the completion block.
    EXPECT_FALSE(model_->loadFromCache(std::nullopt));
    EXPECT_TRUE(model_->profile());
    EXPECT_FALSE(model_->loadFromCache(std::string("never")));
    EXPECT_FALSE(model_->profile());
    EXPECT_EQ(completions, 0);

    model_->handleMessage(answer(item<ZQCUserProfileItem>(kOtherProfile)));
    // Starts the count again, because handling the answer above may have run the first model's
    // block, which shares this counter.
    completions = 0;
    auto fresh = ZQCPersonalInfoModel::create();
    fresh->setCompletionBlock([&] { ++completions; });
    waitForCache(*fresh, ZQCPersonalInfoModel::profileCacheKey("2002"));
    EXPECT_TRUE(fresh->loadFromCache(std::string("2002")));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(fresh->procState(), 3);
    // Removal is only complete once the key reads as nothing, so the final load waits for that.
    fresh->cleanCache(std::string("2002"));
    // The file goes in the background.
    ASSERT_TRUE(
        runUntil([&] { return fresh->getItemsFromCache(ZQCPersonalInfoModel::profileCacheKey("2002")).isNothing(); }));
    EXPECT_FALSE(fresh->loadFromCache(std::string("2002")));
}

TEST_F(ZQCPersonalInfoModelTest, FollowRequests) {
    struct Case {
        const char* name;
        bool follow;
        const char* path;
    };
    // Both directions send the same form and differ only in the method called and the path.
    for (const auto& c : {Case{"follow", true, "/c/c/user/follow"}, Case{"unfollow", false, "/c/c/user/unfollow"}}) {
        SCOPED_TRACE(c.name);
        replyJson(c.path);
        auto model = ZQCPersonalInfoModel::create();
        bool done = false;
        model->setCompletionBlock([&] { done = true; });
        c.follow ? model->follow(std::string("p2002"), std::string(kToken))
                 : model->unFollow(std::string("p2002"), std::string(kToken));
        expectForm(requestTo(c.path), {{"portrait", "p2002"}, {"zqs", kToken}});
        // The completion block runs after the reply, so the final state of the server API can only
        // be read from then on.
        ASSERT_TRUE(runUntil([&] { return done; }));
        EXPECT_EQ(model->serverApi()->state(), MXPServerAPI::kSucceeded);
    }
}

// Leaves out the portrait or the token in turn. The API must still be idle, which shows that no
// request was even begun.
TEST_F(ZQCPersonalInfoModelTest, FollowWithoutPortraitOrTokenSendsNothing) {
    model_->follow(std::nullopt, std::string(kToken));
    model_->follow(std::string("p2002"), std::nullopt);
    model_->unFollow(std::string("p2002"), std::nullopt);
    EXPECT_FALSE(model_->isLoading());
    EXPECT_EQ(model_->serverApi()->state(), MXPServerAPI::kIdle);
}

// Saves without a picture, so only the profile request is made. The new values must reach the
// manager's profile, not just the server.
TEST_F(ZQCPersonalInfoModelTest, ProfileSaveSendsSexAndIntroductionAndUpdatesTheManagersProfile) {
    replyJson("/c/c/profile/modify");
    login();
    const auto& managerModel = ZQCPersonalInfoManager::sharedInstance()->personalInfoModel();
    // This profile has neither sex nor intro, so both values found later come from the save.
    managerModel->setProfile(item<ZQCUserProfileItem>(kOwnProfile));
    NotificationRecorder changed({ZQCPersonalInfoModel::kPersonInfoChangedNotification});
    model_->saveProfile(nullptr, 0, std::string("2"), std::string("hello"), std::string(kToken));
    // The spinner appears within the call and is gone again once the save has finished.
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Spinner);
    expectForm(requestTo("/c/c/profile/modify"), {{"sex", "2"}, {"intro", "hello"}, {"zqs", kToken}});
    // The change notification marks the end of the save; the profile, overlay and HUD are read
    // after it.
    ASSERT_TRUE(runUntil([&] { return !changed.posts().empty(); }));
    EXPECT_EQ(managerModel->profile()->user->uSex, "2");
    EXPECT_EQ(managerModel->profile()->user->uIntro, "hello");
    const auto& overlay = ZQCStatusBarOverlay::sharedInstance();
    EXPECT_EQ(overlay.messageType(), ZQCStatusBarOverlay::kFinish);
    EXPECT_EQ(overlay.message(), "上传成功");
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Hidden);
}

// The failure is known only after the main loop has run, so the test waits for the overlay to show
// before reading it.
TEST_F(ZQCPersonalInfoModelTest, ProfileSaveThatFailsReportsTheFailure) {
    server_.stop();
    model_->saveProfileSex(std::string("1"), std::string("hi"), std::string(kToken));
    const auto& overlay = ZQCStatusBarOverlay::sharedInstance();
    ASSERT_TRUE(runUntil([&] { return overlay.isShowing(); }));
    EXPECT_EQ(overlay.messageType(), ZQCStatusBarOverlay::kError);
    EXPECT_EQ(overlay.message(), "上传失败");
}

// These calls are settled without a request. An incomplete save reports failure, while one with no
// values at all counts as finished.
TEST_F(ZQCPersonalInfoModelTest, ProfileSaveWithoutTokenReportsFailureUnlessNothingChanged) {
    struct Case {
        const char* name;
        std::optional<std::string> sex;
        std::optional<std::string> intro;
        std::optional<std::string> zqs;
        int32_t type;
        const char* text;
        bool changedPosted;
    };
    // The first two rows have something to save but lack the token or the intro, and end in the
    // error message. In the last row sex and intro are both missing, so there is nothing to send
    // and even the missing token does not matter.
    const Case kCases[] = {
        {"no token", "1", "hi", std::nullopt, ZQCStatusBarOverlay::kError, "上传失败", false},
        {"half of the pair", "1", std::nullopt, kToken, ZQCStatusBarOverlay::kError, "上传失败", false},
        {"nothing to send", std::nullopt, std::nullopt, std::nullopt, ZQCStatusBarOverlay::kFinish, "上传成功", true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ZQCStatusBarOverlay::sharedInstance().resetForTesting();
        NotificationRecorder changed({ZQCPersonalInfoModel::kPersonInfoChangedNotification});
        // Shown beforehand so that a hidden HUD afterwards proves that the call dismissed it.
        ZQCProgressHUD::show();
        model_->saveProfileSex(c.sex, c.intro, c.zqs);
        const auto& overlay = ZQCStatusBarOverlay::sharedInstance();
        EXPECT_EQ(overlay.messageType(), c.type);
        EXPECT_EQ(overlay.message(), c.text);
        EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Hidden);
        // Even the successful row has posted nothing yet when the call returns; its notification
        // arrives through the main loop.
        EXPECT_TRUE(changed.posts().empty());
        if (c.changedPosted) {
            EXPECT_TRUE(runUntil([&] { return !changed.posts().empty(); }));
        }
    }
    EXPECT_TRUE(server_.requests().empty());
}

// One save with a picture makes two requests: the portrait as a multipart upload and the texts as
// a form.
TEST_F(ZQCPersonalInfoModelTest, PortraitUploadThenProfile) {
    replyJson("/c/c/img/portrait");
    replyJson("/c/c/profile/modify");
    auto image = ui::ImageLibrary::placeholder("portrait", {20, 20}, 1);
    model_->saveProfile(image, 2, std::string("1"), std::string("hi"), std::string(kToken));
    auto upload = requestTo("/c/c/img/portrait");
    ASSERT_TRUE(upload.part("pic_type"));
    // The second argument of saveProfile travels as text in a part of its own.
    EXPECT_EQ(upload.part("pic_type")->bytes, "2");
    const auto* pic = upload.part("pic");
    ASSERT_TRUE(pic);
    ASSERT_GE(pic->bytes.size(), 2u);
    // These two bytes open every JPEG file, so the picture was encoded as JPEG for the upload.
    EXPECT_EQ(pic->bytes.substr(0, 2), "\xFF\xD8");
    expectForm(requestTo("/c/c/profile/modify"), {{"sex", "1"}, {"intro", "hi"}});
    std::vector<ZQCNewStatisticLogService::Record> events;
    // Keeps only the Stat records; entries of other kinds in the log do not affect the comparison.
    for (const auto& record : ZQCNewStatisticLogService::sharedInstance()->records()) {
        if (record.kind == ZQCNewStatisticLogService::Kind::Stat)
            events.push_back(record);
    }
    EXPECT_EQ(events, (std::vector<ZQCNewStatisticLogService::Record>{
                          {ZQCNewStatisticLogService::Kind::Stat, 2, "Change_photo_count"}}));
}

// Reports where the user came from and uploads the picture chosen along with it, as two requests.
TEST_F(ZQCPersonalInfoModelTest, SourceReportUploadsTheChosenPortrait) {
    replyJson("/c/c/user/addUserAttr");
    replyJson("/c/c/img/portrait");
    int completions = 0;
    model_->setCompletionBlock([&] { ++completions; });
    NotificationRecorder changed({ZQCPersonalInfoModel::kPersonInfoChangedNotification});
    // An empty source sends nothing. requestTo accepts just one request for the path, so a report
    // from this call would fail the check below.
    model_->reportUserSource(std::string(""), nullptr);
    model_->reportUserSource(std::string("weibo"), ui::ImageLibrary::placeholder("head", {10, 10}, 1));
    expectForm(requestTo("/c/c/user/addUserAttr"), {{"type", "1"}, {"type_val", "weibo"}});
    auto upload = requestTo("/c/c/img/portrait");
    ASSERT_TRUE(upload.part("pic_type"));
    EXPECT_EQ(upload.part("pic_type")->bytes, "1");
    // Two requests were made, yet the completion block runs once for the whole report.
    ASSERT_TRUE(runUntil([&] { return completions == 1; }));
    EXPECT_EQ(changed.posts().size(), 1u);
    EXPECT_EQ(ZQCStatusBarOverlay::sharedInstance().message(), "上传成功");
}

// A background belongs to one user id: "2002" finds nothing after a save for "1001", and saving a
// null image removes the stored one.
TEST_F(ZQCPersonalInfoModelTest, BackgroundImageIsKeptPerUser) {
    auto image = ui::ImageLibrary::placeholder("background", {8, 6}, 1);
    model_->saveBackgroundImage("1001", image);
    auto loaded = model_->getBackgroundImage("1001");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->pixelWidth(), 8);
    EXPECT_FALSE(model_->getBackgroundImage("2002"));
    model_->saveBackgroundImage("1001", nullptr);
    EXPECT_FALSE(model_->getBackgroundImage("1001"));
}

TEST_F(ZQCPersonalInfoModelTest, PhotoWallRequests) {
    struct Case {
        const char* name;
        std::shared_ptr<base::Array> photos;
        std::vector<std::pair<std::string, std::string>> form;
    };
    // A cleared wall must send an empty pic_list plus truncat "1". The reordered wall leaves the
    // form empty because its list is compared as JSON further down, and it must not carry truncat.
    const Case kCases[] = {
        {"cleared wall", base::Array::create(), {{"pic_list", ""}, {"truncat", "1"}}},
        {"new order", base::Array::create({"b.jpg", "a.jpg"}), {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Both rows post to the same path, and requestTo allows one record for it.
        server_.clearRecords();
        replyJson("/c/c/img/setuserpic");
        auto& model = ZQCPersonalPhotoSetModel::sharedInstance();
        model->setPhotoOrder(c.photos);
        auto request = requestTo("/c/c/img/setuserpic");
        expectForm(request, c.form);
        if (!c.photos->empty()) {
            // The list travels as JSON text, and array comparison also checks the order: "b.jpg"
            // has to stay before "a.jpg".
            EXPECT_EQ(MXPExtension::JSONValue(request.formValue("pic_list").value_or("")), base::Value(c.photos));
            EXPECT_FALSE(request.formValue("truncat"));
        }
        // Both rows use the one shared model, so it has to be idle again before the next order is
        // set.
        ASSERT_TRUE(runUntil([&] { return !model->isLoading(); }));
    }
    replyJson("/c/c/img/changeportrait");
    ZQCPersonalPhotoSetModel::sharedInstance()->setHeaderPhoto(std::string("http://pics/a.jpg"));
    EXPECT_EQ(requestTo("/c/c/img/changeportrait").formValue("pic_url"), "http://pics/a.jpg");
    // Lets the shared model finish before the fixture resets it and shuts the peer down.
    ASSERT_TRUE(runUntil([&] { return !ZQCPersonalPhotoSetModel::sharedInstance()->isLoading(); }));
}

} // namespace
