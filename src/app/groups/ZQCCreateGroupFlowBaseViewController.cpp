/*
 * Keeps the input of a wizard step clear of the keyboard by growing and scrolling its page.
 * Keyboard notifications, observed between viewWillAppear() and viewWillDisappear(), lead to
 * keyboardFrameWillChange(), which stores the height, asks the step's keyboardWillShow() for an
 * offset and applies it; keyboardWillHide() undoes both changes. The scroll callbacks share a
 * dragging flag with the hide observer, so the page is not reset under the user's finger. Taps and
 * downward drags end in resignAllFirstResponder(), which a step overrides to give up its input.
 */
#include "app/groups/ZQCCreateGroupFlowBaseViewController.h"

#include "app/themes/ZQCResColor.h"
#include "app/uifoundation/ZQCNavigationCustomItem.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/SharedRoot.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/text/Keyboard.h"
#include "platform/ui/text/TextField.h"
#include "platform/ui/text/TextInput.h"
#include "platform/ui/text/TextView.h"
#include "platform/ui/view/TapGestureRecognizer.h"
#include "platform/ui/view/Touch.h"

#include <algorithm>
#include <cmath>

namespace {

// viewWillDisappear() removes observers by these names, so the list has to match what
// viewWillAppear() registers; a name left out would keep a covered step reacting to another
// screen's keyboard. The text change observers are not listed and stay in place.
constexpr const char* kKeyboardNotifications[] = {ui::Keyboard::kWillShowNotification,
                                                  ui::Keyboard::kWillHideNotification,
                                                  ui::Keyboard::kWillChangeFrameNotification};
constexpr double kKeyboardHideDuration = 0.25;

} // namespace

// The page may outlive this object because scrollView() hands out shared ownership, so it is
// detached here. The member is tested directly, since calling scrollView() would create a page
// during destruction.
ZQCCreateGroupFlowBaseViewController::~ZQCCreateGroupFlowBaseViewController() {
    if (scrollView_)
        scrollView_->setDelegate({});
}

const std::shared_ptr<ui::ScrollView>& ZQCCreateGroupFlowBaseViewController::scrollView() {
    if (!scrollView_) {
        scrollView_ = ui::ScrollView::create(view()->bounds());
        scrollView_->setBackgroundColor(ui::Color::opaqueWhite());
        // The scroll callbacks compare this tag, so a step can be the delegate of further scroll
        // views without their movement touching the keyboard state.
        scrollView_->setTag(kScrollViewTag);
        scrollView_->setShowsVerticalScrollIndicator(false);
        scrollView_->setScrollsToTop(false);
        scrollView_->setDelegate(base::weakFrom(*this));
    }
    return scrollView_;
}

void ZQCCreateGroupFlowBaseViewController::navRightItemButtonClick(ui::Button&) {
}
void ZQCCreateGroupFlowBaseViewController::textFieldValueChanged(const base::Notification&) {
}
void ZQCCreateGroupFlowBaseViewController::textViewValueChanged(const base::Notification&) {
}
void ZQCCreateGroupFlowBaseViewController::resignAllFirstResponder() {
}

// Called after currentKeyboardHeight_ is updated, so an override can compute with it. Zero leaves
// the page at its top with no extra height.
double ZQCCreateGroupFlowBaseViewController::keyboardWillShow() {
    return 0;
}

// Drops the extra height added by keyboardFrameWillChange() and scrolls back to the top. It also
// runs when a step disappears or the page stops coasting, so an override has to cope with no
// keyboard being up.
void ZQCCreateGroupFlowBaseViewController::keyboardWillHide() {
    auto page = scrollView();
    const ui::Size size = view()->bounds().size;
    ui::ViewAnimation::animate(kKeyboardHideDuration, [page, size] { page->setContentSize(size); });
    page->setContentOffset({0, 0}, true);
}

// With a view 600 high and a keyboard of 250, the limit is 600 - 250 - 20 = 330. An input ending
// at 400 needs an offset of 70; one ending at 300, or exactly at 330, needs 0. The result is never
// negative.
double ZQCCreateGroupFlowBaseViewController::offsetKeepingInputAboveKeyboard(double inputBottom, double viewHeight,
                                                                             double keyboardHeight) {
    const double limit = viewHeight - keyboardHeight - kKeyboardGap;
    return inputBottom < limit ? 0 : inputBottom - limit;
}

