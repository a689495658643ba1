/*
 * Shows pictures on a page control by keeping an image view inside each of its dot views. Setting
 * a page refreshes the dots at once, but setting a picture only stores it, so updateDots() has to
 * run afterwards for the new picture to show.
 */
#include "app/widgets/ZQCPageControl.h"

#include "platform/ui/image/ImageView.h"

std::shared_ptr<ZQCPageControl> ZQCPageControl::create(const ui::Rect& frame) {
    return std::shared_ptr<ZQCPageControl>(new ZQCPageControl(frame));
}

void ZQCPageControl::setImagePageStateNormal(std::shared_ptr<const ui::Image> image) {
    imagePageStateNormal_ = std::move(image);
}

void ZQCPageControl::setImagePageStateHighlighted(std::shared_ptr<const ui::Image> image) {
    imagePageStateHighlighted_ = std::move(image);
}

void ZQCPageControl::setCurrentPage(long page) {
    PageControl::setCurrentPage(page);
    // Comes after the base call because updateDots() picks the highlighted dot from currentPage(),
    // not from the argument.
    updateDots();
}

void ZQCPageControl::updateDots() {
    // With neither picture set the dots are left untouched and no image views are added to them.
    if (!imagePageStateNormal_ && !imagePageStateHighlighted_)
        return;
    const auto& dots = indicatorViews();
    for (size_t page = 0; page < dots.size(); ++page) {
        const auto& image =
            static_cast<long>(page) == currentPage() ? imagePageStateHighlighted_ : imagePageStateNormal_;
        if (image) {
            imageViewForSubview(dots[page])->setImage(image);
            continue;
        }
        // No picture for this state: a picture left from the other state
        // would show the wrong page as current.
        for (const auto& subview : dots[page]->subviews()) {
            if (auto picture = std::dynamic_pointer_cast<ui::ImageView>(subview))
                picture->setImage(nullptr);
        }
    }
}

std::shared_ptr<ui::ImageView> ZQCPageControl::imageViewForSubview(const std::shared_ptr<ui::View>& dot) {
    // Reusing the picture view found here keeps repeated updates from stacking a new one on the
    // dot each time.
    for (const auto& subview : dot->subviews()) {
        if (auto picture = std::dynamic_pointer_cast<ui::ImageView>(subview))
            return picture;
    }
    auto picture = ui::ImageView::create({0, 0, dot->bounds().width(), dot->bounds().height()});
    dot->addSubview(picture);
    return picture;
}
