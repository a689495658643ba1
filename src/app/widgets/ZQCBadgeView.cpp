#include "app/widgets/ZQCBadgeView.h"

#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

#include <string>

std::shared_ptr<ZQCBadgeView> ZQCBadgeView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCBadgeView>(new ZQCBadgeView(frame));
    view->commonConfig();
    return view;
}

void ZQCBadgeView::commonConfig() {
    replaceImage_.reset();
    useReplaceImage_ = false;
    maxNumber_ = 99;
    maxReplaceString_ = "99+";
    setUserInteractionEnabled(false);
}

void ZQCBadgeView::setBadge(int32_t badge) {
    if (badge == badge_)
        return;
    badge_ = badge;
    loadView();
}

void ZQCBadgeView::loadView() {
    ++layoutCount_;
    if (!badgeIcon_) {
        badgeIcon_ = ui::ImageView::create();
        badgeIcon_->setAlpha(0);
        addSubview(badgeIcon_);
        badgeLabel_ = ui::Label::create(badgeIcon_->frame());
        badgeLabel_->setFont(ui::Font::boldSystemFont(10));
        badgeLabel_->setTextColor(ui::Color::opaqueWhite());
        badgeLabel_->setTextAlignment(ui::TextAlignment::Center);
        badgeLabel_->setBackgroundColor(ui::Color::clear());
        badgeLabel_->setAlpha(0);
        addSubview(badgeLabel_);
    }
    if (auto pill = ZQCSkinImage::imageForKey("news_remind_orange"))
        badgeIcon_->setImage(pill->resizableImage({0, 9, 0, 9}));
    if (badge_ <= 0) {
        badgeIcon_->setAlpha(0);
        badgeLabel_->setAlpha(0);
    } else {
        badgeIcon_->setAlpha(1);
        badgeLabel_->setAlpha(1);
        badgeIcon_->setFrame({0, 0, kPillSide, kPillSide});
        badgeLabel_->setFrame({0, 0, kPillSide, kPillSide});
        if (badge_ < maxNumber_) {
            badgeLabel_->setText(std::to_string(badge_));
        } else if (useReplaceImage_) {
            badgeLabel_->setAlpha(0);
            badgeLabel_->setText("");
            if (replaceImage_) {
                badgeIcon_->setImage(ZQCSkinImage::imageForKey(*replaceImage_));
            } else {
                badgeIcon_->setImage(ZQCSkinImage::imageForKey("icon_news_head_prompt_more"));
                badgeIcon_->setFrame({0, 0, kWidePillWidth, kPillSide});
            }
        } else {
            badgeLabel_->setText(maxReplaceString_);
            badgeIcon_->setFrame({0, 0, kWidePillWidth, kPillSide});
            badgeLabel_->setFrame({0, 0, kWidePillWidth, kPillSide});
        }
        if (badge_ >= maxNumber_ && replaceImage_ && badgeIcon_->image()) {
            auto size = badgeIcon_->image()->size();
            badgeIcon_->setFrame({12 - size.width, 1, size.width, size.height});
        }
    }
    auto frame = this->frame();
    frame.size = {badgeIcon_->frame().size.width, kHeight};
    setFrame(frame);
}

void ZQCBadgeView::displayRedNum(int32_t number) {
    commonConfig();
    if (number > 0) {
        setBadge(number);
        setHidden(false);
    } else {
        setHidden(true);
    }
}

void ZQCBadgeView::displayRedPoint(int32_t number) {
    commonConfig();
    replaceImage_ = "icon_maintab_prompt_new";
    useReplaceImage_ = true;
    if (number > 0) {
        setBadge(999);
        setHidden(false);
    } else {
        setHidden(true);
    }
}
