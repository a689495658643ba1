/*
 * Builds the member list's footer with its spinner already attached, and centres that spinner
 * sideways again on each layout pass.
 */
#include "app/groups/ZQCIMGroupListLoadingRefreshView.h"

#include "platform/ui/controls/ActivityIndicatorView.h"

std::shared_ptr<ZQCIMGroupListLoadingRefreshView> ZQCIMGroupListLoadingRefreshView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCIMGroupListLoadingRefreshView> view(new ZQCIMGroupListLoadingRefreshView(frame));
    view->addSubview(view->activityView());
    return view;
}

void ZQCIMGroupListLoadingRefreshView::layoutSubviews() {
    LoadingRefreshView::layoutSubviews();
    const auto& spinner = activityView();
    auto frame = spinner->frame();
    // A spinner 20 wide in a footer 320 wide gets x = 150.
    frame.origin = {(bounds().width() - frame.width()) / 2, kSpinnerTop};
    spinner->setFrame(frame);
}
