/*
 * Builds the tip's views once, then switches them between locating, placed and no-place looks by
 * changing the icon, text and spinner. create() runs setupUI() before startLocating(), since the
 * state methods use the child views without a null check. A change of text asks for a new layout,
 * because the label and button widths come from the measured text. The place name is read from the
 * shared manager when a state is entered, and resetTipWithType() and closeTip() write the
 * show-location flag back to it.
 */
#include "app/cells/ZQCRichMediaTipView.h"

#include "app/items/ZQCLocationItem.h"
#include "app/services/ZQCRichMediaManager.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

namespace {

constexpr double kTipIconLeft = 7;
constexpr double kTipIconSide = 20;
constexpr double kTipLabelGap = 5;
constexpr double kTipTrailing = 10;

std::shared_ptr<const ui::Image> tipBackground(const char* name) {
    return MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey(name), {10, 10, 10, 10});
}

// The manager's current place name, or the no-place text.
std::string currentPlaceName() {
    // A missing item, a missing name and an empty name all give the no-place text, so the label is
    // not left blank.
    const auto& place = ZQCRichMediaManager::sharedInstance()->currentLocationItem();
    if (place && place->name && !place->name->empty())
        return *place->name;
    return ZQCRichMediaTipView::kNoPlaceText;
}

} // namespace

std::shared_ptr<ZQCRichMediaTipView> ZQCRichMediaTipView::create(const ui::Rect& frame, int64_t tipType) {
    auto view = std::shared_ptr<ZQCRichMediaTipView>(new ZQCRichMediaTipView(frame, tipType));
    view->setupUI();
    view->startLocating();
    return view;
}

// Makes the same child views for both styles; the type decides only at the end which of them show
// and with what images. A type other than these two keeps the line and the close button hidden and
// gets no icon here.
void ZQCRichMediaTipView::setupUI() {
    separatorLineView_ = ui::View::create();
    separatorLineView_->setHidden(true);
    separatorLineView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("A"));

    bgButton_ = ui::Button::create(ui::ButtonType::Custom);
    bgButton_->setBackgroundImage(tipBackground("bg_input_position_n"));
    bgButton_->setBackgroundImage(tipBackground("bg_input_position_s"), ui::ControlState::Highlighted);
    // This view owns the button, so the target is passed as a weak reference; a strong one held by
    // the button would keep both alive.
    bgButton_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { bgButtonPressed(); },
        ui::ControlEvent::TouchUpInside);

    tipIcon_ = ui::ImageView::create();
    tipLabel_ = ui::Label::create();
    tipLabel_->setBackgroundColor(ui::Color::clear());
    tipLabel_->setFont(ui::Font::systemFont(12));
    tipLabel_->setTextColor(ZQCResColor::contColorForKey("C"));

    closeButton_ = ui::Button::create(ui::ButtonType::Custom);
    closeButton_->setImage(ZQCSkinImage::imageForKey("icon_tips_close"));
    closeButton_->setHidden(true);
    closeButton_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { closeTip(); }, ui::ControlEvent::TouchUpInside);

    indicator_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    indicator_->setHidden(true);

    // The order added is the stacking order: the button's background lies beneath the icon and the
    // label, and the close button stays on top where a long name reaches it.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{separatorLineView_, bgButton_, tipIcon_,
                                                                             tipLabel_, closeButton_, indicator_})
        addSubview(view);

    if (tipType_ == kReplyStrip) {
        separatorLineView_->setHidden(false);
        setBackgroundColor(ZQCResColor::colorForKey("D", ZQCResColor::ColorType::BackgroundLine, 0.95));
        // Drops both images set above so that the strip's own background colour shows; the button
        // itself stays and still takes taps.
        bgButton_->setBackgroundImage(nullptr);
        bgButton_->setBackgroundImage(nullptr, ui::ControlState::Highlighted);
        tipIcon_->setImage(ZQCSkinImage::imageForKey("icon_tips_site"));
        closeButton_->setHidden(false);
    } else if (tipType_ == kComposerPill) {
        tipIcon_->setImage(ZQCSkinImage::imageForKey("icon_posts_pin_gray"));
        closeButton_->setHidden(true);
    }
    setNeedsLayout();
}

