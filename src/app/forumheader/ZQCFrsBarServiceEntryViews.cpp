/*
 * Builds the two entry views of the services row from the same parts: a covering button, an icon,
 * an arrow and two lines of text. create() constructs the view and runs loadView(), which places
 * the parts by the frame's width and ends in resetView() for the themed colours and pictures. The
 * views handle no taps; their owner adds a target to the button and calls resetView() again after
 * a skin switch.
 */
#include "app/forumheader/ZQCFrsBarServiceEntryViews.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "mxp/ui/MXPExtensionImageColor.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

namespace {

// Sets no text colour: that comes from resetView(), so a new label must be added there too.
std::shared_ptr<ui::Label> entryLabel(const ui::Rect& frame, double fontSize, const char* text) {
    auto label = ui::Label::create(frame);
    label->setFont(ui::Font::systemFont(fontSize));
    label->setText(text);
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

std::shared_ptr<ui::ImageView> entryImage(const ui::Rect& frame, const char* key) {
    auto view = ui::ImageView::create(frame);
    view->setImage(ZQCSkinImage::imageForKey(key));
    return view;
}

// Clear in its normal state, so only the highlighted background shows. Both views add it first,
// which puts that background beneath the icon and texts.
std::shared_ptr<ui::Button> coveringButton(const ui::Rect& bounds) {
    auto button = ui::Button::create(ui::ButtonType::Custom, bounds);
    button->setBackgroundColor(ui::Color::clear());
    return button;
}

} // namespace

std::shared_ptr<ZQCFortuneBagView> ZQCFortuneBagView::create(const ui::Rect& frame) {
    // Construction alone leaves the part pointers null, and the setters and resetView() use them
    // unchecked, so loadView() has to run before the view is handed out.
    auto view = std::shared_ptr<ZQCFortuneBagView>(new ZQCFortuneBagView(frame));
    view->loadView();
    return view;
}

void ZQCFortuneBagView::loadView() {
    const double width = frame().width();
    setUserInteractionEnabled(true);
    setBackgroundColor(ui::Color::clear());
    fortuneClickButton_ = coveringButton(bounds());
    fortuneClickButton_->setBackgroundImage(ZQCSkinImage::imageForKey("bg_frstop_s"), ui::ControlState::Highlighted);
    addSubview(fortuneClickButton_);
    addSubview(entryImage({12, 9, 44, 44}, "icon_frs_blessing"));
    // In a view 320 wide the arrow spans 296 to 308, leaving 12 points at the right edge.
    arrow_ = entryImage({width - 24, 22, 12, 17}, "icon_frs_ba_arrows");
    addSubview(arrow_);
    fortuneBagLabel_ = entryLabel({64, 9, 65, 26}, 16, "福袋");
    // At width 320 the text is 224 wide and ends at 288, 8 points before the arrow. The two labels
    // together run from 9 to 53, the same height as the icon.
    fortuneBagDetailLabel_ = entryLabel({64, 35, width - 96, 18}, 14, "");
    fortuneBagDetailLabel_->setTextAlignment(ui::TextAlignment::Left);
    addSubview(fortuneBagLabel_);
    addSubview(fortuneBagDetailLabel_);
    // Comes last because it dereferences the button, both labels and the arrow.
    resetView();
}

void ZQCFortuneBagView::setDetailText(const std::optional<std::string>& text) {
    // A missing text clears the label, so a view that is used again does not keep the previous
    // description.
    fortuneBagDetailLabel_->setText(text.value_or(""));
}

void ZQCFortuneBagView::resetView() {
    fortuneBagLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
    fortuneBagDetailLabel_->setTextColor(ZQCResColor::contColorForKey("C"));
    // The highlighted state takes an image, so the theme colour is turned into one.
    fortuneClickButton_->setBackgroundImage(MXPExtension::imageWithColor(ZQCResColor::bgLineColorForKey("G")),
                                            ui::ControlState::Highlighted);
    arrow_->setImage(ZQCSkinImage::imageForKey("icon_frs_ba_arrows"));
}


std::shared_ptr<ZQCGconAccountView> ZQCGconAccountView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCGconAccountView>(new ZQCGconAccountView(frame));
    view->loadView();
    return view;
}

void ZQCGconAccountView::loadView() {
    const double width = frame().width();
    btnGconAccount_ = coveringButton(bounds());
    btnGconAccount_->setBackgroundImage(ZQCSkinImage::imageForKey("bg_frs_list_middle_s"),
                                        ui::ControlState::Highlighted);
    addSubview(btnGconAccount_);
    addSubview(entryImage({12, 9, 44, 44}, "icon_frs_serve"));
    arrow_ = entryImage({width - 24, 22, 12, 17}, "icon_frs_ba_arrows");
    // Keeps the arrow at the right edge if the view's width changes after loading.
    arrow_->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin);
    addSubview(arrow_);
    labelName_ = entryLabel({64, 9, width - 96, 26}, 16, "消息");
    labelName_->setTag(40);
    labelMenu_ = entryLabel({64, 35, width - 96, 18}, 14, "");
    labelMenu_->setTag(60);
    // A menu name too long for its line is cut at the end with an ellipsis.
    labelMenu_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    // Stays hidden until setMenuText() supplies a text.
    labelMenu_->setHidden(true);
    addSubview(labelName_);
    addSubview(labelMenu_);
    resetView();
}

void ZQCGconAccountView::setMenuText(const std::string& text) {
    labelMenu_->setText(text);
    labelMenu_->setHidden(false);
}

// Looks up each colour and picture by key again, so it can be called any number of times; the
// menu's text and visibility are not touched.
void ZQCGconAccountView::resetView() {
    labelMenu_->setTextColor(ZQCResColor::contColorForKey("C"));
    labelName_->setTextColor(ZQCResColor::contColorForKey("B"));
    btnGconAccount_->setBackgroundImage(ZQCSkinImage::imageForKey("bg_frs_list_middle_s"),
                                        ui::ControlState::Highlighted);
    arrow_->setImage(ZQCSkinImage::imageForKey("icon_frs_ba_arrows"));
}
