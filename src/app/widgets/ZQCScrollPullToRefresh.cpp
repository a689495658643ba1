/*
 * Turns scroll offsets and drag state into refresh states, and those states into inset, header or
 * footer changes and one run of the owner's action. Installing a handler puts the views in place
 * and starts the offset observation; each report then passes through scrollViewDidScroll, a pure
 * next-state function and setState, which alone applies the side effects. Either control's loading
 * flag stops state changes in both, so pair the two before use. The inset recorded at construction
 * is what each direction later returns to, on its own edge only.
 */
#include "app/widgets/ZQCScrollPullToRefresh.h"

#include "app/settings/ZQCSyncSettings.h"
#include "app/themes/ZQCResColor.h"
#include "app/widgets/ZQCPullToRefreshDownloadHeaderView.h"
#include "app/widgets/ZQCPullToRefreshHeaderView.h"

#include "platform/base/SharedRoot.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/lists/TableView.h"

#include <algorithm>

std::shared_ptr<ZQCScrollPullToRefresh>
ZQCScrollPullToRefresh::create(Position position, const std::shared_ptr<ui::ScrollView>& scrollView) {
    return std::shared_ptr<ZQCScrollPullToRefresh>(new ZQCScrollPullToRefresh(position, scrollView));
}

// The links are weak both ways; strong ones would form a cycle and keep both controls alive. Both
// arguments are dereferenced, so neither may be null.
void ZQCScrollPullToRefresh::pair(const std::shared_ptr<ZQCScrollPullToRefresh>& pullDown,
                                  const std::shared_ptr<ZQCScrollPullToRefresh>& pullUp) {
    pullDown->partner_ = pullUp;
    pullUp->partner_ = pullDown;
}

// The inset is sampled here, once. Set the scroll view's own inset before creating the control,
// because a later change to this control's edge is overwritten by the next restoreInset().
ZQCScrollPullToRefresh::ZQCScrollPullToRefresh(Position position, const std::shared_ptr<ui::ScrollView>& scrollView)
    : View(ui::Rect()), position_(position), scrollView_(scrollView) {
    if (scrollView)
        originalInset_ = scrollView->contentInset();
}

ZQCScrollPullToRefresh::~ZQCScrollPullToRefresh() {
    stopObservingScrollView();
}

const std::shared_ptr<ZQCPullToRefreshBaseView>& ZQCScrollPullToRefresh::refreshHeaderView() {
    // Built on first use and then cached, so the choice between the two headers is made once per
    // control. Building the built-in header sets hadShownOldImg, which makes controls created
    // later choose it too; without a config the built-in one is used and nothing is recorded.
    if (!headerView_) {
        auto scrollView = scrollView_.lock();
        const ui::Rect frame(0, 0, scrollView ? scrollView->bounds().width() : 0, kHeight);
        // The downloaded pack's header until the built-in one has shown once.
        const auto& config = ZQCSyncSettings::getInstance()->configInfo;
        if (config && config->refreshImgDownloaded && !config->hadShownOldImg) {
            headerView_ = ZQCPullToRefreshDownloadHeaderView::create(frame);
        } else {
            headerView_ = ZQCPullToRefreshHeaderView::create(frame);
            if (config)
                config->hadShownOldImg = true;
        }
        headerView_->setBackgroundColor(ui::Color::clear());
        headerView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    }
    return headerView_;
}

const std::shared_ptr<ZQCPullToRefreshFooterView>& ZQCScrollPullToRefresh::refreshFooterView() {
    if (!footerView_) {
        auto scrollView = scrollView_.lock();
        double width = scrollView ? scrollView->bounds().width() : 0;
        footerView_ = ZQCPullToRefreshFooterView::create(ui::Rect(0, 0, width, kHeight));
        footerView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    }
    return footerView_;
}

