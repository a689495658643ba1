#pragma once

#include "platform/ui/controls/PageControl.h"

#include <memory>

namespace ui {
class Image;
class ImageView;
} // namespace ui

// A page control whose dots are pictures: one for the current page, one for
// the others. A picture not set leaves those dots in the platform's look.
// The pictures follow page changes made through this class.
class ZQCPageControl : public ui::PageControl {
public:
    static std::shared_ptr<ZQCPageControl> create(const ui::Rect& frame);

    const std::shared_ptr<const ui::Image>& imagePageStateNormal() const { return imagePageStateNormal_; }
    void setImagePageStateNormal(std::shared_ptr<const ui::Image> image);
    const std::shared_ptr<const ui::Image>& imagePageStateHighlighted() const { return imagePageStateHighlighted_; }
    void setImagePageStateHighlighted(std::shared_ptr<const ui::Image> image);

    // Sets the page, then the dots' pictures.
    void setCurrentPage(long page);
    void updateDotImageForPageState() { updateDots(); }
    void updateDots();
    // The dot's first picture view, made to the dot's size when it has none.
    static std::shared_ptr<ui::ImageView> imageViewForSubview(const std::shared_ptr<ui::View>& dot);

protected:
    explicit ZQCPageControl(const ui::Rect& frame) : ui::PageControl(frame) {}

private:
    std::shared_ptr<const ui::Image> imagePageStateNormal_;
    std::shared_ptr<const ui::Image> imagePageStateHighlighted_;
};
