#pragma once

#include "platform/ui/image/Color.h"
#include "platform/ui/controls/Control.h"

#include <memory>
#include <optional>
#include <vector>

namespace ui {

// A row of dots, one per page, the current one lit. A tap left of the middle
// goes back one page, right of it forward one, and sends ValueChanged when
// the page changed. The dots are subviews (kDotSize, kDotSpacing apart,
// centred), hidden when there is a single page and hidesForSinglePage.
class PageControl : public Control {
public:
    static constexpr double kDotSize = 7;
    static constexpr double kDotSpacing = 9;
    static constexpr double kHeight = 37;

    static std::shared_ptr<PageControl> create(const Rect& frame = {});

    long numberOfPages() const { return numberOfPages_; }
    // Negative counts are 0; the current page follows into range.
    void setNumberOfPages(long pages);
    long currentPage() const { return currentPage_; }
    // Kept within the pages.
    void setCurrentPage(long page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool hides);

    const std::optional<Color>& pageIndicatorTintColor() const { return pageIndicatorTintColor_; }
    void setPageIndicatorTintColor(const std::optional<Color>& color);
    const std::optional<Color>& currentPageIndicatorTintColor() const { return currentPageIndicatorTintColor_; }
    void setCurrentPageIndicatorTintColor(const std::optional<Color>& color);

    // One view per page, in order.
    const std::vector<std::shared_ptr<View>>& indicatorViews() const { return dots_; }
    // Whether the dots show at all.
    bool showsIndicators() const;

    // The row of `pages` dots, kHeight high.
    static Size sizeForNumberOfPages(long pages);
    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;

    void endTracking(const Touch& touch, const Event& event) override;

protected:
    explicit PageControl(const Rect& frame);

private:
    void updateDots();

    long numberOfPages_ = 0;
    long currentPage_ = 0;
    bool hidesForSinglePage_ = false;
    std::optional<Color> pageIndicatorTintColor_;
    std::optional<Color> currentPageIndicatorTintColor_;
    std::vector<std::shared_ptr<View>> dots_;
};

} // namespace ui
