// The bubble list as the composer shows it, over the peer's offered bubbles:
// the cells four to a page with their pictures, a usable bubble chosen and
// previewed, the offers of a locked one, and a list longer than a page.
#include "ComposerToolBarTestSupport.h"

#include "app/messageconfig/ZQCMemberStoreMessageDataConfig.h"
#include "app/reply/ZQCMemberPanel.h"
#include "app/themes/ZQCBubbleListView.h"
#include "app/themes/ZQCBubbleModel.h"
#include "app/themes/ZQCBubbleTipView.h"
#include "app/themes/ZQCPbBubbleBgView.h"
#include "app/themes/ZQCSkinImage.h"

#include "mxp/ui/controls/MXPActivityIndicator.h"
#include "mxp/ui/controls/MXPPageControl.h"

#include "peer/BubbleCommands.h"

#include "platform/base/Date.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/ScrollView.h"

#include <gtest/gtest.h>

namespace {

using Composer = ZQCSendThreadViewController;

// The bubble list is one shared instance and the expiry date lies in the user defaults, so both
// outlive a test. They are cleared before each one, as an old date could start the expiry handling
// when the next composer opens. Each test installs its own bubble service before opening the list.
class ZQCSendThreadBubbleListTest : public composertest::ComposerToolBarFixture {
protected:
    void SetUp() override {
        ComposerToolBarFixture::SetUp();
        ZQCBubbleListView::resetForTesting();
        base::UserDefaults::standard().removeObject(ZQCBubbleTipView::kExpireDateKey);
    }
    void TearDown() override {
        ZQCBubbleListView::resetForTesting();
        ComposerToolBarFixture::TearDown();
    }

    // The composer on screen with the list open and loaded.
    std::shared_ptr<ZQCBubbleListView> openList(size_t expectedCells) {
        openOnScreen(*forumParameters());
        tap(composer_->privilegeButton());
        tap(composer_->memberPanel()->bubbleButton());
        auto list = composer_->bubbleListView();
        // EXPECT is used because ASSERT cannot stand in a function that returns a value; the null
        // test comes first so that the wait never reads a missing list.
        EXPECT_TRUE(list && runUntil([&] { return list->cells().size() == expectedCells; }));
        settle();
        return list;
    }

    // Where the selection overlay stands, as a slot.
    static ui::Point markedOrigin(const ZQCBubbleListView& list) {
        return list.currentBubble() && !list.currentBubble()->isHidden() ? list.currentBubble()->frame().origin
                                                                         : ui::Point{-1, -1};
    }

    std::shared_ptr<peer::BubbleCommands> bubbles_;
};

TEST_F(ZQCSendThreadBubbleListTest, TheListShowsTheOfferedBubblesFourToAPageWithTheirPictures) {
    bubbles_ = peer::BubbleCommands::install(server_, kSignSuffix, *pictures_);
    auto list = openList(7);
    ASSERT_EQ(list->cells().size(), 7u);
    // A 768-point panel: columns at 160 and 464, rows at 8 and 102, then the
    // next page one panel width on.
    const ui::Point slots[] = {{160, 8}, {464, 8}, {160, 102}, {464, 102}, {928, 8}, {1232, 8}, {928, 102}};
    // Cells fill a page row by row, and each further page adds 768 to x: cell 4 is at 160 + 768 =
    // 928 and cell 5 at 464 + 768 = 1232. Cell 6 starts the second row of that page.
    for (size_t i = 0; i < std::size(slots); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list->cells()[i]->frame(), (ui::Rect{slots[i].x, slots[i].y, 144, 86}));
    }
    EXPECT_EQ(list->cells()[0]->bubbleCode(), "0");
    EXPECT_EQ(list->cells()[0]->bubbleButton()->imageForState(ui::ControlState::Normal),
              ZQCSkinImage::imageForKey("icon_choose_no"));
    // Seven cells at four to a page need two pages, the second one only partly filled.
    EXPECT_EQ(list->pageControl()->numberOfPages(), 2);
    EXPECT_EQ(list->scrollView()->contentSize().width, 2 * 768.0);
    EXPECT_TRUE(list->loadingIndicator()->isHidden());
    // Each bubble shows its picture.
    ASSERT_TRUE(runUntil([&] {
        // Starts at 1 because cell 0 carries a fixed icon on its button and has no picture to wait
        // for.
        for (size_t i = 1; i < list->cells().size(); ++i)
            if (!list->cells()[i]->thumbImageView()->image())
                return false;
        return true;
    }));
    // No bubble yet: the mark stands on the first cell.
    EXPECT_EQ(markedOrigin(*list), (ui::Point{160, 8}));
    EXPECT_FALSE(list->isUsingBubble());
    // The trial bubble wears its badge.
    bool badged = false;
    // The badge is found among the cell's subviews by its image, so the check does not depend on
    // its position in the cell.
    for (const auto& view : list->cells()[2]->subviews())
        if (auto badge = std::dynamic_pointer_cast<ui::ImageView>(view))
            badged = badged || badge->image() == ZQCSkinImage::imageForKey("icon_astrict");
    EXPECT_TRUE(badged);
    // Swiping to the second page moves the dots.
    list->scrollView()->setContentOffset({768, 0});
    EXPECT_EQ(list->pageControl()->currentPage(), 1);
}

