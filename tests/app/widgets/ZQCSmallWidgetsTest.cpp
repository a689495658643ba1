/*
 * Tests five small widgets, one test for each, on a shared fixture. Each test builds its widget,
 * changes it through its public calls and reads back frames, pictures, view parents or drawn
 * pixels. Widgets that take typing are first put in the window and made first responder.
 */
#include "app/widgets/ZQCAutoLayoutScrollView.h"
#include "app/widgets/ZQCBadgeView.h"
#include "app/widgets/ZQCInsetsLabel.h"
#include "app/widgets/ZQCPageControl.h"
#include "app/widgets/ZQCPlaceHolderTextView.h"
#include "app/widgets/ZQCViewBadge.h"
#include "platform/ui/TextEngineScope.h"
#include "support/UiTestFixture.h"

#include "app/support/AppTestHome.h"
#include "app/themes/ZQCSkinImage.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/image/Renderer.h"
#include "platform/ui/text/FixedTextEngine.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

class SmallWidgetsTest : public zqtest::UiTest {
protected:
    zqtest::AppTestHome home_;
    // Replaces the text engine with fixed metrics, so that text sizes and drawn pixels do not
    // depend on the fonts of the machine.
    zqtest::TextEngineScope engine_{std::make_shared<ui::FixedTextEngine>()};
};

TEST_F(SmallWidgetsTest, InsetsLabelDrawsItsTextInsideTheInsets) {
    auto label = ZQCInsetsLabel::create({0, 0, 100, 20}, {2, 5, 2, 5});
    // The insets run top, left, bottom, right: x = 5, y = 2, width 100 - 5 - 5 = 90, height 20 - 2
    // - 2 = 16.
    EXPECT_EQ(label->textDrawingRect(), ui::Rect(5, 2, 90, 16));
    label->setTextColor(ui::Color::black());
    label->setText("四个汉字");
    // At scale 1 a pixel is a point, so the columns scanned below are label coordinates.
    auto picture = ui::Renderer::snapshot(*label, 1);
    ASSERT_TRUE(picture);
    // Fixed metrics draw each character as a box: nothing left of the left
    // inset, ink right of it.
    bool inkBeforeInset = false;
    bool inkAfterInset = false;
    // The top byte of each pixel is its alpha, so a non-zero value means ink of whatever colour.
    // Columns 0 to 4 are the left inset.
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 5; ++x)
            inkBeforeInset |= (picture->argb(x, y) >> 24) != 0;
        for (int x = 5; x < 12; ++x)
            inkAfterInset |= (picture->argb(x, y) >> 24) != 0;
    }
    EXPECT_FALSE(inkBeforeInset);
    EXPECT_TRUE(inkAfterInset);
}

TEST_F(SmallWidgetsTest, PlaceholderShowsOnlyWhileTheTextIsEmpty) {
    auto silent = ZQCPlaceHolderTextView::create({0, 0, 300, 100});
    silent->setText("");
    // The label is made during layout, so a layout pass has to run before its absence means
    // anything.
    silent->layoutIfNeeded();
    EXPECT_FALSE(silent->placeHolderLabel()) << "an empty placeholder never shows a label";

    auto view = ZQCPlaceHolderTextView::create({0, 0, 300, 100});
    window_->addSubview(view);
    view->setPlaceholder("说点什么吧");
    view->layoutIfNeeded();
    auto label = view->placeHolderLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->frame().origin, (ui::Point{8, 8}));
    // 300 less a margin of 8 on both sides.
    EXPECT_EQ(label->frame().width(), 284);
    EXPECT_EQ(label->alpha(), 1);
    EXPECT_EQ(label->textColor(), ui::Color::lightGray());

    ASSERT_TRUE(view->becomeFirstResponder());
    view->insertText("好");
    // The label stays in place and only its alpha changes, which is why the same pointer can be
    // checked through the rest of the test.
    EXPECT_EQ(label->alpha(), 0) << "the first character hides it";
    view->deleteBackward();
    EXPECT_EQ(label->alpha(), 1) << "deleting the last shows it again";
    view->setText("草稿");
    EXPECT_EQ(label->alpha(), 0);
    view->setText("");
    EXPECT_EQ(label->alpha(), 1);

    auto other = ZQCPlaceHolderTextView::create({0, 0, 300, 100});
    window_->addSubview(other);
    ASSERT_TRUE(other->becomeFirstResponder());
    other->insertText("别处");
    // The first view is still empty here, so its label would vanish if it reacted to text changes
    // in other text views.
    EXPECT_EQ(label->alpha(), 1) << "another view's typing leaves this one alone";
}

