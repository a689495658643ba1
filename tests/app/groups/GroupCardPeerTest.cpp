// The group card against the peer's drawn picture "/c/p/groupShareImg".
#include "GroupMemberScreensFixture.h"

#include "app/groups/ZQCCreateGroupFlowParams.h"
#include "app/groups/ZQCGroupCardViewController.h"
#include "app/groups/ZQCGroupUploadHeaderViewController.h"
#include "app/items/ZQCIMGroupResultItems.h"
#include "app/photos/ZQCImageSaveManager.h"
#include "app/uifoundation/ZQCNavigationCustomItem.h"

#include "peer/im/ImGroupCard.h"
#include "peer/im/ImGroups.h"

#include "platform/base/FileManager.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/image/PhotoAlbum.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Card = ZQCGroupCardViewController;
using peer::ImGroups;
using zqtest::runUntil;

// Opens group cards against the peer, whose picture service is added on top of the usual IM peer.
class GroupCardPeerTest : public zqtest::GroupMemberScreensFixture {
protected:
    // The base runs first, because the card service is installed on the server and IM peer the
    // fixture holds.
    void SetUp() override {
        GroupMemberScreensFixture::SetUp();
        // The card is a signed forum call.
        peer::ImGroupCard::install(server_, im_, kSignSuffix);
    }
    // An empty name is allowed, and the page then falls back on its general title.
    std::shared_ptr<Card> open(int32_t groupId, std::optional<std::string> name = "风光交流群") {
        auto page =
            Card::pushGroupCardViewController(navigation_, std::to_string(groupId), name, std::nullopt, nullptr);
        EXPECT_TRUE(runUntil([&] { return !navigation_->isTransitioning(); }));
        return page;
    }
};

TEST_F(GroupCardPeerTest, TheCardIsShownAtItsAspectWithItsButtons) {
    zqtest::TextEngineScope engine{std::make_shared<ui::PangoTextEngine>()};
    auto page = open(ImGroups::kOtherGroupId);
    EXPECT_EQ(zqtest::barTitle(*page), "风光交流群");
    ASSERT_TRUE(runUntil([&] { return page->bgImageView()->image() != nullptr; }));
    // 600 x 800 pixels shown 300 wide.
    EXPECT_EQ(page->bgImageView()->frame().width(), 300);
    // The height follows from the picture: 800 * 300 / 600 = 400.
    EXPECT_EQ(page->bgImageView()->frame().height(), 400);
    EXPECT_FALSE(page->saveButton()->isHidden());
    EXPECT_FALSE(page->shareButton()->isHidden());
    EXPECT_FALSE(page->recreateImageCardBtn());
    picture("group-card");

    // Saving writes the picture into the album.
    const auto albumSize = [] {
        // With an error code the iterator does not throw, so a folder that does not exist yet
        // counts as 0 files.
        std::error_code error;
        auto files = std::filesystem::directory_iterator(ui::PhotoAlbum::folder(), error);
        return error ? 0 : std::distance(files, std::filesystem::directory_iterator());
    };
    // Compared with the count before, because the album may already hold pictures.
    const auto before = albumSize();
    page->saveButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // Checked without waiting: the toast and the file must both be there when the button's action
    // returns.
    EXPECT_EQ(hudText(), ZQCImageSaveManager::kSavedText);
    EXPECT_EQ(albumSize(), before + 1);
}

TEST_F(GroupCardPeerTest, ACardThatIsNotAPictureOffersOneRetry) {
    // For this group the page gets no usable picture, and the empty name brings out the general
    // title.
    auto page = open(899999, std::string());
    EXPECT_EQ(zqtest::barTitle(*page), "群名片");
    ASSERT_TRUE(runUntil([&] { return page->recreateImageCardBtn() != nullptr; }));
    EXPECT_EQ(hudText(), Card::kLoadFailedText);
    EXPECT_EQ(zqtest::rightBarTitle(*page), "重试");
    EXPECT_TRUE(page->saveButton()->isHidden());
    const auto retry = page->recreateImageCardBtn();
    // Without this the text of the first failure would still be showing, and the wait below would
    // end before the retry had failed.
    ZQCProgressHUD::resetForTesting();
    retry->contentBarItem()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(runUntil([&] { return hudText() == Card::kLoadFailedText; }));
    // The same button as before: a second failure keeps it and does not put another in its place.
    EXPECT_EQ(page->recreateImageCardBtn(), retry);
}

