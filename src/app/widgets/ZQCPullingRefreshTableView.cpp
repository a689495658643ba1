/*
 * Joins a pull-down refresh and a pull-up load in one table and reports both to a weakly held
 * delegate. A refresh arrives from the header's trigger; a load goes through the footer's states,
 * armed while scrolling and started when the drag ends. Both end in
 * tableViewDidFinishedLoadingWithMessage(), which resets header and footer and may flash a
 * message. The content size observer keeps the footer below the rows and, once per load, reacts to
 * the new page.
 */
#include "app/widgets/ZQCPullingRefreshTableView.h"

#include "app/widgets/LoadingRefreshView.h"
#include "app/widgets/ZQCScrollPullToRefresh.h"

#include "platform/base/Timer.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/text/Label.h"

#include <algorithm>

std::shared_ptr<ZQCPullingRefreshTableView> ZQCPullingRefreshTableView::create(
    const ui::Rect& frame, ui::TableViewStyle style, std::weak_ptr<ZQCPullingRefreshTableViewDelegate> pullingDelegate) {
    // setUp() takes a shared pointer to the table, so it can run only after one owns it, not in
    // the constructor.
    auto table = finishCreating(std::shared_ptr<ZQCPullingRefreshTableView>(new ZQCPullingRefreshTableView(frame, style)));
    table->setUp();
    table->pullingDelegate_ = std::move(pullingDelegate);
    return table;
}

ZQCPullingRefreshTableView::ZQCPullingRefreshTableView(const ui::Rect& frame, ui::TableViewStyle style)
    : ui::TableView(frame, style) {}

ZQCPullingRefreshTableView::~ZQCPullingRefreshTableView() {
    if (messageTimer_)
        messageTimer_->invalidate();
}

// Null is ignored, so a footer once set is never lost. The new one takes over the hidden flag
// here; its y is set at the next content size change.
void ZQCPullingRefreshTableView::replaceFooterView(std::shared_ptr<LoadingRefreshView> footer) {
    if (!footer)
        return;
    if (footerView_)
        footerView_->removeFromSuperview();
    footerView_ = std::move(footer);
    footerView_->setAtTop(false);
    footerView_->setHidden(headerOnly_);
    addSubview(footerView_);
}

void ZQCPullingRefreshTableView::setUp() {
    setContentInset({});
    setScrollIndicatorInsets({});
    auto self = base::sharedFrom(*this);
    headerView_ = ZQRefreshTableHeaderView::create(self);
    headerView_->setDelegate(std::static_pointer_cast<ZQRefreshTableHeaderDelegate>(self));

    auto size = frame().size;
    footerView_ = LoadingRefreshView::create({0, size.height, size.width, kFooterHeight}, false);
    footerView_->setAtTop(false);
    auto backdrop = ui::View::create(footerView_->bounds());
    backdrop->setBackgroundColor(ui::Color::clear());
    footerView_->insertSubview(backdrop, 0);
    addSubview(footerView_);

    // The table owns this observation, so the callback holds the table weakly; a strong pointer
    // could make the table keep itself alive.
    contentSizeObservation_ = observeContentSize([weak = base::weakFrom(*this)](const ui::Size& contentSize) {
        if (auto table = weak.lock())
            table->contentSizeDidChange(contentSize);
    });
}

void ZQCPullingRefreshTableView::setPullingDelegate(std::weak_ptr<ZQCPullingRefreshTableViewDelegate> delegate) {
    pullingDelegate_ = std::move(delegate);
}

// While the footer shows the end state, tableViewDidScroll() leaves it alone, so pulling up does
// not arm it.
void ZQCPullingRefreshTableView::setReachedTheEnd(bool reached) {
    reachedTheEnd_ = reached;
    footerView_->setState(reached ? LoadingRefreshView::kReachedTheEnd : LoadingRefreshView::kNormal);
}

void ZQCPullingRefreshTableView::setHeaderOnly(bool headerOnly) {
    headerOnly_ = headerOnly;
    footerView_->setHidden(headerOnly);
}

void ZQCPullingRefreshTableView::setNeedHeader(bool needHeader) {
    // An unchanged value stops here, so the header's action is not installed or removed twice in a
    // row.
    if (needHeader == needHeader_)
        return;
    needHeader_ = needHeader;
    headerView_->installAction(needHeader);
}