// The frames the composers' constraints give: the pill ends 10 points after
// its text, so it grows with the place name.
void ZQCRichMediaTipView::layoutSubviews() {
    ui::View::layoutSubviews();
    const ui::Rect bounds = this->bounds();
    const double height = bounds.height();
    separatorLineView_->setFrame({0, 0, bounds.width(), ui::Screen::main().hairline()});
    tipIcon_->setFrame({kTipIconLeft, (height - kTipIconSide) / 2, kTipIconSide, kTipIconSide});
    const ui::Size text = tipLabel_->sizeThatFits({bounds.width(), height});
    // The label starts at 7 + 20 + 5 = 32, so a text 60 points wide makes the button 32 + 60 + 10
    // = 102 points wide.
    const double labelLeft = kTipIconLeft + kTipIconSide + kTipLabelGap;
    tipLabel_->setFrame({labelLeft, (height - text.height) / 2, text.width, text.height});
    bgButton_->setFrame({0, 0, labelLeft + text.width + kTipTrailing, height});
    closeButton_->setFrame({bounds.width() - height, 0, height, height});
    // The spinner keeps its own size; only its origin is set, to the right edge and the vertical
    // middle.
    ui::Rect spinner = indicator_->frame();
    spinner.origin = {bounds.width() - spinner.width(), (height - spinner.height()) / 2};
    indicator_->setFrame(spinner);
}

// Brings back the icon that startLocating() hid. The spinner is not touched here, so
// finishLocating() and failLocating() stop it first.
void ZQCRichMediaTipView::showIcon(const char* name, std::string text) {
    tipIcon_->setHidden(false);
    tipIcon_->setImage(ZQCSkinImage::imageForKey(name));
    tipLabel_->setText(std::move(text));
    setNeedsLayout();
}

void ZQCRichMediaTipView::stopIndicator() {
    indicator_->stopAnimating();
    indicator_->setHidden(true);
}

void ZQCRichMediaTipView::startLocating() {
    indicator_->setHidden(false);
    indicator_->startAnimating();
    tipIcon_->setHidden(true);
    tipLabel_->setText(kLocatingText);
    setNeedsLayout();
}

// The manager must already hold the new place when this is called, since the name is read from it
// here and not passed in.
void ZQCRichMediaTipView::finishLocating() {
    stopIndicator();
    showIcon("icon_posts_pin_blue", currentPlaceName());
}

// Shows the fixed text even if the manager still holds an earlier place, and leaves the manager's
// data as they are.
void ZQCRichMediaTipView::failLocating() {
    stopIndicator();
    showIcon("icon_posts_pin_gray", kNoPlaceText);
}

// Unhides the tip first, so one closed earlier comes back even for an unknown state; kClosed hides
// it again through closeTip(). The other states set the manager's flag to agree with what the tip
// shows.
void ZQCRichMediaTipView::resetTipWithType(int32_t state, const std::shared_ptr<ZQCLocationItem>&) {
    setHidden(false);
    const auto& manager = ZQCRichMediaManager::sharedInstance();
    switch (state) {
    case kShown:
    case kShownInReply:
        showIcon("icon_posts_pin_blue", currentPlaceName());
        manager->updateShowLocationInfo(true);
        break;
    case kNotShown:
        showIcon("icon_posts_pin_gray", kNoPlaceText);
        manager->updateShowLocationInfo(false);
        break;
    case kClosed:
        closeTip();
        break;
    default:
        break;
    }
}

void ZQCRichMediaTipView::closeTip() {
    setHidden(true);
    const auto& manager = ZQCRichMediaManager::sharedInstance();
    // Hiding the view changes nothing in the manager, so the flag is cleared as well.
    manager->updateShowLocationInfo(false);
    const auto& places = manager->positionInfoArray();
    // The list's first entry may stand for "no place".
    if (!places.empty() && places.front() && !places.front()->showLocation)
        manager->updateLocationInfo(places.front());
}

// Only passes the tap on to the owner's block, which may be unset; the tip's own state does not
// change.
void ZQCRichMediaTipView::bgButtonPressed() {
    if (locationBlock_)
        locationBlock_();
}
