#include "app/widgets/ZQCScrollPullToRefresh.h"

#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/lists/ScrollView.h"

#include <algorithm>

std::shared_ptr<ZQCScrollPullToRefresh> ZQCScrollPullToRefresh::create(Position position) {
    auto control = std::shared_ptr<ZQCScrollPullToRefresh>(new ZQCScrollPullToRefresh(position));
    control->addSubview(control->spinner_);
    return control;
}

ZQCScrollPullToRefresh::ZQCScrollPullToRefresh(Position position) : View({0, 0, 0, kHeight}), position_(position) {
    spinner_ = ui::ActivityIndicatorView::create({0, 0, 20, 20});
    spinner_->setHidden(true);
}

void ZQCScrollPullToRefresh::triggerRefresh() {
    if (animating_ || !actionHandler_)
        return;
    animating_ = true;
    spinner_->setHidden(false);
    spinner_->startAnimating();
    // A copy: the action may replace the handler.
    auto action = actionHandler_;
    action();
}

void ZQCScrollPullToRefresh::stopAnimating() {
    animating_ = false;
    spinner_->stopAnimating();
    spinner_->setHidden(true);
}

void ZQCScrollPullToRefresh::scrollViewDidEndDragging(const ui::ScrollView& scrollView) {
    double offset = scrollView.contentOffset().y;
    bool pulled = false;
    if (position_ == Position::Top) {
        pulled = offset < -kThreshold;
    } else {
        double bottomEdge = scrollView.contentSize().height - scrollView.bounds().size.height;
        pulled = scrollView.contentSize().height > 0 && offset > std::max(bottomEdge, 0.0) + kThreshold;
    }
    if (pulled)
        triggerRefresh();
}
