/*
 * Checks a forum row in its plain, ranked and rising layouts, and what its enter button does. Rows
 * are bound repeatedly, because a reused row must drop the badge or rise line of the item before.
 * Most expected positions are fixed numbers for a 768 by 67 row, while widths that follow a text
 * are worked out from font key "E". The button's requests go through the shared message manager to
 * a handler that records them, and the shared account settings decide whether a press opens the
 * forum or asks for a login.
 */
#include "app/cells/ZQCForumCell.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/cells/CellTestSupport.h"
#include "app/items/ZQCForumItem.h"
#include "app/messageconfig/ZQCFrsMessageDataConfig.h"
#include "app/support/TestLogin.h"
#include "app/themes/ZQCResFont.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCImageView.h"
#include "mxp/message/MXPCustomMessageTaskConfig.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "support/NotificationRecorder.h"

#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

using ui::Rect;

std::shared_ptr<ZQCForumItem> forum(const std::string& name, std::string members = "123456",
                                    std::string threads = "12345678") {
    auto item = std::make_shared<ZQCForumItem>();
    item->forumName = name;
    item->memberCount = std::move(members);
    item->threadCount = std::move(threads);
    item->slogan = "slogan";
    return item;
}

class ForumCellTest : public zqtest::CellTest {
protected:
    // The message manager outlives the test, and the handler registered below captures this
    // fixture. Without the reset at the end, a later request could call into a destroyed object.
    ForumCellTest() { MXPMessageManager::sharedInstance()->resetForTesting(); }
    ~ForumCellTest() override { MXPMessageManager::sharedInstance()->resetForTesting(); }

    // Records the forum names the open-forum command is sent with.
    void listenForForumPages() {
        auto task = std::make_shared<MXPCustomMessageTaskConfig>(
            ZQCFrsMessageDataConfig::kOpenCommand,
            [this](const std::shared_ptr<MXPRequestMessage>& request) -> std::shared_ptr<MXPResponsedMessage> {
                auto config = request->dataConfig.objectAs<ZQCFrsMessageDataConfig>();
                opened.push_back(config ? config->forumName.value_or("?") : "no config");
                // The controller is recorded only when there is a config, so both lists match
                // index for index only while "no config" is absent. The config holds the
                // controller weakly, and lock gives null once it is gone.
                if (config)
                    navigations.push_back(config->navigationController.lock());
                return nullptr;
            });
        MXPMessageManager::sharedInstance()->registerTaskConfig(task);
    }

    std::vector<std::string> opened;
    std::vector<std::shared_ptr<ui::NavigationController>> navigations;
};

