/*
 * Shows a fixed loading text in a clear view and switches its visibility by state. The constructor
 * builds the label, and create() adds it to the finished footer.
 */
#include "app/widgets/ZQCPullToRefreshViews.h"

#include "platform/ui/text/Label.h"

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
    // This call records state 1 and hides the label through the override below, so showing the
    // label has to come after it.
    setPullToRefreshState(kIdle);
    // A new footer shows its label.
    indicatorLabel_->setHidden(false);
}

void ZQCPullToRefreshFooterView::setPullToRefreshState(int32_t state) {
    ZQCPullToRefreshBaseView::setPullToRefreshState(state);
    // States 2 and 4 leave the label as it is: going from 3 to 4 keeps the text visible until 1
    // hides it.
    if (state == kArmed)
        indicatorLabel_->setHidden(false);
    else if (state == kIdle)
        indicatorLabel_->setHidden(true);
}
