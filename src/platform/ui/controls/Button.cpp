/*
 * Shows a title, an image and a background image that depend on the control's state, and works out
 * where each goes. The content setters write to per-state tables, and updateContent copies the
 * entries for the current state into the three subviews. It runs again after each state change, so
 * the subviews follow presses, selection and disabling. Layout then places the image and the title
 * as one group, with both rectangles derived from the same measured sizes. The subviews must exist
 * before any of this, so build comes first.
 */
#include "platform/ui/controls/Button.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr Color kSystemTint = Color::rgb255(0, 122, 255);
// A pressed system button fades its title rather than changing it.
constexpr double kHighlightedTitleAlpha = 0.2;

// Turns a pointer into a state table into a value of the caller's own, which stays good when a
// later set changes or erases the entry.
template <class T> std::optional<T> copied(const T* value) {
    return value ? std::optional<T>(*value) : std::nullopt;
}

} // namespace

std::shared_ptr<Button> Button::create(ButtonType type, const Rect& frame) {
    auto button = std::shared_ptr<Button>(new Button(type, frame));
    // Adding subviews needs a button that is already shared, so this cannot move into the
    // constructor.
    button->build();
    return button;
}

Button::Button(ButtonType type, const Rect& frame) : Control(frame), type_(type) {
}

void Button::build() {
    backgroundView_ = ImageView::create();
    imageView_ = ImageView::create();
    titleLabel_ = Label::create();
    titleLabel_->setFont(Font::systemFont(kDefaultFontSize));
    titleLabel_->setLineBreakMode(LineBreakMode::TruncateMiddle);
    // The background goes in first so that the image and the title lie over it.
    addSubview(backgroundView_);
    addSubview(imageView_);
    addSubview(titleLabel_);
    updateContent();
}

void Button::setTitle(std::optional<std::string> title, ControlStates state) {
    // The table reports false for an equal value, which spares a refresh and a new layout.
    if (titles_.set(state, std::move(title)))
        updateContent();
}

std::optional<std::string> Button::titleForState(ControlStates state) const {
    return copied(titles_.forState(state));
}

void Button::setTitleColor(std::optional<Color> color, ControlStates state) {
    if (titleColors_.set(state, color))
        updateContent();
}

std::optional<Color> Button::titleColorForState(ControlStates state) const {
    return copied(titleColors_.forState(state));
}

void Button::setAttributedTitle(std::optional<AttributedString> title, ControlStates state) {
    if (attributedTitles_.set(state, std::move(title)))
        updateContent();
}

std::optional<AttributedString> Button::attributedTitleForState(ControlStates state) const {
    return copied(attributedTitles_.forState(state));
}

// A null image removes the state's own entry, after which the normal state's image shows through.
void Button::setImage(std::shared_ptr<const Image> image, ControlStates state) {
    if (images_.setOrRemove(state, std::move(image)))
        updateContent();
}

std::shared_ptr<const Image> Button::imageForState(ControlStates state) const {
    return images_.valueOrNull(state);
}

void Button::setBackgroundImage(std::shared_ptr<const Image> image, ControlStates state) {
    if (backgroundImages_.setOrRemove(state, std::move(image)))
        updateContent();
}

std::shared_ptr<const Image> Button::backgroundImageForState(ControlStates state) const {
    return backgroundImages_.valueOrNull(state);
}

std::optional<std::string> Button::currentTitle() const {
    return titleForState(state());
}

// A colour set for the normal state also serves the states without one, so it beats the type's
// defaults: a system button with only a normal red stays red when disabled, not grey.
Color Button::currentTitleColor() const {
    if (auto color = titleColorForState(state()))
        return *color;
    if (type_ == ButtonType::Custom)
        return Color::opaqueWhite();
    // Tested before the highlight, so a button that is both disabled and highlighted is grey.
    if (!isEnabled())
        return Color::gray();
    return isHighlighted() ? kSystemTint.withAlpha(kHighlightedTitleAlpha) : kSystemTint;
}

std::optional<AttributedString> Button::currentAttributedTitle() const {
    return attributedTitleForState(state());
}

std::shared_ptr<const Image> Button::currentImage() const {
    return imageForState(state());
}

std::shared_ptr<const Image> Button::currentBackgroundImage() const {
    return backgroundImageForState(state());
}

// Insets and alignment move the parts without changing what they show, so a new layout is enough.
void Button::setContentEdgeInsets(const EdgeInsets& insets) {
    if (assignIfChanged(contentEdgeInsets_, insets))
        setNeedsLayout();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets) {
    if (assignIfChanged(titleEdgeInsets_, insets))
        setNeedsLayout();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets) {
    if (assignIfChanged(imageEdgeInsets_, insets))
        setNeedsLayout();
}

void Button::setContentHorizontalAlignment(ContentHorizontalAlignment alignment) {
    if (assignIfChanged(horizontalAlignment_, alignment))
        setNeedsLayout();
}

void Button::setContentVerticalAlignment(ContentVerticalAlignment alignment) {
    if (assignIfChanged(verticalAlignment_, alignment))
        setNeedsLayout();
}

void Button::setAdjustsImageWhenHighlighted(bool adjusts) {
    if (assignIfChanged(adjustsImageWhenHighlighted_, adjusts))
        setNeedsDisplay();
}

void Button::setAdjustsImageWhenDisabled(bool adjusts) {
    if (assignIfChanged(adjustsImageWhenDisabled_, adjusts))
        setNeedsDisplay();
}