TEST_F(GroupCardPeerTest, SharingMeetsTheMissingServiceApplications) {
    auto page = open(ImGroups::kOtherGroupId);
    ASSERT_TRUE(runUntil([&] { return page->bgImageView()->image() != nullptr; }));
    page->shareButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(page->backgroundShareView());
    EXPECT_FALSE(page->backgroundShareView()->isHidden());
    struct Case {
        int32_t type;
        const char* text;
        bool sheetStays;
    };
    // Types 2 and 3 leave the sheet open after the alert, while type 5 closes it.
    for (const Case& c : {Case{2, "你的iPad上没有安装微信", true}, Case{3, "你的iPad上没有安装微信", true},
                          Case{5, "你的iPad上没有安装QQ", false}}) {
        SCOPED_TRACE(c.type);
        // Opened anew in each pass, so no case depends on how the one before left the sheet.
        page->openShareSheet();
        page->onShareType(c.type);
        auto alert = std::dynamic_pointer_cast<ui::AlertView>(topAlert());
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "提示");
        EXPECT_EQ(alert->message(), c.text);
        // Dismissed without animation, so the next pass does not find this alert on top.
        alert->dismissWithClickedButtonIndex(0, false);
        // True once the hidden state is the opposite of sheetStays, that is, hidden for type 5 and
        // visible for the others.
        ASSERT_TRUE(runUntil([&] { return page->backgroundShareView()->isHidden() != c.sheetStays; }));
    }
}

TEST_F(GroupCardPeerTest, SharingANewGroupLeavesTheWizardForItsCard) {
    auto params = ZQCCreateGroupFlowParams::create();
    params->imGroupPermItem = std::make_shared<ZQCIMGroupPermItem>();
    params->fields->set("name", "夜拍小分队");
    params->fields->set("groupType", 2);
    // A plain controller takes the place of an earlier wizard step, so leaving the wizard has more
    // than the upload screen to remove.
    auto wizardStep = ui::ViewController::create();
    navigation_->pushViewController(wizardStep, false);
    auto screen = ZQCGroupUploadHeaderViewController::create();
    screen->setParamDic(params);
    navigation_->pushViewController(screen, false);
    screen->navRightItemButtonClick(*screen->rightItemButton());
    ASSERT_TRUE(runUntil([&] { return screen->alert() != nullptr; }));
    // The second button of the alert, counted from zero, is the one that leads to the card.
    screen->alert()->tapButton(1);
    ASSERT_TRUE(runUntil([&] { return !navigation_->isTransitioning(); }));
    // Before the tap the stack was the root, the step and the upload screen. Now only the root and
    // the card are left, so going back cannot return into the finished wizard.
    ASSERT_EQ(navigation_->viewControllers().size(), 2u);
    auto card = std::dynamic_pointer_cast<Card>(navigation_->topViewController());
    ASSERT_TRUE(card);
    EXPECT_EQ(zqtest::barTitle(*card), "夜拍小分队");
    ASSERT_TRUE(runUntil([&] { return card->bgImageView()->image() != nullptr; }));
}

TEST(GroupCardAddresses, QueryValuesArePercentEncoded) {
    // The openers' fallback picture is the rendered default group picture.
    ASSERT_TRUE(Card::defaultPicturePath());
    EXPECT_TRUE(Card::defaultPicturePath()->ends_with("icon_default_group_140@2x.png"));
    EXPECT_EQ(Card::cardPictureAddress("https://api.example.com", "810002"),
              "https://api.example.com/c/p/groupShareImg?group_id=810002");
    // Unencoded, the & would end the group id at 81 and add a parameter named sfc to the request.
    EXPECT_EQ(Card::cardPictureAddress("https://api.example.com", "81&sfc=x"),
              "https://api.example.com/c/p/groupShareImg?group_id=81%26sfc%3Dx");
    // A space becomes %20, not a plus sign. A bare # would start the fragment and cut the id
    // short.
    EXPECT_EQ(Card::groupPageAddress("https://m.example.com", "8 1#"), "https://m.example.com/group/index?id=8%201%23");
}

} // namespace
