/*
 * Runs the header as a small state machine driven by the table's scroll events. Dragging moves it
 * between normal and pulling, a release far enough down makes it loading, and the owner's finished
 * call brings it back to normal. Whether a release loads depends on the offset and the delegate's
 * answer, not on the pulling state. The table is passed into each event, and its top inset is what
 * holds the header in view during a load.
 */
#include "app/chat/ZQCIMRefreshTableHeaderView.h"

#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCWidgetCategories.h"

#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/lists/ScrollView.h"

#include <algorithm>

namespace {

constexpr double kRefreshSpinnerSide = 20;
constexpr double kRefreshSpinnerBottomGap = 30;

} // namespace

std::shared_ptr<ZQCIMRefreshTableHeaderView> ZQCIMRefreshTableHeaderView::create(const ui::Rect& frame) {
    auto header = std::shared_ptr<ZQCIMRefreshTableHeaderView>(new ZQCIMRefreshTableHeaderView(frame));
    header->addSubview(header->activityView_);
    return header;
}

ZQCIMRefreshTableHeaderView::ZQCIMRefreshTableHeaderView(const ui::Rect& frame) : ui::View(frame) {
    setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    setBackgroundColor(ui::Color::clear());
    activityView_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    // The spinner is centred on the screen's width and not on the header's own. On a 320-point
    // screen it starts at 150, and in a header 60 high its top is at 30.
    activityView_->setFrame({(static_cast<double>(ZQCScreenWidth()) - kRefreshSpinnerSide) * 0.5,
                             frame.size.height - kRefreshSpinnerBottomGap, kRefreshSpinnerSide, kRefreshSpinnerSide});
    // Stops the spinner, so it may only run once activityView_ exists.
    setState(kNormal);
}

ZQCIMRefreshTableHeaderView::~ZQCIMRefreshTableHeaderView() {
    delegate_.reset();
}

void ZQCIMRefreshTableHeaderView::setState(int32_t state) {
    // Pulling has no branch and leaves the spinner as it is, which is stopped when the state
    // before was normal.
    if (state == kNormal)
        SafeAnimation::safeStopAnimating(*activityView_);
    else if (state == kLoading)
        SafeAnimation::safeStartAnimating(*activityView_);
    state_ = state;
}

bool ZQCIMRefreshTableHeaderView::delegateIsLoading() {
    auto delegate = delegate_.lock();
    // A delegate that is gone or was never set counts as not loading.
    return delegate && delegate->zqRefreshTableHeaderDataSourceIsLoading(*this);
}

void ZQCIMRefreshTableHeaderView::setScrollViewContentInset(ui::ScrollView& scrollView, double offset) {
    const ui::EdgeInsets insets{offset, 0, 0, 0};
    scrollView.setScrollIndicatorInsets(insets);
    scrollView.setContentInset(insets);
}

void ZQCIMRefreshTableHeaderView::zqRefreshScrollViewDidScroll(ui::ScrollView& scrollView) {
    const double y = scrollView.contentOffset().y;
    if (state_ == kLoading) {
        // The inset follows the offset within 0 to 60: y = -40 gives 40, y = -90 gives 60 and y =
        // 25 gives 0. The gap thus closes as the user scrolls back into the messages.
        setScrollViewContentInset(scrollView, std::min(kTriggerDistance, std::max(-y, 0.0)));
        return;
    }
    // Without a finger on the table, as when it coasts or is moved by code, neither the state nor
    // the inset changes.
    if (!scrollView.isDragging())
        return;
    const bool loading = delegateIsLoading();
    // Both comparisons are strict, so at exactly -60 the state stays what it was.
    if (state_ == kPulling && y > -kTriggerDistance && y < 0 && !loading)
        setState(kNormal);
    else if (state_ == kNormal && y < -kTriggerDistance && !loading)
        setState(kPulling);
    if (scrollView.contentInset().top != 0)
        setScrollViewContentInset(scrollView, 0);
}

void ZQCIMRefreshTableHeaderView::zqRefreshScrollViewDidEndDragging(ui::ScrollView& scrollView) {
    // A release at exactly -60 does load, even though the state is then still normal.
    if (scrollView.contentOffset().y > -kTriggerDistance || delegateIsLoading())
        return;
    // Held while the delegate runs: it may drop the header.
    auto self = base::sharedFrom(*this);
    if (auto delegate = delegate_.lock())
        delegate->zqRefreshTableHeaderDidTriggerRefresh(*this);
    setState(kLoading);
    // The block holds the table strongly and the inset method is static, so the animation needs
    // nothing from the header.
    auto scroll = base::sharedFrom(scrollView);
    ui::ViewAnimation::animate(0.2, 0, ui::AnimationOption::CurveEaseInOut,
                               [scroll] { setScrollViewContentInset(*scroll, kTriggerDistance); });
}

void ZQCIMRefreshTableHeaderView::zqRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView,
                                                                                  bool animated) {
    // The state changes before the inset does: a scroll event arriving in the loading state would
    // set the inset from the offset again.
    setState(kNormal);
    if (!animated) {
        setScrollViewContentInset(scrollView, 0);
        return;
    }
    auto scroll = base::sharedFrom(scrollView);
    ui::ViewAnimation::animate(0.3, 0, ui::AnimationOption::CurveEaseInOut,
                               [scroll] { setScrollViewContentInset(*scroll, 0); });
}