// The length of the text decides, not its value: from six characters the last four give way to
// "w", and from kwDigits characters the last seven give way to "kw". So "12345678" becomes "1kw"
// with a limit of 8 but "1234w" with 9.
TEST_F(ForumCellTest, CountsShortenByTheirDigits) {
    struct Case {
        const char* count;
        size_t kwDigits;
        const char* shown;
    };
    // Length counts in UTF-16 units. Three emoji are six units, so dropping four leaves two, which
    // is exactly one emoji in front of the "w".
    const Case kCases[] = {
        {"99999", 8, "99999"},
        {"100000", 8, "10w"},
        {"1234567", 8, "123w"},
        {"12345678", 8, "1kw"},
        {"123456789", 8, "12kw"},
        {"12345678", 9, "1234w"},
        {"123456789", 9, "12kw"},
        {"", 8, ""},
        // Not digits, as a reply may send: the cut keeps whole characters.
        {"😀😀😀", 8, "😀w"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(ZQCForumCell::abbreviatedCount(std::string(c.count), c.kwDigits), c.shown) << c.count;
    EXPECT_EQ(ZQCForumCell::abbreviatedCount(std::nullopt), "");
}

TEST_F(ForumCellTest, PlainBindingFillsTheRowWhereItWasMade) {
    auto cell = ZQCForumCell::create("forum");
    double hE = ZQCResFont::fontForKey("E").pointSize();
    EXPECT_EQ(cell->frame(), Rect(0, 0, 768, 67));
    EXPECT_EQ(cell->memberCountTitleLabel()->text(), "关注");
    EXPECT_EQ(cell->threadCountTitleLabel()->text(), "贴子");
    EXPECT_EQ(cell->enterForumButton()->frame(), Rect(768 - 75, 23, 65, 27));
    EXPECT_EQ(cell->enterForumButton()->currentTitle(), "进吧");

    auto item = forum("alpha");
    item->avatarURLAddress = "https://pics.example.com/alpha.jpg";
    item->itemSeparatorLocation = 3;
    cell->bindNormalData(item);
    EXPECT_EQ(cell->forumNameLabel()->frame(), Rect(75, 5, 170, 17)) << "1 above the avatar";
    EXPECT_EQ(cell->forumNameLabel()->text(), "alpha");
    EXPECT_EQ(cell->memberCountLabel()->text(), "12w");
    EXPECT_EQ(cell->threadCountLabel()->text(), "1kw");
    // The slogan runs from 75 to 693, where the enter button starts.
    EXPECT_EQ(cell->sloganLabel()->frame(), Rect(75, 47, 768 - 150, hE));
    EXPECT_EQ(cell->forumAvatarImageView()->currentURL(), std::nullopt) << "still loading";
    EXPECT_EQ(cell->tableViewCellSeparatorLocation(), 3u);

    // Without an address the avatar is the forum placeholder, whatever showed before.
    cell->bindNormalData(forum("beta"));
    EXPECT_EQ(cell->forumAvatarImageView()->image(), ZQCSkinImage::imageForKey("avatar_ba_defaul80"));
    cell->bindNormalData(nullptr);
    EXPECT_EQ(cell->forumNameLabel()->text(), "beta") << "nothing is ignored";
}

// Ranks 1 to 3 show a picture and the others a number padded to two digits, so 4 becomes "04" and
// 123 stays as it is. One cell goes through all rows in order, and the final rank 2 makes the
// number give way to a picture again.
TEST_F(ForumCellTest, RankBadgesShowOneAtATime) {
    struct Case {
        int32_t rank;
        const char* picture;
        const char* number;
    };
    const Case kCases[] = {{1, "icon_brief_grade_orange", nullptr},
                           {2, "icon_brief_grade_blue", nullptr},
                           {3, "icon_brief_grade_green", nullptr},
                           {4, nullptr, "04"},
                           {9, nullptr, "09"},
                           {10, nullptr, "10"},
                           {123, nullptr, "123"},
                           {2, "icon_brief_grade_blue", nullptr}};
    auto cell = ZQCForumCell::create("forum");
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.rank);
        auto item = forum("alpha");
        item->ranking = c.rank;
        cell->bindLeftData(item);
        size_t badges = 0;
        for (const auto& sub : cell->contentView()->subviews()) {
            // A badge counts when it is both in the content view and visible, so an unused one may
            // be either hidden or removed.
            bool badge = sub == cell->forumRankingImageView() || sub == cell->forumRankingLabel();
            badges += badge && !sub->isHidden();
        }
        EXPECT_EQ(badges, 1u);
        if (c.picture) {
            EXPECT_EQ(cell->forumRankingImageView()->image(), ZQCSkinImage::imageForKey(c.picture));
            EXPECT_EQ(cell->forumRankingImageView()->frame(), Rect(7, 18.5, 28, 28));
        } else {
            EXPECT_EQ(cell->forumRankingLabel()->text(), c.number);
            EXPECT_EQ(cell->forumRankingLabel()->frame(), Rect(7, 23, 30, 21));
        }
    }
    EXPECT_EQ(cell->forumAvatarImageView()->frame(), Rect(42, 6, 55, 55));
    EXPECT_EQ(cell->forumNameLabel()->frame(), Rect(105, 7, 170, 17));
    // "12w" in font key "E" sets the follower count's width and the post count's place.
    double hE = ZQCResFont::fontForKey("E").pointSize();
    // Digits and "w" each take half the font size, so the three characters of "12w" come to 1.5
    // times that size.
    double width = cell->memberCountLabel()->frame().size.width;
    EXPECT_EQ(width, hE * 1.5);
    EXPECT_EQ(cell->memberCountLabel()->frame(), Rect(134, 28, width, 15));
    EXPECT_EQ(cell->threadCountTitleLabel()->frame(), Rect(134 + width + 15, 28, 28, hE));
    EXPECT_EQ(cell->threadCountLabel()->frame(), Rect(134 + width + 15 + 28, 28, 80, hE));
    EXPECT_EQ(cell->sloganLabel()->frame(), Rect(105, 47, 768 - 185, 15));
    EXPECT_EQ(cell->enterForumButton()->frame(), Rect(768 - 73, 23, 65, 27));
}

