// The bubble panel: its pages of cells, the dots, loading the list page by
// page and the mark on the current bubble.
#include "app/themes/ZQCBubbleListView.h"

#include "app/themes/ZQCBubbleModel.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"

#include "mxp/ui/MXPExtensionColor.h"
#include "mxp/ui/controls/MXPActivityIndicator.h"
#include "mxp/ui/controls/MXPPageControl.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/view/Layer.h"

#include <cmath>

namespace {

constexpr double kBubbleCellWidth = ZQCBubbleListItemView::kWidth;
constexpr double kBubbleCellHeight = ZQCBubbleListItemView::kHeight;
constexpr double kBubbleFirstRow = 8;
// The first row's top, one cell height and a gap of 8: 8 + 86 + 8.
constexpr double kBubbleSecondRow = 102;
constexpr double kBubbleMarkSize = 23;
constexpr double kBubbleTrialBadgeSize = 33;
constexpr double kBubbleSpinnerSize = 50;

// Keeps the view's size and works on frames, so both views must use the same parent's coordinates;
// here that is the scroll view.
void centreBubbleMark(ui::View& view, const ui::View& on) {
    const auto frame = on.frame();
    view.setFrame({frame.x() + (frame.width() - view.frame().width()) / 2,
                   frame.y() + (frame.height() - view.frame().height()) / 2, view.frame().width(),
                   view.frame().height()});
}

} // namespace

// The panel needs a shared owner before build() runs, because build() takes shared and weak
// references to it.
std::shared_ptr<ZQCBubbleListView> ZQCBubbleListView::makeSharedInstance() {
    auto list = std::shared_ptr<ZQCBubbleListView>(new ZQCBubbleListView());
    list->build();
    return list;
}

ZQCBubbleListView::ZQCBubbleListView() : ui::View(ui::Rect{0, 0, static_cast<double>(ZQCScreenWidth()), kHeight}) {
}

double ZQCBubbleListView::panelWidth() const {
    return frame().width();
}

// Four slots fill a page, two by two, left to right and then down. The 288 is two cell widths, and
// the rest is split into three gaps in whole numbers. At width 320 the gap is 32 / 3 = 10; slot 5
// is position 1 of page 1, so x = 2 * 10 + 144 + 320 = 484 and y = 8.
ui::Point ZQCBubbleListView::slotOrigin(size_t slot, double width) {
    const auto gap = static_cast<double>((static_cast<int64_t>(width) - 288) / 3);
    const auto page = static_cast<double>(slot / 4);
    const size_t position = slot % 4;
    const double x = (position % 2 == 0 ? gap : 2 * gap + kBubbleCellWidth) + page * width;
    return {x, position < 2 ? kBubbleFirstRow : kBubbleSecondRow};
}

void ZQCBubbleListView::build() {
    const double width = panelWidth();
    setBackgroundColor(ZQCResColor::bgLineColorForKey("I"));
    scrollView_ = ui::ScrollView::create({0, 0, width, kHeight});
    scrollView_->setBackgroundColor(ui::Color::clear());
    scrollView_->setPagingEnabled(true);
    scrollView_->setScrollEnabled(true);
    scrollView_->setAlwaysBounceHorizontal(true);
    scrollView_->setAlwaysBounceVertical(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setContentSize({width, kHeight});
    scrollView_->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(base::sharedFrom(*this)));
    scrollView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    addSubview(scrollView_);

    pageControl_ = MXPPageControl::create({0, kHeight - 12 - 7, width, 7});
    pageControl_->setPageIndicatorSpacing(8);
    pageControl_->setImageOfPageNormalAndHighlighted(ZQCSkinImage::imageForKey("icon_choose_dot_n"),
                                                     ZQCSkinImage::imageForKey("icon_choose_dot_s"));
    pageControl_->setBackgroundColor(ui::Color::clear());
    pageControl_->setHidesForSinglePage(true);
    // One page until reloadItems() knows the count, which keeps the dots hidden while the list
    // loads.
    pageControl_->setTotalAndCurrentPageNumber(1, 0);
    pageControl_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    const auto weak = base::weakFrom(*this);
    pageControl_->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto list = weak.lock())
                list->changePage();
        },
        ui::ControlEvent::ValueChanged);
    addSubview(pageControl_);

    loadingIndicator_ = MXPActivityIndicator::createWithActivityIndicatorStyle(2);
    // Truncated to a whole coordinate: width 375 gives 162, not 162.5.
    loadingIndicator_->setFrame({std::trunc((width - kBubbleSpinnerSize) / 2), (kHeight - kBubbleSpinnerSize) * 0.5,
                                 kBubbleSpinnerSize, kBubbleSpinnerSize});
    loadingIndicator_->setStepsAndStepDuration(10, 0.1);
    loadingIndicator_->setIndicatorRadiusAndFinSize(12, {2, 7});
    loadingIndicator_->setDirection(1);
    addSubview(loadingIndicator_);
    // Runs from here until handleListPage() has received the last page.
    loadingIndicator_->startAnimating();

    bubbleModel_ = ZQCBubbleModel::create();
    bubbleModel_->setShowToastOnError(false);
    attachCompletion();
    skinObserver_ = base::NotificationCenter::defaultCenter().addObserver(
        ZQCResColor::kResSwitchNotification, nullptr, [weak](const base::Notification&) {
            if (auto list = weak.lock())
                list->setBackgroundColor(ZQCResColor::bgLineColorForKey("I"));
        });
}

