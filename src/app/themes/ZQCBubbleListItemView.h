#pragma once

#include "platform/ui/view/View.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
class ImageView;
} // namespace ui

// Hears a bubble cell's tap. Held weakly.
class ZQCBubbleListItemViewDelegate {
public:
    virtual ~ZQCBubbleListItemViewDelegate() = default;
    virtual void doSetBubble(const std::optional<std::string>& code) = 0;
    virtual void prepareForSetBubble(const std::optional<std::string>& code) = 0;
};

// One bubble of the list, 144 × 86: its picture with a rounded border and a
// button over it that offers the bubble's code to the delegate.
class ZQCBubbleListItemView final : public ui::View {
public:
    static constexpr double kWidth = 144;
    static constexpr double kHeight = 86;

    static std::shared_ptr<ZQCBubbleListItemView> create();

    const std::shared_ptr<ui::ImageView>& thumbImageView() const { return thumbImageView_; }
    const std::shared_ptr<ui::Button>& bubbleButton() const { return bubbleButton_; }
    const std::optional<std::string>& currentUrl() const { return currentUrl_; }
    const std::optional<std::string>& bubbleCode() const { return bubbleCode_; }
    void setBubbleCode(std::optional<std::string> code) { bubbleCode_ = std::move(code); }
    void setDelegate(std::weak_ptr<ZQCBubbleListItemViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Nothing for an empty address; otherwise keeps it (and a code that is
    // not empty) and loads the picture into the thumbnail.
    void loadBubbleThumbImage(const std::string& url, const std::optional<std::string>& code);
    void cancelLoadBubbleThumbImage();
    void tapOnBubble();

private:
    ZQCBubbleListItemView();
    void build();

    std::shared_ptr<ui::ImageView> thumbImageView_;
    std::shared_ptr<ui::Button> bubbleButton_;
    std::optional<std::string> currentUrl_;
    std::optional<std::string> bubbleCode_;
    std::weak_ptr<ZQCBubbleListItemViewDelegate> delegate_;
};
