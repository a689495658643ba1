#pragma once

#include "app/uifoundation/ZQCEmotionPromptViewDelegate.h"

#include "platform/ui/view/View.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// The hint a screen shows where its content would be when there is nothing
// to show: a picture, a title and an optional button stacked in the middle
// of the screen. A style (1 to 5) chooses how far down the view and its
// parts sit; the title and button follow the skin.
class ZQCEmotionPromptView : public ui::View {
public:
    // Hides the button.
    static constexpr double kButtonWidth = 270;
    static constexpr double kButtonHeight = 40;

    // Screen-sized, whatever the frame asked.
    static std::shared_ptr<ZQCEmotionPromptView> create();
    ~ZQCEmotionPromptView() override;

    std::shared_ptr<ZQCEmotionPromptViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCEmotionPromptViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::ImageView>& hintImageView() const { return hintImageView_; }
    const std::shared_ptr<ui::Label>& hintTitle() const { return hintTitle_; }
    const std::shared_ptr<ui::Button>& hintButton() const { return hintButton_; }

    // Styles 1 and 5 show the button, 2 to 4 leave it as it is; 0 and any
    // other number change nothing.
    void setEmotionPromptStyle(unsigned style);
    // Nothing changes for a null picture or an empty text.
    void setEmotionPromptImage(const std::shared_ptr<const ui::Image>& image);
    // A title wider than the screen wraps in a 240-point column and pushes
    // the button down.
    void setHintTitleText(const std::optional<std::string>& text);
    // Nothing or an empty title hides the button.
    void setHintButtonTitleText(const std::optional<std::string>& text);
    void setHintTitleColor(const std::optional<ui::Color>& color);

    // The skin changed: the title and button take its colours.
    void resSwitch();

protected:
    ZQCEmotionPromptView();

private:
    void build();
    void placeButtonBelowTitle(double gap);

    std::weak_ptr<ZQCEmotionPromptViewDelegate> delegate_;
    std::shared_ptr<ui::ImageView> hintImageView_;
    std::shared_ptr<ui::Label> hintTitle_;
    std::shared_ptr<ui::Button> hintButton_;
};
