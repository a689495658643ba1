/*
 * Follows a text bubble through the thread composer: its format string is decoded, its preview
 * frames the text, the list swaps it, a forum page hears of it and its end time retires it. The
 * format test feeds literals to static helpers, while the fixture tests open a composer and read
 * its views back. State passes through three shared places: a flag on the ZQCBubbleListView
 * singleton, an end time in UserDefaults and a notification carrying the list's choice. The flag
 * and the end time outlive a composer, so the fixture clears them before a test starts.
 */
#include "ComposerToolBarTestSupport.h"

#include "app/forum/ZQCBaOrgViewController.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/messageconfig/ZQCBaseMessageDataConfig.h"
#include "app/messageconfig/ZQCMemberStoreMessageDataConfig.h"
#include "app/reply/ZQCMemberPanel.h"
#include "app/reply/ZQCTailPanel.h"
#include "app/sendthread/ZQCSendThreadBubbleFormat.h"
#include "app/themes/ZQCBubbleListView.h"
#include "app/themes/ZQCBubbleTipView.h"
#include "app/themes/ZQCPbBubbleBgView.h"
#include "app/uifoundation/ZQCBaseViewController.h"
#include "app/widgets/ZQCPlaceHolderTextView.h"

#include "platform/base/Date.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/text/Keyboard.h"
#include "platform/ui/text/TextField.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Composer = ZQCSendThreadViewController;

constexpr const char* kBubbleUrl = "http://img.example.com/bubble.png";
constexpr const char* kFullFormat = "80_100_52_50_190_100_306";

