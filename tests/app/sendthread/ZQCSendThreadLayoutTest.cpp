// The composer's content layout under a finger: keyboard height changes, the
// caret kept above the bar, dragging the text away, taps on the area, the
// tail changing while the screen is open, and the skin's fonts and bar.
#include "ComposerToolBarTestSupport.h"

#include "app/cells/ZQCRichMediaTipView.h"
#include "app/reply/ZQCEmoticonPanel.h"
#include "app/reply/ZQCMemberPanel.h"
#include "app/reply/ZQCRichMediaPanel.h"
#include "app/reply/ZQCTailPanel.h"
#include "app/sendthread/ZQCSendThreadCaretRoom.h"
#include "app/themes/ZQCNavigationBarSkin.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"
#include "app/widgets/ZQCAutoLayoutScrollView.h"
#include "app/widgets/ZQCPlaceHolderTextView.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/ApplicationNotifications.h"
#include "platform/ui/application/NavigationBar.h"
#include "platform/ui/text/Keyboard.h"
#include "platform/ui/text/TextField.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Composer = ZQCSendThreadViewController;

// The arithmetic of the caret's room on a pad: no prefix, a 43-point title,
// its 1-point line and the 47-point bar under a 768-point window.
TEST(ZQCSendThreadCaretRoomTest, TheOffsetLeavesTheCaretAboveBarAndKeyboard) {
    // The needed bottom is the sum of caret, margin, title, line, bar and keyboard. The margin for
    // 5 comes to 35, so the first case is 20 + 35 + 43 + 1 + 47 = 146. In the last, 400 + 126 +
    // 352 = 878 is 110 more than the window's 768, and the offset is 64 more than that, 174. The
    // sums that stay within the window need no offset.
    struct Case {
        double caret;
        double keyboard;
        double neededBottom;
        double offset;
    } const cases[] = {
        {20, 0, 146, 0},
        {20, 352, 498, 0},
        {400, 352, 878, 174},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caret + c.keyboard);
        ZQCSendThreadCaretRoom room;
        room.caretHeight = c.caret;
        room.margin = ZQCSendThreadCaretRoom::caretMargin(5);
        room.toolBar = 47;
        room.title = 43;
        room.titleLine = 1;
        room.keyboard = c.keyboard;
        EXPECT_EQ(room.neededBottom(), c.neededBottom);
        EXPECT_EQ(room.contentOffsetY(768), c.offset);
    }
    EXPECT_EQ(ZQCSendThreadCaretRoom::caretMargin(2), 50);
    EXPECT_EQ(ZQCSendThreadCaretRoom::caretMargin(3), 50);
    // With the caret at the start there is no text before it to measure, so a single letter stands
    // in and keeps the height of one line.
    EXPECT_EQ(ZQCSendThreadCaretRoom::caretText("", 0), "A");
    EXPECT_EQ(ZQCSendThreadCaretRoom::caretText("一行字", 0), "A");
    EXPECT_EQ(ZQCSendThreadCaretRoom::caretText("一行字", 2), "一行");
}

class ZQCSendThreadLayoutTest : public composertest::ComposerToolBarFixture {
protected:
    // The keyboard changing its height, as an input method's bar does.
    static void keyboardBecomes(double height) {
        const auto shown = ui::Keyboard::shownFrame();
        const ui::Rect end{0, shown.maxY() - height, shown.width(), height};
        auto info = base::Dictionary::create({
            {ui::Keyboard::kFrameBeginUserInfoKey, ui::toString(shown)},
            {ui::Keyboard::kFrameEndUserInfoKey, ui::toString(end)},
            {ui::Keyboard::kAnimationDurationUserInfoKey, ui::Keyboard::kAnimationDuration},
        });
        base::NotificationCenter::defaultCenter().post(ui::Keyboard::kWillChangeFrameNotification, nullptr, info);
    }

    // The bottom of the caret's line, in the window.
    double caretBottomInWindow() const {
        const auto& text = composer_->contentView();
        const auto layout = text->textLayout();
        const auto line = layout.lineIndexForCharacter(text->selectedRange().location);
        if (!line)
            return 0;
        const auto& stop = layout.lines()[*line];
        const double y = text->textContainerInset().top + stop.top + stop.height;
        return text->convertPointToView({0, y}, nullptr).y;
    }

    double toolBarTopInWindow() const { return composer_->toolbar()->convertPointToView({0, 0}, nullptr).y; }