// The bottom edge is converted to the page's coordinates, so an input nested in other views works
// too. It reads scrollView_ without creating it, so the page has to exist by then; viewDidLoad()
// sees to that.
double ZQCCreateGroupFlowBaseViewController::offsetKeepingAboveKeyboard(const ui::View& input) {
    const double bottom = input.convertRectToView(input.bounds(), scrollView_.get()).maxY();
    return offsetKeepingInputAboveKeyboard(bottom, view()->bounds().height(),
                                           static_cast<double>(currentKeyboardHeight_));
}

void ZQCCreateGroupFlowBaseViewController::observeTextChanges(
    const char* name, void (ZQCCreateGroupFlowBaseViewController::*handler)(const base::Notification&)) {
    auto& center = base::NotificationCenter::defaultCenter();
    const auto owner = base::weakFrom(*this);
    // Removing the earlier registration first means that a step calling this twice still gets one
    // callback per change. The handlers are virtual, so the member pointer reaches the step's
    // override.
    center.removeObserver(owner, name, nullptr);
    center.addObserver(owner, name, nullptr,
                       [this, handler](const base::Notification& notification) { (this->*handler)(notification); });
}

void ZQCCreateGroupFlowBaseViewController::setTextFieldNotification() {
    observeTextChanges(ui::TextField::kTextDidChangeNotification,
                       &ZQCCreateGroupFlowBaseViewController::textFieldValueChanged);
}

void ZQCCreateGroupFlowBaseViewController::setTextViewNotification() {
    observeTextChanges(ui::TextView::kTextDidChangeNotification,
                       &ZQCCreateGroupFlowBaseViewController::textViewValueChanged);
}

void ZQCCreateGroupFlowBaseViewController::createRightItemButton() {
    // Any other type clears the bar item and the reference, so rightItemButton() returns nothing.
    if (navRightItemType_ != kNavRightItemNext && navRightItemType_ != kNavRightItemDone) {
        navigationItem()->setRightBarButtonItem(nullptr);
        rightItemButton_.reset();
        return;
    }
    const bool next = navRightItemType_ == kNavRightItemNext;
    const char* title = next ? "下一步" : "完成";
    // The item starts with the same title for both types; the width and the final title follow the
    // type. For kNavRightItemDone that is 70 by 44 and "完成".
    auto item = ZQCNavigationCustomItem::itemWithTitle("下一步", ZQCNavigationItemTypeRight);
    item->customItemWithType(ZQCNavigationItemTypeRight, next ? ui::Size{85, 44} : ui::Size{70, 44});
    auto button = item->contentBarItem();
    button->setTitle(std::string(title));
    button->addTarget(
        base::weakFrom(*this),
        [this](ui::Control& control, const ui::Event&) { navRightItemButtonClick(static_cast<ui::Button&>(control)); },
        ui::ControlEvent::TouchUpInside);
    item->setItemWithNavigationItem(*navigationItem());
    // Held weakly, so this class does not keep a replaced button alive.
    rightItemButton_ = button;
}

void ZQCCreateGroupFlowBaseViewController::viewDidLoad() {
    ZQCSlideBackViewController::viewDidLoad();
    auto page = scrollView();
    // The frame is copied from the old view before the page takes its place. From setView() on,
    // view() and scrollView() are the same object, so later reads of view()->bounds() give the
    // page's own visible size.
    page->setFrame(view()->bounds());
    setView(page);
    page->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    auto tap = ui::TapGestureRecognizer::create(base::weakFrom(*this),
                                                [this](ui::TapGestureRecognizer&) { resignAllFirstResponder(); });
    tap->setDelegate(base::weakFrom(*this));
    page->addGestureRecognizer(tap);
    ZQCCategory::setBackButtonNotPressedStyle(*this);
    createRightItemButton();
}