void ZQCPullingRefreshTableView::zqRefreshTableHeaderDidTriggerRefresh(ZQRefreshTableHeaderView& header) {
    auto delegate = pullingDelegate_.lock();
    if (!delegate) {
        // Nobody would ever report the end of this refresh.
        header.zqRefreshScrollViewDataSourceDidFinishedLoading();
        return;
    }
    // Set before the call: a delegate that finishes at once clears the flag inside it, and setting
    // it afterwards would leave it true.
    headerIsLoadingData_ = true;
    delegate->pullingTableViewDidStartRefreshing(*this);
}

void ZQCPullingRefreshTableView::launchRefreshing() { headerView_->zqRefreshScrollViewTriggerRefresh(); }

// MARK: - Pulling up

float ZQCPullingRefreshTableView::footerOvershoot(double offsetY, double frameHeight, double contentHeight) {
    // Offset 500, height 600 and content 1000 give 100. With content 300 the offset alone counts,
    // so 70 gives 70.
    auto y = static_cast<float>(offsetY);
    auto height = static_cast<float>(frameHeight);
    auto content = static_cast<float>(contentHeight);
    // A list shorter than the table overshoots from its top.
    return content < height ? y : y + height - content;
}

void ZQCPullingRefreshTableView::tableViewDidScroll(ui::ScrollView& scrollView) {
    // A running load keeps its state whatever the scrolling does; otherwise a further pull could
    // arm the footer and start a second load.
    if (footerView_->state() == LoadingRefreshView::kLoading)
        return;
    float overshoot =
        footerOvershoot(scrollView.contentOffset().y, scrollView.frame().height(), scrollView.contentSize().height);
    if (footerView_->state() == LoadingRefreshView::kReachedTheEnd)
        return;
    // An overshoot of 61 arms the footer and 59 disarms it. Exactly 60, or 0 and less, leaves the
    // state as it was.
    if (overshoot > kFooterHeight)
        footerView_->setState(LoadingRefreshView::kPulling);
    else if (overshoot > 0 && overshoot < kFooterHeight)
        footerView_->setState(LoadingRefreshView::kNormal);
}

void ZQCPullingRefreshTableView::tableViewDidEndDragging(ui::ScrollView& scrollView) {
    // The flag is tested besides the state, because the end of a load puts the footer back to
    // normal, and from there scrolling can arm it again.
    if (footerView_->state() != LoadingRefreshView::kPulling || reachedTheEnd_ || headerOnly_)
        return;
    auto delegate = pullingDelegate_.lock();
    // A load that nobody starts would hold the footer open for good.
    if (!delegate || !delegate->answersDidStartLoading())
        return;
    // Set before the delegate runs, so rows it adds during the call already count as the new page.
    isFooterInAction_ = true;
    footerView_->setState(LoadingRefreshView::kLoading);
    auto inset = scrollView.contentInset();
    // The bottom inset makes room for the footer under the last row while the load runs; the other
    // sides keep their values.
    scrollView.setContentInset({inset.top, inset.left, kFooterHeight, inset.right});
    delegate->pullingTableViewDidStartLoading(*this);
}

void ZQCPullingRefreshTableView::contentSizeDidChange(const ui::Size& size) {
    auto frame = footerView_->frame();
    // Content 300 in a table 600 high puts the footer at 600, content 1000 puts it at 1000, so it
    // never covers rows or shows under a short list.
    frame.origin.y = std::max(size.height, this->frame().height());
    footerView_->setFrame(frame);
    if (!isFooterInAction_)
        return;
    // Handled once: the new page is in; later changes are not the load's.
    isFooterInAction_ = false;
    if (autoScrollToNextPage_)
        scrollToNextPage();
    else
        setContentOffset(contentOffset());
}

void ZQCPullingRefreshTableView::scrollToNextPage() {
    // One table height further: from offset 400 in a table 600 high, with content 1500, the list
    // moves to 1000.
    float target = static_cast<float>(contentOffset().y) + static_cast<float>(frame().height());
    double y = std::min(static_cast<double>(target), contentSize().height);
    std::weak_ptr<ZQCPullingRefreshTableView> weak = base::sharedFrom(*this);
    ui::ViewAnimation::animate(kNextPageDuration, 0, ui::AnimationOption::CurveEaseOut, [weak, y] {
        if (auto table = weak.lock())
            table->setContentOffset({0, y});
    });
}

