#pragma once

#include "platform/ui/view/View.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class Image;
class ImageView;
class Label;
} // namespace ui

// Hears the no-data page's button.
class ZQCNoDataViewButtonDelegate {
public:
    virtual ~ZQCNoDataViewButtonDelegate() = default;
    virtual void clickNoDataViewButton() = 0;
};

// The page a screen shows in place of content that could not be loaded: a
// picture, a hint, a smaller sub-hint and a button, centred in the frame.
class ZQCNoDataView : public ui::View {
public:
    static std::shared_ptr<ZQCNoDataView> create(const ui::Rect& frame);

    void setDelegate(std::weak_ptr<ZQCNoDataViewButtonDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Label>& hintLabel() const { return hintLabel_; }
    const std::shared_ptr<ui::Label>& subHintLabel() const { return subHintLabel_; }
    const std::shared_ptr<ui::Button>& button() const { return button_; }

    void setImage(std::shared_ptr<const ui::Image> image);
    void setSubHintText(const std::string& text);
    // An empty title hides the button.
    void setButtonText(const std::string& text);
    // The sub-hint sits this far below the picture.
    void setSubHintGap(double gap);

    void layoutSubviews() override;

protected:
    explicit ZQCNoDataView(const ui::Rect& frame);

private:
    void build();

    std::weak_ptr<ZQCNoDataViewButtonDelegate> delegate_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> hintLabel_;
    std::shared_ptr<ui::Label> subHintLabel_;
    std::shared_ptr<ui::Button> button_;
    double subHintGap_ = 16;
};
