#include "app/forum/BaOrgPageTestSupport.h"

#include "app/forumheader/ZQCFrsHeaderView.h"
#include "app/forumheader/ZQCFrsLevelView.h"
#include "app/forumheader/ZQCFrsRecommendHeaderView.h"
#include "app/forumheader/ZQCFrsStarHeaderView.h"
#include "app/models/ZQCFrsCommitModule.h"
#include "app/settings/ZQCConfigBridge.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/widgets/ZQCImageView.h"
#include "app/widgets/ZQCStatusHUD.h"
#include "app/forumheader/ZQCFrsBannerView.h"

#include "platform/base/Json.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"

#include "peer/ForumCommits.h"

#include <gtest/gtest.h>

namespace {

// The live forum page on the sample forum with its header in each like and
// sign-in state, and as a star forum's page: pictures in
// build/<preset>/snapshots/forum for people to look at. Like and sign-in go
// to the peer.
class ForumHeaderStatesSnapshotTest : public zqtest::SnapshotTest<zqtest::BaOrgPageFixture> {
protected:
    ForumHeaderStatesSnapshotTest() : SnapshotTest("forum") {
        ZQCSyncSettings::resetForTesting();
        ZQCSyncSettings::getInstance()->noticeConfig = std::make_shared<NoticeConfig>();
        ZQCSyncSettings::getInstance()->noticeConfig->abstractOnStatus = 2;
    }
    ~ForumHeaderStatesSnapshotTest() override {
        ZQCSyncSettings::resetForTesting();
        ZQCConfigBridge::resetForTesting();
    }

    void SetUp() override {
        BaOrgPageFixture::SetUp();
        peer::ForumCommits::install(server_, kSignSuffix);
        auto account = std::make_shared<UserAccountData>();
        account->uID = "345";
        account->uZqs = "reader-token";
        account->uName = "reader";
        ASSERT_TRUE(ZQCAccountSettings::sharedSettings()->addUserLogin(account));
    }

    void TearDown() override {
        ZQCStatusHUD::resetForTesting();
        BaOrgPageFixture::TearDown();
    }

    // The sample forum's first page as a reader who does not follow it yet
    // sees it; `edit` changes the reply's data before it goes out.
    void serveForum(std::function<void(base::Dictionary&)> edit) {
        server_.route(peer::SampleForum::kPagePath, ZQCFrsModel::kPageCommand,
                      peer::ProtobufCommands::serve(kSignSuffix, [this, edit](const peer::ProtobufCommands::Decoded&) {
                          const auto pictures = server_.baseUrl() + peer::PictureHost::kPrefix;
                          const auto data = forum_->pageData(1, peer::SampleForum::kPageSize, pictures);
                          auto fields = data.dictionary();
                          if (auto forum = fields->lookup("forum").dictionary())
                              forum->set("is_like", 0);
                          edit(*fields);
                          auto reply = base::Dictionary::create();
                          reply->set("error", base::Value(base::Dictionary::create({{"errorno", 0}})));
                          reply->set("data", data);
                          return base::Json::write(base::Value(reply)).value_or("");
                      }));
    }

    std::string picture(const char* name) const {
        return peer::SampleForum::pictureUrl(server_.baseUrl() + peer::PictureHost::kPrefix, name);
    }

    // The header's avatar and the top banner's picture have come.
    static bool picturesShown(const ZQCBaOrgViewController& page, const std::shared_ptr<ZQCImageView>& avatar) {
        const auto& banner = page.bannerView();
        return avatar && avatar->image() && avatar->image() != avatar->getPlaceHolder() &&
               (!banner || banner->displayHeight() > 0);
    }

