/*
 * Checks how the title area of a thread's first floor is laid out and what it offers, and which
 * member tip a floor queues. firstFloor builds an item, top() binds it to a fresh view with
 * TopViewHost as the page, and the tests then read frames, titles or the host's log of clicks.
 * Rights and view mode are read from the host, so they are set before top() is called. Settings,
 * tips, the screen profile and the hardware data are shared by the whole process and are reset
 * around their use.
 */
#include "app/thread/ZQCPBTopView.h"

#include "app/cells/CellTestSupport.h"
#include "app/items/ZQCActivityItem.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/items/ZQCPBTopViewItem.h"
#include "app/items/ZQRichTextVO.h"
#include "app/items/ZQCPBSignatureItem.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/support/TestLogin.h"
#include "app/thread/ZQCPBCell.h"
#include "app/thread/ZQCPBCellHost.h"
#include "app/thread/ZQCPBMemberTips.h"
#include "app/themes/ZQCPbBubbleBgView.h"
#include "app/themes/ZQCResFont.h"
#include "app/uifoundation/ZQCTipsManager.h"
#include "app/utils/ZQCWindowSize.h"

#include "mxp/ui/Hardware.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Plays the thread page for the view. The view reads the answer and the view mode from it, which
// tests change directly, and each button call adds one word to log, so that both the calls and
// their order can be compared.
class TopViewHost final : public ZQCPBCellHost {
public:
    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<ZQCPBListItem> answer = std::make_shared<ZQCPBListItem>();
    int64_t viewMode = 1;
    std::vector<std::string> log;

    std::shared_ptr<ui::ViewController> hostViewController() const override { return screen; }
    bool isThreadPage() const override { return true; }
    std::shared_ptr<ZQCPBListItem> pbListItem() const override { return answer; }
    int64_t pbViewMode() const override { return viewMode; }
    void liveButtonClick() override { log.push_back("live"); }
    void managerButtonClickForThread() override { log.push_back("manage"); }
    void goodButtonClick() override { log.push_back("good"); }
    void topButtonClick() override { log.push_back("top"); }
    void pbLookDescend(bool descend) override { log.push_back(descend ? "descend" : "ascend"); }
};

class PBTopViewTest : public zqtest::CellTest {
protected:
    // The sync settings are shared, so they are reset on both sides: nothing left by an earlier
    // test comes in and nothing from this one stays.
    PBTopViewTest() { ZQCSyncSettings::resetForTesting(); }
    ~PBTopViewTest() override { ZQCSyncSettings::resetForTesting(); }

    // Builds floor 1, with the number set on both the item and its topViewItem. Without content
    // iRichTextVO stays null; with it the text measures 300 by 40, and that 40 comes back in the
    // expected heights.
    static std::shared_ptr<ZQCPBCellItem> firstFloor(bool content) {
        auto item = std::make_shared<ZQCPBCellItem>();
        item->iPostID = "p1";
        item->iFloorNum = "1";
        item->postTitle = "周末去看海";
        item->topViewItem = std::make_shared<ZQCPBTopViewItem>();
        item->topViewItem->iFloorNum = "1";
        if (content) {
            item->iRichTextVO = std::make_shared<ZQRichTextVO>();
            item->iRichTextVO->richTextHight = 40;
            item->iRichTextVO->richTextWidth = 300;
        }
        return item;
    }
    std::shared_ptr<ZQCPBTopView> top(const std::shared_ptr<ZQCPBCellItem>& item) {
        auto view = ZQCPBTopView::create();
        // The host goes in before the item, because binding the item already depends on the host's
        // rights and view mode.
        view->setPbViewController(host_);
        view->setPBTableViewItem(item);
        return view;
    }
    // Heights are measured from here down, which keeps the title's own height, and so its font,
    // out of the expected numbers.
    static double titleBottom(const ZQCPBTopView& view) { return view.titleView()->frame().maxY(); }

    std::shared_ptr<TopViewHost> host_ = std::make_shared<TopViewHost>();
};

