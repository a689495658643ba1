/*
 * Shows a card over the host's screen on which the user adds a message to a share and sends or
 * cancels it. build() creates the views with provisional frames; show() stores a copy of the
 * content, and fill() writes the texts and stacks the views again from the top, since the title's
 * height varies. send() and cancle() hide the layer without removing it, then report to the
 * delegate, so one card can be shown repeatedly. isPageLayout() selects between two layouts
 * throughout, and only one of them has the source line under the picture.
 */
#include "app/sharescreens/ZQCForumShareUIComponent.h"

#include "app/themes/ZQCResColor.h"
#include "app/sharescreens/ZQCShareWindowSize.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCImageView.h"

#include "mxp/ui/controls/MXPTextField.h"

#include "platform/base/StringUtils.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <algorithm>

namespace {

constexpr double kInset = 15;
constexpr double kTitleMaxHeight = 36;
constexpr double kFieldHeight = 25;
constexpr double kButtonHeight = 35;
constexpr uint64_t kWidePlaceholder = 1;
constexpr uint64_t kPagePlaceholder = 10;

std::shared_ptr<const ui::Image> capped(const char* key, const ui::EdgeInsets& caps) {
    auto image = ZQCSkinImage::imageForKey(key);
    // A key without an image gives null instead of a call through a null pointer. The caps keep
    // the image's edges unstretched.
    return image ? image->resizableImage(caps) : nullptr;
}

std::shared_ptr<ui::Label> cardLabel(const ui::Rect& frame, const ui::Font& font, const ui::Color& color,
                                     size_t lines) {
    auto label = ui::Label::create(frame);
    label->setFont(font);
    label->setTextColor(color);
    label->setNumberOfLines(lines);
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

} // namespace

std::shared_ptr<ZQCForumShareUIComponent>
ZQCForumShareUIComponent::create(const std::shared_ptr<ui::ViewController>& host, int32_t type) {
    std::shared_ptr<ZQCForumShareUIComponent> card(new ZQCForumShareUIComponent(host, type));
    // build() takes weak references to the card, which needs a shared_ptr that already owns it.
    card->build();
    return card;
}

ZQCForumShareUIComponent::~ZQCForumShareUIComponent() {
    // The field is detached first, so no editing callback reaches the card while its views come
    // down.
    if (shareTextField_)
        shareTextField_->setDelegate({});
    if (themeImageView_)
        themeImageView_->cancelCurrentImageLoad();
    if (backgroundView_)
        backgroundView_->removeFromSuperview();
}

void ZQCForumShareUIComponent::build() {
    backgroundView_ = ui::View::create({0, 0, shareWindowWidth(), shareWindowHeight()});
    backgroundView_->setBackgroundColor(ui::Color::rgba(0, 0, 0, kOverlayAlpha));
    auto host = masterViewController_.lock();
    auto parent = host ? host->parentViewController() : nullptr;
    // Over the navigation bar too: the layer goes into the parent's view.
    if (auto holder = parent ? parent->view() : host ? host->view() : nullptr)
        holder->addSubview(backgroundView_);

    // A tap beside the panel only closes the keyboard.
    std::weak_ptr<ZQCForumShareUIComponent> weak = base::sharedFrom(*this);
    auto outside = ui::Button::create(ui::ButtonType::Custom, backgroundView_->bounds());
    outside->setBackgroundColor(ui::Color::clear());
    outside->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                self->backgroundView_->endEditing(true);
        },
        ui::ControlEvent::TouchUpInside);
    // Added before the panel, so it lies beneath and receives only the taps that miss the panel.
    backgroundView_->addSubview(outside);
    buildPanel();
}

