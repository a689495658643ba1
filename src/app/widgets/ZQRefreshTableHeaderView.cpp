/*
 * Connects a list's pull-down control to a delegate. create() builds the header and installs the
 * default action; a refresh that starts then passes through didTriggerRefresh to the delegate, and
 * the owner reports the end so that the animation stops.
 */
#include "app/widgets/ZQRefreshTableHeaderView.h"

#include "app/widgets/ZQCScrollPullToRefresh.h"

#include "platform/ui/lists/ScrollView.h"

std::shared_ptr<ZQRefreshTableHeaderView> ZQRefreshTableHeaderView::create(
    const std::shared_ptr<ui::ScrollView>& scrollView) {
    auto header = std::shared_ptr<ZQRefreshTableHeaderView>(new ZQRefreshTableHeaderView(scrollView));
    // Installed after construction, because a weak reference to the header needs a shared_ptr that
    // already owns it.
    header->installAction(true);
    return header;
}

ZQRefreshTableHeaderView::ZQRefreshTableHeaderView(const std::shared_ptr<ui::ScrollView>& scrollView)
    : scrollView_(scrollView),
      pullDown_(ZQCScrollPullToRefresh::create(ZQCScrollPullToRefresh::Position::Top, scrollView)) {}

ZQRefreshTableHeaderView::~ZQRefreshTableHeaderView() {
    // The control stays a subview of the list; without its action it can
    // neither start nor stay loading.
    pullDown_->setActionHandler({});
    pullDown_->removeFromSuperview();
}

void ZQRefreshTableHeaderView::installAction(bool installed, std::function<void()> action) {
    if (!installed) {
        pullDown_->setActionHandler({});
        return;
    }
    // The header owns the control, so a strong reference in the action would form a cycle and keep
    // both alive.
    if (!action)
        action = base::bindWeak(*this, &ZQRefreshTableHeaderView::didTriggerRefresh);
    pullDown_->setActionHandler(std::move(action));
}

void ZQRefreshTableHeaderView::didTriggerRefresh() {
    // The locked pointer keeps the delegate alive during the call.
    auto delegate = delegate_.lock();
    if (!delegate) {
        pullDown_->stopAnimating();
        return;
    }
    delegate->zqRefreshTableHeaderDidTriggerRefresh(*this);
}

void ZQRefreshTableHeaderView::zqRefreshScrollViewDataSourceDidFinishedLoading() { pullDown_->stopAnimating(); }

void ZQRefreshTableHeaderView::zqRefreshScrollViewTriggerRefresh() { pullDown_->triggerRefresh(); }