void ZQCCreateGroupFlowBaseViewController::viewWillAppear(bool animated) {
    ZQCSlideBackViewController::viewWillAppear(animated);
    auto& center = base::NotificationCenter::defaultCenter();
    const auto owner = base::weakFrom(*this);
    center.addObserverSafely(owner, ui::Keyboard::kWillShowNotification, nullptr,
                             [this](const base::Notification& note) { keyboardFrameWillChange(note); });
    center.addObserverSafely(owner, ui::Keyboard::kWillChangeFrameNotification, nullptr,
                             [this](const base::Notification& note) { keyboardFrameWillChange(note); });
    // A downward drag closes the keyboard and so can cause this notification itself. Resetting the
    // page at that moment would pull it from under the finger; didEndDecelerating() does it
    // afterwards.
    center.addObserverSafely(owner, ui::Keyboard::kWillHideNotification, nullptr, [this](const base::Notification&) {
        if (!isScrollViewDragging_)
            keyboardWillHide();
    });
}

void ZQCCreateGroupFlowBaseViewController::viewWillDisappear(bool animated) {
    auto& center = base::NotificationCenter::defaultCenter();
    // The observers go first, so the hide notification caused by resignAllFirstResponder() no
    // longer arrives here. The reset is then made directly, whatever the dragging flag says.
    for (const char* name : kKeyboardNotifications)
        center.removeObserver(base::weakFrom(*this), name, nullptr);
    resignAllFirstResponder();
    keyboardWillHide();
    ZQCSlideBackViewController::viewWillDisappear(animated);
}

void ZQCCreateGroupFlowBaseViewController::keyboardFrameWillChange(const base::Notification& notification) {
    // A frame that only moves the keyboard off screen is no keyboard.
    const ui::Rect end = ui::Keyboard::frameIn(notification, ui::Keyboard::kFrameEndUserInfoKey);
    // Only frame changes are tested for visibility; a show notification always passes, as it
    // announces a keyboard that is still on its way.
    if (notification.name() == ui::Keyboard::kWillChangeFrameNotification && !ui::Keyboard::shared().isVisible())
        return;
    // Stored before keyboardWillShow() runs, because offsetKeepingAboveKeyboard() reads it.
    currentKeyboardHeight_ = static_cast<int64_t>(std::lround(end.height()));
    const double offset = keyboardWillShow();
    auto page = scrollView();
    const ui::Size size = view()->bounds().size;
    // The content grows by just the offset, which makes that much scrolling possible: a view 600
    // high with an offset of 70 gets content 670 high and can rest at 70.
    page->setContentSize({size.width, size.height + offset});
    page->setContentOffset({0, offset});
}

void ZQCCreateGroupFlowBaseViewController::didScroll(ui::ScrollView& page) {
    if (page.tag() != kScrollViewTag)
        return;
    const double y = page.contentOffset().y;
    // Dragging the page down closes the keyboard.
    if (isScrollViewDragging_ && y < lastScrollViewContentOffsetY_)
        resignAllFirstResponder();
    // Recorded for programmatic scrolling as well, so the next drag is compared with where the
    // page really is. A drag from 70 to 60 counts as downward and closes the keyboard.
    lastScrollViewContentOffsetY_ = y;
}

void ZQCCreateGroupFlowBaseViewController::willBeginDragging(ui::ScrollView& page) {
    if (page.tag() == kScrollViewTag)
        isScrollViewDragging_ = true;
}

void ZQCCreateGroupFlowBaseViewController::didEndDragging(ui::ScrollView& page, bool) {
    if (page.tag() == kScrollViewTag)
        isScrollViewDragging_ = false;
}

// Makes up for a hide notification that was skipped during the drag.
void ZQCCreateGroupFlowBaseViewController::didEndDecelerating(ui::ScrollView& page) {
    if (page.tag() == kScrollViewTag)
        keyboardWillHide();
}

bool ZQCCreateGroupFlowBaseViewController::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&,
                                                                               const ui::Touch& touch) {
    // Walks up from the touched view, so a touch on a label inside a button counts as the
    // button's. Refusing it keeps the page's tap recognizer from closing the keyboard. The walk
    // ends at the page, and a touch that met no control or text input is accepted.
    for (auto view = touch.view(); view; view = view->superview()) {
        // Text views take their taps as controls do.
        if (dynamic_cast<ui::Control*>(view.get()) || dynamic_cast<ui::TextInput*>(view.get()))
            return false;
        if (view == scrollView_)
            break;
    }
    return true;
}
