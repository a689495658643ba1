#pragma once

#include "platform/ui/view/View.h"

#include <functional>
#include <memory>

namespace ui {
class Button;
class ImageView;
} // namespace ui

// The composer's member features: post bubbles and signature tails. Each
// button runs the owner's block; the owner shows the dots while the feature
// is in use.
class ZQCMemberPanel : public ui::View {
public:
    static constexpr double kPanelHeight = 216;

    static std::shared_ptr<ZQCMemberPanel> create(const ui::Rect& frame);

    void setSelectBubbleBlock(std::function<void()> block) { selectBubbleBlock_ = std::move(block); }
    void setSelectTailBlock(std::function<void()> block) { selectTailBlock_ = std::move(block); }

    const std::shared_ptr<ui::Button>& bubbleButton() const { return bubbleButton_; }
    const std::shared_ptr<ui::Button>& tailButton() const { return tailButton_; }
    const std::shared_ptr<ui::ImageView>& dotImageForBubble() const { return dotImageForBubble_; }
    const std::shared_ptr<ui::ImageView>& dotImageForTail() const { return dotImageForTail_; }

    void selectBubble();
    void selectTail();

protected:
    explicit ZQCMemberPanel(const ui::Rect& frame) : ui::View(frame) {}

private:
    void setupUI();

    std::function<void()> selectBubbleBlock_;
    std::function<void()> selectTailBlock_;
    std::shared_ptr<ui::Button> bubbleButton_;
    std::shared_ptr<ui::Button> tailButton_;
    std::shared_ptr<ui::ImageView> dotImageForBubble_;
    std::shared_ptr<ui::ImageView> dotImageForTail_;
};