void ZQCForumShareUIComponent::buildPanel() {
    const bool page = isPageLayout();
    // In a window 320 wide the page layout gives a panel of 230 by 222, the other one 260 by 254;
    // both are then centred.
    const ui::Size size = page ? ui::Size{shareWindowWidth() - 90, 222} : ui::Size{shareWindowWidth() - 60, 254};
    shareBackgroundView_ = ui::ImageView::create(capped("pic_share", {5, 5, 5, 5}));
    shareBackgroundView_->setFrame(
        {(shareWindowWidth() - size.width) / 2, (shareWindowHeight() - size.height) / 2, size.width, size.height});
    // The panel is an image view holding the text field and buttons, so it must accept touches for
    // them to be reachable.
    shareBackgroundView_->setUserInteractionEnabled(true);
    backgroundView_->addSubview(shareBackgroundView_);
    const double inner = size.width - 2 * kInset;

    themeTitleLabel_ = cardLabel({kInset, page ? 10.0 : kInset, inner, kTitleMaxHeight}, ui::Font::boldSystemFont(16),
                                 ZQCResColor::contColorForKey("B"), 2);
    shareBackgroundView_->addSubview(themeTitleLabel_);

    const double side = page ? 56 : 60;
    themeImageView_ = ZQCImageView::create({kInset, themeTitleLabel_->frame().maxY() + 9, side, side},
                                           page ? kPagePlaceholder : kWidePlaceholder);
    shareBackgroundView_->addSubview(themeImageView_);
    const auto picture = themeImageView_->frame();
    // The text fills the space right of the picture. In a page panel 230 wide the picture ends at
    // 71, so the label starts at 81, is 139 wide and stops 10 short of the panel's edge.
    themeAbstractLabel_ =
        cardLabel({picture.maxX() + (page ? 10 : 12), picture.minY(), size.width - picture.maxX() - 20, side},
                  page ? ui::Font::systemFont(14) : ui::Font::boldSystemFont(14),
                  ZQCResColor::contColorForKey(page ? "F" : "B"), 4);
    shareBackgroundView_->addSubview(themeAbstractLabel_);

    double fieldTop = picture.maxY() + 10;
    if (!page) {
        // The tail icon and title exist only outside the page layout and stay null in it, so other
        // code may touch them only after the same check.
        tailImageView_ = ui::ImageView::create(ZQCSkinImage::imageForKey("icon_footer_zequa"));
        tailImageView_->setFrame({kInset, picture.maxY() + 6, 15, 15});
        tailTitleLabel_ = cardLabel({tailImageView_->frame().maxX() + 5, picture.maxY() + 7, 100, 14},
                                    ui::Font::systemFont(12), ZQCResColor::contColorForKey("C"), 1);
        shareBackgroundView_->addSubview(tailImageView_);
        shareBackgroundView_->addSubview(tailTitleLabel_);
        // The source line moves the field down: 7 + 14 + 11 puts it 32 below the picture, against
        // 10 in the page layout.
        fieldTop = tailTitleLabel_->frame().maxY() + 11;
    }

    shareTextField_ = MXPTextField::create({kInset, fieldTop, inner, kFieldHeight});
    shareTextField_->setBackground(capped("bg_search_share", {5, 5, 5, 5}));
    shareTextField_->setPlaceholder(kPlaceholder);
    shareTextField_->setPlaceholderTextColor(ZQCResColor::contColorForKey("E"));
    shareTextField_->setFont(ui::Font::systemFont(12));
    shareTextField_->setTextColor(ZQCResColor::contColorForKey("B"));
    shareTextField_->setTextInsets({5, 5, 5, 5});
    shareTextField_->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(base::sharedFrom(*this)));
    shareBackgroundView_->addSubview(shareTextField_);

    lineView_ = ui::View::create({kInset, shareTextField_->frame().maxY() + 9, inner, 1});
    lineView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
    shareBackgroundView_->addSubview(lineView_);
    // The buttons hang from the line, as the line does from the field, so this order of building
    // matters.
    buildButtons(lineView_->frame().maxY() + 9);
}

void ZQCForumShareUIComponent::buildButtons(double top) {
    // The 40 is two insets of 15 and a gap of 10. A panel 230 wide gives buttons of 95, at 15 and
    // at 120, the second ending 15 short of the edge.
    const double width = (shareBackgroundView_->frame().width() - 40) / 2;
    const bool page = isPageLayout();
    // The card owns the buttons, so handlers that held it strongly would form a cycle.
    std::weak_ptr<ZQCForumShareUIComponent> weak = base::sharedFrom(*this);

    cancleButton_ = ui::Button::create(ui::ButtonType::Custom, {kInset, top, width, kButtonHeight});
    cancleButton_->setTitle(std::string("取消"));
    cancleButton_->titleLabel()->setFont(ui::Font::systemFont(14));
    cancleButton_->setTitleColor(ZQCResColor::contColorForKey("B"));
    const ui::EdgeInsets cancelCaps = page ? ui::EdgeInsets{5, 10, 5, 10} : ui::EdgeInsets{2, 2, 2, 2};
    cancleButton_->setBackgroundImage(capped(page ? "btn_passfriend_n" : "btn_share_cancel_n", cancelCaps));
    cancleButton_->setBackgroundImage(capped(page ? "btn_passfriend_s" : "btn_share_cancel_s", cancelCaps),
                                      ui::ControlState::Highlighted);
    cancleButton_->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                self->cancle();
        },
        ui::ControlEvent::TouchUpInside);

    sendButton_ =
        ui::Button::create(ui::ButtonType::Custom, {cancleButton_->frame().maxX() + 10, top, width, kButtonHeight});
    sendButton_->setTitle(std::string(page ? "分享" : "发送"));
    sendButton_->titleLabel()->setFont(ui::Font::systemFont(14));
    sendButton_->setTitleColor(ZQCResColor::contColorForKey("G"));
    sendButton_->setBackgroundImage(capped("btn_share_group_n", {2, 2, 2, 2}));
    sendButton_->setBackgroundImage(capped("btn_share_group_s", {2, 2, 2, 2}), ui::ControlState::Highlighted);
    sendButton_->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto self = weak.lock())
                self->send();
        },
        ui::ControlEvent::TouchUpInside);
    shareBackgroundView_->addSubview(cancleButton_);
    shareBackgroundView_->addSubview(sendButton_);
}

bool ZQCForumShareUIComponent::isShown() const {
    // A layer that found no host view at build time has no superview and so never counts as shown.
    return backgroundView_ && !backgroundView_->isHidden() && backgroundView_->superview();
}

