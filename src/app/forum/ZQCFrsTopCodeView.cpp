/*
 * Lays out a gift-code row in fixed positions, with only the text widths and the button's place
 * depending on the frame, and fills it from a ZQCFrsTopCode. create runs build once; bindData may
 * then run repeatedly, as it sets each part anew.
 */
#include "app/forum/ZQCFrsTopCodeView.h"

#include "app/items/ZQCFrsTopCode.h"
#include "app/themes/ZQCResColor.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

namespace {

constexpr uint64_t kTopCodePictureType = 10;

// A missing or unknown kind gives an empty string, which bindData takes as the sign to hide the
// button label.
std::string getTypeText(const std::optional<std::string>& getType) {
    if (getType == "1")
        return "领号";
    if (getType == "2")
        return "淘号";
    return {};
}

} // namespace

std::shared_ptr<ZQCFrsTopCodeView> ZQCFrsTopCodeView::create(const ui::Rect& frame) {
    // The constructor is private, so std::make_shared could not reach it.
    auto view = std::shared_ptr<ZQCFrsTopCodeView>(new ZQCFrsTopCodeView(frame));
    view->build();
    return view;
}

void ZQCFrsTopCodeView::build() {
    const double width = frame().size.width;
    codeImageView_ = ZQCImageView::create({12, 9, 36, 36}, kTopCodePictureType);
    // In a 320-point frame the texts run from 58 to 240 and the button label from 254 to 308,
    // leaving a 14-point gap.
    summaryLabel_ = ui::Label::create({58, 9, width - 58 - 80, 18});
    summaryLabel_->setFont(ui::Font::systemFont(14));
    summaryLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
    summaryLabel_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    giftLabel_ = ui::Label::create({58, 30, width - 58 - 80, 14});
    giftLabel_->setFont(ui::Font::systemFont(12));
    giftLabel_->setTextColor(ZQCResColor::contColorForKey("D"));
    getTypeLabel_ = ui::Label::create({width - 66, 14, 54, 26});
    getTypeLabel_->setFont(ui::Font::systemFont(13));
    getTypeLabel_->setTextAlignment(ui::TextAlignment::Center);
    getTypeLabel_->setTextColor(ui::Color::opaqueWhite());
    getTypeLabel_->setBackgroundColor(ZQCResColor::linkTipColorForKey("A"));
    for (const auto& label : {summaryLabel_, giftLabel_})
        label->setBackgroundColor(ui::Color::clear());
    for (const auto& view :
         std::initializer_list<std::shared_ptr<ui::View>>{codeImageView_, summaryLabel_, giftLabel_, getTypeLabel_})
        addSubview(view);
}

void ZQCFrsTopCodeView::bindData(const ZQCFrsTopCode& topCode) {
    codeImageView_->setImageWithURL(topCode.tcImageUrl);
    summaryLabel_->setText(topCode.tcSummary.value_or(""));
    auto type = getTypeText(topCode.tcGetType);
    getTypeLabel_->setText(type);
    getTypeLabel_->setHidden(type.empty());
    // The fixed words stay when a value is missing: 5 left and worth 10 reads "剩余5  价值10", neither
    // reads "剩余  价值".
    giftLabel_->setText("剩余" + topCode.tcSurplusGift.value_or("") + "  价值" + topCode.tcGiftWorth.value_or(""));
}
