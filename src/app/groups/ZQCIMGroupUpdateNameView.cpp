/*
 * Builds a one-line field and holds its text to kMaxUnits display units. The same cut runs on a
 * preset text, on changes while typing and once more when the content is read. Changes arrive as
 * notifications of the field, the return key through the delegate, and a tap on the view outside
 * the field closes the keyboard.
 */
#include "app/groups/ZQCIMGroupUpdateNameView.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "mxp/core/MXPExtensionTextWidth.h"
#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/TextField.h"
#include "platform/ui/view/TapGestureRecognizer.h"

namespace {

std::string nameCut(std::string_view text) {
    // A text that fits comes back whole: 10 CJK characters count 10 and pass, 11 go through the
    // cut.
    if (MXPExtension::unicodeLengthOfString(text) <= ZQCIMGroupUpdateNameView::kMaxUnits)
        return std::string(text);
    return MXPExtension::unicodeMaxLength(text, ZQCIMGroupUpdateNameView::kMaxUnits);
}

} // namespace

std::shared_ptr<ZQCIMGroupUpdateNameView> ZQCIMGroupUpdateNameView::create(const ui::Rect& frame) {
    // Owned by a shared_ptr before build() runs, since build() needs shared and weak pointers to
    // the view.
    auto view = std::shared_ptr<ZQCIMGroupUpdateNameView>(new ZQCIMGroupUpdateNameView(frame));
    view->build();
    return view;
}

void ZQCIMGroupUpdateNameView::build() {
    const double width = frame().width();
    txtFieldBgImageView_ = ui::ImageView::create(ui::Rect{10, 10, width - 20, 40});
    txtFieldBgImageView_->setImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("bg_group_input"), {20, 5, 20, 5}));
    txtFieldBgImageView_->setUserInteractionEnabled(true);
    addSubview(txtFieldBgImageView_);
    // In a view 320 wide the box is 300 and the field 278, which leaves 12 points on its left, 10
    // on its right and 6 above and below.
    txtFieldGroupName_ = ui::TextField::create({12, 6, width - 20 - 12 - 10, 40 - 12});
    txtFieldGroupName_->setBorderStyle(ui::TextBorderStyle::None);
    txtFieldGroupName_->setTextColor(ZQCResColor::contColorForKey("B"));
    txtFieldGroupName_->setFont(ui::Font::systemFont(14));
    txtFieldGroupName_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    txtFieldGroupName_->setPlaceholder("填写群名称(2-10字)");
    txtFieldGroupName_->setPlaceholderColor(ZQCResColor::contColorForKey("E"));
    auto self = std::static_pointer_cast<ZQCIMGroupUpdateNameView>(sharedView());
    txtFieldGroupName_->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(self));
    txtFieldBgImageView_->addSubview(txtFieldGroupName_);
    std::weak_ptr<ZQCIMGroupUpdateNameView> weak = self;
    // Registered for this field's changes; the weak pointer keeps the callback from holding the
    // view alive.
    changeToken_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::TextField::kTextDidChangeNotification, txtFieldGroupName_, [weak](const base::Notification&) {
            if (auto view = weak.lock())
                view->textDidChange();
        });
    addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::TapGestureRecognizer&) {
        if (auto view = weak.lock())
            view->hideKeyBoard();
    }));
}

void ZQCIMGroupUpdateNameView::textDidChange() {
    const auto& field = *txtFieldGroupName_;
    // A text still being composed is left alone, as a cut would break the input method's work.
    if (field.text() == "\n" || field.markedTextRange())
        return;
    const auto cut = nameCut(field.text());
    // The field is written only when the cut took something off, so ordinary typing is not
    // disturbed.
    if (cut != field.text())
        txtFieldGroupName_->setText(cut);
}

std::optional<std::string> ZQCIMGroupUpdateNameView::getContent() {
    // Cuts again because textDidChange lets composing text pass, so the field may be over the
    // limit at this moment. The field is updated too and shows just what is returned.
    const auto cut = nameCut(txtFieldGroupName_->text());
    if (cut != txtFieldGroupName_->text())
        txtFieldGroupName_->setText(cut);
    return txtFieldGroupName_->text();
}

void ZQCIMGroupUpdateNameView::setContent(const std::string& content) {
    txtFieldGroupName_->setText(nameCut(content));
}

void ZQCIMGroupUpdateNameView::viewWillAppear() {
    txtFieldGroupName_->becomeFirstResponder();
}

void ZQCIMGroupUpdateNameView::hideKeyBoard() {
    txtFieldGroupName_->resignFirstResponder();
}

bool ZQCIMGroupUpdateNameView::shouldReturn(ui::TextField&) {
    hideKeyBoard();
    return true;
}
