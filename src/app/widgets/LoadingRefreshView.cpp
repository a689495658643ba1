/*
 * Builds the footer's spinner and turns it on and off as the state changes. The owner drives both
 * inputs: setState() and the separate loading flag, which setState(kLoading) raises and
 * setLoading(false) lowers.
 */
#include "app/widgets/LoadingRefreshView.h"

#include "platform/ui/controls/ActivityIndicatorView.h"

std::shared_ptr<LoadingRefreshView> LoadingRefreshView::create(const ui::Rect& frame, bool atTop) {
    auto view = std::shared_ptr<LoadingRefreshView>(new LoadingRefreshView(frame, atTop));
    // Added here and not in the constructor, so a shared_ptr already owns the view when it gains
    // its subview.
    view->addSubview(view->activityView_);
    return view;
}

LoadingRefreshView::LoadingRefreshView(const ui::Rect& frame, bool atTop) : ui::View(frame), atTop_(atTop) {
    setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    setBackgroundColor(ui::Color::clear());
    activityView_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    activityView_->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin);
    activityView_->setCenter({frame.width() / 2, frame.height() / 2});
}

void LoadingRefreshView::setState(int32_t state, bool) {
    // A repeated state does nothing, so the order counts at the end of a load: setLoading(false)
    // comes first, then setState(kNormal). The other way round the spinner keeps turning, and a
    // second setState(kNormal) returns here.
    if (state == state_)
        return;
    state_ = state;
    if (state == kLoading) {
        activityView_->setHidden(false);
        activityView_->startAnimating();
        loading_ = true;
    } else if ((state == kNormal || state == kPulling) && !loading_) {
        activityView_->setHidden(true);
        activityView_->stopAnimating();
    }
}
