/*
 * Keeps a row of dot views in step with a page count and a current page. dots_ holds one view per
 * page, so a dot's index is its page number. Changes to the page, tints or hiding go through
 * updateDots, which recolours the whole row, while layoutSubviews places it. A tap is resolved in
 * endTracking, the one place here that sends ValueChanged.
 */
#include "platform/ui/controls/PageControl.h"

#include "platform/ui/view/Touch.h"

#include <algorithm>

namespace ui {

namespace {

// These two colours stand in while the matching tint colour is unset.
constexpr Color kDotColor = Color::white(1, 0.2);
constexpr Color kCurrentDotColor = Color::opaqueWhite();

} // namespace

std::shared_ptr<PageControl> PageControl::create(const Rect& frame) {
    return std::shared_ptr<PageControl>(new PageControl(frame));
}

PageControl::PageControl(const Rect& frame) : Control(frame) {
}

void PageControl::setNumberOfPages(long pages) {
    if (!assignIfChanged(numberOfPages_, std::max(pages, 0L)))
        return;
    // Going from 5 pages to 3 moves current page 4 to 2. The inner max keeps the range valid for
    // no pages, where the current page is 0.
    currentPage_ = std::clamp(currentPage_, 0L, std::max(numberOfPages_ - 1, 0L));
    // Dots leave from the end, so the remaining ones keep their page numbers.
    while (static_cast<long>(dots_.size()) > numberOfPages_) {
        dots_.back()->removeFromSuperview();
        dots_.pop_back();
    }
    while (static_cast<long>(dots_.size()) < numberOfPages_) {
        auto dot = View::create(Rect(0, 0, kDotSize, kDotSize));
        dot->layer().setCornerRadius(kDotSize / 2);
        // Lets a touch on a dot reach the control, which needs it for paging.
        dot->setUserInteractionEnabled(false);
        addSubview(dot);
        dots_.push_back(std::move(dot));
    }
    // New dots have no colour yet, and the centred row shifts with its length, so both colours and
    // layout are renewed.
    updateDots();
    setNeedsLayout();
}

void PageControl::setCurrentPage(long page) {
    if (assignIfChanged(currentPage_, std::clamp(page, 0L, std::max(numberOfPages_ - 1, 0L))))
        updateDots();
}

void PageControl::setHidesForSinglePage(bool hides) {
    if (assignIfChanged(hidesForSinglePage_, hides))
        updateDots();
}

void PageControl::setPageIndicatorTintColor(const std::optional<Color>& color) {
    if (assignIfChanged(pageIndicatorTintColor_, color))
        updateDots();
}

void PageControl::setCurrentPageIndicatorTintColor(const std::optional<Color>& color) {
    if (assignIfChanged(currentPageIndicatorTintColor_, color))
        updateDots();
}

bool PageControl::showsIndicators() const {
    // With no pages this is true, but there are no dots to show.
    return !(hidesForSinglePage_ && numberOfPages_ == 1);
}

void PageControl::updateDots() {
    bool shown = showsIndicators();
    for (size_t page = 0; page < dots_.size(); ++page) {
        bool current = static_cast<long>(page) == currentPage_;
        dots_[page]->setBackgroundColor(current ? currentPageIndicatorTintColor_.value_or(kCurrentDotColor)
                                                : pageIndicatorTintColor_.value_or(kDotColor));
        dots_[page]->setHidden(!shown);
    }
    setNeedsDisplay();
}

Size PageControl::sizeForNumberOfPages(long pages) {
    // Without this, the formula below would give no pages a width of -9.
    if (pages <= 0)
        return {0, kHeight};
    // One gap fewer than dots: 3 pages take 3 * 7 + 2 * 9 = 39.
    return {pages * kDotSize + (pages - 1) * kDotSpacing, kHeight};
}

Size PageControl::sizeThatFits(Size /*size*/) const {
    return sizeForNumberOfPages(numberOfPages_);
}

void PageControl::layoutSubviews() {
    Size row = sizeForNumberOfPages(numberOfPages_);
    // In bounds 100 wide starting at 0, 3 dots begin at 30.5, 46.5 and 62.5. A row wider than the
    // bounds runs over both edges equally.
    double x = bounds().x() + (bounds().width() - row.width) / 2;
    double y = bounds().y() + (bounds().height() - kDotSize) / 2;
    for (const auto& dot : dots_) {
        dot->setFrame(Rect(x, y, kDotSize, kDotSize));
        x += kDotSize + kDotSpacing;
    }
}

void PageControl::endTracking(const Touch& touch, const Event& event) {
    if (!isTouchInside() || numberOfPages_ == 0)
        return;
    // A tap exactly on the middle counts as forward.
    long page = currentPage_ + (touch.locationInView(this).x < bounds().midX() ? -1 : 1);
    // Stops here at either end, since setCurrentPage would clamp the page and ValueChanged would
    // be sent for no change.
    if (page < 0 || page >= numberOfPages_)
        return;
    setCurrentPage(page);
    sendActionsForControlEvents(ControlEvent::ValueChanged, event);
}

} // namespace ui
