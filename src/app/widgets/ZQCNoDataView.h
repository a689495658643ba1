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

// The page a screen shows when a list turns out empty or a request fails: a
// picture, a hint ("载入中..." until one is set), a second hint and a button
// that is hidden until it has a title. Laid out once, across the width of the
// screen the layouts are measured against, from the top of the frame.
class ZQCNoDataView : public ui::View {
public:
    static constexpr double kPictureWidth = 189;
    static constexpr double kPictureHeight = 180;
    static constexpr double kLabelHeight = 16;
    static constexpr double kButtonInset = 27;
    static constexpr double kButtonHeight = 43;

    static std::shared_ptr<ZQCNoDataView> create(const ui::Rect& frame);

    void setDelegate(std::weak_ptr<ZQCNoDataViewButtonDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::ImageView>& hintImageView() const { return hintImageView_; }
    const std::shared_ptr<ui::Label>& hintLabel() const { return hintLabel_; }
    const std::shared_ptr<ui::Label>& hintSubLabel() const { return hintSubLabel_; }
    const std::shared_ptr<ui::Button>& hintButton() const { return hintButton_; }

    // An empty text changes nothing; any other shows it, one line per line of
    // the text, over the sub-hint "马上去其他地方逛逛吧".
    void setHintText(const std::string& text);
    // An empty title hides the button.
    void setHintButtonText(const std::string& text);
    // The button's action: tells the delegate.
    void clickNoDataViewButton();

    // For pages that dress the view their own way (the web page's failure):
    // another picture, another sub-hint, and the sub-hint (with the button
    // below it) moved to `gap` points below the picture.
    void setImage(std::shared_ptr<const ui::Image> image);
    void setSubHintText(const std::string& text);
    void setSubHintGap(double gap);

protected:
    explicit ZQCNoDataView(const ui::Rect& frame) : ui::View(frame) {}

private:
    void build();
    void placeButton();

    std::weak_ptr<ZQCNoDataViewButtonDelegate> delegate_;
    std::shared_ptr<ui::Label> hintLabel_;
    std::shared_ptr<ui::Label> hintSubLabel_;
    std::shared_ptr<ui::ImageView> hintImageView_;
    std::shared_ptr<ui::Button> hintButton_;
};