// The panel owns the model and the model keeps this block, so the block holds the panel weakly to
// avoid a cycle. It runs for list pages and for choices alike.
void ZQCBubbleListView::attachCompletion() {
    const auto weak = base::weakFrom(*this);
    bubbleModel_->setCompletionBlock([weak] {
        auto list = weak.lock();
        if (!list)
            return;
        if (list->bubbleModel_->isNetworkRequestSuccessful())
            list->handleFetchDataSuccess();
        else
            list->handleFetchDataFail();
    });
}

// Posts only on a real change. reloadItems() and updateSelectionStatus() write the field directly
// and so post nothing.
void ZQCBubbleListView::setIsUsingBubble(bool inUse) {
    if (isUsingBubble_ == inUse)
        return;
    isUsingBubble_ = inUse;
    base::NotificationCenter::defaultCenter().post(kSetBubbleNotification);
}

// Starts again from page 1. The cells and builtList_ stay, so the old list remains on screen until
// the last new page is in and isNeedRefresh() has compared the two.
void ZQCBubbleListView::refresh() {
    bubbleDataArray_.clear();
    bubbleDataDic_.clear();
    pageLoaded_ = 1;
    bubbleModel_->getBubbleList(pageLoaded_);
}

void ZQCBubbleListView::handleFetchDataSuccess() {
    // One model carries both kinds of request, so the reply has to be told apart here.
    if (bubbleModel_->answersChoice())
        handleChoice();
    else
        handleListPage();
}

// Serves a failed choice as well as a failed list page: the mark goes back to preBubbleCode_, and
// the spinner over the cell gives way to the tick.
void ZQCBubbleListView::handleFetchDataFail() {
    updateSelectionStatus(preBubbleCode_, false);
}

void ZQCBubbleListView::handleListPage() {
    const auto& data = bubbleModel_->bubbleData();
    // Absent data counts as an empty page, which ends the loading below.
    const auto page = data ? data->bubbles() : std::vector<std::shared_ptr<ZQCBubbleItemData>>();
    bubbleDataArray_.insert(bubbleDataArray_.end(), page.begin(), page.end());
    // A full page means there may be more, a shorter one is the last. A list whose length is an
    // exact multiple of the page size therefore costs one more request, answered by an empty page.
    if (page.size() >= static_cast<size_t>(ZQCBubbleModel::kPageSize)) {
        ++pageLoaded_;
        // The answering request still counts as loading until its
        // completion returns: the next page starts after it.
        const auto weak = base::weakFrom(*this);
        const auto next = pageLoaded_;
        base::RunLoop::main().dispatch([weak, next] {
            if (auto list = weak.lock())
                list->bubbleModel_->getBubbleList(next);
        });
        return;
    }
    loadingIndicator_->stopAnimating();
    loadingIndicator_->setHidden(true);
    // An unchanged list keeps its cells, which spares cancelling and loading every picture again.
    // The notification below is posted either way.
    if (isNeedRefresh()) {
        builtList_ = bubbleDataArray_;
        convertBubbleArrayToDic();
        reloadItems();
    }
    base::NotificationCenter::defaultCenter().post(kGetBubbleNotification);
}