std::shared_ptr<ui::View> ZQCScrollPullToRefresh::refreshHeaderBgView() {
    if (!headerBgView_) {
        // Pulling down shows the skin colour above the content, not the window.
        auto scrollView = scrollView_.lock();
        auto area = scrollView ? scrollView->bounds() : ui::Rect();
        // The view is as tall as the visible area and ends where the content starts: with bounds
        // 600 high it covers y from -600 to 0.
        headerBgView_ = ui::View::create(ui::Rect(area.x(), -area.height(), area.width(), area.height()));
        headerBgView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
        headerBgView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    }
    return headerBgView_;
}

// A non-null handler installs the direction or replaces its action; null takes the direction down
// again. Once the scroll view is gone, neither has any effect.
void ZQCScrollPullToRefresh::setActionHandler(std::function<void()> handler) {
    auto scrollView = scrollView_.lock();
    if (!scrollView)
        return;
    double width = scrollView->bounds().width();
    if (handler) {
        actionHandler_ = std::move(handler);
        if (position_ == Position::Top) {
            // Sized before the header goes in, so the header keeps its width.
            setFrame(ui::Rect(0, -kHeight, width, kHeight));
            scrollView->addSubview(base::sharedFrom(static_cast<ui::View&>(*this)));
            addSubview(refreshHeaderView());
            // Index 0 puts the background behind the other subviews, so it cannot cover the
            // header.
            scrollView->insertSubview(refreshHeaderBgView(), 0);
            setState(kIdle);
        } else {
            setFrame(ui::Rect(0, 0, width, kHeight));
            addSubview(refreshFooterView());
            // On a first install shows_ is still false here, so setState only restores the inset
            // and state_ stays 0 until an offset report or a trigger moves it.
            setState(kIdle);
        }
        setShowsPullToRefresh(true);
        startObservingScrollView();
        return;
    }
    if (!actionHandler_)
        return;
    // A direction taken away during its load ends that load, so that neither
    // the inset nor the loading flag can stay behind for good.
    if (state_ == kLoading || isLoadingFlag_) {
        // Both are reset by hand because the setState(kIdle) further down runs without a handler
        // and then returns before it reaches the inset or the flag.
        isLoadingFlag_ = false;
        restoreInset();
    }
    actionHandler_ = nullptr;
    stopObservingScrollView();
    if (position_ == Position::Top) {
        if (headerView_) {
            headerView_->resetPullToRefreshState();
            headerView_->removeFromSuperview();
        }
        if (headerBgView_)
            headerBgView_->removeFromSuperview();
    } else if (footerView_) {
        footerView_->resetPullToRefreshState();
        footerView_->removeFromSuperview();
    }
    setState(kIdle);
    setFrame(ui::Rect());
    setShowsPullToRefresh(false);
}

void ZQCScrollPullToRefresh::setShowsPullToRefresh(bool shows) {
    shows_ = shows;
    if (position_ != Position::Bottom)
        return;
    // A pull-up control enters the view tree here, as the table's footer. With a scroll view that
    // is not a table only the flag changes.
    auto table = std::dynamic_pointer_cast<ui::TableView>(scrollView_.lock());
    if (!table)
        return;
    // On hiding, the footer is cleared only if it is still this control, so a footer set by
    // someone else stays.
    if (shows)
        table->setTableFooterView(base::sharedFrom(static_cast<ui::View&>(*this)));
    else if (table->tableFooterView().get() == this)
        table->setTableFooterView(nullptr);
}

bool ZQCScrollPullToRefresh::isRefreshing() const {
    auto partner = partner_.lock();
    return isLoadingFlag_ || (partner && partner->isLoadingFlag_);
}

ui::EdgeInsets ZQCScrollPullToRefresh::insetToRestore() const {
    auto scrollView = scrollView_.lock();
    // Starts from the current inset so that changes made to the other three edges since
    // construction survive.
    ui::EdgeInsets inset = scrollView ? scrollView->contentInset() : ui::EdgeInsets();
    // Each direction gives back only its own edge.
    if (position_ == Position::Bottom)
        inset.bottom = originalInset_.bottom;
    else
        inset.top = originalInset_.top;
    return inset;
}