    // Each line ends in a break, so after a paste the caret stands on an empty line below the last
    // one and has one line more to clear than the count says.
    static std::string manyLines(int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "第" + std::to_string(i + 1) + "行：湖边的风很大，我们拍了很多照片\n";
        return text;
    }
};

TEST_F(ZQCSendThreadLayoutTest, TheBarFollowsEveryKeyboardHeightChange) {
    openOnScreen(*forumParameters());
    // The starting height is read from the keyboard instead of being fixed, so the cases are steps
    // from it: 36 more, 88 more and back to the start.
    const double first = ui::Keyboard::shownFrame().height();
    ASSERT_EQ(composer_->toolBarBottomConstant(), -first);
    for (const double height : {first + 36, first + 88, first}) {
        SCOPED_TRACE(height);
        keyboardBecomes(height);
        settle();
        EXPECT_EQ(composer_->keyboardHeight(), height);
        EXPECT_EQ(composer_->toolBarBottomConstant(), -height);
        // From the bottom up the pieces stack without gaps: keyboard, tool bar, location tip,
        // scroll area. Moving the bar must therefore move the other two.
        EXPECT_EQ(composer_->toolbar()->frame().maxY(), viewHeight() - height);
        EXPECT_EQ(composer_->locationTip()->frame().maxY(), composer_->toolbar()->frame().y());
        EXPECT_EQ(composer_->contentBgScrollView()->frame().maxY(), composer_->locationTip()->frame().y());
    }
    // An open panel keeps the bar on it while the keyboard's height holds.
    tap(composer_->emojiButton());
    // A repeated announcement of the same height must not pull the bar from the panel's height to
    // the keyboard's.
    keyboardBecomes(first);
    settle();
    EXPECT_EQ(composer_->toolBarBottomConstant(), -Composer::kPanelHeight);
}

TEST_F(ZQCSendThreadLayoutTest, TheCaretStaysAboveTheBarAsTheTextGrowsAndMoves) {
    openOnScreen(*forumParameters());
    tap(composer_->contentView());
    ASSERT_TRUE(composer_->contentView()->isFirstResponder());
    const auto& area = composer_->contentBgScrollView();
    for (const int lines : {3, 20, 40}) {
        SCOPED_TRACE(lines);
        composer_->contentView()->setText("");
        // Pasting through the keyboard leaves the caret behind the new text, which is the position
        // the checks below are about.
        ASSERT_TRUE(ui::Keyboard::shared().paste(manyLines(lines)));
        settle();
        EXPECT_LE(caretBottomInWindow(), toolBarTopInWindow());
        EXPECT_GE(composer_->contentView()->frame().height(), 200);
        // The content must reach down to the text's lower edge, or its last lines could not be
        // scrolled into view.
        EXPECT_GE(area->contentSize().height, composer_->contentView()->frame().maxY());
        if (lines == 3) {
            EXPECT_EQ(area->contentOffset().y, 0) << "a short text needs no scrolling";
        }
    }
    EXPECT_GT(area->contentOffset().y, 0);
    // Back to the start: measured as one line, the area returns to the top.
    composer_->contentView()->setSelectedRange({0, 0});
    settle();
    EXPECT_EQ(area->contentOffset().y, 0);
}

TEST_F(ZQCSendThreadLayoutTest, DraggingTheTextHidesThePanelAndTheKeyboard) {
    struct Case {
        const char* name;
        // A plain function pointer suffices, as the lambdas capture nothing; null stands for the
        // case with just the keyboard up.
        std::shared_ptr<ui::Button> (*button)(const Composer&);
    } const cases[] = {
        {"keyboard", nullptr},
        {"emoticons",
         [](const Composer& c) {
             return c.emojiButton();
         }},
        {"rich media",
         [](const Composer& c) {
             return c.attButton();
         }},
        {"privileges",
         [](const Composer& c) {
             return c.privilegeButton();
         }},
    };
    openOnScreen(*forumParameters());
    composer_->contentView()->setText(manyLines(4));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous drag took the focus away, so each round starts by giving it back before
        // opening its panel.
        tap(composer_->contentView());
        if (c.button)
            tap(c.button(*composer_));
        // Measured after the panel is open, since the bar and with it the area's lower edge may
        // have moved. The drag is in window coordinates and runs 180 points upwards, from 300 to
        // 120 below the area's top.
        const auto area =
            composer_->contentBgScrollView()->convertRectToView(composer_->contentBgScrollView()->bounds(), nullptr);
        touches_.drag({area.center().x, area.y() + 300}, {area.center().x, area.y() + 120});
        settle();
        EXPECT_EQ(composer_->toolBarBottomConstant(), 0);
        EXPECT_EQ(composer_->toolbar()->frame().maxY(), viewHeight());
        EXPECT_FALSE(ui::Keyboard::shared().isVisible());
        EXPECT_FALSE(composer_->contentView()->isFirstResponder());
        for (const auto& panel : std::vector<std::shared_ptr<ui::View>>{
                 composer_->emojiPanel(), composer_->richMediaPanel(), composer_->memberPanel()})
            EXPECT_FALSE(shown(panel));
        for (const auto& button : {composer_->emojiButton(), composer_->attButton(), composer_->privilegeButton()})
            EXPECT_FALSE(button->isSelected());
    }
}

