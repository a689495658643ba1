#include "app/cells/ZQCFrsFavorView.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <cmath>
#include <cstdio>

std::shared_ptr<ZQCFrsFavorView> ZQCFrsFavorView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCFrsFavorView> view(new ZQCFrsFavorView(frame));
    view->setupUI();
    return view;
}

void ZQCFrsFavorView::setupUI() {
    if (!favorButton_) {
        favorButton_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, kLabelLeft, kIconSide});
        favorButton_->setUserInteractionEnabled(false);
        addSubview(favorButton_);
    }
    if (!favorIcon_) {
        favorIcon_ = ui::ImageView::create({0, 0, kIconSide, kIconSide});
        favorIcon_->setImage(ZQCSkinImage::imageForKey("icon_essence_hand_n"));
        favorButton_->addSubview(favorIcon_);
    }
    if (!favorBtnLabel_) {
        favorBtnLabel_ = ui::Label::create({kLabelLeft, 2, 0, 12});
        favorBtnLabel_->setBackgroundColor(ui::Color::clear());
        favorBtnLabel_->setFont(ZQCResFont::fontForKey("E"));
        favorBtnLabel_->setTextColor(ZQCResColor::contColorForKey("D"));
        favorButton_->addSubview(favorBtnLabel_);
    }
}

std::string ZQCFrsFavorView::favorButtonTitle(int64_t count) {
    if (count < 10000)
        return std::to_string(count);
    // Cut to two decimals, then shown with one: 12,345 reads 1.2w.
    const double tenThousands = std::trunc(static_cast<double>(count) / 100) / 100;
    char text[32];
    std::snprintf(text, sizeof text, "%.1fw", tenThousands);
    return text;
}

void ZQCFrsFavorView::bindData(const base::Value& data) {
    const auto* dictionary = data.dictionaryView();
    const auto* count = dictionary ? dictionary->find(kFavorCountKey) : nullptr;
    const auto* favored = dictionary ? dictionary->find(kFavoredKey) : nullptr;
    if (!count || !favored || !count->isNumber() || !favored->isNumber()) {
        setHidden(true);
        return;
    }
    favorerCount_ = count->int64Value();
    favored_ = favored->boolValue();
    if (favorerCount_ < 1) {
        setHidden(true);
        auto own = frame();
        own.size.width = 0;
        setFrame(own);
        return;
    }
    setHidden(false);
    favorBtnLabel_->setText(favorButtonTitle());
    favorBtnLabel_->setTextColor(ZQCResColor::contColorForKey("D"));
    favorBtnLabel_->sizeToFit();
    favorIcon_->setImage(ZQCSkinImage::imageForKey("icon_essence_hand_n"));
    auto button = favorButton_->frame();
    button.size.width = favorBtnLabel_->frame().width() + kLabelLeft;
    favorButton_->setFrame(button);
    auto own = frame();
    own.size.width = button.width();
    setFrame(own);
}