// Compares the lists position by position, so the same bubbles in another order count as a change.
// An empty builtList_, as before the first build, also asks for one.
bool ZQCBubbleListView::isNeedRefresh() const {
    if (builtList_.empty() || builtList_.size() != bubbleDataArray_.size())
        return true;
    for (size_t i = 0; i < builtList_.size(); ++i) {
        const auto& kept = *builtList_[i];
        const auto& loaded = *bubbleDataArray_[i];
        auto differ = [](const std::optional<std::string>& a, const std::optional<std::string>& b) {
            // A value missing on either side counts as different, even when both are missing, so a
            // list with such a bubble is rebuilt each time.
            return !a || !b || *a != *b;
        };
        if (differ(kept.bubbleCode, loaded.bubbleCode) || differ(kept.bubbleName, loaded.bubbleName) ||
            differ(kept.bubbleUrl, loaded.bubbleUrl))
            return true;
    }
    return false;
}

void ZQCBubbleListView::convertBubbleArrayToDic() {
    if (bubbleDataArray_.empty())
        return;
    bubbleDataDic_.clear();
    // Bubbles without a code are left out; of two with the same code the later one stays.
    for (const auto& bubble : bubbleDataArray_)
        if (bubble->bubbleCode)
            bubbleDataDic_[*bubble->bubbleCode] = bubble;
}

// Replaces all cells: slot 0 is the "no bubble" cell and bubble i takes slot i + 1, the numbering
// updateSelectionStatus() relies on. An empty list returns early and leaves the existing cells
// alone.
void ZQCBubbleListView::reloadItems() {
    if (bubbleDataArray_.empty())
        return;
    for (const auto& cell : cells_) {
        // Stops loads still under way for cells that are about to be dropped.
        cell->cancelLoadBubbleThumbImage();
        cell->removeFromSuperview();
    }
    cells_.clear();
    const double width = panelWidth();
    const long pages = pageCount(bubbleDataArray_.size());
    pageControl_->setNumberOfPages(pages);
    scrollView_->setContentSize({width * static_cast<double>(pages), kHeight});

    const auto self = std::static_pointer_cast<ZQCBubbleListItemViewDelegate>(base::sharedFrom(*this));
    auto place = [&](const std::shared_ptr<ZQCBubbleListItemView>& cell) {
        // The count before the push is the new cell's slot, so cells must be placed in list order
        // and pushed exactly once.
        const auto origin = slotOrigin(cells_.size(), width);
        cell->setFrame({origin.x, origin.y, kBubbleCellWidth, kBubbleCellHeight});
        cell->setDelegate(self);
        scrollView_->addSubview(cell);
        cells_.push_back(cell);
    };
    auto none = ZQCBubbleListItemView::create();
    none->setBubbleCode(std::string(kNoBubble));
    none->bubbleButton()->setImage(ZQCSkinImage::imageForKey("icon_choose_no"), ui::ControlState::Normal);
    place(none);
    // Must come before the loop: it creates the shade and the tick, which the loop uses without a
    // check. It also makes "no bubble" the choice that stands when no bubble below is current.
    updateSelectionStatus(std::string(kNoBubble), false);
    isUsingBubble_ = false;
    preBubbleCode_ = std::string(kNoBubble);

    for (const auto& bubble : bubbleDataArray_) {
        auto cell = ZQCBubbleListItemView::create();
        // Set before loading because loadBubbleThumbImage() returns without storing the code when
        // the address is empty.
        cell->setBubbleCode(bubble->bubbleCode);
        place(cell);
        cell->loadBubbleThumbImage(bubble->bubbleUrl.value_or(""), bubble->bubbleCode);
        if (bubble->free()) {
            auto badge = ui::ImageView::create({0, 0, kBubbleTrialBadgeSize, kBubbleTrialBadgeSize});
            badge->setImage(ZQCSkinImage::imageForKey("icon_astrict"));
            cell->addSubview(badge);
        }
        // Moves the mark from slot 0 to this cell, using the frame place() has just set. If
        // several bubbles are current, the last one keeps the mark.
        if (bubble->isCurrent() && bubble->bubbleCode) {
            currentBubble_->setFrame(cell->frame());
            centreBubbleMark(*currentMark_, *currentBubble_);
            currentBubble_->setHidden(false);
            currentMark_->setHidden(false);
            isUsingBubble_ = true;
            preBubbleCode_ = *bubble->bubbleCode;
        }
    }
    // The cells were added after the marks and would otherwise cover them.
    bringMarksToFront();
}

void ZQCBubbleListView::bringMarksToFront() {
    // The shade is raised first so that the tick or spinner ends up above it. A mark without a
    // parent is not in use at the moment and is skipped.
    for (const auto& mark : {currentBubble_, std::static_pointer_cast<ui::View>(currentMark_),
                             std::static_pointer_cast<ui::View>(currentLoadingIndicator_)})
        if (mark && mark->superview())
            scrollView_->bringSubviewToFront(mark);
}

