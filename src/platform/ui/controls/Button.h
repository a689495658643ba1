#pragma once

#include "platform/ui/text/AttributedString.h"
#include "platform/ui/controls/ButtonStateValues.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

// Numbered as the platform numbers them. The kinds past System draw
// nothing of their own here; they behave as System.
enum class ButtonType { Custom = 0, System = 1, DetailDisclosure = 2, InfoLight = 3, InfoDark = 4, ContactAdd = 5 };

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

// A control showing a title and an image over a background image, each set
// per state (see ButtonStateValues for the fallback to the normal state).
//
// Layout follows the platform: the content rectangle is the bounds inset by
// contentEdgeInsets; the image and the title sit side by side, image first,
// aligned as a group; each is placed within the content rectangle inset by
// its own edge insets, so insets of (0, -w, 0, w) move a part w to the left.
class Button : public Control {
public:
    static constexpr double kDefaultFontSize = 15;

    static std::shared_ptr<Button> create(ButtonType type = ButtonType::Custom, const Rect& frame = {});

    ButtonType buttonType() const { return type_; }

    // Per-state content; an empty value removes the state's own.
    void setTitle(std::optional<std::string> title, ControlStates state = ControlState::Normal);
    std::optional<std::string> titleForState(ControlStates state) const;
    void setTitleColor(std::optional<Color> color, ControlStates state = ControlState::Normal);
    std::optional<Color> titleColorForState(ControlStates state) const;
    // Shown in place of the title when set; its unset attributes come from
    // the title label.
    void setAttributedTitle(std::optional<AttributedString> title, ControlStates state = ControlState::Normal);
    std::optional<AttributedString> attributedTitleForState(ControlStates state) const;
    void setImage(std::shared_ptr<const Image> image, ControlStates state = ControlState::Normal);
    std::shared_ptr<const Image> imageForState(ControlStates state) const;
    void setBackgroundImage(std::shared_ptr<const Image> image, ControlStates state = ControlState::Normal);
    std::shared_ptr<const Image> backgroundImageForState(ControlStates state) const;

    // The content of the current state.
    std::optional<std::string> currentTitle() const;
    // The set colour, else the type's: white for custom buttons, the tint
    // for system ones (faded while highlighted, grey while disabled).
    Color currentTitleColor() const;
    std::optional<AttributedString> currentAttributedTitle() const;
    std::shared_ptr<const Image> currentImage() const;
    std::shared_ptr<const Image> currentBackgroundImage() const;

    // The subviews that show the title and the image. Set fonts, line
    // breaks and such on them; the button sets their texts and images.
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }

    const EdgeInsets& contentEdgeInsets() const { return contentEdgeInsets_; }
    void setContentEdgeInsets(const EdgeInsets& insets);
    const EdgeInsets& titleEdgeInsets() const { return titleEdgeInsets_; }
    void setTitleEdgeInsets(const EdgeInsets& insets);
    const EdgeInsets& imageEdgeInsets() const { return imageEdgeInsets_; }
    void setImageEdgeInsets(const EdgeInsets& insets);
    ContentHorizontalAlignment contentHorizontalAlignment() const { return horizontalAlignment_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment alignment);
    ContentVerticalAlignment contentVerticalAlignment() const { return verticalAlignment_; }
    void setContentVerticalAlignment(ContentVerticalAlignment alignment);

    // The normal image is drawn darker while highlighted, or lighter while
    // disabled, when that state has no image of its own.
    bool adjustsImageWhenHighlighted() const { return adjustsImageWhenHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool adjusts);
    bool adjustsImageWhenDisabled() const { return adjustsImageWhenDisabled_; }
    void setAdjustsImageWhenDisabled(bool adjusts);
    // Whether the renderer should apply that adjustment now.
    bool showsAdjustedImage() const;

    // Image and title side by side plus the content insets, at least the
    // background image's size, rounded up to whole points.
    Size sizeThatFits(Size size) const override;

    // Layout hooks, as the platform names them.
    virtual Rect backgroundRectForBounds(const Rect& bounds) const;
    virtual Rect contentRectForBounds(const Rect& bounds) const;
    virtual Rect titleRectForContentRect(const Rect& contentRect) const;
    virtual Rect imageRectForContentRect(const Rect& contentRect) const;
    void layoutSubviews() override;

protected:
    Button(ButtonType type, const Rect& frame);

    void stateDidChange() override;
    // Makes the parts; subclasses call it once they are shared.
    void build();

private:
    // Puts the current state's content into the subviews.
    void updateContent();
    Size titleSize(double availableWidth) const;
    Size imageSize() const;
    // The part of `size` placed in `area` beside the other part (`before`
    // wide in front of it, `after` wide behind it).
    Rect place(const Rect& area, Size size, double before, double after) const;

    ButtonType type_;
    ButtonStateValues<std::string> titles_;
    ButtonStateValues<Color> titleColors_;
    ButtonStateValues<AttributedString> attributedTitles_;
    ButtonStateValues<std::shared_ptr<const Image>> images_;
    ButtonStateValues<std::shared_ptr<const Image>> backgroundImages_;
    std::shared_ptr<ImageView> backgroundView_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<Label> titleLabel_;
    EdgeInsets contentEdgeInsets_;
    EdgeInsets titleEdgeInsets_;
    EdgeInsets imageEdgeInsets_;
    ContentHorizontalAlignment horizontalAlignment_ = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment verticalAlignment_ = ContentVerticalAlignment::Center;
    bool adjustsImageWhenHighlighted_ = true;
    bool adjustsImageWhenDisabled_ = true;
};

} // namespace ui