// MARK: - Ending

void ZQCPullingRefreshTableView::tableViewDidFinishedLoadingWithMessage(const std::string& message) {
    // The delegate called below may release the last other owner; this pointer keeps the members
    // valid until the method returns.
    auto protector = base::sharedFrom(*this);
    headerIsLoadingData_ = false;
    headerView_->zqRefreshScrollViewDataSourceDidFinishedLoading();
    // With only a refresh running the work ends here, and the message is not shown.
    if (!footerView_->isLoading())
        return;
    // A load that failed brings no new page: nothing is left to handle.
    isFooterInAction_ = false;
    footerView_->setLoading(false);
    // No text from the delegate leaves the footer's present one in place.
    if (auto delegate = pullingDelegate_.lock()) {
        if (auto text = delegate->pullTableLoadOtherString())
            footerView_->setPullLoadOtherString(*text);
    }
    footerView_->setState(LoadingRefreshView::kNormal, false);
    // Takes back the 60 points added at the bottom, and clears the other three insets too.
    setContentInset({});
    if (message.empty())
        return;
    // A second end within the 0.18 s delay replaces the waiting message, so only the later one is
    // flashed.
    if (messageTimer_)
        messageTimer_->invalidate();
    messageTimer_ = base::Timer::scheduled(kFooterInsetDuration, false, [weak = base::weakFrom(*this), message](base::Timer&) {
        if (auto table = weak.lock())
            table->flashMessage(message);
    });
}

void ZQCPullingRefreshTableView::flashMessage(const std::string& message) {
    double width = bounds().width();
    // The label starts one height above the visible top. At offset 200 it slides from 180 to 200,
    // stays 1.2 s and slides back to 180.
    ui::Rect rect{0, contentOffset().y - kMessageHeight, width, kMessageHeight};
    if (!msgLabel_) {
        msgLabel_ = ui::Label::create(rect);
        msgLabel_->setFont(ui::Font::systemFont(14));
        msgLabel_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
        msgLabel_->setBackgroundColor(ui::Color::rgba(1, 0.5, 0));
        msgLabel_->setTextAlignment(ui::TextAlignment::Center);
        addSubview(msgLabel_);
    }
    msgLabel_->setText(message);
    auto label = msgLabel_;
    rect.origin.y += kMessageHeight;
    std::weak_ptr<ZQCPullingRefreshTableView> weak = base::sharedFrom(*this);
    // The animations hold the label itself, so they can finish even when the table is gone.
    ui::ViewAnimation::animate(kMessageSlideDuration, [label, rect] { label->setFrame(rect); }, [weak, label, rect](bool) {
        auto away = rect;
        away.origin.y -= kMessageHeight;
        ui::ViewAnimation::animate(
            kMessageSlideDuration, kMessageStay, ui::AnimationOption::CurveLinear, [label, away] { label->setFrame(away); },
            [weak, label](bool) {
                label->removeFromSuperview();
                auto table = weak.lock();
                // The member is cleared only while it still points to this label, so a newer one
                // would be kept.
                if (table && table->msgLabel_ == label)
                    table->msgLabel_.reset();
            });
    });
}

// MARK: - Owner gone

void ZQCPullingRefreshTableView::endLoadsWithoutOwner() {
    // The header is null until setUp() has run. Ending a load changes insets and may move the
    // offset, which leads back here; endingLoads_ stops that recursion. A table that never had a
    // delegate counts as expired too.
    if (!headerView_ || endingLoads_ || !pullingDelegate_.expired())
        return;
    // The header's own flag is asked as well, since headerIsLoadingData_ is set only when a
    // delegate was there at the trigger.
    bool refreshing = headerIsLoadingData_ || headerView_->pullDownToRefreshView()->isLoadingFlag();
    if (!refreshing && !footerView_->isLoading())
        return;
    endingLoads_ = true;
    tableViewDidFinishedLoading();
    endingLoads_ = false;
}

void ZQCPullingRefreshTableView::contentOffsetDidChange() {
    ui::TableView::contentOffsetDidChange();
    endLoadsWithoutOwner();
}

void ZQCPullingRefreshTableView::layoutSubviews() {
    // Layout is the second chance to end such a load, for a table that is not being scrolled.
    ui::TableView::layoutSubviews();
    endLoadsWithoutOwner();
}
