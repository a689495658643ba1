// The post cell's copy menu and the touches on its body.

#include "app/thread/ZQCPBCell.h"

#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQRichTextVO.h"
#include "app/richtext/ZQCBelow7RichTextView.h"
#include "app/richtext/ZQCRichTextVoiceButtons.h"
#include "app/thread/ZQCPBCellHost.h"
#include "app/utils/ZQCWindowSize.h"
#include "mxp/ui/FMExtensionGeometry.h"
#include "mxp/ui/Hardware.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/Pasteboard.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/view/GestureRecognizer.h"
#include "platform/ui/view/Touch.h"

using namespace FMExtension;

namespace {

// The menu item, canPerformMenuAction and performMenuAction find each other by this text.
constexpr const char* kCellCopyAction = "copy:";

bool onPhoneFamily() {
    return Hardware::deviceFamily() == Hardware::kDeviceFamilyPhone;
}

} // namespace

// A gesture begins only from the cell's top down to 12 points below the text, so a press on the
// replies further down starts none. Without a text view there is nothing to press.
bool ZQCPBCell::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    if (!pbRichTextView_)
        return false;
    const ui::Point point = recognizer.locationInView(this);
    const ui::Rect area{0, 0, static_cast<double>(getZQCScreenWidth()), bottom(*pbRichTextView_) + 12};
    return area.contains(point);
}

// The touch may land on a view inside the clip, so the walk goes up through all its superviews.
// Off the phone a press on a clip is let through.
bool ZQCPBCell::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) {
    if (!onPhoneFamily())
        return true;
    // On a phone a press on a voice clip plays it instead.
    for (auto view = touch.view(); view; view = view->superview())
        if (std::dynamic_pointer_cast<ZQCVoiceView>(view) || std::dynamic_pointer_cast<ZQCIMVoiceView>(view))
            return false;
    return true;
}

void ZQCPBCell::handleLongPress(ui::GestureRecognizer& recognizer) {
    // The recognizer reports further states for the same press; acting on the first alone opens
    // one menu.
    if (recognizer.state() != ui::GestureRecognizerState::Began)
        return;
    // Needed before the menu asks for its actions: on a phone canPerformMenuAction offers copying
    // only to the first responder.
    becomeFirstResponder();
    auto& menu = ui::MenuController::shared();
    menu.setTargetRect(bounds(), sharedView());
    menu.setMenuItems({{"复制", kCellCopyAction}});
    std::weak_ptr<ZQCPBCell> weak = std::static_pointer_cast<ZQCPBCell>(sharedView());
    // Registered before the menu is made visible, or its will-show notification would be missed.
    // The callback holds the cell weakly, as the cell keeps the token.
    menuShowToken_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::MenuController::kWillShowMenuNotification, nullptr, [weak](const base::Notification&) {
            if (auto cell = weak.lock())
                cell->menuWillShow();
        });
    menu.setMenuVisible(true, true);
}

void ZQCPBCell::menuWillShow() {
    addSubview(pbCopyMogoView_);
    // The show token gives way to the hide token, so the cell waits for one notification at a
    // time.
    menuShowToken_.reset();
    std::weak_ptr<ZQCPBCell> weak = std::static_pointer_cast<ZQCPBCell>(sharedView());
    menuHideToken_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::MenuController::kWillHideMenuNotification, nullptr, [weak](const base::Notification&) {
            if (auto cell = weak.lock())
                cell->menuWillHide();
        });
}

// Undoes what handleLongPress and menuWillShow set up: the responder state, the overlay and the
// observer.
void ZQCPBCell::menuWillHide() {
    resignFirstResponder();
    pbCopyMogoView_->removeFromSuperview();
    menuHideToken_.reset();
}

bool ZQCPBCell::canPerformMenuAction(std::string_view action) const {
    if (action != kCellCopyAction)
        return false;
    return !onPhoneFamily() || isFirstResponder();
}

void ZQCPBCell::performMenuAction(std::string_view action) {
    if (action == kCellCopyAction)
        copy();
}

void ZQCPBCell::copy() {
    // Only the floor's own text: not its replies, signature or author.
    const auto& vo = iPbCellItem_ ? iPbCellItem_->iRichTextVO : nullptr;
    // With no text to copy the pasteboard keeps its content; the responder is given up either way.
    if (vo && !vo->richTextCopyString.empty())
        ui::Pasteboard::general().setString(vo->richTextCopyString);
    resignFirstResponder();
}

void ZQCPBCell::touchesBegan(const ui::Touches& touches, const ui::Event&) {
    if (touches.empty())
        return;
    // Converted to the author bar's coordinates because the button's frame is given in them.
    const ui::Point point = touches.front()->locationInView(topCellView_.get());
    if (!topCellView_->favoriteAndCommentBtn()->frame().contains(point))
        favoriteAndCommentBtnClicked();
}

void ZQCPBCell::touchesEnded(const ui::Touches& touches, const ui::Event&) {
    if (touches.empty())
        return;
    // Read in the author bar's coordinates, as the bar starts at the cell's
    // top.
    const ui::Point point = touches.front()->locationInView(topCellView_.get());
    // A release over the text or the title counts as a press of the comment button; one anywhere
    // else does nothing here.
    if (pbRichTextView_ && pbRichTextView_->frame().contains(point))
        clickCommentButton();
    if (titleView_ && titleView_->frame().contains(point))
        clickCommentButton();
}
