/*
 * Keeps the icon and the label inside one button that takes no touches, and sizes button and view
 * to the text. A subclass calls setupCountUI() before showCount(), which uses all three parts
 * without a null check.
 */
#include "app/cells/ZQCFrsCountView.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

#include <cmath>
#include <cstdio>

// Only the pointer is kept, so the key must outlive the view, as a string literal does.
ZQCFrsCountView::ZQCFrsCountView(const ui::Rect& frame, const char* iconKey) : ui::View(frame), iconKey_(iconKey) {
}

void ZQCFrsCountView::setupCountUI(const ui::Font& font) {
    // Each part is made only if missing, so a second call adds no duplicates.
    if (!button_) {
        button_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, kLabelLeft, kIconSide});
        button_->setUserInteractionEnabled(false);
        addSubview(button_);
    }
    if (!icon_) {
        icon_ = ui::ImageView::create({0, 0, kIconSide, kIconSide});
        icon_->setImage(ZQCSkinImage::imageForKey(iconKey_));
        button_->addSubview(icon_);
    }
    if (!label_) {
        label_ = ui::Label::create({kLabelLeft, 2, 0, 12});
        label_->setBackgroundColor(ui::Color::clear());
        label_->setFont(font);
        label_->setTextColor(ZQCResColor::contColorForKey("D"));
        button_->addSubview(label_);
    }
}

std::string ZQCFrsCountView::countTitle(int64_t count) {
    if (count < 10000)
        return std::to_string(count);
    // Cut to two decimals, then shown with one.
    const double tenThousands = std::trunc(static_cast<double>(count) / 100) / 100;
    char text[32];
    // 12,345 becomes 1.23 and reads 1.2w; 19,999 becomes 1.99, which the format rounds up to 2.0w.
    std::snprintf(text, sizeof text, "%.1fw", tenThousands);
    return text;
}

void ZQCFrsCountView::showCount(int64_t count) {
    if (count < 1) {
        setHidden(true);
        auto own = frame();
        own.size.width = 0;
        setFrame(own);
        return;
    }
    setHidden(false);
    icon_->setImage(ZQCSkinImage::imageForKey(iconKey_));
    label_->setText(countTitle(count));
    label_->setTextColor(ZQCResColor::contColorForKey("D"));
    // The label is fitted first: at 30 wide it makes the button and the view 51.
    label_->sizeToFit();
    auto button = button_->frame();
    button.size.width = label_->frame().width() + kLabelLeft;
    button_->setFrame(button);
    auto own = frame();
    own.size.width = button.width();
    setFrame(own);
}