TEST(ZQCSendThreadBubbleFormatTest, InsetsHeightsAndUseFollowTheFormat) {
    const std::optional<std::string> url = std::string(kBubbleUrl);
    // The numbers in a format are twice the points they give, in the order top, bottom, left,
    // right, minimum height, picture bottom, picture left. For 80_100_52_50_190_100_306 that makes
    // a top of 40, a bottom of 50, a left of 26, a right of 25, a minimum height of 95 and picture
    // insets of 50 and 153.
    struct Case {
        const char* format;
        ui::EdgeInsets text; // top, left, bottom, right
        // An empty or zero fifth number falls back to the vertical insets plus 30, so
        // 20_40_10_10__8_8 yields 10 + 20 + 30 = 60.
        int64_t minimum;
        // True for a format with seven fields, even when the fifth is empty, and for a short one
        // the resize table knows; 20_40_10_10 is neither.
        bool inUse;
        double pictureBottom;
        double pictureLeft;
    } const cases[] = {
        {kFullFormat, {40, 26, 50, 25}, 95, true, 50, 153},
        // A short form the resize table knows takes its full form's picture insets.
        {"80_100_52_50_190", {40, 26, 50, 25}, 95, true, 50, 153},
        // Too short, unknown: the vertical insets plus 30.
        {"20_40_10_10", {10, 5, 20, 5}, 60, false, 0, 0},
        {"20_40_10_10__8_8", {10, 5, 20, 5}, 60, true, 4, 4},
        {"20_40_10_10_0_8_8", {10, 5, 20, 5}, 60, true, 4, 4},
        {"", {0, 0, 0, 0}, 30, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const std::optional<std::string> format = std::string(c.format);
        const auto insets = ZQCSendThreadBubbleFormat::textInsets(format);
        EXPECT_EQ(insets.top, c.text.top);
        EXPECT_EQ(insets.left, c.text.left);
        EXPECT_EQ(insets.bottom, c.text.bottom);
        EXPECT_EQ(insets.right, c.text.right);
        EXPECT_EQ(ZQCSendThreadBubbleFormat::minimumHeight(format), c.minimum);
        const bool inUse = ZQCSendThreadBubbleFormat::isUsingBubble(url, format);
        EXPECT_EQ(inUse, c.inUse);
        const auto picture = ZQCPBCellItem::getBubbleImgLeftAndBottomInset(format, inUse);
        EXPECT_EQ(picture.bottom, c.pictureBottom);
        EXPECT_EQ(picture.left, c.pictureLeft);
    }
    // A complete format is not enough: without a picture URL no bubble is in use.
    EXPECT_FALSE(ZQCSendThreadBubbleFormat::isUsingBubble(std::string(), std::string(kFullFormat)));
}

class ZQCSendThreadBubblesTest : public composertest::ComposerToolBarFixture {
protected:
    void SetUp() override {
        ComposerToolBarFixture::SetUp();
        ZQCBubbleListView::sharedInstance()->setIsUsingBubble(false);
        // With no stored end time a bubble from the configuration is previewed; a leftover -1 or a
        // past date would suppress it and break the opening tests.
        base::UserDefaults::standard().removeObject(ZQCBubbleTipView::kExpireDateKey);
    }

    void TearDown() override {
        ZQCBubbleListView::sharedInstance()->setIsUsingBubble(false);
        ComposerToolBarFixture::TearDown();
    }

    static std::shared_ptr<ZQCSendThreadMessageDataConfig> withBubble(const std::string& format) {
        auto config = forumParameters();
        config->setBubbleUrl(std::string(kBubbleUrl), format, std::string("0"));
        return config;
    }

    // Plays the bubble list by posting its notification with the choice as the object. Two empty
    // strings mean that the bubble is taken off.
    static void chooseInTheList(const std::string& url, const std::string& format) {
        auto chosen = std::make_shared<ZQCBubbleItemSetData>();
        chosen->bubbleUrl = url;
        chosen->bubbleFormat = format;
        base::NotificationCenter::defaultCenter().post(ZQCBubbleListView::kSetBubbleNotification, chosen);
    }

    // Compares positions in the shared superview's child list, where an earlier child is drawn
    // beneath a later one. The answer is false when there is no preview or when it sits in another
    // parent, since the positions could not be compared then.
    bool previewBehindTheText() const {
        const auto& preview = composer_->previewBubbleBgView();
        const auto area = composer_->contentView()->superview();
        if (!preview || preview->superview() != area)
            return false;
        const auto subviews = area->subviews();
        const auto at = [&](const std::shared_ptr<ui::View>& view) {
            return std::find(subviews.begin(), subviews.end(), view) - subviews.begin();
        };
        return at(preview) < at(composer_->contentView());
    }
};

TEST_F(ZQCSendThreadBubblesTest, TheOpeningBubbleFramesTheText) {
    openOnScreen(*withBubble(kFullFormat));
    ASSERT_TRUE(previewBehindTheText());
    EXPECT_EQ(composer_->previewBubbleBgView()->bubbleURL(), kBubbleUrl);
    // The text moves inside the insets; the layout keeps it at least 200 high.
    const auto& placement = composer_->textPlacement();
    // The offsets are the preview's 14-point margin plus the halved format insets: 14 + 40 = 54 on
    // top, 14 + 26 = 40 on the left and -(14 + 25) = -39 on the right.
    EXPECT_EQ(placement.top, 54);
    EXPECT_EQ(placement.left, 40);
    EXPECT_EQ(placement.right, -39);
    const double width = composer_->view()->bounds().width();
    const auto text = composer_->contentView()->frame();
    // The expected height comes from the frame itself once that exceeds 200, so this comparison
    // pins the origin, the width and the lower bound of the height, not the exact height.
    EXPECT_EQ(text, (ui::Rect{40, Composer::kRowHeight + 54, width - 40 - 39, std::max(200.0, text.height())}));
    EXPECT_GE(text.height(), 200);
    const auto preview = composer_->previewBubbleBgView()->frame();
    EXPECT_EQ(preview.x(), 14);
    EXPECT_EQ(preview.y(), Composer::kRowHeight + 14);
    EXPECT_EQ(preview.width(), width - 28);
    EXPECT_GE(preview.height(), 90);
    EXPECT_FALSE(composer_->dotImageViewForBubble()->isHidden());
    EXPECT_TRUE(ZQCBubbleListView::sharedInstance()->isUsingBubble());
}

TEST_F(ZQCSendThreadBubblesTest, ABubbleTakenOffInTheListIsNotPreviewed) {
    // A stored end time of -1 marks the bubble as taken off. It wins over the bubble in the
    // configuration: the composer's own URL ends up empty and the shared flag stays down.
    ASSERT_TRUE(base::UserDefaults::standard().setObject(ZQCBubbleTipView::kExpireDateKey, base::Value("-1")).ok());
    openOnScreen(*withBubble(kFullFormat));
    EXPECT_FALSE(composer_->previewBubbleBgView());
    EXPECT_EQ(composer_->bubbleUrl(), "");
    EXPECT_TRUE(composer_->dotImageViewForBubble()->isHidden());
    EXPECT_FALSE(ZQCBubbleListView::sharedInstance()->isUsingBubble());
}

TEST_F(ZQCSendThreadBubblesTest, TheListsChoiceIsPreviewedAndTakingItOffDropsThePreview) {
    openOnScreen(*forumParameters());
    EXPECT_FALSE(composer_->previewBubbleBgView());
    chooseInTheList(kBubbleUrl, "80_100_52_50_190");
    ASSERT_TRUE(previewBehindTheText());
    EXPECT_TRUE(composer_->isUsingBubble());
    EXPECT_FALSE(composer_->dotImageViewForBubble()->isHidden());

    chooseInTheList("", "");
    EXPECT_FALSE(composer_->previewBubbleBgView());
    EXPECT_TRUE(composer_->dotImageViewForBubble()->isHidden());
    EXPECT_FALSE(ZQCBubbleListView::sharedInstance()->isUsingBubble());
}

TEST_F(ZQCSendThreadBubblesTest, OnlyAComposerFromTheForumPageTellsItOfTheBubble) {
    composertest::ScreenCommandRecorder relay(Composer::kBubbleCommand);
    // The relays naming a page by its message tag.
    auto relaysFor = [&](int64_t tag) {
        std::vector<std::shared_ptr<base::Dictionary>> sent;
        for (const auto& value : relay.configs) {
            auto config = value.objectAs<ZQCBaseMessageDataConfig>();
            // Both composers share one recorder, so the page's tag in dataInfo separates their
            // relays; a configuration of another type or without dataInfo is passed over.
            if (config && config->dataInfo && config->dataInfo->get("fatherViewController").int64Value() == tag)
                sent.push_back(config->dataInfo);
        }
        return sent;
    };
    auto plainPage = ZQCBaseViewController::create();
    auto plain = withBubble(kFullFormat);
    plain->fatherViewController = plainPage;
    openOnScreen(*plain);
    chooseInTheList(kBubbleUrl, kFullFormat);
    EXPECT_TRUE(relaysFor(plainPage->messageTag()).empty()) << "a plain page is no forum page";
    leave();

    auto forumPage = ZQCBaOrgViewController::create();
    auto fromForum = withBubble(kFullFormat);
    fromForum->fatherViewController = forumPage;
    openOnScreen(*fromForum);
    chooseInTheList(kBubbleUrl, "80_100_52_50_190");
    const auto sent = relaysFor(forumPage->messageTag());
    ASSERT_EQ(sent.size(), 2u) << "the opening preview and the choice";
    const std::vector<std::string> formats = {kFullFormat, "80_100_52_50_190"};
    // The relays are matched by position: the opening preview sends the full format first, then
    // the choice sends the short one unexpanded, both with an end time of -1.
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i]->get("bubbleUrl"), base::Value(kBubbleUrl));
        EXPECT_EQ(sent[i]->get("bubbleFormat"), base::Value(formats[i]));
        EXPECT_EQ(sent[i]->get("bubbleEndtime"), base::Value("-1"));
    }
}

