/*
 * Shows a news summary as a tappable line and reports taps by notification instead of calling an
 * owner. A bind stores the item and updates the text; a tap later sends that stored item along
 * with the view as the sender. Both steps meet in newsInfoItem_, which stays set until another
 * news item is bound.
 */
#include "app/cells/ZQCPBNewsInfoView.h"

#include "app/items/ZQCPBNewsInfoItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

std::shared_ptr<ZQCPBNewsInfoView> ZQCPBNewsInfoView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCPBNewsInfoView>(new ZQCPBNewsInfoView(frame));
    view->setupViews();
    return view;
}

void ZQCPBNewsInfoView::setupViews() {
    const double width = frame().width();
    const double height = frame().height();
    setBackgroundColor(ui::Color::clear());
    imageView_ = ui::ImageView::create(ZQCSkinImage::imageForKey("icon_frs_news"));
    imageView_->setFrame({10, 7, 27, 27});
    addSubview(imageView_);

    // The text starts at 10 + 27 + 5 = 42; taking 52 off the width leaves 10 pt free on the right.
    summaryLabel_ = ui::Label::create({imageView_->frame().maxX() + 5, 0, width - 52, height});
    summaryLabel_->setFont(ui::Font::systemFont(16));
    summaryLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
    summaryLabel_->setBackgroundColor(ui::Color::clear());
    // Stays visible until an item with a summary is bound.
    summaryLabel_->setText(kDefaultSummary);
    addSubview(summaryLabel_);

    const double hairline = ui::Screen::main().hairline();
    bottomLine_ = ui::View::create({10, height - hairline, width - 10, hairline});
    bottomLine_->setBackgroundColor(ZQCResColor::bgLineColorForKey("A"));
    addSubview(bottomLine_);

    addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { onClick(); }, ui::ControlEvent::TouchUpInside);
}

void ZQCPBNewsInfoView::bindData(const std::shared_ptr<base::Object>& object) {
    auto item = std::dynamic_pointer_cast<ZQCPBNewsInfoItem>(object);
    if (!item)
        return;
    // Stored before the summary is looked at, so a tap reports the new item even when the old text
    // stays.
    newsInfoItem_ = item;
    if (item->summary && !item->summary->empty())
        summaryLabel_->setText(*item->summary);
}

void ZQCPBNewsInfoView::onClick() {
    auto info = base::Dictionary::create();
    // Without an item the key is left out, so observers must allow for its absence.
    if (newsInfoItem_)
        info->set(kItemKey, base::Value(newsInfoItem_));
    base::NotificationCenter::defaultCenter().post(kDidSelectNotification, base::sharedFrom(*this), info);
}