// An image set for exactly the current combination of states turns the adjustment off. With images
// for Normal and Highlighted only, a pressed button shows its own image unadjusted, but a selected
// button that is pressed falls back to the normal image and is adjusted.
bool Button::showsAdjustedImage() const {
    if (!currentImage())
        return false;
    if (!isEnabled())
        return adjustsImageWhenDisabled_ && !images_.exactly(state());
    return isHighlighted() && adjustsImageWhenHighlighted_ && !images_.exactly(state());
}

void Button::stateDidChange() {
    Control::stateDidChange();
    updateContent();
}

// An attributed title wins over a plain one, even when the plain one is set for this very state
// and the attributed one only for the normal state.
void Button::updateContent() {
    if (auto attributed = currentAttributedTitle())
        titleLabel_->setAttributedText(std::move(*attributed));
    else
        titleLabel_->setText(currentTitle().value_or(std::string()));
    titleLabel_->setTextColor(currentTitleColor());
    titleLabel_->setHidden(titleLabel_->text().empty());
    imageView_->setImage(currentImage());
    imageView_->setHidden(!imageView_->image());
    backgroundView_->setImage(currentBackgroundImage());
    backgroundView_->setHidden(!backgroundView_->image());
    setNeedsLayout();
    setNeedsDisplay();
}

// The width never exceeds the room given, and negative room, left when the image is wider than the
// area, counts as zero.
Size Button::titleSize(double availableWidth) const {
    if (titleLabel_->text().empty())
        return {};
    Size size = titleLabel_->sizeThatFits({std::max(availableWidth, 0.0), 0});
    return {std::min(size.width, std::max(availableWidth, 0.0)), size.height};
}

Size Button::imageSize() const {
    auto image = currentImage();
    return image ? image->size() : Size{};
}

// Each part is placed by its own call, and the calls agree because each is told the other's width.
// Centred in an area 200 wide from x = 0, a 20 wide image and a 60 wide title give the image x =
// (200 - 20 - 60) / 2 = 60 and the title x = 60 + 20 = 80, just where the image ends. Vertically
// the parts ignore each other.
Rect Button::place(const Rect& area, Size size, double before, double after) const {
    Rect placed({}, size);
    switch (horizontalAlignment_) {
    case ContentHorizontalAlignment::Center:
        placed.origin.x = area.x() + (area.width() - before - size.width - after) / 2 + before;
        break;
    case ContentHorizontalAlignment::Left:
        placed.origin.x = area.x() + before;
        break;
    case ContentHorizontalAlignment::Right:
        placed.origin.x = area.maxX() - after - size.width;
        break;
    case ContentHorizontalAlignment::Fill:
        placed.origin.x = area.x() + before;
        placed.size.width = std::max(area.width() - before - after, 0.0);
        break;
    }
    switch (verticalAlignment_) {
    case ContentVerticalAlignment::Center:
        placed.origin.y = area.y() + (area.height() - size.height) / 2;
        break;
    case ContentVerticalAlignment::Top:
        placed.origin.y = area.y();
        break;
    case ContentVerticalAlignment::Bottom:
        placed.origin.y = area.maxY() - size.height;
        break;
    case ContentVerticalAlignment::Fill:
        placed.origin.y = area.y();
        placed.size.height = area.height();
        break;
    }
    return placed;
}

Rect Button::backgroundRectForBounds(const Rect& bounds) const {
    return bounds;
}

Rect Button::contentRectForBounds(const Rect& bounds) const {
    return bounds.inset(contentEdgeInsets_);
}

Rect Button::titleRectForContentRect(const Rect& contentRect) const {
    Rect area = contentRect.inset(titleEdgeInsets_);
    double imageWidth = imageSize().width;
    Size title = titleSize(area.width() - imageWidth);
    // With no title, the label gets an empty rectangle at the centre of the area.
    if (title == Size{})
        return {area.center(), {}};
    return place(area, title, imageWidth, 0);
}

Rect Button::imageRectForContentRect(const Rect& contentRect) const {
    Rect area = contentRect.inset(imageEdgeInsets_);
    Size image = imageSize();
    if (image == Size{})
        return {area.center(), {}};
    // Measured with the title's insets, not the image's, so that this is the same width
    // titleRectForContentRect gives the title.
    double titleWidth = titleSize(contentRect.inset(titleEdgeInsets_).width() - image.width).width;
    return place(area, image, 0, titleWidth);
}

// Goes through the virtual rectangle hooks, so a subclass that overrides one moves that part
// without replacing the layout.
void Button::layoutSubviews() {
    Rect content = contentRectForBounds(bounds());
    backgroundView_->setFrame(backgroundRectForBounds(bounds()));
    imageView_->setFrame(imageRectForContentRect(content));
    titleLabel_->setFrame(titleRectForContentRect(content));
}

// Ignores the offered size and measures the title without a width limit. The title's and image's
// own insets add nothing. A 20 wide image, a 60.4 wide title and content insets of 5 on each side
// give 90.4, rounded up to 91.
Size Button::sizeThatFits(Size /*size*/) const {
    Size image = imageSize();
    Size title = titleSize(TextLayout::kUnbounded);
    Size fits{image.width + title.width + contentEdgeInsets_.left + contentEdgeInsets_.right,
              std::max(image.height, title.height) + contentEdgeInsets_.top + contentEdgeInsets_.bottom};
    if (auto background = currentBackgroundImage()) {
        fits.width = std::max(fits.width, background->size().width);
        fits.height = std::max(fits.height, background->size().height);
    }
    return {std::ceil(fits.width), std::ceil(fits.height)};
}

} // namespace ui