TEST_F(ZQCSendThreadLayoutTest, ATapOnTheAreaGivesTheTextTheFocusButTheTitleKeepsItsOwn) {
    openOnScreen(*forumParameters());
    ASSERT_TRUE(composer_->titleField()->isFirstResponder());
    const auto text = composer_->contentView()->convertRectToView(composer_->contentView()->bounds(), nullptr);
    // Below the text, in the area's empty part.
    touches_.tap({text.center().x, text.maxY() + 40});
    settle();
    EXPECT_TRUE(composer_->contentView()->isFirstResponder());

    tap(composer_->titleField());
    EXPECT_TRUE(composer_->titleField()->isFirstResponder());

    // The status bar changing its frame brings the focus to the text too.
    base::NotificationCenter::defaultCenter().post(ui::kApplicationWillChangeStatusBarFrameNotification);
    settle();
    EXPECT_TRUE(composer_->contentView()->isFirstResponder());
}

TEST_F(ZQCSendThreadLayoutTest, ATailChangeWhileOpenGivesTheFocusBackUnlessAPanelHoldsIt) {
    openOnScreen(*forumParameters());
    tap(composer_->contentView());
    // The tail panel leaves the keyboard's kind as it was: the focus returns.
    tap(composer_->privilegeButton());
    tap(composer_->memberPanel()->tailButton());
    ASSERT_TRUE(shown(composer_->tailPanel()));
    // Posted by hand in place of a change made in the panel; the composer answers by focusing the
    // text, and the tail panel closes.
    base::NotificationCenter::defaultCenter().post(ZQCTailPanel::kTailChangedNotification);
    settle();
    EXPECT_TRUE(composer_->contentView()->isFirstResponder());
    EXPECT_FALSE(shown(composer_->tailPanel()));

    // The emoticon panel holds the keyboard's place: nothing moves.
    tap(composer_->emojiButton());
    base::NotificationCenter::defaultCenter().post(ZQCTailPanel::kTailChangedNotification);
    settle();
    EXPECT_FALSE(composer_->contentView()->isFirstResponder());
    EXPECT_TRUE(shown(composer_->emojiPanel()));

    // Covered by another screen, the composer no longer hears it.
    tap(composer_->contentView());
    ASSERT_TRUE(composer_->contentView()->isFirstResponder());
    navigation_->pushViewController(ui::ViewController::create(), false);
    settle();
    // The covering screen must already have taken the focus, or the checks below would say nothing
    // about the notification.
    ASSERT_FALSE(composer_->contentView()->isFirstResponder());
    base::NotificationCenter::defaultCenter().post(ZQCTailPanel::kTailChangedNotification);
    settle();
    EXPECT_FALSE(composer_->titleField()->isFirstResponder());
    EXPECT_FALSE(composer_->contentView()->isFirstResponder());
}

// Title and text share the font for key C and the colour for key B, so a change to either key must
// show in both fields; the placeholder has its own key, E.
TEST_F(ZQCSendThreadLayoutTest, TitleAndTextTakeTheSkinsFontsAndTheBarItsTop) {
    openOnScreen(*forumParameters());
    const auto bold = ZQCResFont::boldFontForKey("C");
    EXPECT_EQ(composer_->titleField()->font(), bold);
    EXPECT_EQ(composer_->contentView()->font(), bold);
    EXPECT_EQ(composer_->titleField()->textColor(), ZQCResColor::contColorForKey("B"));
    EXPECT_EQ(composer_->contentView()->textColor(), ZQCResColor::contColorForKey("B"));
    EXPECT_EQ(composer_->titleField()->placeholderColor(), ZQCResColor::contColorForKey("E"));
    const auto& bar = navigation_->navigationBar();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->viewWithTag(ZQCNavigationBarSkin::kBackgroundTag)) << "the white title needs the skin's top";
}

} // namespace
