// The composer's content layout: the text's height, the scroll area's size
// and the offset that keeps the caret above the tool bar and the keyboard;
// a tap on the area, dragging it, keyboard height changes and status-bar
// changes.
#include "app/sendthread/ZQCSendThreadViewController.h"

#include "app/items/ZQCPBCellItem.h"
#include "app/sendthread/ZQCSendThreadCaretRoom.h"
#include "app/sendthread/ZQCSendThreadSeparateLinePrefixView.h"
#include "app/themes/ZQCPbBubbleBgView.h"
#include "app/widgets/ZQCAutoLayoutScrollView.h"
#include "app/widgets/ZQCPlaceHolderTextView.h"

#include "mxp/ui/FMExtensionGeometry.h"
#include "mxp/ui/Resolutions.h"

#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/ApplicationNotifications.h"
#include "platform/ui/text/Keyboard.h"
#include "platform/ui/text/TextEngine.h"
#include "platform/ui/text/TextField.h"
#include "platform/ui/view/TapGestureRecognizer.h"
#include "platform/ui/view/Window.h"

#include <algorithm>
#include <limits>

namespace {

// The text view is at least this high, so an empty or short body still offers a large area to tap:
// a fitting height of 120 becomes 200, one of 350 stays 350.
constexpr double kComposerTextLeastHeight = 200;
constexpr double kComposerTextHeightAnimation = 0.2;
constexpr double kComposerDragHideAnimation = 0.3;

// Compares in window coordinates, as the views have different parents. A missing or hidden view
// holds no point, so a hidden prefix row does not swallow taps meant for the text.
bool composerAreaHolds(const std::shared_ptr<ui::View>& view, const ui::Point& inWindow) {
    if (!view || view->isHidden())
        return false;
    return view->convertRectToView(view->bounds(), nullptr).contains(inWindow);
}

} // namespace

// Needs contentBgScrollView_ to exist already. The tap block and the status-bar observer both hold
// the composer weakly, since the composer itself owns the scroll view and the observer token.
void ZQCSendThreadViewController::setupContentTouches() {
    auto self = std::static_pointer_cast<ZQCSendThreadViewController>(base::sharedFrom(*this));
    contentBgScrollView_->setDelegate(std::static_pointer_cast<ui::TextViewDelegate>(self));
    std::weak_ptr<ZQCSendThreadViewController> weak = self;
    auto tap = ui::TapGestureRecognizer::create(self, [weak](ui::TapGestureRecognizer& recognizer) {
        auto composer = weak.lock();
        if (!composer)
            return;
        // The title and the prefix row take their own taps.
        const auto point = recognizer.locationInView(nullptr);
        if (composerAreaHolds(composer->titleField_, point) || composerAreaHolds(composer->prefixView_, point))
            return;
        composer->tapOnContent();
    });
    // The recognizer only listens in: touches still reach the views underneath, so buttons and
    // text fields in the area keep working.
    tap->setCancelsTouchesInView(false);
    contentBgScrollView_->addGestureRecognizer(tap);
    statusBarObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::kApplicationWillChangeStatusBarFrameNotification, nullptr, [weak](const base::Notification&) {
            if (auto composer = weak.lock())
                composer->reSetFrame();
        });
}

void ZQCSendThreadViewController::tapOnContent() {
    if (contentView_)
        contentView_->becomeFirstResponder();
}

// Runs on every status-bar frame change, which can come before the view is loaded or the text view
// is built; both are checked first.
void ZQCSendThreadViewController::reSetFrame() {
    if (isViewLoaded() && contentView_)
        contentView_->becomeFirstResponder();
}

// Each move of the caret, by typing or by a tap, runs the layout again and scrolls to the caret.
// Selections in other text views are ignored.
void ZQCSendThreadViewController::didChangeSelection(ui::TextView& view) {
    if (&view == contentView_.get())
        layoutScrollViewShouldSetContentOffset(true);
}

// Only a drag of the outer area counts; one in another scroll view returns at once. Panels, tool
// bar and keyboard go away inside one animation block so that they move together.
void ZQCSendThreadViewController::willBeginDragging(ui::ScrollView& scrollView) {
    if (&scrollView != contentBgScrollView_.get())
        return;
    ui::ViewAnimation::animate(kComposerDragHideAnimation, [this] {
        removeAllViews();
        adjustToolBarPositionWithKeyboardHeight(0, true);
        view()->endEditing(true);
    });
}