void ZQCForumShareUIComponent::show(const ZQCForumShareContent& content) {
    if (auto holder = backgroundView_->superview())
        holder->bringSubviewToFront(backgroundView_);
    backgroundView_->setHidden(false);
    // fill() reads the stored content without a check, so it must be set first.
    shareContent_ = content;
    fill();
}

// Changes the top edge only; the left edge and the size stay as they were built.
void ZQCForumShareUIComponent::placeBelow(ui::View& view, double top) {
    auto frame = view.frame();
    frame.origin.y = top;
    view.setFrame(frame);
}

void ZQCForumShareUIComponent::fill() {
    const auto& content = *shareContent_;
    const bool page = isPageLayout();
    const double inner = shareBackgroundView_->frame().width() - 2 * kInset;
    themeTitleLabel_->setText(content.themeTitle);
    // As high as the text, cut at the label's two lines.
    const double height = std::min(themeTitleLabel_->sizeThatFits({inner, kTitleMaxHeight}).height, kTitleMaxHeight);
    themeTitleLabel_->setFrame({kInset, page ? 20.0 : kInset, inner, height});

    // In the page layout a QR picture that has been set takes the place of the content's image
    // address.
    if (page && qrImage_) {
        themeImageView_->setImage(qrImage_);
    } else {
        themeImageView_->setImageWithURL(content.themeImageUrl);
    }
    placeBelow(*themeImageView_, themeTitleLabel_->frame().maxY() + 9);
    const auto picture = themeImageView_->frame();
    if (page) {
        // Only a page card with a QR picture puts the share text in the field; otherwise the
        // field's text is left alone here.
        if (qrImage_)
            shareTextField_->setText(content.shareText);
        placeBelow(*shareTextField_, picture.maxY() + 9);
    } else {
        // These offsets are one point larger than those in buildPanel(); with the title at its
        // full 36 the buttons end at 232 of the panel's 254.
        placeBelow(*tailImageView_, picture.maxY() + 7);
        tailTitleLabel_->setText(content.shareSource);
        placeBelow(*tailTitleLabel_, picture.maxY() + 8);
        placeBelow(*shareTextField_, tailTitleLabel_->frame().maxY() + 11);
    }
    placeBelow(*lineView_, shareTextField_->frame().maxY() + 9);
    themeAbstractLabel_->setText(content.themeContent);
    // The abstract lines up with the top of the picture, not with the view placed before it.
    placeBelow(*themeAbstractLabel_, picture.minY());
    placeBelow(*cancleButton_, lineView_->frame().maxY() + 9);
    placeBelow(*sendButton_, lineView_->frame().maxY() + 9);
}

void ZQCForumShareUIComponent::send() {
    auto host = masterViewController_.lock();
    // Without a navigation controller there is no transition to wait for, and the send goes ahead.
    auto navigation = host ? host->navigationController() : nullptr;
    // A push or pop under way: the tap is dropped and the card stays.
    if (navigation && navigation->isTransitioning())
        return;
    // Editing ends before the layer is hidden, so didEndEditing() can bring a lifted layer back to
    // its resting place.
    backgroundView_->endEditing(true);
    backgroundView_->setHidden(true);
    auto delegate = this->delegate();
    // The card is already hidden at this point; without a delegate or content it closes and
    // nothing is sent.
    if (!delegate || !shareContent_)
        return;
    // The typed text goes into a copy, so the stored content keeps the host's text.
    ZQCForumShareContent content = *shareContent_;
    // A blank message keeps the text the host set; a real one goes as typed.
    if (const std::string& typed = shareTextField_->text(); !base::trim(typed).empty())
        content.shareText = typed;
    delegate->sendForumShareContent(content);
}

// Unlike send(), this does not wait for a navigation transition, so the card can be closed during
// one.
void ZQCForumShareUIComponent::cancle() {
    backgroundView_->endEditing(true);
    backgroundView_->setHidden(true);
    if (auto delegate = this->delegate())
        delegate->cancleForumShareContent();
}

// The lift is measured from the window's bottom, not from the current place, so repeated calls do
// not add up. For a layer as high as the window, 60 gives a top of -60 and 0 brings it back to 0.
void ZQCForumShareUIComponent::liftOverlay(double lift) {
    // The animation holds the layer itself and not the card.
    auto overlay = backgroundView_;
    ui::ViewAnimation::animate(kKeyboardDuration, [overlay, lift] {
        auto frame = overlay->frame();
        frame.origin.y = shareWindowHeight() - lift - frame.height();
        overlay->setFrame(frame);
    });
}

void ZQCForumShareUIComponent::didBeginEditing(ui::TextField&) {
    liftOverlay(isPageLayout() ? 50 : 60);
}

void ZQCForumShareUIComponent::didEndEditing(ui::TextField& field) {
    liftOverlay(0);
    field.resignFirstResponder();
}

bool ZQCForumShareUIComponent::shouldReturn(ui::TextField& field) {
    // With any other return key the field keeps the focus here.
    if (field.returnKeyType() == ui::ReturnKeyType::Default)
        field.resignFirstResponder();
    return true;
}