TEST_F(ForumCellTest, RisingShowsOneRiseLineAndShortensTheName) {
    auto cell = ZQCForumCell::create("forum");
    double hE = ZQCResFont::fontForKey("E").pointSize();
    auto item = forum(std::string(60, 'n'), "12345678", "12345678");
    // Bound without a rise first, so that the second bind has an earlier rise line to replace.
    cell->bindRightData(item);
    item->rising = "5";
    cell->bindRightData(item);
    size_t riseLabels = 0, arrows = 0;
    // The accessors return the current label and arrow, so comparing pointers would miss a label
    // left over from the first bind. Such a label is caught by its text instead.
    for (const auto& sub : cell->contentView()->subviews()) {
        riseLabels += sub == cell->forumRisingLabel();
        arrows += sub == cell->forumRisingImageView();
        if (auto label = std::dynamic_pointer_cast<ui::Label>(sub)) {
            EXPECT_NE(label->text(), "上升0位") << "the earlier rise line is gone";
        }
    }
    EXPECT_EQ(riseLabels, 1u);
    EXPECT_EQ(arrows, 1u);
    // "上升5位": three wide characters and a digit.
    double riseWidth = hE * 3.5;
    EXPECT_EQ(cell->forumRisingLabel()->text(), "上升5位");
    EXPECT_EQ(cell->forumRisingLabel()->frame(), Rect(768 - 10 - riseWidth, 6, riseWidth, 21));
    double arrowLeft = 768 - 10 - riseWidth - 2 - 10;
    EXPECT_EQ(cell->forumRisingImageView()->frame(), Rect(arrowLeft, 9, 10, 14));
    EXPECT_EQ(cell->forumNameLabel()->frame().maxX(), 245) << "a short line is left alone";
    // Both counts are 12345678, but in this layout followers use the eight digit limit for "kw"
    // and posts the nine digit one, so the same number reads differently.
    EXPECT_EQ(cell->memberCountLabel()->text(), "1kw");
    EXPECT_EQ(cell->threadCountLabel()->text(), "1234w") << "posts shorten to kw from nine digits";
    EXPECT_EQ(cell->enterForumButton()->frame(), Rect(768 - 75, hE + 6 + 7, 65, 27));

    // An empty rise reads as 0 and does not leave a gap in the text.
    item->rising = "";
    cell->bindRightData(item);
    EXPECT_EQ(cell->forumRisingLabel()->text(), "上升0位");
}

TEST_F(ForumCellTest, EnterOpensTheForumForVisitorsAndUsersAndAsksOthersToLogIn) {
    listenForForumPages();
    auto owner = ui::ViewController::create();
    auto navigation = ui::NavigationController::create(owner);
    auto cell = ZQCForumCell::create("forum");
    // The request carries the navigation controller the owner belongs to, so the owner must be set
    // before the button is pressed.
    cell->setOwnerViewController(owner);
    cell->bindNormalData(forum("alpha"));

    zqtest::NotificationRecorder logins({ZQCAccountSettings::kShowLoginNotification});
    cell->enterForumButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(opened.empty());
    // The account settings ask for the login page a moment later.
    time_.advance(ZQCAccountSettings::kShowLoginDelay);
    EXPECT_EQ(logins.posts().size(), 1u);

    // Visitor mode alone is enough to open the forum. It is switched off again before the next
    // press, which then depends on the login alone.
    ZQCAccountSettings::sharedSettings()->setVisitorMode(true);
    cell->enterForumButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ZQCAccountSettings::sharedSettings()->setVisitorMode(false);
    {
        zqtest::TestLogin login("42");
        cell->enterForumButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    }
    // Three presses give two entries, because the first had neither visitor mode nor a login.
    EXPECT_EQ(opened, (std::vector<std::string>{"alpha", "alpha"}));
    EXPECT_EQ(navigations.at(0), navigation);
    EXPECT_EQ(logins.posts().size(), 1u);
}

} // namespace