void ZQCScrollPullToRefresh::restoreInset() {
    if (auto scrollView = scrollView_.lock())
        scrollView->setContentInset(insetToRestore());
}

void ZQCScrollPullToRefresh::setState(uint32_t state) {
    // While the control is installed but not shown, no state is entered: the call only gives the
    // inset back.
    if (hasAction() && !shows_) {
        restoreInset();
        return;
    }
    // Repeating a state does nothing, which is why a second request to load during a load does not
    // run the action again.
    if (state == state_)
        return;
    // Stored before the inset changes below, so an offset report they cause is judged against the
    // new state.
    state_ = state;
    if (!hasAction())
        return;
    if (position_ == Position::Top) {
        if (state == kLoading) {
            if (auto scrollView = scrollView_.lock()) {
                auto inset = scrollView->contentInset();
                // The top edge becomes 60 outright, not 60 more than before; the other edges are
                // kept.
                scrollView->setContentInset({kHeight, inset.left, inset.bottom, inset.right});
            }
        } else if (state == kIdle || state == kPulling) {
            restoreInset();
        }
        if (state >= kIdle && state <= kLoading)
            refreshHeaderView()->setPullToRefreshState(static_cast<int32_t>(state));
    } else {
        // The footer knows no pulling state, so 2 is not passed on to it.
        if (state == kIdle)
            restoreInset();
        if (state == kIdle || state == kArmed || state == kLoading)
            refreshFooterView()->setPullToRefreshState(static_cast<int32_t>(state));
    }
    if (state == kIdle)
        isLoadingFlag_ = false;
    if (state == kLoading) {
        // Set before the action runs: an action that calls stopAnimating() at once clears the flag
        // again, whereas setting it afterwards would leave it on with no load.
        isLoadingFlag_ = true;
        // A copy: the action may replace the handler.
        auto action = actionHandler_;
        action();
    }
}

void ZQCScrollPullToRefresh::triggerRefresh() {
    // Without an action, state 4 could never be left again.
    if (!hasAction())
        return;
    // The action runs inside this call, so state_ has to be read again below.
    setState(kLoading);
    // An action that ended the load at once leaves nothing to show.
    if (position_ != Position::Top || state_ != kLoading)
        return;
    if (auto scrollView = scrollView_.lock())
        scrollView->setContentOffset({0, -kHeight}, true);
}

void ZQCScrollPullToRefresh::stopAnimating() {
    // Read first, because setState overwrites the state that tells whether a load was ending.
    const bool wasLoading = state_ == kLoading;
    setState(kIdle);
    if (position_ != Position::Top || !wasLoading)
        return;
    // The header closes with its load: a list still held open by it (a
    // refresh started by program, or one let go) scrolls back to its top,
    // or the header's empty band would stay above the rows.
    auto scrollView = scrollView_.lock();
    if (!scrollView || scrollView->isDragging())
        return;
    // With an original top inset of 0 and the list resting at -60, the list scrolls to 0. A list
    // already at or below its top is left where it is.
    const double top = insetToRestore().top;
    if (scrollView->contentOffset().y < -top)
        scrollView->setContentOffset({scrollView->contentOffset().x, -top}, true);
}

uint32_t ZQCScrollPullToRefresh::nextPullDownState(uint32_t state, double y, double top, bool dragging) {
    if (state == kLoading)
        return state;
    // With top 20 the threshold is -80: dragging at -50 gives pulling, dragging on to -90 gives
    // armed, and letting go gives loading. Dragging back from -90 to -50 disarms to pulling.
    // Arming needs the pulling state first, so a jump from idle straight past the threshold
    // changes nothing.
    double threshold = -kHeight - top;
    if (!dragging && state == kArmed)
        return kLoading;
    if (threshold < y && y < -top && dragging)
        return kPulling;
    if (y < threshold && dragging && state == kPulling)
        return kArmed;
    if (y >= -top)
        return kIdle;
    return state;
}

