/*
 * Moves a load-more footer between normal, armed and loading from the scroll events its owner
 * forwards. lmfRefreshScrollViewDidScroll() arms and disarms it, and
 * lmfRefreshScrollViewDidEndDragging() asks the delegate for a load, opens the list's bottom inset
 * and starts watching the list. The load ends through endLoad(), reached from the finish call, the
 * two status setters or the watcher, and that brings the state back to normal. Texts and spinner
 * are changed in setState(), so the status setters write their own message after it.
 */
#include "app/widgets/RefreshTableFooterView.h"

#include "mxp/core/MXPExtensionDateFormatter.h"

#include "platform/base/DateFormatter.h"
#include "platform/base/StringFormat.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/text/Label.h"

#include <algorithm>

namespace {

constexpr ui::Color kLoadMoreFooterTextColor = ui::Color::rgba(0.6, 0.6, 0.6, 1);

std::shared_ptr<ui::Label> loadMoreFooterLabel(const ui::Rect& frame, ui::Font font) {
    auto label = ui::Label::create(frame);
    label->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    label->setBackgroundColor(ui::Color::clear());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(kLoadMoreFooterTextColor);
    label->setFont(font);
    return label;
}

} // namespace

std::shared_ptr<RefreshTableFooterView> RefreshTableFooterView::create(const ui::Rect& frame) {
    auto footer = std::shared_ptr<RefreshTableFooterView>(new RefreshTableFooterView(frame));
    footer->addSubview(footer->lastUpdatedLabel_);
    footer->addSubview(footer->statusLabel_);
    footer->addSubview(footer->activityView_);
    // Replaces the initial -1, which is none of the three states, and gives the status label its
    // first text.
    footer->setState(kNormal);
    return footer;
}

RefreshTableFooterView::RefreshTableFooterView(const ui::Rect& frame) : ui::View(frame) {
    setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    setBackgroundColor(ui::Color::opaqueWhite());
    double width = frame.width();
    lastUpdatedLabel_ = loadMoreFooterLabel({0, 23, width, 20}, ui::Font::systemFont(13));
    lastUpdatedLabel_->setText(base::UserDefaults::standard().string(kLastRefreshKey).value_or(""));
    statusLabel_ = loadMoreFooterLabel({0, 5, width, 20}, ui::Font::boldSystemFont(13));
    activityView_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    activityView_->setFrame({35, 13, 20, 20});
}

RefreshTableFooterView::~RefreshTableFooterView() {
    // The list must not keep the inset of a load nobody can end any more.
    if (state_ == kLoading) {
        if (auto scrollView = loadingScrollView_.lock())
            scrollView->setContentInset({});
    }
}

// Sets the state without checking where it comes from. Entering kNormal also asks the delegate for
// the last update and stores the result, so each return to normal refreshes that line.
void RefreshTableFooterView::setState(int32_t state) {
    state_ = state;
    if (state == kArmed) {
        statusLabel_->setText(kReleaseText);
    } else if (state == kNormal) {
        statusLabel_->setText(kPullText);
        activityView_->stopAnimating();
        refreshLastUpdatedDate();
    } else if (state == kLoading) {
        statusLabel_->setText(kLoadingText);
        activityView_->startAnimating();
    }
}

// A delegate that is gone is treated like one that gives no date: the line is emptied and the
// stored one stays untouched.
void RefreshTableFooterView::refreshLastUpdatedDate() {
    auto delegate = delegate_.lock();
    auto date = delegate ? delegate->lmfRefreshTableFooterDataSourceLastUpdated(*this) : std::nullopt;
    if (!date) {
        lastUpdatedLabel_->setText("");
        return;
    }
    auto formatter = MXPExtension::dateFormatterWithKey(
        std::string("RefreshTableFooterView"), [] { return std::make_shared<const base::DateFormatter>("yy-MM-dd hh:mm"); });
    // The whole finished line is stored, wording included, and the constructor puts it into the
    // label as it is.
    auto line = base::format(kLastUpdateFormat, formatter->string(*date));
    lastUpdatedLabel_->setText(line);
    auto& defaults = base::UserDefaults::standard();
    (void)defaults.setObject(kLastRefreshKey, base::Value(line));
    defaults.synchronize();
}

