#pragma once

#include "platform/ui/view/View.h"

#include <memory>

class ZQCImageView;

namespace ui {
class ImageView;
} // namespace ui

// One emoticon of the pack grid: its picture and, while it is held, the
// selection frame below the picture.
class ZQCEmojiViewCellIconView final : public ui::View {
public:
    static std::shared_ptr<ZQCEmojiViewCellIconView> create(const ui::Rect& frame);

    const std::shared_ptr<ZQCImageView>& imageView() const { return imageView_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    const std::shared_ptr<ui::ImageView>& selectedMask() const { return selectedMask_; }

private:
    explicit ZQCEmojiViewCellIconView(const ui::Rect& frame);

    std::shared_ptr<ZQCImageView> imageView_;
    std::shared_ptr<ui::ImageView> selectedMask_;
    bool selected_ = false;
};