void ZQCSendThreadViewController::keyboardWillChangeFrame(const base::Notification& notification) {
    const double height = ui::Keyboard::frameIn(notification, ui::Keyboard::kFrameEndUserInfoKey).height();
    // A repeated notice with the same height changes nothing. A new height is stored before the
    // tool bar moves, and the caret layout later reads it from keyboardHeight_.
    if (height == keyboardHeight_)
        return;
    keyboardHeight_ = height;
    adjustToolBarPositionWithKeyboardHeight(height, true);
}

// Works in two steps: first the heights of text, bubble and scroll area, then, if asked, the
// offset that shows the caret. Returns early while the title, the line or the text view is still
// to be built, so it may be called during setup.
void ZQCSendThreadViewController::layoutScrollViewShouldSetContentOffset(bool scrollToCaret) {
    if (!contentView_ || !titleField_ || !lineView_)
        return;
    const double prefix = isHasPrefix_ && prefixView_ ? prefixView_->frame().height() : 0;
    // An unlimited height makes the text view report what its whole text needs at the present
    // width.
    const double fitting =
        contentView_->sizeThatFits({contentView_->frame().width(), std::numeric_limits<double>::max()}).height;
    textPlacement_.height = std::max(fitting, kComposerTextLeastHeight);
    ui::ViewAnimation::animate(kComposerTextHeightAnimation, [this] { applyTextPlacement(); });
    const bool framed = isUsingBubble() && previewBubbleBgView_;
    const auto insets = getBubbleEdgeInsets();
    if (framed) {
        // The bubble hugs the real text height, without the least height of 200. Text that needs
        // 120 with insets of 10 above and below gives a bubble of 140.
        FMExtension::setHeight(*previewBubbleBgView_, fitting + insets.top + insets.bottom);
        const auto stretch = ZQCPBCellItem::getBubbleImgLeftAndBottomInset(bubbleFormat_, true);
        previewBubbleBgView_->loadBubbleBgImage(
            bubbleUrl_.value_or(""), static_cast<int64_t>(view()->bounds().width() - 30),
            static_cast<int64_t>(stretch.bottom), static_cast<int64_t>(stretch.left));
    }
    if (!contentBgScrollView_)
        return;
    const double content = framed ? previewBubbleBgView_->frame().height() : textPlacement_.height;
    // The area's content view takes this size, and touches reach only what
    // lies inside it: it never ends above the text.
    const double rows = prefix + titleField_->frame().height() + lineView_->frame().height() + content;
    // The larger value matters with a short bubble. With title and line taking 45 and a bubble of
    // 140, the rows end at 185, but a text view of 200 starting at 45 ends at 245, and that is
    // used.
    contentBgScrollView_->setContentSize(
        {contentBgScrollView_->frame().width(), std::max(rows, contentView_->frame().maxY())});
    if (!scrollToCaret)
        return;

    ZQCSendThreadCaretRoom room;
    room.prefix = prefix;
    // The caret's depth is measured, not asked for: the text for the caret position is laid out at
    // the text view's width with word wrapping, and its height tells how far down the caret is.
    const auto text = ZQCSendThreadCaretRoom::caretText(contentView_->text(), contentView_->selectedRange().location);
    room.caretHeight = ui::TextEngine::current()
                           ->sizeOfText(text, contentView_->font(),
                                        {contentView_->frame().width(), std::numeric_limits<double>::max()},
                                        ui::LineBreakMode::WordWrap)
                           .height;
    room.margin = ZQCSendThreadCaretRoom::caretMargin(Resolutions::resolution());
    room.toolBar = toolbar_ ? toolbar_->frame().height() : kToolBarHeight;
    room.title = titleField_->frame().height();
    room.titleLine = lineView_->frame().height();
    room.keyboard = keyboardHeight_;
    if (framed)
        room.bubbleInsets = insets.top + insets.bottom;
    // Before the view is in a window, the window's height is estimated as the view's own height
    // plus that of the bars.
    const auto window = view()->window();
    const double windowHeight =
        window ? window->bounds().height() : view()->bounds().height() + ZQCSendThreadCaretRoom::kBarsHeight;
    contentBgScrollView_->setContentOffset({0, room.contentOffsetY(windowHeight)});
}