TEST_F(SmallWidgetsTest, AutoLayoutScrollViewKeepsItsSubviewsInTheContentView) {
    auto scroll = ZQCAutoLayoutScrollView::create({0, 0, 300, 400});
    EXPECT_EQ(scroll->customContentView()->frame(), ui::Rect(0, 0, 300, 400));
    EXPECT_EQ(scroll->customContentView()->superview(), scroll);
    auto first = ui::View::create({0, 0, 10, 10});
    auto second = ui::View::create({0, 0, 10, 10});
    scroll->addSubview(first);
    scroll->addSubview(second);
    EXPECT_EQ(first->superview(), scroll->customContentView());
    scroll->bringSubviewToFront(first);
    // The last subview is the front-most one. Reordering has to reach the content view too,
    // because that is where the subviews really live.
    EXPECT_EQ(scroll->customContentView()->subviews().back(), first);
    scroll->sendSubviewToBack(first);
    EXPECT_EQ(scroll->customContentView()->subviews().front(), first);
    scroll->setContentSize({300, 900});
    // Setting the content size also resizes the content view, so the two agree.
    EXPECT_EQ(scroll->customContentView()->frame(), ui::Rect(0, 0, 300, 900));
    EXPECT_EQ(scroll->contentSize(), (ui::Size{300, 900}));
}

TEST_F(SmallWidgetsTest, PageControlPicturesFollowTheCurrentPage) {
    auto dots = ZQCPageControl::create({0, 0, 200, 37});
    dots->setNumberOfPages(3);
    auto lit = ZQCSkinImage::imageForKey("icon_dot_personal_1");
    dots->setImagePageStateHighlighted(lit);
    dots->setCurrentPage(0);
    // Reads the picture shown on one dot through the image view that the page control put into it.
    auto pictureOf = [&](size_t page) {
        return ZQCPageControl::imageViewForSubview(dots->indicatorViews()[page])->image();
    };
    EXPECT_EQ(pictureOf(0), lit);
    dots->setCurrentPage(2);
    EXPECT_EQ(pictureOf(2), lit);
    EXPECT_EQ(pictureOf(0), nullptr) << "without a normal picture the other dots keep the platform's look";
    EXPECT_EQ(pictureOf(1), nullptr);

    auto dim = ZQCSkinImage::imageForKey("icon_dot_personal_2");
    dots->setImagePageStateNormal(dim);
    // The current page has not changed, so the dots are brought up to date by an explicit call.
    dots->updateDotImageForPageState();
    EXPECT_EQ(pictureOf(0), dim);
    EXPECT_EQ(pictureOf(2), lit);
    // Several updates have run by now. Each has to reuse the dot's image view, or the views would
    // pile up.
    EXPECT_EQ(dots->indicatorViews()[0]->subviews().size(), 1u) << "one picture view per dot";
}

TEST_F(SmallWidgetsTest, ABadgeAttachedToAViewIsMadeOnceAtTheRememberedFrame) {
    auto cell = ui::View::create({0, 0, 300, 60});
    EXPECT_EQ(ZQCViewBadge::badgeViewFrame(*cell), ui::Rect());
    // Only the origin matters in this frame. Its size is zero, and the badge has its height once a
    // number is displayed.
    ZQCViewBadge::setBadgeViewFrame(*cell, {270, 5, 0, 0});
    auto badge = ZQCViewBadge::badgeView(*cell);
    EXPECT_EQ(ZQCViewBadge::badgeView(*cell), badge);
    EXPECT_EQ(badge->superview(), cell);
    EXPECT_EQ(badge->frame().origin, (ui::Point{270, 5}));
    badge->displayRedNum(5);
    EXPECT_EQ(badge->frame().size.height, ZQCBadgeView::kHeight);

    ZQCViewBadge::clearBadgeView(*cell);
    EXPECT_EQ(badge->superview(), nullptr);
    auto again = ZQCViewBadge::badgeView(*cell);
    EXPECT_NE(again, badge);
    // Clearing drops the badge but not the remembered frame, so the next badge is a new object at
    // the same place.
    EXPECT_EQ(again->frame().origin, (ui::Point{270, 5}));

    auto own = ZQCBadgeView::create();
    ZQCViewBadge::setBadgeView(*cell, own);
    EXPECT_EQ(ZQCViewBadge::badgeView(*cell), own);

    // From here the test gives up its own references, the cell last. If the attachment kept either
    // the badge or its record alive, the count or the weak pointer would show it.
    std::weak_ptr<ZQCBadgeView> left = own;
    own.reset();
    again.reset();
    badge.reset();
    cell.reset();
    EXPECT_EQ(ZQCViewBadge::attachedCountForTesting(), 0u) << "nothing stays attached to a view gone";
    EXPECT_TRUE(left.expired());
}

} // namespace