    static void tap(const std::shared_ptr<ui::Button>& button) {
        button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    }
};

TEST_F(ForumHeaderStatesSnapshotTest, NotLikedThenLikedThenSigned) {
    serveForum([](base::Dictionary&) {});
    auto page = openByCommand();
    ASSERT_TRUE(waitForRows(*page, 30));
    auto header = page->headerView();
    ASSERT_TRUE(header);
    EXPECT_FALSE(page->starHeaderView());
    ASSERT_TRUE(zqtest::runUntil([&] { return picturesShown(*page, header->baHeadView()); }));
    shoot("forum_header_not_liked");
    EXPECT_FALSE(header->isLike());
    EXPECT_FALSE(header->likeBtn()->isHidden());
    EXPECT_TRUE(header->levelView()->isHidden());
    EXPECT_EQ(header->signBtn()->currentTitle(), "签到");

    // Like: the level shows in the button's place and the forums the
    // service recommends open under the header row.
    tap(header->likeBtn());
    ASSERT_TRUE(zqtest::runUntil([&] { return header->isLike() && header->recommendHeaderView(); }));
    // With the toast that names the level reached.
    ASSERT_TRUE(zqtest::runUntil([] { return ZQCStatusHUD::isShowing(); }));
    shoot("forum_header_liked");
    EXPECT_TRUE(header->likeBtn()->isHidden());
    EXPECT_FALSE(header->levelView()->isHidden());
    EXPECT_EQ(header->levelView()->levelName()->text(), "初级粉丝");
    EXPECT_EQ(header->recommendHeaderView()->frame().height(), 160);

    // Sign in: the button counts the days in a row, the toast tells the rank.
    ASSERT_TRUE(zqtest::runUntil([] { return !ZQCStatusHUD::isShowing(); }));
    tap(header->signBtn());
    ASSERT_TRUE(zqtest::runUntil([&] { return header->isSign() && ZQCStatusHUD::isShowing(); }));
    shoot("forum_header_liked_signed");
    EXPECT_EQ(header->signBtn()->currentTitle(), "已签到1天");
    EXPECT_EQ(server_.requestsTo("/c/c/forum/like").size(), 1u);
    EXPECT_EQ(server_.requestsTo("/c/c/forum/sign").size(), 1u);

    // A second tap on the signed button opens the calendar, not a sign-in.
    tap(header->signBtn());
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(server_.requestsTo("/c/c/forum/sign").size(), 1u);
}

TEST_F(ForumHeaderStatesSnapshotTest, StarForum) {
    serveForum([this](base::Dictionary& data) {
        // The star's own top picture in place of the activity pictures.
        data.remove("activityhead");
        data.set(
            "frs_star",
            base::Value(base::Dictionary::create(
                {{"has_frs_star", 1},
                 {"top", picture("forum/head.jpg")},
                 {"head", picture("forum/avatar.png")},
                 {"fans", base::Dictionary::create({{"open", 1}, {"left_time", 86400 * 3 + 3600}, {"num", 520}})}})));
        data.set("star_enter", base::Value(base::Array::create(
                                   {base::Dictionary::create({{"title", "冬日光影见面会报名"},
                                                              {"icon", picture("forum/badge.png")},
                                                              {"type", 1},
                                                              {"url", "https://www.example.com/photo/meet"}})})));
    });
    auto page = openByCommand();
    ASSERT_TRUE(waitForRows(*page, 30));
    auto star = page->starHeaderView();
    ASSERT_TRUE(star);
    EXPECT_EQ(page->headerView(), nullptr);
    EXPECT_EQ(star->headType(), 3);
    ASSERT_TRUE(zqtest::runUntil(
        [&] { return picturesShown(*page, star->starBaHeadView()) && star->starImgBgView()->image(); }));
    shoot("forum_header_star");
    EXPECT_FALSE(star->isLike());
    EXPECT_FALSE(star->likeBtn()->isHidden());

    tap(star->likeBtn());
    ASSERT_TRUE(zqtest::runUntil([&] { return star->isLike() && star->recommendHeaderView(); }));
    tap(star->signBtn());
    ASSERT_TRUE(zqtest::runUntil([&] { return star->isSign(); }));
    shoot("forum_header_star_liked_signed");
    EXPECT_FALSE(star->levelView()->isHidden());
    EXPECT_EQ(star->signBtn()->currentTitle(), "已签到1天");
}

} // namespace
