/*
 * Lays out a divider with an icon in it and rich text below, and runs a one-item copy menu for
 * that text. signatureHeight() lets a caller size the row without building the view, from the same
 * parts layoutUI() stacks. A long press makes the view first responder and opens the menu; the
 * menu's show notification then sets up the wait for its hide notification, which gives the
 * responder role up again. The two observer tokens hold that sequence's state.
 */
#include "app/cells/ZQCPBSignatureView.h"

#include "app/richtext/ZQCBelow7RichTextView.h"
#include "app/richtext/ZQRichTextDataParser.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "mxp/ui/Hardware.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/Pasteboard.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/view/LongPressGestureRecognizer.h"
#include "platform/ui/view/TapGestureRecognizer.h"

#include <algorithm>

namespace {

constexpr double kSignatureGap = 9;
constexpr double kSignatureLongPressSeconds = 0.3;
constexpr const char* kCopyAction = "copy:";

// Without the image the size is 0 by 0, and both the row height and the layout are worked out from
// that same size.
ui::Size tailIconSize() {
    auto icon = ZQCSkinImage::imageForKey(ZQCPBSignatureView::kTailIconName);
    return icon ? icon->size() : ui::Size{};
}

// A value object not measured yet has no height.
double measuredHeight(const ZQRichTextVO& signature) {
    return std::max(0.0, signature.richTextHight);
}

} // namespace

std::shared_ptr<ZQCPBSignatureView> ZQCPBSignatureView::createWithIdentifier(std::string identifier,
                                                                             std::shared_ptr<ZQRichTextVO> signature) {
    // Built in two steps because layoutUI() takes weak references to the view, which need the
    // owning shared_ptr.
    auto view =
        std::shared_ptr<ZQCPBSignatureView>(new ZQCPBSignatureView(std::move(identifier), std::move(signature)));
    view->layoutUI();
    return view;
}

ZQCPBSignatureView::ZQCPBSignatureView(std::string identifier, std::shared_ptr<ZQRichTextVO> signature)
    : ui::View({}), identifier_(std::move(identifier)), richTextVO_(std::move(signature)) {
}

// The gesture handlers capture a raw this, so each recognizer is disabled and detached before the
// view goes. The loop walks a copy of the list, so a change to the view's own list cannot disturb
// it.
ZQCPBSignatureView::~ZQCPBSignatureView() {
    menuShowToken_.reset();
    menuHideToken_.reset();
    for (const auto& recognizer : std::vector(gestureRecognizers())) {
        recognizer->setDelegate({});
        recognizer->setEnabled(false);
        recognizer->removeTarget(this);
    }
}

// Must stay the same sum as the frame height in layoutUI(). An icon 12 high and text 40 high give
// 12 + 9 + 40 = 61.
double ZQCPBSignatureView::signatureHeight(const std::shared_ptr<ZQRichTextVO>& signature) {
    if (!signature)
        return 0;
    return tailIconSize().height + kSignatureGap + measuredHeight(*signature);
}

