/*
 * Builds a text box with a placeholder and a counter of the units left, and keeps both in step
 * with the text. Typing comes in through didChange, a preset text through setContent; each cuts
 * the text to the limit and then refreshes the counter. A tap on the view outside the text closes
 * the keyboard.
 */
#include "app/groups/ZQCIMGroupUpdateIntroView.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/base/StringFormat.h"
#include "platform/base/Utf16.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextView.h"
#include "platform/ui/view/TapGestureRecognizer.h"

namespace {

constexpr double kIntroBoxHeight = 116;

} // namespace

std::shared_ptr<ZQCIMGroupUpdateIntroView> ZQCIMGroupUpdateIntroView::create(const ui::Rect& frame) {
    // build() hands out shared and weak pointers to the view, so it has to wait until a shared_ptr
    // owns it and cannot run in the constructor.
    auto view = std::shared_ptr<ZQCIMGroupUpdateIntroView>(new ZQCIMGroupUpdateIntroView(frame));
    view->build();
    return view;
}

void ZQCIMGroupUpdateIntroView::build() {
    const double width = frame().width();
    txtBgImageView_ = ui::ImageView::create(ui::Rect{10, 10, width - 20, kIntroBoxHeight});
    txtBgImageView_->setImage(MXPExtension::safeResizableImageWithCapInsets(
        ZQCSkinImage::imageForKey("bg_found_information_n"), {10, 10, 10, 10}));
    // The text view is a child of this image view, so touches have to get through it.
    txtBgImageView_->setUserInteractionEnabled(true);
    addSubview(txtBgImageView_);
    txtGroupIntro_ = ui::TextView::create({6, 2, width - 20 - 12, kIntroBoxHeight - 4});
    txtGroupIntro_->setBackgroundColor(ui::Color::clear());
    txtGroupIntro_->setEditable(true);
    txtGroupIntro_->setFont(ui::Font::systemFont(15));
    txtGroupIntro_->setTextColor(ZQCResColor::contColorForKey("B"));
    auto self = std::static_pointer_cast<ZQCIMGroupUpdateIntroView>(sharedView());
    txtGroupIntro_->setDelegate(std::static_pointer_cast<ui::TextViewDelegate>(self));
    txtBgImageView_->addSubview(txtGroupIntro_);
    labelTxtPlaceholder_ = ui::Label::create({5, 8, width - 40, 16});
    labelTxtPlaceholder_->setFont(ui::Font::systemFont(14));
    labelTxtPlaceholder_->setTextColor(ZQCResColor::contColorForKey("D"));
    labelTxtPlaceholder_->setBackgroundColor(ui::Color::clear());
    labelTxtPlaceholder_->setText("填写群介绍(15-300字)");
    txtGroupIntro_->addSubview(labelTxtPlaceholder_);
    // In a view 320 wide the counter starts at x 270, y 96 and ends 6 points from the right and
    // bottom edges of the 300 by 116 box.
    labelLeftInputNum_ = ui::Label::create({width - 20 - 6 - 24, kIntroBoxHeight - 6 - 14, 24, 14});
    labelLeftInputNum_->setFont(ui::Font::systemFont(12));
    labelLeftInputNum_->setTextAlignment(ui::TextAlignment::Right);
    labelLeftInputNum_->setBackgroundColor(ui::Color::clear());
    txtBgImageView_->addSubview(labelLeftInputNum_);
    // Weak, or the view would own itself through its recognizer.
    std::weak_ptr<ZQCIMGroupUpdateIntroView> weak = self;
    addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::TapGestureRecognizer&) {
        if (auto view = weak.lock())
            view->hideKeyBoard();
    }));
    // The empty text leaves 300 units, so the counter starts hidden.
    updateLeftInputNum();
}

void ZQCIMGroupUpdateIntroView::updateLeftInputNum() {
    // Both lengths become signed first, so the difference cannot wrap. 249 units leave 51 and hide
    // the counter, 250 leave 50 and show it, 300 leave 0 and turn it to the other colour.
    const long left = static_cast<long>(kMaxUnits) - static_cast<long>(base::utf16Length(txtGroupIntro_->text()));
    labelLeftInputNum_->setHidden(left > kCounterFrom);
    labelLeftInputNum_->setText(base::format("%ld", left));
    labelLeftInputNum_->setTextColor(left <= 0 ? ZQCResColor::colorForKey("E", ZQCResColor::ColorType::Other)
                                               : ZQCResColor::contColorForKey("D"));
}

void ZQCIMGroupUpdateIntroView::didChange(ui::TextView& view) {
    labelTxtPlaceholder_->setHidden(!view.text().empty());
    // Cutting would disturb a text the input method is still composing. The cut and the counter
    // wait for a change without marked text; the placeholder, handled above, does not.
    if (view.markedTextRange())
        return;
    // A cut keeps whole characters only.
    if (base::utf16Length(view.text()) > kMaxUnits)
        view.setText(base::cutAtComposedBoundary(view.text(), kMaxUnits));
    updateLeftInputNum();
}

std::optional<std::string> ZQCIMGroupUpdateIntroView::getContent() {
    return txtGroupIntro_->text();
}

void ZQCIMGroupUpdateIntroView::setContent(const std::string& content) {
    txtGroupIntro_->setText(base::cutAtComposedBoundary(content, kMaxUnits));
    labelTxtPlaceholder_->setHidden(!txtGroupIntro_->text().empty());
    updateLeftInputNum();
}

void ZQCIMGroupUpdateIntroView::viewWillAppear() {
    txtGroupIntro_->becomeFirstResponder();
}

void ZQCIMGroupUpdateIntroView::hideKeyBoard() {
    txtGroupIntro_->resignFirstResponder();
}