// Chooses a bubble the user may use and follows it from the waiting state to the answer, then
// takes it off again through the first cell.
TEST_F(ZQCSendThreadBubbleListTest, AUsableBubbleIsSetThenPreviewedBehindTheText) {
    bubbles_ = peer::BubbleCommands::install(server_, kSignSuffix, *pictures_);
    auto list = openList(7);
    (void)base::UserDefaults::standard().setObject(ZQCBubbleTipView::kExpireDateKey, base::Value("1700000000"));
    const auto cell = list->cells()[1];
    cell->bubbleButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // On its way: the spinner on the chosen cell.
    EXPECT_EQ(markedOrigin(*list), cell->frame().origin);
    // Read directly after the tap, before the wait lets the service answer; later the spinner is
    // gone and this state can no longer be seen.
    EXPECT_FALSE(list->currentLoadingIndicator()->isHidden());
    ASSERT_TRUE(runUntil([&] { return composer_->previewBubbleBgView() != nullptr; }));
    settle();
    EXPECT_EQ(bubbles_->choices(), (std::vector<std::string>{"101"}));
    EXPECT_EQ(bubbles_->currentOf(kTicket), "101");
    EXPECT_EQ(list->preBubbleCode(), "101");
    EXPECT_TRUE(list->isUsingBubble());
    EXPECT_TRUE(list->currentLoadingIndicator()->isHidden());
    EXPECT_FALSE(list->currentMark()->isHidden());
    EXPECT_EQ(composer_->bubbleFormat(), std::optional<std::string>(peer::BubbleCommands::kFormat));
    // The date written before the tap has been replaced by "-1", so the expiry of an earlier
    // bubble cannot be applied to the new one.
    EXPECT_EQ(base::UserDefaults::standard().string(ZQCBubbleTipView::kExpireDateKey), "-1");
    EXPECT_TRUE(logged("consume_20"));
    EXPECT_FALSE(composer_->dotImageViewForBubble()->isHidden());

    // "No bubble" takes it off again without an offer.
    list->cells()[0]->bubbleButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // Choosing code "0" goes to the service like any other choice, so the preview disappears only
    // after its answer.
    ASSERT_TRUE(runUntil([&] { return composer_->previewBubbleBgView() == nullptr; }));
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    EXPECT_EQ(bubbles_->currentOf(kTicket), "0");
    EXPECT_EQ(markedOrigin(*list), (ui::Point{160, 8}));
    EXPECT_FALSE(list->isUsingBubble());
}