TEST_F(ZQCSendThreadBubblesTest, TheBubblesEndTimeDecidesTheTipAndAnExpiredBubbleIsNotPreviewed) {
    const auto now = static_cast<int64_t>(base::Date::now().unixSeconds());
    // The tip warns of a bubble close to its end: one day ahead shows it, five days ahead does
    // not. A passed end time shows no tip but drops the preview and raises an alert, while a
    // missing one leaves the bubble alone.
    struct Case {
        const char* name;
        std::optional<int64_t> end;
        bool tip;
        bool preview;
    } const cases[] = {
        {"no end time", std::nullopt, false, true},
        {"ends tomorrow", now + 86400, true, true},
        {"ends in five days", now + 5 * 86400, false, true},
        {"already ended", now - 100, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& defaults = base::UserDefaults::standard();
        // The cases share one user and one store, so the date under this user's key is cleared to
        // stop one case from deciding whether the next shows its tip.
        defaults.removeObject(std::string(ZQCBubbleTipView::kTipDateKeyPrefix) + uid());
        if (c.end)
            ASSERT_TRUE(defaults.setObject(ZQCBubbleTipView::kExpireDateKey, base::Value(std::to_string(*c.end))).ok());
        else
            defaults.removeObject(ZQCBubbleTipView::kExpireDateKey);
        open(*withBubble(kFullFormat));
        const auto& tip = composer_->bubbleTipView();
        ASSERT_TRUE(tip);
        // The tip view exists in every case, so being shown means sitting in the composer's view.
        const bool placed = tip->superview() == composer_->view();
        EXPECT_EQ(placed, c.tip);
        if (placed) {
            EXPECT_EQ(tip->alpha(), 0) << "it waits a second";
        }
        settle();
        settle();
        if (c.tip) {
            EXPECT_EQ(tip->alpha(), 1);
            // The triangle's lower edge rests on the tool bar, which itself stands 216 points
            // above the bottom.
            EXPECT_EQ(tip->tipViewTriangle()->frame().maxY(), viewHeight() - 216 - Composer::kToolBarHeight);
            EXPECT_EQ(tip->tipViewTriangle()->frame().x(), composer_->privilegeButton()->frame().x() + 7);
            // Typing a title takes it away.
            ASSERT_TRUE(composer_->titleField()->isFirstResponder());
            ASSERT_TRUE(ui::Keyboard::shared().type("湖"));
            settle();
            EXPECT_FALSE(tip->superview());
        }
        EXPECT_EQ(composer_->previewBubbleBgView() != nullptr, c.preview);
        EXPECT_EQ(alertMessages().size(), c.preview ? 0u : 1u) << "the expiry alert";
        // Closes the expiry alert so that it does not outlast its case and get counted elsewhere.
        for (const auto& alert : ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
        leave();
    }
}

// The member panel is the hub: the privilege button opens it, its own buttons swap it for the
// bubble list or the tail panel, and the privilege button brings it back from the list. The button
// stays selected while the list or the tail panel is open and is released when the text takes the
// focus.
TEST_F(ZQCSendThreadBubblesTest, ThePrivilegeButtonLeadsToBubblesAndTails) {
    auto config = withBubble(kFullFormat);
    config->isUsingTail = true;
    openOnScreen(*config);

    tap(composer_->privilegeButton());
    EXPECT_TRUE(logged("consume_17"));
    const auto& member = composer_->memberPanel();
    ASSERT_TRUE(shown(member));
    EXPECT_FALSE(member->dotImageForBubble()->isHidden());
    EXPECT_FALSE(member->dotImageForTail()->isHidden());
    EXPECT_EQ(member->frame().maxY(), viewHeight());

    tap(member->bubbleButton());
    EXPECT_TRUE(logged("consume_18"));
    const auto& list = composer_->bubbleListView();
    ASSERT_TRUE(shown(list));
    EXPECT_FALSE(shown(member));
    EXPECT_EQ(list->frame(), (ui::Rect{0, viewHeight() - 216, composer_->view()->bounds().width(), 216}));
    EXPECT_TRUE(composer_->privilegeButton()->isSelected());
    EXPECT_EQ(composer_->toolBarBottomConstant(), -216) << "the bar stays where the member panel put it";

    tap(composer_->privilegeButton());
    tap(composer_->memberPanel()->tailButton());
    EXPECT_TRUE(logged("consume_23"));
    ASSERT_TRUE(shown(composer_->tailPanel()));
    EXPECT_FALSE(shown(list));
    EXPECT_EQ(composer_->tailPanel()->frame().maxY(), viewHeight());
    EXPECT_TRUE(composer_->privilegeButton()->isSelected());

    // The text taking the focus closes the tail panel.
    tap(composer_->contentView());
    EXPECT_FALSE(shown(composer_->tailPanel()));
    EXPECT_FALSE(composer_->privilegeButton()->isSelected());
}

TEST_F(ZQCSendThreadBubblesTest, ARefusedBubbleOffersTheMembershipAndOnlyTheOfferOpensTheStore) {
    composertest::ScreenCommandRecorder store(ZQCMemberStoreMessageDataConfig::kOpenCommand);
    openOnScreen(*forumParameters());
    // Calling the list's delegate directly plays a refused bubble without having to tap one in the
    // list.
    const auto listener = composer_->bubbleListView()->delegate();
    ASSERT_TRUE(listener);
    // The declining round runs first. Had cancel opened the store as well, the count after the
    // loop would be two instead of one.
    for (const bool offer : {false, true}) {
        SCOPED_TRACE(offer);
        listener->goToMemberStore();
        const auto alerts = ui::AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->title(), "提示");
        EXPECT_EQ(alerts[0]->message(), "开通会员即可使用");
        EXPECT_EQ(alerts[0]->buttonTitleAtIndex(alerts[0]->cancelButtonIndex()), "取消");
        EXPECT_EQ(alerts[0]->buttonTitleAtIndex(alerts[0]->firstOtherButtonIndex()), "立即开通");
        alerts[0]->tapButton(offer ? alerts[0]->firstOtherButtonIndex() : alerts[0]->cancelButtonIndex());
        // Lets the answered alert go away, since the next round expects exactly one to be visible.
        settle();
    }
    ASSERT_EQ(store.configs.size(), 1u);
    EXPECT_EQ(store.last<ZQCMemberStoreMessageDataConfig>()->navigationController.lock(), navigation_);
}

} // namespace