// Content 1000 high in bounds of 600 with no top inset gives a = 400 and b = -400, so dragging
// past 400 arms. Content of 300 gives a = -300 and b = 300, so a short list must be dragged past
// 300. There is no loading check here; scrollViewDidScroll returns before this call while a load
// runs.
uint32_t ZQCScrollPullToRefresh::nextPullUpState(uint32_t state, double y, double a, double b, bool dragging) {
    if (!dragging && state == kArmed)
        return kLoading;
    if (y > std::max(a, b) && state == kIdle && dragging)
        return kArmed;
    if (y < a)
        return kIdle;
    return state;
}

void ZQCScrollPullToRefresh::followHeaderWhileRefreshing(double y) {
    auto scrollView = scrollView_.lock();
    if (!scrollView)
        return;
    // The inset follows the visible part of the header: y = -100 gives 60, y = -25 gives 25, and y
    // = 10 gives 0. The comparison below skips writes that would change nothing.
    double top = y >= 0 ? 0 : std::min(-y, kHeight);
    if (scrollView->contentInset() != ui::EdgeInsets{top, 0, 0, 0})
        scrollView->setContentInset({top, 0, 0, 0});
}

void ZQCScrollPullToRefresh::scrollViewDidScroll(ui::Point offset) {
    auto scrollView = scrollView_.lock();
    if (!scrollView || !hasAction())
        return;
    double y = offset.y;
    bool dragging = scrollView->isDragging();
    if (isRefreshing()) {
        auto partner = partner_.lock();
        // Both controls observe the same list, so the pull-up one also looks up the pull-down one.
        // The inset follows only a pull-down load; a pull-up load merely freezes the states.
        const auto* down = position_ == Position::Top ? this : partner.get();
        if (down && down->isLoadingFlag_)
            followHeaderWhileRefreshing(y);
        return;
    }
    if (position_ == Position::Top) {
        // setState stores state 4 before it raises the loading flag, so a report arriving between
        // the two gets past isRefreshing() and is stopped here.
        if (state_ == kLoading)
            return;
        if (auto builtIn = std::dynamic_pointer_cast<ZQCPullToRefreshHeaderView>(refreshHeaderView()))
            builtIn->setContentOffset(offset);
        setState(nextPullDownState(state_, y, insetToRestore().top, dragging));
        return;
    }
    double top = scrollView->contentInset().top;
    double a = scrollView->contentSize().height - scrollView->bounds().height() - top;
    double b = scrollView->bounds().height() - scrollView->contentSize().height;
    setState(nextPullUpState(state_, y, a, b, dragging));
}

void ZQCScrollPullToRefresh::scrollViewDidEndDragging(const ui::ScrollView& scrollView) {
    scrollViewDidScroll(scrollView.contentOffset());
}

// Leaving the view tree ends the observation. Moving back in does not restart it; that takes
// another setActionHandler with a handler.
void ZQCScrollPullToRefresh::didMoveToSuperview() {
    if (!superview())
        stopObservingScrollView();
}

void ZQCScrollPullToRefresh::startObservingScrollView() {
    auto scrollView = scrollView_.lock();
    // Replacing the action of an installed direction comes through here again; the active check
    // keeps it to one subscription.
    if (!scrollView || offsetObservation_.isActive())
        return;
    offsetObservation_ = scrollView->observeContentOffset(
        [weak = base::weakFrom(static_cast<ui::View&>(*this))](const ui::Point& offset) {
            if (auto self = weak.lock())
                static_cast<ZQCScrollPullToRefresh&>(*self).scrollViewDidScroll(offset);
        });
}

void ZQCScrollPullToRefresh::stopObservingScrollView() {
    offsetObservation_.reset();
}