void ZQCPBSignatureView::layoutUI() {
    const double width = richTextVO_ ? richTextVO_->richTextWidth : 0;
    const double height = richTextVO_ ? measuredHeight(*richTextVO_) : 0;
    const ui::Size icon = tailIconSize();
    setFrame({0, 0, width, icon.height + kSignatureGap + height});

    tailInfoImageView_ = ui::ImageView::create(ZQCSkinImage::imageForKey(kTailIconName));
    tailInfoImageView_->setBackgroundColor(ui::Color::clear());
    tailInfoImageView_->setFrame({19, 0, icon.width, icon.height});
    addSubview(tailInfoImageView_);

    // Both lines keep 4 points from the icon, which starts at 19. With an icon 20 wide and 16 high
    // in a width of 300, the lines lie at y = 10: the front one runs from 0 to 15, the back one
    // from 43 for 300 - 4 - 39 = 257 points, ending at the right edge.
    const double lineY = icon.height / 2 + 2;
    const double iconRight = tailInfoImageView_->frame().maxX();
    frontSeparateLineView_ = ui::View::create({0, lineY, 15, 0.3});
    backSeparateLineView_ = ui::View::create({iconRight + 4, lineY, width - 4 - iconRight, 0.3});
    for (const auto& line : {frontSeparateLineView_, backSeparateLineView_}) {
        line->setBackgroundColor(ZQCResColor::colorForKey("E", ZQCResColor::ColorType::Other));
        addSubview(line);
    }

    signatureRichTextView_ = ZQRichTextDataParser::sharedZQRichTextDataParser()->productRichTextView();
    signatureRichTextView_->setBackgroundColor(ui::Color::clear());
    signatureRichTextView_->setVoiceViewType(2);
    signatureRichTextView_->setFrame({0, tailInfoImageView_->frame().maxY() + kSignatureGap, width, height});
    signatureRichTextView_->setRichTextVO(richTextVO_);
    signatureRichTextView_->setIdentifier(identifier_);
    // Drawn last, once the frame, value object and identifier are in place.
    signatureRichTextView_->drawRichTextContent();
    addSubview(signatureRichTextView_);

    auto weak = base::weakFrom(*this);
    addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [this](auto&) { handleTapGesture(); }));
    auto press =
        ui::LongPressGestureRecognizer::create(weak, [this](auto& recognizer) { handleLongPress(recognizer); });
    press->setMinimumPressDuration(kSignatureLongPressSeconds);
    addGestureRecognizer(press);
}

void ZQCPBSignatureView::handleTapGesture() {
    if (auto delegate = delegate_.lock())
        delegate->signatureViewTap();
}

void ZQCPBSignatureView::handleLongPress(ui::GestureRecognizer& recognizer) {
    // The handler also runs for the later states of the same press; acting on Began alone opens
    // the menu once per press.
    if (recognizer.state() != ui::GestureRecognizerState::Began)
        return;
    // Has to come before the menu opens: on a phone canPerformMenuAction() offers copy only to the
    // first responder.
    becomeFirstResponder();
    auto& menu = ui::MenuController::shared();
    menu.setTargetRect(bounds(), base::sharedFrom(*this));
    menu.setMenuItems({{"复制", kCopyAction}});
    auto weak = base::weakFrom(*this);
    // Registered before the menu is made visible, so that its show notification is not missed. The
    // callback holds the view weakly and does not keep it alive.
    menuShowToken_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::MenuController::kWillShowMenuNotification, nullptr, [weak](const base::Notification&) {
            if (auto self = weak.lock())
                self->menuWillShow();
        });
    menu.setMenuVisible(true, true);
}

// Swaps the show observer for the hide observer, so each is used for one notification and then
// dropped.
void ZQCPBSignatureView::menuWillShow() {
    auto weak = base::weakFrom(*this);
    menuHideToken_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::MenuController::kWillHideMenuNotification, nullptr, [weak](const base::Notification&) {
            if (auto self = weak.lock())
                self->menuWillHide();
        });
    menuShowToken_.reset();
}

void ZQCPBSignatureView::menuWillHide() {
    resignFirstResponder();
    menuHideToken_.reset();
}

bool ZQCPBSignatureView::canPerformMenuAction(std::string_view action) const {
    if (action != kCopyAction)
        return false;
    // On a phone only while the menu is this view's own.
    return Hardware::deviceFamily() != Hardware::kDeviceFamilyPhone || isFirstResponder();
}

void ZQCPBSignatureView::performMenuAction(std::string_view action) {
    if (action == kCopyAction)
        copy();
}

// With no text the pasteboard keeps what it had; the responder role is given up either way.
void ZQCPBSignatureView::copy() {
    if (richTextVO_ && !richTextVO_->richTextCopyString.empty())
        ui::Pasteboard::general().setString(richTextVO_->richTextCopyString);
    resignFirstResponder();
}
