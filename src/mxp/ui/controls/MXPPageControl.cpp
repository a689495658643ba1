#include "mxp/ui/controls/MXPPageControl.h"

#include "platform/ui/image/DrawingContext.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<MXPPageControl> MXPPageControl::create(const ui::Rect& frame) {
    std::shared_ptr<MXPPageControl> control(new MXPPageControl(frame));
    control->refresh();
    return control;
}

void MXPPageControl::setNumberOfPages(long pages) {
    if (pages == numberOfPages())
        return;
    ui::PageControl::setNumberOfPages(std::max(pages, 0L));
    refresh();
}

void MXPPageControl::setCurrentPage(long page) {
    if (page < 0 || page >= numberOfPages())
        return;
    ui::PageControl::setCurrentPage(page);
    refresh();
}

void MXPPageControl::setTotalAndCurrentPageNumber(long total, long current) {
    setNumberOfPages(total);
    setCurrentPage(current);
}

void MXPPageControl::setImagePageStateNormal(std::shared_ptr<const ui::Image> image) {
    imageNormal_ = std::move(image);
    refresh();
}

void MXPPageControl::setImagePageStateHighlighted(std::shared_ptr<const ui::Image> image) {
    imageHighlighted_ = std::move(image);
    refresh();
}

void MXPPageControl::setImageOfPageNormalAndHighlighted(std::shared_ptr<const ui::Image> normal,
                                                        std::shared_ptr<const ui::Image> highlighted) {
    imageNormal_ = std::move(normal);
    imageHighlighted_ = std::move(highlighted);
    refresh();
}

void MXPPageControl::setPageIndicatorSpacing(int64_t spacing) {
    if (spacing == pageIndicatorSpacing_)
        return;
    pageIndicatorSpacing_ = spacing;
    refresh();
}

void MXPPageControl::setColorOfBackgroundAndCurrentPageIndicator(const std::optional<ui::Color>& background,
                                                                 const std::optional<ui::Color>& currentPageIndicator) {
    setBackgroundColor(background);
    setCurrentPageIndicatorTintColor(currentPageIndicator);
}

void MXPPageControl::refresh() {
    // The pictures stand in for the platform's dots of their pages.
    if (imageNormal_)
        setPageIndicatorTintColor(ui::Color::clear());
    if (imageHighlighted_)
        setCurrentPageIndicatorTintColor(ui::Color::clear());
    setNeedsDisplay();
    setNeedsLayout();
}

ui::Size MXPPageControl::slotSize() const {
    if (pageIndicatorSize_ > 0)
        return {pageIndicatorSize_, pageIndicatorSize_};
    ui::Size size{kMinimumSlotSide, kMinimumSlotSide};
    for (const auto& image : {imageNormal_, imageHighlighted_}) {
        if (image) {
            size.width = std::max(size.width, image->size().width);
            size.height = std::max(size.height, image->size().height);
        }
    }
    return size;
}

ui::Rect MXPPageControl::slotRect(long page) const {
    ui::Size slot = slotSize();
    auto n = static_cast<float>(numberOfPages());
    auto spacing = static_cast<float>(pageIndicatorSpacing_);
    auto width = static_cast<float>(slot.width);
    auto rowWidth = n * width + spacing * (n - 1);
    float x = std::floor((static_cast<float>(bounds().width()) - rowWidth) / 2);
    float y = std::floor((static_cast<float>(bounds().height()) - static_cast<float>(slot.height)) / 2);
    return ui::Rect(x + static_cast<double>(page) * (slot.width + spacing), y, slot.width, slot.height);
}

std::shared_ptr<const ui::Image> MXPPageControl::imageForPage(long page) const {
    return page == currentPage() ? imageHighlighted_ : imageNormal_;
}

void MXPPageControl::layoutSubviews() {
    ui::PageControl::layoutSubviews();
    const auto& dots = indicatorViews();
    for (size_t page = 0; page < dots.size(); ++page) {
        if (imageForPage(static_cast<long>(page)))
            continue;
        ui::Rect slot = slotRect(static_cast<long>(page));
        ui::Rect dot = dots[page]->frame();
        dot.origin = {slot.x() + (slot.width() - dot.width()) / 2, slot.y() + (slot.height() - dot.height()) / 2};
        dots[page]->setFrame(dot);
    }
}

void MXPPageControl::draw(ui::DrawingContext& context, const ui::Rect& rect) const {
    ui::PageControl::draw(context, rect);
    for (long page = 0; page < numberOfPages(); ++page) {
        if (auto image = imageForPage(page))
            context.canvas().drawImage(*image, slotRect(page));
    }
}

void MXPPageControl::endTracking(const ui::Touch& touch, const ui::Event& event) {
    ui::PageControl::endTracking(touch, event);
    refresh();
}
