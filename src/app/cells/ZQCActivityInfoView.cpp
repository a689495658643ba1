/*
 * Draws a small text badge over a stretched background and fits its own width to the text.
 * layoutUIWithType() drives it: it stores the type and item, takes image and colour from the skin,
 * sets the text, and last measures that text to size the view. A skin switch repeats only the skin
 * and sizing steps from the stored type, so the text stays as it was last set.
 */
#include "app/cells/ZQCActivityInfoView.h"

#include "app/items/ZQCActivityItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResManager.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/base/Clock.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"

#include <cmath>

std::shared_ptr<ZQCActivityInfoView> ZQCActivityInfoView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCActivityInfoView> view(new ZQCActivityInfoView(frame));
    std::weak_ptr<ZQCActivityInfoView> weak = view;
    // The observer block holds the view weakly; a strong capture would keep the view alive for as
    // long as the block is registered.
    base::NotificationCenter::defaultCenter().addObserverSafely(weak, ZQCResManager::kSwitchNotification, nullptr,
                                                                [weak](const base::Notification&) {
                                                                    if (auto self = weak.lock())
                                                                        self->changeResStatus();
                                                                });
    view->setupUI();
    return view;
}

void ZQCActivityInfoView::setupUI() {
    bgImageView_ = ui::ImageView::create(bounds());
    addSubview(bgImageView_);
    activityInfoLabel_ = ui::Label::create({4, kLabelTop, frame().width(), 10});
    activityInfoLabel_->setFont(ui::Font::systemFont(kFontSize));
    activityInfoLabel_->setBackgroundColor(ui::Color::clear());
    addSubview(activityInfoLabel_);
}

void ZQCActivityInfoView::applySkin(uint64_t type) {
    // A type outside the four styles matches neither branch and keeps the image and colour already
    // set.
    if (type == Lottery || type == LotteryState) {
        bgImageView_->setImage(ZQCSkinImage::imageForKey("label_frs_activity"));
        activityInfoLabel_->setTextColor(ZQCResColor::linkTipColorForKey("D"));
    } else if (type == PhotoShow || type == PhotoShowState) {
        bgImageView_->setImage(ZQCSkinImage::imageForKey("label_frs_activity_pic"));
        activityInfoLabel_->setTextColor(ZQCResColor::colorForKey("B", ZQCResColor::ColorType::Other));
    }
}

std::optional<std::string> ZQCActivityInfoView::stateText(const ZQCActivityItem& item, const std::string& prefix,
                                                          int64_t now) {
    const int32_t status = base::integerValue(item.status.value_or(""));
    // Only 1 and 2 count as open. Other values read as closed before the times are looked at, so a
    // closed activity needs no times.
    if (status != 1 && status != 2)
        return std::string("活动已关闭");
    const std::string begin = item.beginTime.value_or("");
    const std::string end = item.endTime.value_or("");
    // One missing time is enough to give up; the caller then falls back to the text for the kind
    // of activity.
    if (begin.empty() || end.empty())
        return std::nullopt;
    // Seconds since 1970 as 64-bit numbers: the times lie past 2038 too.
    if (now < base::longLongValue(begin))
        return prefix + "未开始";
    // The begin time is inclusive and the end time exclusive: with begin 100 and end 200, a `now`
    // of 100 is running and a `now` of 200 is over.
    if (now < base::longLongValue(end))
        return prefix + "进行中";
    return prefix + "已结束";
}

void ZQCActivityInfoView::layoutUIWithType(uint64_t type, std::shared_ptr<ZQCActivityItem> item) {
    activityType_ = type;
    activityItem_ = std::move(item);
    applySkin(type);
    if (type == Lottery) {
        activityInfoLabel_->setText("抽奖活动");
    } else if (type == PhotoShow) {
        activityInfoLabel_->setText("晒图活动");
    } else if (type == LotteryState || type == PhotoShowState) {
        auto label = activityInfoLabel_->frame();
        label.origin.y = kStateLabelTop;
        activityInfoLabel_->setFrame(label);
        const bool lottery = type == LotteryState;
        // Rounded down to whole seconds, the unit of the activity's times: at 199.9 `now` is 199,
        // so an activity ending at 200 still runs.
        const auto now = static_cast<int64_t>(std::floor(base::Clock::current().unixTime()));
        // An open activity without times shows its kind, never the state of
        // the activity this badge showed before.
        const auto text = activityItem_ ? stateText(*activityItem_, lottery ? "抽奖" : "晒图", now)
                                        : std::optional<std::string>("活动已关闭");
        activityInfoLabel_->setText(text.value_or(lottery ? "抽奖活动" : "晒图活动"));
    }
    // Has to follow the text change, because the badge width is measured from the label's current
    // text.
    setBgImageViewStyle(type);
}

void ZQCActivityInfoView::setBgImageViewStyle(uint64_t type) {
    const double w = ui::TextEngine::current()
                         ->sizeOfText(activityInfoLabel_->text(), ui::Font::systemFont(kFontSize), {100, 0},
                                      ui::LineBreakMode::CharWrap)
                         .width;
    auto own = frame();
    // The label starts at x 4, so 8 extra points leave 4 on either side: a text 40 wide gives a
    // badge of 48 with the label from 4 to 44.
    own.size.width = w + 8;
    setFrame(own);
    bgImageView_->setFrame(bounds());
    // Caps of 2 on each side keep the image's border unstretched while its middle fills the badge.
    if (auto background = bgImageView_->image())
        bgImageView_->setImage(background->resizableImage({2, 2, 2, 2}));
    auto label = activityInfoLabel_->frame();
    label.size.width = w;
    activityInfoLabel_->setFrame(label);
    if (type == LotteryState || type == PhotoShowState) {
        auto background = bgImageView_->frame();
        // The background frame was reset to the bounds above, so repeated calls do not add up the
        // shift. With the state label at y 7, the text sits 4 below the background's top.
        background.origin.y = 3;
        bgImageView_->setFrame(background);
    }
}

// Sizing runs again because applySkin() puts the plain image back, without its stretch caps. The
// state text is not worked out anew, so it still shows the time of the last layoutUIWithType().
void ZQCActivityInfoView::changeResStatus() {
    applySkin(activityType_);
    setBgImageViewStyle(activityType_);
}