TEST_F(PBTopViewTest, BlocksStackUnderTheTitle) {
    struct Case {
        const char* name;
        bool content;
        bool live;
        const char* activityStatus; // nullptr: no activity
        double below;               // the view's height less the title's bottom
        bool activityButtonShown;
    };
    // Each sum adds up the gaps and blocks under the title. Content gives 10 + 40 + 15 = 65 and a
    // live block without content 10 + 44 + 10 - 10 = 54. An activity takes 28 for the badge alone
    // or 81 with room for the button; status 4 keeps that room though the button is not shown.
    const Case kCases[] = {
        {"nothing but the title", false, false, nullptr, 15, false},
        {"content", true, false, nullptr, 10 + 40 + 15, false},
        {"live, no content", false, true, nullptr, 10 + 44 + 10 - 10, false},
        {"activity not running: badge only", false, false, "0", 10 + 28 - 10, false},
        {"activity running: badge and button", false, false, "1", 10 + 81 - 10, true},
        {"activity in another state: room, no button", false, false, "4", 10 + 81 - 10, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto item = firstFloor(c.content);
        item->isLivePost = c.live;
        // A null status leaves the item with no activity at all, which is not the same as status
        // 0, where the badge still takes room.
        if (c.activityStatus) {
            item->isActivity = true;
            item->activityItem = std::make_shared<ZQCActivityItem>();
            item->activityItem->activityType = "1";
            item->activityItem->status = c.activityStatus;
        }
        auto view = top(item);
        EXPECT_DOUBLE_EQ(view->frame().height() - titleBottom(*view), c.below);
        // A button that was never made and one that is hidden both count as not shown.
        EXPECT_EQ(view->activityButton() && !view->activityButton()->isHidden(), c.activityButtonShown);
        // With no content under the live block, its bottom line has nothing to divide and must be
        // hidden.
        if (c.live && !c.content) {
            EXPECT_TRUE(view->pbLiveBtn()->viewWithTag(ZQCPBTopView::kLiveBottomLineTag)->isHidden());
        }
    }
}

TEST_F(PBTopViewTest, ManagerBarFollowsTheRights) {
    // Owner type 1 is given before the view is made, because the bar is decided when the item is
    // bound.
    host_->answer->forumOwnerType = "1";
    auto view = top(firstFloor(true));
    ASSERT_TRUE(view->forumManagerVeiw());
    ASSERT_TRUE(view->goodBtn());
    // Left edge of a 300-point strip centred on the screen, with the good button 100 points in. On
    // a screen 768 wide this is (768 - 300) / 2 = 234, so the button starts at 334.
    const double left = static_cast<double>((getZQCScreenWidth() - 300) / 2);
    EXPECT_EQ(view->goodBtn()->frame().x(), left + 100);
    EXPECT_EQ(view->goodBtn()->titleForState(ui::ControlState::Normal), "加精");
    EXPECT_EQ(view->topBtn()->titleForState(ui::ControlState::Normal), "置顶");
    view->goodBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    view->topBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(host_->log, (std::vector<std::string>{"good", "top"}));

    // The thread's own starter gets the one delete link, 12 points high.
    host_->answer->forumOwnerType = "";
    // With the owner type emptied, being the floor's own author is the only right left, so the bar
    // found below must come from that flag.
    auto own = firstFloor(true);
    own->currentUsrIsFloorOwner = true;
    auto starter = top(own);
    ASSERT_TRUE(starter->forumManagerVeiw());
    EXPECT_EQ(starter->forumManagerVeiw()->frame().height(), 12);

    // Nobody else, and never below floor 1.
    auto plain = top(firstFloor(true));
    EXPECT_FALSE(plain->forumManagerVeiw());
    host_->answer->forumOwnerType = "2";
    auto other = firstFloor(true);
    // Only the item's own number changes; topViewItem still says 1, and the bar must be absent all
    // the same.
    other->iFloorNum = "2";
    EXPECT_FALSE(top(other)->forumManagerVeiw());
}

TEST_F(PBTopViewTest, TitleMarksAndReverseOrderLink) {
    auto item = firstFloor(true);
    item->topPostFlag = 1;
    item->isFinePost = true;
    // Mode 4 is the descending order, in which the title area offers a link back to the ascending
    // one.
    host_->viewMode = 4;
    auto view = top(item);
    // The title is moved right by 6 + 5 = 11 spaces, which leave room for the two marks set above.
    // The live mark was not set, so its icon stays hidden.
    EXPECT_EQ(view->titleLabel()->text(), std::string(6 + 5, ' ') + "周末去看海");
    EXPECT_FALSE(view->titleView()->viewWithTag(ZQCPBTopView::kTopIconTag)->isHidden());
    EXPECT_TRUE(view->titleView()->viewWithTag(ZQCPBTopView::kLiveIconTag)->isHidden());
    auto link = std::dynamic_pointer_cast<ui::Button>(view->positiveLookPostBtn());
    ASSERT_TRUE(link);
    EXPECT_EQ(link->titleForState(ui::ControlState::Normal), "正序查看原贴");
    link->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // The link calls pbLookDescend with false, which the host logs as ascend.
    EXPECT_EQ(host_->log, std::vector<std::string>{"ascend"});

    // Rebinding the same item without a refresh changes nothing.
    item->postTitle = "改过的标题";
    view->setPBTableViewItem(item);
    EXPECT_EQ(view->titleLabel()->text(), std::string(6 + 5, ' ') + "周末去看海");
    // With needRefresh set, the same item is read again. isNTitle then drops the title text, while
    // the 11 spaces for the marks stay.
    item->isNTitle = base::Number(true);
    item->needRefresh = true;
    view->setPBTableViewItem(item);
    EXPECT_EQ(view->titleLabel()->text(), std::string(6 + 5, ' '));
}

TEST_F(PBTopViewTest, TheTitleFontFollowsTheDevice) {
    struct Case {
        const char* name;
        const char* machine;
        ui::Size size;
        double scale;
        const char* systemVersion;
        const char* fontKey;
    };
    // Key G needs a phone wider than 320 points on system 8 or later; the other rows get A. The
    // two iPhone 6 rows differ only in the system version, and the simulator row, whose machine
    // name tells no model, is judged by its width.
    const Case kCases[] = {
        {"pad", "iPad3,4", {768, 1024}, 2, "9.3.5", "A"},
        {"iPhone 6", "iPhone7,2", {375, 667}, 2, "8.1", "G"},
        {"iPhone 6 Plus", "iPhone7,1", {414, 736}, 3, "8.1", "G"},
        {"iPhone 6 on a system before 8", "iPhone7,2", {375, 667}, 2, "7.1", "A"},
        {"an earlier phone", "iPhone6,1", {320, 568}, 2, "8.1", "A"},
        {"a phone simulator wider than 320", "x86_64", {375, 667}, 2, "8.1", "G"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ui::DeviceProfile profile;
        profile.machine = c.machine;
        profile.size = c.size;
        profile.scale = c.scale;
        profile.systemVersion = c.systemVersion;
        // The profile's idiom is changed only for the phones; the pad keeps the default.
        if (std::string(c.machine) != "iPad3,4")
            profile.idiom = ui::UserInterfaceIdiom::Phone;
        ui::Screen::setMainProfile(profile);
        // The hardware data is reset after the new profile is in place and before the view is
        // made, so that nothing read for the previous device decides this font.
        Hardware::resetForTesting();
        auto view = top(firstFloor(true));
        const auto& text = view->titleLabel()->attributedText();
        ASSERT_TRUE(text);
        ASSERT_TRUE(text->attributesAt(0).font);
        EXPECT_EQ(text->attributesAt(0).font->pointSize(), ZQCResFont::fontForKey(c.fontKey).pointSize());
    }
    // Puts the default screen and hardware back for the tests that follow.
    ui::Screen::resetForTesting();
    Hardware::resetForTesting();
}

TEST_F(PBTopViewTest, EmptyParticipantCountShowsZero) {
    auto item = firstFloor(false);
    item->isActivity = true;
    item->activityItem = std::make_shared<ZQCActivityItem>();
    // Only the status is given. The participant count is left unset, and the badge must then show
    // 0 and not an empty text.
    item->activityItem->status = "1";
    auto view = top(item);
    ASSERT_TRUE(view->activityBadge());
    auto count = std::dynamic_pointer_cast<ui::Label>(view->activityBadge()->subviews().front());
    ASSERT_TRUE(count);
    EXPECT_EQ(count->text(), "0");
}

// The member tips: which one a floor queues for the signed-in user, and where.
class PBMemberTipsTest : public PBTopViewTest {
protected:
    // The tips manager is a shared instance that remembers its queued tip, so it is reset before
    // and after each test, as the base class does with the settings.
    PBMemberTipsTest() { tips().resetForTesting(); }
    ~PBMemberTipsTest() override { tips().resetForTesting(); }

    static ZQCTipsManager& tips() { return *ZQCTipsManager::sharedInstance(); }

    // A floor with a signature in `font` (none: no font named) and a bubble.
    static std::shared_ptr<ZQCPBCellItem> decorated(std::shared_ptr<ZQCPBCellItem> item, bool signature,
                                                    std::optional<std::string> font, bool bubble) {
        if (signature) {
            item->signatureItem = std::make_shared<ZQCPBSignatureItem>();
            item->signatureItem->fontKeyName = std::move(font);
            item->iSignatureRichTextVO = std::make_shared<ZQRichTextVO>();
            item->iSignatureRichTextVO->richTextHight = 20;
            item->iSignatureRichTextVO->richTextWidth = 200;
        }
        if (bubble) {
            item->bimg_url = "http://example.com/bubble.png";
            item->bimg_format = "20_20_12_12_240_30_30";
        }
        return item;
    }

    // Signs in a user of its own, so no tip was shown to him before.
    void signIn(const std::string& uid, const std::optional<std::string>& member) {
        login_.logInAs(uid);
        // Without a value the member setting is left alone, which is the case of a user whose
        // membership is not known.
        if (member)
            ZQCAccountSettings::sharedSettings()->setUserIsMemToLogin(member);
    }

    // The expected tip point: the view's left edge, and kAnchorRise above its top, in the
    // coordinates of the view's parent.
    static ui::Point anchorOf(const ui::View& view) {
        return {view.frame().origin.x, view.frame().origin.y - ZQCPBMemberTips::kAnchorRise};
    }

    zqtest::TestLogin login_;
};

TEST_F(PBMemberTipsTest, TheTitleAreaQueuesTheTipOfHighestLevelAboveItsView) {
    struct Case {
        const char* name;
        std::optional<std::string> member;
        bool signature;
        std::optional<std::string> font;
        bool bubble;
        std::vector<const char*> shownBefore;
        const char* tip; // nullptr: none
        int level;
        bool atSignature;
    };
    // The tail tip has level 3, the font tip 2 and the bubble tip 1, and the highest that applies
    // and was not yet shown wins. A non-member who saw the tail tip gets the font tip if no font
    // is named, else the bubble tip. Members get neither the tail nor the bubble tip here, so the
    // one with the font installed gets none.
    const Case kCases[] = {
        {"no member information", std::nullopt, true, std::nullopt, true, {}, nullptr, 0, false},
        {"member whose device lacks the font", "1", true, std::nullopt, true, {}, ZQCPBMemberTips::kFontTip, 2, true},
        {"member with the font installed", "2", true, "FZMiaoWu", true, {}, nullptr, 0, false},
        {"non-member: the tail tip beats the bubble's",
         "0",
         true,
         "FZMiaoWu",
         true,
         {},
         ZQCPBMemberTips::kTailTip,
         3,
         true},
        {"non-member who saw the tail tip",
         "0",
         true,
         std::nullopt,
         true,
         {ZQCPBMemberTips::kTailTip},
         ZQCPBMemberTips::kFontTip,
         2,
         true},
        {"non-member, font installed",
         "0",
         true,
         "FZMiaoWu",
         true,
         {ZQCPBMemberTips::kTailTip},
         ZQCPBMemberTips::kBubbleTip,
         1,
         false},
        {"non-member who saw the bubble tip",
         "0",
         false,
         std::nullopt,
         true,
         {ZQCPBMemberTips::kBubbleTip},
         nullptr,
         0,
         false},
    };
    int user = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        tips().resetForTesting();
        // Each case has its own user, 81001 for the first, so tips shown to one do not count for
        // the next.
        signIn("8100" + std::to_string(++user), c.member);
        // Comes after the sign-in, so that the tips are recorded as shown to this user, and before
        // the view is made, since binding picks the tip.
        for (const char* word : c.shownBefore)
            tips().showTip(ZQCPBMemberTips::tipKey(word));
        auto view = top(decorated(firstFloor(true), c.signature, c.font, c.bubble));
        if (!c.tip) {
            EXPECT_FALSE(tips().cellTipName());
            continue;
        }
        EXPECT_EQ(tips().cellTipName(), ZQCPBMemberTips::tipKey(c.tip));
        EXPECT_EQ(tips().priority(), c.level);
        // The title area goes by this fixed id, while a post cell uses its post's id, as the next
        // test shows.
        EXPECT_EQ(tips().cellTipID(), "pbTopView");
        // The casts give both branches one type, since the signature and the bubble are views of
        // different classes.
        const ui::View& anchor = c.atSignature ? static_cast<const ui::View&>(*view->signatureView())
                                               : static_cast<const ui::View&>(*view->pbBubbleBgView());
        EXPECT_EQ(tips().tipPointInCell(), anchorOf(anchor));
    }
}

TEST_F(PBMemberTipsTest, APostCellPlacesTheSignatureTipOnceLaidOutAndTheBubbleTipAtOnce) {
    signIn("8200001", "0");
    auto floor = decorated(firstFloor(true), true, std::nullopt, false);
    // firstFloor gives post p1 on floor 1; the post id and both floor numbers are replaced so that
    // the item passes for an ordinary reply.
    floor->iPostID = "p7";
    floor->iFloorNum = "7";
    floor->topViewItem->iFloorNum = "7";
    auto cell = ZQCPBCell::create();
    cell->setFrame({0, 0, 768, 400});
    cell->setPBTableViewItem(floor);
    EXPECT_EQ(tips().cellTipName(), ZQCPBMemberTips::tipKey(ZQCPBMemberTips::kTailTip));
    EXPECT_EQ(tips().cellTipID(), "p7");
    // The tip's name and id are there as soon as the item is bound, but its point depends on where
    // the signature ends up, so it is compared only after layout.
    cell->layoutIfNeeded();
    ASSERT_TRUE(cell->signatureView());
    EXPECT_EQ(tips().tipPointInCell(), anchorOf(*cell->signatureView()));

    // Once the tail tip was shown, a bubbled floor's own tip is placed when bound.
    tips().showTip(ZQCPBMemberTips::tipKey(ZQCPBMemberTips::kTailTip));
    // Clears the queued tip, so that the name found after the next binding can only come from the
    // new floor.
    tips().hideCellTip();
    auto bubbled = decorated(firstFloor(true), false, std::nullopt, true);
    bubbled->iPostID = "p8";
    bubbled->iFloorNum = "8";
    bubbled->topViewItem->iFloorNum = "8";
    // The same cell is bound again, as a table does when it reuses one. No layout follows before
    // the checks: the bubble tip must have its point from the binding alone.
    cell->setPBTableViewItem(bubbled);
    EXPECT_EQ(tips().cellTipName(), ZQCPBMemberTips::tipKey(ZQCPBMemberTips::kBubbleTip));
    EXPECT_EQ(tips().cellTipID(), "p8");
    ASSERT_TRUE(cell->pbBubbleBgView());
    EXPECT_EQ(tips().tipPointInCell(), anchorOf(*cell->pbBubbleBgView()));
}

} // namespace
