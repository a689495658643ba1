#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <functional>
#include <memory>

class ZQCTailItem;
class ZQCBelow7RichTextView;
namespace ui {
class Button;
class ImageView;
} // namespace ui

// One tail of the tail panel: a check mark and the tail's rich text. The
// background button's tag is 1 while the row is selected.
class ZQCTailItemView : public ui::View {
public:
    static constexpr double kRowHeight = 55;

    static std::shared_ptr<ZQCTailItemView> create(const ui::Rect& frame);

    const std::shared_ptr<ui::Button>& bgButton() const { return bgButton_; }
    const std::shared_ptr<ui::ImageView>& checkImageView() const { return checkImageView_; }
    const std::shared_ptr<ui::Button>& richTextButton() const { return richTextButton_; }
    const std::shared_ptr<ZQCBelow7RichTextView>& richTextView() const { return richTextView_; }
    const std::shared_ptr<ZQCTailItem>& tailItem() const { return tailItem_; }
    int32_t itemIndex() const { return itemIndex_; }
    void setItemIndex(int32_t index) { itemIndex_ = index; }
    // Called with YES to select the tail, NO to deselect it.
    void setTailItemViewBlock(std::function<void(bool)> block) { tailItemViewBlock_ = std::move(block); }

    void bindDataWithTailItem(const std::shared_ptr<ZQCTailItem>& tail, bool isMember, bool isFirstTail);
    void selectIt();
    void unSelectIt();
    bool isSelected() const;
    void checkButtonPressed();

protected:
    explicit ZQCTailItemView(const ui::Rect& frame) : ui::View(frame) {}

private:
    void setupUI();

    std::shared_ptr<ui::Button> bgButton_;
    std::shared_ptr<ui::ImageView> checkImageView_;
    std::shared_ptr<ui::Button> richTextButton_;
    std::shared_ptr<ZQCBelow7RichTextView> richTextView_;
    std::shared_ptr<ZQCTailItem> tailItem_;
    int32_t itemIndex_ = 0;
    std::function<void(bool)> tailItemViewBlock_;
};
