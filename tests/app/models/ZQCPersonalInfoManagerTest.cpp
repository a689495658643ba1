/*
 * Checks how the shared manager supplies the logged-in user's profile and avatar to image views. A
 * view passed to fillMyBigPhoto takes the memory image if the profile is known; otherwise it waits
 * in a queue while personalInfoModel loads the profile, and the answer caches the profile and
 * fills the waiting views. The remaining tests cover the ways in which the cached profile and
 * image are set, written to disk and forgotten. That state lives in a singleton, so tests prepare
 * what they depend on.
 */
#include "app/models/UserModelFixture.h"

#include "app/models/ZQCPersonalInfoModel.h"
#include "app/models/ZQCPersonalPageNotifications.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/image/ImageEncoder.h"
#include "platform/ui/image/ImageLibrary.h"
#include "platform/ui/image/ImageView.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class ZQCPersonalInfoManagerTest : public zqtest::UserModelFixture {
protected:
    const std::shared_ptr<ZQCPersonalInfoManager>& manager() { return ZQCPersonalInfoManager::sharedInstance(); }

    // The id equals kOwnID, which makes this the logged-in user's profile, and the portrait key
    // matches the route set up by servePortrait.
    std::shared_ptr<ZQCUserProfileItem> ownProfile() {
        return item<ZQCUserProfileItem>(R"({"user": {"id": "1001", "portrait": "p1001"}})");
    }

    // The peer serves the portrait "p1001" under /portrait/.
    std::shared_ptr<const ui::Image> servePortrait() {
        // The 12 by 12 size serves as a mark: a view whose image is 12 pixels wide has received
        // this portrait.
        auto portrait = ui::ImageLibrary::placeholder("p1001", {12, 12}, 1);
        auto png = ui::ImageEncoder::png(portrait->bitmap()).value();
        // The bytes are captured by value because the handler runs after this function has
        // returned.
        server_.route("/portrait/p1001", [png](const peer::Request&) {
            return peer::Response::binary(std::string(png.begin(), png.end()), "image/png");
        });
        // The portrait key is appended to this host, so the closing slash is needed: base URL,
        // "/portrait/" and "p1001" together give the routed path.
        ZQCSyncSettings::getInstance()->syncData->userBigPhotoHost = server_.baseUrl() + "/portrait/";
        return portrait;
    }
};

TEST_F(ZQCPersonalInfoManagerTest, ViewsWaitingForTheProfileShareOneLoad) {
    login();
    auto portrait = servePortrait();
    // Holds back the peer's reply so that the views stay in the queue; the test supplies the
    // profile itself through handleMessage.
    auto gate = server_.stallUntilReleased("/c/u/user/profile");
    std::vector<std::shared_ptr<ui::ImageView>> views;
    for (int i = 0; i < 3; ++i) {
        views.push_back(ui::ImageView::create());
        manager()->fillMyBigPhoto(views.back());
    }
    // Waits until the request is out; by then the views must already show some image instead of
    // staying blank.
    ASSERT_TRUE(runUntil([&] { return !server_.requestsTo("/c/u/user/profile").empty(); }));
    for (const auto& view : views)
        EXPECT_TRUE(view->image());

    const auto& model = manager()->personalInfoModel();
    model->handleMessage(answer(ownProfile()));
    EXPECT_EQ(manager()->cachedProfile(), model->profile());
    ASSERT_TRUE(runUntil([&] {
        return std::all_of(views.begin(), views.end(),
                           [](const auto& view) { return view->image() && view->image()->pixelWidth() == 12; });
    }));
    // Three views asked for the avatar, yet the profile was requested once.
    EXPECT_EQ(server_.requestsTo("/c/u/user/profile").size(), 1u);
    // Cancels before the gate opens, so the held reply finds no load to finish.
    model->cancel();
    gate->release();
}

// Two views wait for a load that fails: one already has an image and must keep it, the other is
// blank and must get the default avatar.
TEST_F(ZQCPersonalInfoManagerTest, FailedLoadLeavesPlaceholdersAndEmptiesTheQueue) {
    login();
    server_.stop();
    auto placeholder = ui::ImageLibrary::placeholder("mine", {5, 5}, 1);
    auto own = ui::ImageView::create();
    own->setImage(placeholder);
    auto empty = ui::ImageView::create();
    manager()->fillMyBigPhoto(own);
    manager()->fillMyBigPhoto(empty);
    const auto& model = manager()->personalInfoModel();
    ASSERT_TRUE(runUntil([&] { return !model->isLoading(); }));
    EXPECT_TRUE(model->error());
    EXPECT_EQ(own->image(), placeholder);
    ASSERT_TRUE(empty->image());
    // Compares the encoded pictures, so the check does not depend on both sides being the same
    // image object.
    EXPECT_EQ(
        ui::ImageEncoder::png(empty->image()->bitmap()).value(),
        ui::ImageEncoder::png(ZQCSkinImage::imageForKey(ZQCPersonalInfoManager::kDefaultAvatarKey)->bitmap()).value());
    EXPECT_FALSE(manager()->cachedProfile());

    // The queue is empty: a later profile fills nothing.
    model->handleMessage(answer(ownProfile()));
    EXPECT_EQ(own->image(), placeholder);
}

