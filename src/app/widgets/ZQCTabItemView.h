#pragma once

#include "platform/ui/view/View.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The picture and title of the selected main tab.
class ZQCTabItemView : public ui::View {
public:
    static constexpr double kPictureSide = 30;

    static std::shared_ptr<ZQCTabItemView> create(const ui::Rect& frame);

    const std::shared_ptr<ui::ImageView>& itemImageView() const { return itemImageView_; }
    const std::shared_ptr<ui::Label>& itemLabel() const { return itemLabel_; }
    // Tabs 0 to 3; any other index changes nothing.
    void setItemIndex(int32_t index);

protected:
    explicit ZQCTabItemView(const ui::Rect& frame) : ui::View(frame) {}

private:
    std::shared_ptr<ui::ImageView> itemImageView_;
    std::shared_ptr<ui::Label> itemLabel_;
};