// Moves the shade to the cell with this code and shows either the spinner or the tick on it.
// preBubbleCode_ is left alone, so a choice still waiting for its reply can be undone by
// restorePreBubble(). A missing or empty code changes nothing.
void ZQCBubbleListView::updateSelectionStatus(const std::optional<std::string>& code, bool isLoading) {
    if (!code || code->empty())
        return;
    // The marks are made once, on first need, and then reused across rebuilds.
    if (!currentBubble_) {
        currentBubble_ = ui::View::create({0, 0, kBubbleCellWidth, kBubbleCellHeight});
        currentBubble_->setBackgroundColor(
            MXPExtension::colourWithHexString("000000", 0.4).value_or(ui::Color::black().withAlpha(0.4)));
        currentBubble_->layer().setCornerRadius(4);
        currentBubble_->layer().setMasksToBounds(true);
        currentBubble_->setHidden(true);
        // The mark shows; the cell under it takes the touch.
        currentBubble_->setUserInteractionEnabled(false);
    }
    if (!currentMark_) {
        currentMark_ = ui::ImageView::create({0, 0, kBubbleMarkSize, kBubbleMarkSize});
        currentMark_->setImage(ZQCSkinImage::imageForKey("icon_choose_photo"));
        currentMark_->setHidden(true);
    }
    if (!currentLoadingIndicator_) {
        currentLoadingIndicator_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::WhiteLarge);
        currentLoadingIndicator_->setFrame({0, 0, kBubbleMarkSize, kBubbleMarkSize});
        currentLoadingIndicator_->setHidden(true);
    }
    // Taken out and added again so that they land above the cells, the shade before the tick or
    // spinner.
    currentBubble_->removeFromSuperview();
    currentMark_->removeFromSuperview();
    currentLoadingIndicator_->removeFromSuperview();
    const double width = panelWidth();
    // Centres both the tick and the spinner, whichever is shown, so a later switch between them
    // finds them in place.
    auto markSlot = [&](size_t slot) {
        const auto origin = slotOrigin(slot, width);
        currentBubble_->setFrame({origin.x, origin.y, kBubbleCellWidth, kBubbleCellHeight});
        centreBubbleMark(*currentMark_, *currentBubble_);
        centreBubbleMark(*currentLoadingIndicator_, *currentBubble_);
        currentBubble_->setHidden(false);
        scrollView_->addSubview(currentBubble_);
    };
    if (*code == kNoBubble) {
        markSlot(0);
        isUsingBubble_ = false;
    } else {
        for (size_t i = 0; i < bubbleDataArray_.size(); ++i) {
            if (bubbleDataArray_[i]->bubbleCode == *code) {
                // Slot 0 belongs to "no bubble", hence the + 1: the bubble at index 3 is in slot
                // 4, the first of the second page. The search does not stop at a match, so of
                // equal codes the last is marked.
                markSlot(i + 1);
                isUsingBubble_ = true;
            }
        }
    }
    // Just one of spinner and tick is attached and visible after this.
    if (isLoading) {
        currentMark_->setHidden(true);
        currentLoadingIndicator_->setHidden(false);
        currentLoadingIndicator_->startAnimating();
        scrollView_->addSubview(currentLoadingIndicator_);
    } else {
        currentLoadingIndicator_->setHidden(true);
        currentLoadingIndicator_->stopAnimating();
        currentMark_->setHidden(false);
        scrollView_->addSubview(currentMark_);
    }
}

// Takes back a choice that was only shown, since updateSelectionStatus() does not store the code
// it marks.
void ZQCBubbleListView::restorePreBubble() {
    updateSelectionStatus(preBubbleCode_, false);
}

void ZQCBubbleListView::didScroll(ui::ScrollView& scrollView) {
    const double w = scrollView.frame().width();
    // Without a width there is no page to work out, and the division below would be by zero.
    if (w <= 0)
        return;
    const double x = scrollView.contentOffset().x;
    // Rounds to the nearest page, switching at the halfway point. With w = 320, x = 100 gives
    // floor(-0.19) + 1 = 0, and x = 160 gives floor(0) + 1 = 1.
    pageControl_->setCurrentPage(static_cast<long>(std::floor((x - w / 2) / w) + 1));
}

// Runs after the dots have changed their page, and brings the scroll view to it; the page width
// matches the one didScroll() divides by.
void ZQCBubbleListView::changePage() {
    scrollView_->setContentOffset({scrollView_->frame().width() * static_cast<double>(pageControl_->currentPage()), 0},
                                  true);
}