// With both profile and memory image at hand the view is filled within the call, without turning
// the main loop or asking the peer.
TEST_F(ZQCPersonalInfoManagerTest, KnownProfileFillsAtOnceFromTheMemoryImage) {
    login();
    manager()->setCachedProfile(ownProfile());
    auto memory = ui::ImageLibrary::placeholder("memory", {9, 9}, 1);
    manager()->setImageMemoryCache(memory);
    auto view = ui::ImageView::create();
    manager()->fillMyBigPhoto(view);
    EXPECT_EQ(view->image(), memory);
    EXPECT_TRUE(server_.requests().empty());
}

// Setting the default avatar is ignored and leaves the earlier image in place, whereas a null
// image does clear it.
TEST_F(ZQCPersonalInfoManagerTest, MemoryImageNeverHoldsTheDefaultAvatar) {
    auto earlier = ui::ImageLibrary::placeholder("earlier", {4, 4}, 1);
    manager()->setImageMemoryCache(earlier);
    manager()->setImageMemoryCache(ZQCSkinImage::imageForKey(ZQCPersonalInfoManager::kDefaultAvatarKey));
    EXPECT_EQ(manager()->imageMemoryCache(), earlier);
    manager()->setImageMemoryCache(nullptr);
    EXPECT_FALSE(manager()->imageMemoryCache());
}

TEST_F(ZQCPersonalInfoManagerTest, SettingTheProfileWritesItsCache) {
    manager()->setCachedProfile(ownProfile());
    auto model = ZQCPersonalInfoModel::create();
    // The cache file is written in the background, so loading at once could come too early.
    waitForCache(*model, ZQCPersonalInfoModel::profileCacheKey(kOwnID));
    EXPECT_TRUE(model->loadFromCache(std::string(kOwnID)));
}

// Copies name, portrait, membership, sex and icons into the older record. The intro differs
// between the two records to show that it is left alone.
TEST_F(ZQCPersonalInfoManagerTest, UpdateUserItemCopiesTheRecordsIdentity) {
    auto older = item<ZQCUserItem>(R"({"id": "1", "name": "old", "intro": "kept", "sex": "1"})");
    auto latest = item<ZQCUserItem>(R"({"id": "1", "name": "new", "portrait": "p", "is_mem": "1", "sex": "2",
        "pay_member_info": {"props_id": "3"}, "iconinfo": [{"name": "medal"}], "intro": "not copied"})");
    manager()->updateUserItem(older, latest);
    EXPECT_EQ(older->uName, "new");
    EXPECT_EQ(older->uPortrait, "p");
    EXPECT_EQ(older->isMem, "1");
    EXPECT_EQ(older->uSex, "2");
    EXPECT_EQ(older->payMemberInfo, latest->payMemberInfo);
    EXPECT_EQ(older->userIconInfoArray, latest->userIconInfoArray);
    EXPECT_EQ(older->uIntro, "kept");
    // Without a newer record the older one stays as it is.
    manager()->updateUserItem(older, nullptr);
    EXPECT_EQ(older->uName, "new");
}

TEST_F(ZQCPersonalInfoManagerTest, AccountAndPortraitChangesForgetTheProfile) {
    for (const char* name : {ZQCAccountSettings::kAccountInfoUpdateNotification,
                             ZQCPersonalInfoModel::kPersonInfoChangedNotification, kZQCSetHeaderPhotoNotification}) {
        SCOPED_TRACE(name);
        // Both values are set again in each round because the notification of the round before has
        // cleared them.
        manager()->setCachedProfile(ownProfile());
        manager()->setImageMemoryCache(ui::ImageLibrary::placeholder("memory", {3, 3}, 1));
        base::NotificationCenter::defaultCenter().post(name);
        // Checked without turning the main loop: the manager must forget both values while the
        // notification is being posted.
        EXPECT_FALSE(manager()->cachedProfile());
        EXPECT_FALSE(manager()->imageMemoryCache());
    }
}

TEST_F(ZQCPersonalInfoManagerTest, PhotoRefreshDropsTheMemoryImageWhileOnline) {
    manager()->setImageMemoryCache(ui::ImageLibrary::placeholder("memory", {3, 3}, 1));
    manager()->refreshPhoto();
    EXPECT_FALSE(manager()->imageMemoryCache());
}

} // namespace