// Without a delegate this is false, so the footer can still arm and disarm.
bool RefreshTableFooterView::delegateIsLoading() {
    auto delegate = delegate_.lock();
    return delegate && delegate->lmfRefreshTableFooterDataSourceIsLoading(*this);
}

void RefreshTableFooterView::lmfRefreshScrollViewDidScroll(ui::ScrollView& scrollView) {
    double y = scrollView.contentOffset().y;
    if (state_ == kLoading) {
        // During a load the inset follows the offset between 0 and kPullDistance: an offset of -10
        // gives 0, 30 gives 30 and 200 gives 45.
        scrollView.setContentInset({0, 0, std::min(std::max(y, 0.0), kPullDistance), 0});
        return;
    }
    // Outside a load, movement without a finger, such as the list gliding to rest, changes neither
    // state nor inset.
    if (!scrollView.isDragging())
        return;
    double bottom = y + scrollView.frame().height();
    double content = scrollView.contentSize().height;
    // With content 1000 high in a list 600 high, an offset of 446 puts the bottom at 1046, past
    // 1045, and arms the footer; sliding back to 430 gives 1030 and disarms it. At exactly 1045
    // neither test holds and the state stays.
    if (state_ == kArmed && bottom > content && bottom < content + kPullDistance && !delegateIsLoading())
        setState(kNormal);
    else if (state_ == kNormal && bottom > content + kPullDistance && !delegateIsLoading())
        setState(kArmed);
    // Clears an inset left from an earlier load, since the status setters end a load without
    // touching the list.
    if (scrollView.contentInset().bottom != 0)
        scrollView.setContentInset({});
}

void RefreshTableFooterView::lmfRefreshScrollViewDidEndDragging(ui::ScrollView& scrollView) {
    double bottom = scrollView.contentOffset().y + scrollView.frame().height();
    // Decided by the position at release and not by the armed state; exactly 45 past the end is
    // enough. A load already running is not started a second time.
    if (bottom < scrollView.contentSize().height + kPullDistance || delegateIsLoading())
        return;
    // The delegate may let go of the footer while it handles the call, and the lines below still
    // use it.
    auto protector = base::sharedFrom(*this);
    if (auto delegate = delegate_.lock())
        delegate->lmfRefreshTableFooterDidTriggerRefresh(*this);
    setState(kLoading);
    scrollView.setContentInset({0, 0, kPullDistance, 0});
    watchLoad(scrollView);
}

void RefreshTableFooterView::lmfRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView) {
    // Undoes the red that setFailWithStaus() leaves on the label.
    statusLabel_->setTextColor(kLoadMoreFooterTextColor);
    scrollView.setContentInset({});
    endLoad();
}

// The load ends first because going back to normal writes the pull text, which would replace the
// message. The same order holds in setFailWithStaus().
void RefreshTableFooterView::setNormalWithStausWithMsg(const std::string& message) {
    endLoad();
    statusLabel_->setText(message);
}

void RefreshTableFooterView::setFailWithStaus() {
    endLoad();
    statusLabel_->setTextColor(ui::Color::rgba(1, 0, 0));
    statusLabel_->setText(kFailText);
}

// While a load runs, the list's movements show whether its owner is still
// there to end it; one that is gone ends the load here.
void RefreshTableFooterView::watchLoad(ui::ScrollView& scrollView) {
    // Kept weakly for the destructor and the watcher, so a load does not keep the list alive.
    loadingScrollView_ = base::sharedFrom(scrollView);
    // The footer owns the observation and the observation owns this callback, so the callback
    // holds the footer weakly to avoid a cycle.
    loadObservation_ = scrollView.observeContentOffset([weak = base::weakFrom(*this)](const ui::Point&) {
        auto self = weak.lock();
        if (!self || !self->delegate_.expired())
            return;
        if (auto list = self->loadingScrollView_.lock())
            self->lmfRefreshScrollViewDataSourceDidFinishedLoading(*list);
    });
}

// Stops the watching and forgets the list before the state changes, so the destructor has no inset
// left to give back. The inset itself is the caller's matter.
void RefreshTableFooterView::endLoad() {
    loadObservation_.reset();
    loadingScrollView_.reset();
    setState(kNormal);
}
