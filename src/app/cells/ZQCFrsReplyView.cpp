#include "app/cells/ZQCFrsReplyView.h"

#include "app/cells/ZQCFrsFavorView.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

std::shared_ptr<ZQCFrsReplyView> ZQCFrsReplyView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCFrsReplyView> view(new ZQCFrsReplyView(frame));
    view->setupUI();
    return view;
}

void ZQCFrsReplyView::setupUI() {
    if (!replyButton_) {
        replyButton_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, kLabelLeft, kIconSide});
        replyButton_->setUserInteractionEnabled(false);
        addSubview(replyButton_);
    }
    if (!replyIcon_) {
        replyIcon_ = ui::ImageView::create({0, 0, kIconSide, kIconSide});
        replyIcon_->setImage(ZQCSkinImage::imageForKey("icon_essence_comment"));
        replyButton_->addSubview(replyIcon_);
    }
    if (!replyBtnLabel_) {
        replyBtnLabel_ = ui::Label::create({kLabelLeft, 2, 0, 12});
        replyBtnLabel_->setBackgroundColor(ui::Color::clear());
        replyBtnLabel_->setFont(ui::Font::systemFont(12));
        replyBtnLabel_->setTextColor(ZQCResColor::contColorForKey("D"));
        replyButton_->addSubview(replyBtnLabel_);
    }
}

std::string ZQCFrsReplyView::replyButtonTitle() const {
    // The same count text as the like count's.
    return ZQCFrsFavorView::favorButtonTitle(replyCount_);
}

void ZQCFrsReplyView::bindData(const base::Value& data) {
    const auto* dictionary = data.dictionaryView();
    const auto* count = dictionary ? dictionary->find(ZQCFrsFavorView::kFavorCountKey) : nullptr;
    if (!count || !count->isNumber()) {
        setHidden(true);
        return;
    }
    replyCount_ = count->int64Value();
    if (replyCount_ < 1) {
        setHidden(true);
        auto own = frame();
        own.size.width = 0;
        setFrame(own);
        return;
    }
    setHidden(false);
    replyIcon_->setImage(ZQCSkinImage::imageForKey("icon_essence_comment"));
    replyBtnLabel_->setText(replyButtonTitle());
    replyBtnLabel_->setTextColor(ZQCResColor::contColorForKey("D"));
    replyBtnLabel_->sizeToFit();
    auto button = replyButton_->frame();
    button.size.width = replyBtnLabel_->frame().width() + kLabelLeft;
    replyButton_->setFrame(button);
    auto own = frame();
    own.size.width = button.width();
    setFrame(own);
}
