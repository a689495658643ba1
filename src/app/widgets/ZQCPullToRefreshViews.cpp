#include "app/widgets/ZQCPullToRefreshViews.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSpinningCircle.h"

#include "platform/ui/image/BitmapContext.h"
#include "platform/ui/image/DrawingContext.h"
#include "platform/ui/text/Label.h"

#include <algorithm>

std::shared_ptr<ZQCPullToRefreshHeaderView> ZQCPullToRefreshHeaderView::create(const ui::Rect& frame) {
    auto header = std::shared_ptr<ZQCPullToRefreshHeaderView>(new ZQCPullToRefreshHeaderView(frame));
    header->addSubview(header->spinner_);
    header->setPullToRefreshState(kIdle);
    return header;
}

ZQCPullToRefreshHeaderView::ZQCPullToRefreshHeaderView(const ui::Rect& frame) : ZQCPullToRefreshBaseView(frame) {
    setClipsToBounds(true);
    setBackgroundColor(ui::Color::clear());
    spinner_ = ZQCSpinningCircle::circleWithSize(0, ZQCResColor::contColorForKey("D"));
    spinner_->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin);
    spinner_->setCenter({frame.width() / 2, frame.height() / 2});
}

ui::Rect ZQCPullToRefreshHeaderView::dropRect(double pulled, double width, double height) {
    if (pulled <= 5)
        return {};
    double cx = width / 2;
    if (pulled <= 25) {
        // A circle whose lowest point touches the bottom edge, growing upwards.
        double d = pulled - 5;
        return {cx - d / 2, height - pulled + 5, d, d};
    }
    // Past 25 points the drop stretches upwards, 20 points wide.
    double top = std::max(height - pulled + 5, 0.0);
    return {cx - 10, top, 20, height - top};
}

void ZQCPullToRefreshHeaderView::setContentOffset(ui::Point offset) {
    if (isLoading_)
        return;
    double pulled = offset.y < 0 ? -offset.y : 0;
    if (pulled == pulled_)
        return;
    pulled_ = pulled;
    setNeedsDisplay();
}

void ZQCPullToRefreshHeaderView::setPullToRefreshState(int32_t state) {
    ZQCPullToRefreshBaseView::setPullToRefreshState(state);
    if (!spinner_)
        return;
    if (state == kIdle) {
        isLoading_ = false;
        pulled_ = 0;
        spinner_->setIsAnimating(false);
        setNeedsDisplay();
    } else if (state == kLoading && !isLoading_) {
        isLoading_ = true;
        spinner_->setIsAnimating(true);
        setNeedsDisplay();
    }
}

void ZQCPullToRefreshHeaderView::draw(ui::DrawingContext& context, const ui::Rect&) const {
    if (isLoading_)
        return;
    auto drop = dropRect(pulled_, bounds().width(), bounds().height());
    if (drop.width() <= 0 || drop.height() <= 0)
        return;
    context.canvas().fillRoundedRect(drop, std::min(drop.width(), drop.height()) / 2, ZQCResColor::colorForKey("D", ZQCResColor::ColorType::Other));
}

std::shared_ptr<ZQCPullToRefreshFooterView> ZQCPullToRefreshFooterView::create(const ui::Rect& frame) {
    auto footer = std::shared_ptr<ZQCPullToRefreshFooterView>(new ZQCPullToRefreshFooterView(frame));
    footer->addSubview(footer->indicatorLabel_);
    return footer;
}

ZQCPullToRefreshFooterView::ZQCPullToRefreshFooterView(const ui::Rect& frame) : ZQCPullToRefreshBaseView(frame) {
    setBackgroundColor(ui::Color::clear());
    indicatorLabel_ = ui::Label::create(ui::Rect(0, 0, frame.width(), frame.height()));
    indicatorLabel_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    indicatorLabel_->setBackgroundColor(ui::Color::clear());
    indicatorLabel_->setTextAlignment(ui::TextAlignment::Center);
    indicatorLabel_->setFont(ui::Font::systemFont(14));
    indicatorLabel_->setTextColor(ui::Color::gray());
    indicatorLabel_->setText(kLoadingText);
    setPullToRefreshState(kIdle);
    // A new footer shows its label.
    indicatorLabel_->setHidden(false);
}

void ZQCPullToRefreshFooterView::setPullToRefreshState(int32_t state) {
    ZQCPullToRefreshBaseView::setPullToRefreshState(state);
    if (state == kArmed)
        indicatorLabel_->setHidden(false);
    else if (state == kIdle)
        indicatorLabel_->setHidden(true);
}
