#pragma once

#include "platform/ui/image/Image.h"
#include "platform/ui/controls/PageControl.h"

#include <cstdint>
#include <memory>
#include <optional>

// The platform page control drawn with the caller's pictures for the current
// and the other pages, with a fixed dot size and spacing when wanted. Pages
// without a picture keep the platform's dot, centred in their slot.
class MXPPageControl : public ui::PageControl {
public:
    static constexpr int64_t kDefaultSpacing = 9;
    // The smallest slot side when the size comes from the pictures.
    static constexpr double kMinimumSlotSide = 7;

    static std::shared_ptr<MXPPageControl> create(const ui::Rect& frame = {});

    // Negative counts are 0.
    void setNumberOfPages(long pages);
    // Pages outside 0 ..< numberOfPages() are ignored.
    void setCurrentPage(long page);
    void setTotalAndCurrentPageNumber(long total, long current);

    const std::shared_ptr<const ui::Image>& imagePageStateNormal() const { return imageNormal_; }
    void setImagePageStateNormal(std::shared_ptr<const ui::Image> image);
    const std::shared_ptr<const ui::Image>& imagePageStateHighlighted() const { return imageHighlighted_; }
    void setImagePageStateHighlighted(std::shared_ptr<const ui::Image> image);
    void setImageOfPageNormalAndHighlighted(std::shared_ptr<const ui::Image> normal,
                                            std::shared_ptr<const ui::Image> highlighted);
    // Width and height of every slot when above 0.
    double pageIndicatorSize() const { return pageIndicatorSize_; }
    void setPageIndicatorSize(double size) { pageIndicatorSize_ = size; }
    int64_t pageIndicatorSpacing() const { return pageIndicatorSpacing_; }
    void setPageIndicatorSpacing(int64_t spacing);
    void setColorOfBackgroundAndCurrentPageIndicator(const std::optional<ui::Color>& background,
                                                     const std::optional<ui::Color>& currentPageIndicator);

    // Where page `page`'s dot goes: slots of one size, `spacing` apart,
    // centred as a row, on whole points.
    ui::Rect slotRect(long page) const;
    // The picture page `page` shows, if any.
    std::shared_ptr<const ui::Image> imageForPage(long page) const;

    void layoutSubviews() override;
    void draw(ui::DrawingContext& context, const ui::Rect& rect) const override;
    void endTracking(const ui::Touch& touch, const ui::Event& event) override;

protected:
    explicit MXPPageControl(const ui::Rect& frame) : ui::PageControl(frame) {}

private:
    ui::Size slotSize() const;
    void refresh();

    std::shared_ptr<const ui::Image> imageNormal_;
    std::shared_ptr<const ui::Image> imageHighlighted_;
    double pageIndicatorSize_ = 0;
    int64_t pageIndicatorSpacing_ = kDefaultSpacing;
};