// Takes two locked bubbles through their alerts: cell 3 leads to the membership store, cell 2 to a
// trial. The service's list of choices shows which taps really reached it.
TEST_F(ZQCSendThreadBubbleListTest, ALockedBubbleOffersItsTrialOrTheMembershipFirst) {
    composertest::ScreenCommandRecorder store(ZQCMemberStoreMessageDataConfig::kOpenCommand);
    bubbles_ = peer::BubbleCommands::install(server_, kSignSuffix, *pictures_);
    auto list = openList(7);

    // The members' bubble: the offer, and on "取消" the mark goes back.
    list->cells()[3]->bubbleButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "提示");
    EXPECT_EQ(alerts[0]->message(), "开通超级会员即可使用");
    EXPECT_TRUE(logged("consume_19"));
    // Cancelling has to move the mark back to the bubble in use, here the first cell, since the
    // tap had already led away from it.
    alerts[0]->tapButton(alerts[0]->cancelButtonIndex());
    settle();
    EXPECT_TRUE(store.configs.empty());
    EXPECT_EQ(markedOrigin(*list), (ui::Point{160, 8}));

    // "立即开通" opens the store from the composer's navigation.
    list->cells()[3]->bubbleButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    alerts[0]->tapButton(alerts[0]->firstOtherButtonIndex());
    settle();
    ASSERT_EQ(store.configs.size(), 1u);
    EXPECT_EQ(store.last<ZQCMemberStoreMessageDataConfig>()->navigationController.lock(), navigation_);
    EXPECT_TRUE(bubbles_->choices().empty()) << "a locked bubble is never sent unasked";

    // The trial: three days from today, then the choice on "立即使用".
    list->cells()[2]->bubbleButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "“夏日柠檬” 3天使用权");
    // Only the word between the two dates is looked for, as the dates themselves depend on the day
    // of the test clock.
    EXPECT_NE(alerts[0]->message().find(" 至 "), std::string::npos);
    alerts[0]->tapButton(alerts[0]->firstOtherButtonIndex());
    ASSERT_TRUE(runUntil([&] { return composer_->previewBubbleBgView() != nullptr; }));
    EXPECT_EQ(bubbles_->choices(), (std::vector<std::string>{"102"}));
    EXPECT_EQ(list->preBubbleCode(), "102");
    // Index 1 here is the bubble of cell 2, because the data array has no entry for the "no
    // bubble" cell.
    EXPECT_TRUE(list->bubbleDataArray()[1]->canUse()) << "the trial runs";
}

TEST_F(ZQCSendThreadBubbleListTest, ABubbleFoundEndedAtOpeningIsTakenOffAtTheService) {
    bubbles_ = peer::BubbleCommands::install(server_, kSignSuffix, *pictures_);
    // Cut to whole seconds so that the text is a plain integer; a floating-point value would be
    // written with decimals. A hundred seconds back is clearly over for the test clock.
    const auto ended = static_cast<int64_t>(base::Date::now().unixSeconds()) - 100;
    ASSERT_TRUE(base::UserDefaults::standard()
                    .setObject(ZQCBubbleTipView::kExpireDateKey, base::Value(std::to_string(ended)))
                    .ok());
    auto config = forumParameters();
    config->setBubbleUrl(std::string("http://img.example.com/old.png"), std::string(peer::BubbleCommands::kFormat),
                         std::to_string(ended));
    openOnScreen(*config);
    ASSERT_TRUE(runUntil([&] { return !bubbles_->choices().empty(); }));
    // Nobody tapped anything: opening alone sent "0", the code that takes the bubble off.
    EXPECT_EQ(bubbles_->choices(), (std::vector<std::string>{"0"}));
    EXPECT_FALSE(composer_->previewBubbleBgView());
    EXPECT_FALSE(ZQCBubbleListView::sharedInstance()->isUsingBubble());
    EXPECT_EQ(alertMessages().size(), 1u) << "the expiry alert";
}

// Enough bubbles to make the list ask for a second page of data, which is separate from the pages
// of four cells the user swipes through.
TEST_F(ZQCSendThreadBubbleListTest, AFullPageAsksForTheNextAndTheWholeListIsLaidOut) {
    std::vector<peer::BubbleCommands::Bubble> offered;
    for (int i = 0; i < 50; ++i)
        offered.push_back({std::to_string(200 + i), "气泡" + std::to_string(i), true, false, 0, ""});
    bubbles_ = peer::BubbleCommands::install(server_, kSignSuffix, *pictures_, offered);
    auto list = openList(51);
    EXPECT_EQ(list->pageLoaded(), 2);
    EXPECT_EQ(list->bubbleDataArray().size(), 50u);
    // 50 bubbles and the "no bubble" cell make 51; divided by 4 that is 12.75, so 13 pages.
    EXPECT_EQ(list->pageControl()->numberOfPages(), 13);
    // The last cell has index 50: twelve full pages hold 48, which leaves it third on page 12
    // counted from zero, in the left column of the second row. Its x is 160 + 9216 = 9376.
    EXPECT_EQ(list->cells().back()->frame().origin, (ui::Point{160 + 12 * 768.0, 102}));
}

} // namespace
