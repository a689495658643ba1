/*
 * Implements a one-line text field: its drawing, the placing of its side views and clear button,
 * and the reporting of edits to a delegate, control targets and notification observers. Taps
 * arrive in endTracking() and either clear the text or start editing. The should-calls ask the
 * delegate before a change, and the did-calls report it afterwards. Text, editing state and view
 * modes together decide what is shown, so changes to them go through overlaysMayHaveChanged(),
 * which asks for both layout and redrawing.
 */
#include "platform/ui/text/TextField.h"

#include "platform/ui/image/DrawingContext.h"
#include "platform/ui/view/Touch.h"

#include "platform/base/NotificationCenter.h"

#include <algorithm>

namespace ui {

std::shared_ptr<TextField> TextField::create(const Rect& frame) {
    // The constructor is protected, so std::make_shared cannot reach it and the object is made
    // with new.
    return std::shared_ptr<TextField>(new TextField(frame));
}

TextField::TextField(const Rect& frame) : Control(frame) {
}

void TextField::setPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    setNeedsDisplay();
}

void TextField::setBackground(std::shared_ptr<const Image> image) {
    // Compares pointers, not pixels: another Image object with the same picture still causes a
    // redraw.
    if (background_ == image)
        return;
    background_ = std::move(image);
    setNeedsDisplay();
}

void TextField::setPlaceholderColor(const Color& color) {
    if (assignIfChanged(placeholderColor_, color))
        setNeedsDisplay();
}

Rect TextField::placeholderRectForBounds(const Rect&) const {
    return textRect();
}

// One line of `text` in `color` and the field's font, cut at its end,
// centred in `rect`'s height and aligned as the field.
void TextField::drawLineInRect(DrawingContext& context, const Rect& rect, const std::string& text,
                               const Color& color) const {
    TextAttributes attributes;
    attributes.font = font();
    attributes.foregroundColor = color;
    ParagraphStyle paragraph;
    paragraph.lineBreakMode = LineBreakMode::Clip;
    paragraph.alignment = textAlignment();
    attributes.paragraphStyle = paragraph;
    // Capping the line at the rectangle's height keeps the centring offset from going negative. A
    // line of 18 in a height of 30 starts 6 down; in a height of 10 it is cut to 10 and starts at
    // the top.
    const double lineHeight = std::min(rect.height(), font().lineHeight());
    context.drawText(AttributedString(text, attributes),
                     Rect(rect.minX(), rect.minY() + (rect.height() - lineHeight) / 2, rect.width(), lineHeight));
}

void TextField::drawPlaceholderInRect(DrawingContext& context, const Rect& rect) const {
    drawLineInRect(context, rect, placeholder_, placeholderColor_);
}

void TextField::drawTextInRect(DrawingContext& context, const Rect& rect) const {
    drawLineInRect(context, rect, displayedText(), textColor());
}

void TextField::draw(DrawingContext& context, const Rect& rect) const {
    Control::draw(context, rect);
    if (background_)
        context.canvas().drawImage(*background_, bounds());
    if (isShowingPlaceholder())
        drawPlaceholderInRect(context, placeholderRectForBounds(bounds()));
    else if (hasText())
        drawTextInRect(context, textRect());
}

std::string TextField::displayedText() const {
    if (!isSecureTextEntry())
        return text();
    std::string bullets;
    // Boundaries include both ends of the text, so there is one more of them than characters:
    // three characters have four boundaries and give three bullets.
    for (size_t count = base::composedCharacterBoundaries(text()).size() - 1; count > 0; --count)
        bullets += "\u2022";
    return bullets;
}

void TextField::setBorderStyle(TextBorderStyle style) {
    if (assignIfChanged(borderStyle_, style))
        overlaysMayHaveChanged();
}

void TextField::setClearButtonMode(TextFieldViewMode mode) {
    if (assignIfChanged(clearButtonMode_, mode))
        overlaysMayHaveChanged();
}

void TextField::setLeftView(const std::shared_ptr<View>& view) {
    if (leftView_ == view)
        return;
    // The old view is taken out before the pointer is replaced, since afterwards the field would
    // have no handle on it and it would stay a subview.
    if (leftView_)
        leftView_->removeFromSuperview();
    leftView_ = view;
    if (view)
        addSubview(view);
    overlaysMayHaveChanged();
}

void TextField::setLeftViewMode(TextFieldViewMode mode) {
    if (assignIfChanged(leftViewMode_, mode))
        overlaysMayHaveChanged();
}

void TextField::setRightView(const std::shared_ptr<View>& view) {
    if (rightView_ == view)
        return;
    if (rightView_)
        rightView_->removeFromSuperview();
    rightView_ = view;
    if (view)
        addSubview(view);
    overlaysMayHaveChanged();
}

void TextField::setRightViewMode(TextFieldViewMode mode) {
    if (assignIfChanged(rightViewMode_, mode))
        overlaysMayHaveChanged();
}

bool TextField::isShown(TextFieldViewMode mode) const {
    switch (mode) {
    case TextFieldViewMode::Never:
        return false;
    case TextFieldViewMode::WhileEditing:
        return isEditing();
    case TextFieldViewMode::UnlessEditing:
        return !isEditing();
    case TextFieldViewMode::Always:
        return true;
    }
    // Reached only by a value outside the enumeration.
    return false;
}

bool TextField::isClearButtonShown() const {
    return hasText() && isShown(clearButtonMode_);
}

// Measured from the right end inwards. In a field 200 wide with a shown right view of 30, the
// button spans 141 to 170.
Rect TextField::clearButtonRect() const {
    if (!isClearButtonShown())
        return Rect();
    double right = bounds().maxX();
    if (rightView_ && isShown(rightViewMode_))
        right -= rightView_->frame().width();
    return Rect(right - kClearButtonWidth, bounds().minY(), kClearButtonWidth, bounds().height());
}

// A shown side view replaces the border inset at its end rather than adding to it, while the clear
// button's width comes on top of the inset. A bordered field 200 wide with a left view of 24 and
// the clear button has text from 24 to 200 - 7 - 29 = 164. When the overlays leave no room, the
// width stops at 0.
Rect TextField::textRect() const {
    double inset = borderStyle_ == TextBorderStyle::None ? 0 : kBorderInset;
    double left = bounds().minX() + inset;
    if (leftView_ && isShown(leftViewMode_))
        left = bounds().minX() + leftView_->frame().width();
    double right = bounds().maxX() - inset;
    if (rightView_ && isShown(rightViewMode_))
        right = bounds().maxX() - rightView_->frame().width();
    if (isClearButtonShown())
        right -= kClearButtonWidth;
    return Rect(left, bounds().minY(), std::max(0.0, right - left), bounds().height());
}

void TextField::layoutSubviews() {
    auto place = [this](const std::shared_ptr<View>& view, TextFieldViewMode mode, bool atLeft) {
        if (!view)
            return;
        // Views are hidden rather than removed, so a change of mode or editing state needs only
        // another layout pass. Their own size is kept and only the position is set.
        view->setHidden(!isShown(mode));
        Size size = view->frame().size;
        double x = atLeft ? bounds().minX() : bounds().maxX() - size.width;
        view->setFrame(Rect(x, bounds().minY() + (bounds().height() - size.height) / 2, size.width, size.height));
    };
    place(leftView_, leftViewMode_, true);
    place(rightView_, rightViewMode_, false);
}

void TextField::overlaysMayHaveChanged() {
    setNeedsLayout();
    setNeedsDisplay();
}

std::string TextField::description() const {
    auto base = Control::description();
    // Takes off the closing bracket of the base description, so the text can be added inside it;
    // the return puts it back.
    base.pop_back();
    if (isSecureTextEntry())
        base += "; secureTextEntry = YES";
    else
        base += "; text = '" + text() + "'";
    return base + '>';
}

bool TextField::becomeFirstResponder() {
    // Being first responder already counts as success, and returning here keeps the delegate from
    // being asked again.
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder() || !window())
        return false;
    // The base class step is passed as a callback for startEditing() to run; naming Control
    // explicitly avoids coming back into this override.
    return startEditing([this] { return Control::becomeFirstResponder(); });
}

bool TextField::resignFirstResponder() {
    if (!isFirstResponder())
        return true;
    // The delegate may refuse, and the field then stays first responder. The end of editing is not
    // handled here but in didResignFirstResponder().
    if (!shouldEndEditing())
        return false;
    return Control::resignFirstResponder();
}

void TextField::didResignFirstResponder() {
    finishEditing();
}

void TextField::returnKeyPressed() {
    auto delegate = delegate_.lock();
    if (delegate && !delegate->shouldReturn(*this))
        return;
    // An action may drop the last outside reference to the field, so this one keeps it alive until
    // the method ends.
    auto protector = sharedView();
    // Read before the actions are sent, because a handler may add or remove targets.
    bool resigns = allControlEvents() & ControlEvent::EditingDidEndOnExit;
    sendActionsForControlEvents(ControlEvent::EditingDidEndOnExit);
    if (resigns)
        resignFirstResponder();
}

void TextField::endTracking(const Touch& touch, const Event& /*event*/) {
    Point point = touch.locationInView(this);
    if (!bounds().contains(point))
        return;
    // The rectangle is empty while the button is hidden, so a tap there starts editing like one
    // anywhere else in the field.
    if (clearButtonRect().contains(point))
        tapClearButton();
    else
        becomeFirstResponder();
}

void TextField::tapClearButton() {
    auto delegate = delegate_.lock();
    if (delegate && !delegate->shouldClear(*this))
        return;
    auto protector = sharedView();
    setText("");
    // Reports the clearing as an edit, to targets and observers alike, before the field takes the
    // focus.
    textDidChange();
    becomeFirstResponder();
}

void TextField::stateDidChange() {
    Control::stateDidChange();
    // A disabled field cannot become first responder, so one that is editing is asked to resign,
    // by the usual path through the delegate.
    if (!isEnabled())
        resignFirstResponder();
}

bool TextField::shouldChangeText(base::Utf16Range range, const std::string& replacement) {
    auto delegate = delegate_.lock();
    // The delegate is held weakly; one that is unset or already destroyed counts as agreeing.
    return !delegate || delegate->shouldChangeCharacters(*this, range, replacement);
}

void TextField::textDidChange() {
    // Serves twice: it keeps the field alive while the actions run, and it is the object the
    // notification carries.
    auto self = std::static_pointer_cast<TextField>(sharedView());
    sendActionsForControlEvents(ControlEvent::EditingChanged);
    base::NotificationCenter::defaultCenter().post(kTextDidChangeNotification, self);
}

void TextField::displayedTextDidChange() {
    overlaysMayHaveChanged();
}

bool TextField::shouldBeginEditing() {
    auto delegate = delegate_.lock();
    return !delegate || delegate->shouldBeginEditing(*this);
}

// The delegate hears first, then the targets. The overlays come last, as either may have changed
// the field, and the protector makes that final call valid even if a handler let go of the field.
void TextField::didBeginEditing() {
    auto protector = sharedView();
    if (auto delegate = delegate_.lock())
        delegate->didBeginEditing(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidBegin);
    overlaysMayHaveChanged();
}

bool TextField::shouldEndEditing() {
    auto delegate = delegate_.lock();
    return !delegate || delegate->shouldEndEditing(*this);
}

void TextField::didEndEditing() {
    auto protector = sharedView();
    if (auto delegate = delegate_.lock())
        delegate->didEndEditing(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidEnd);
    // Parts shown only while editing, or only outside it, switch over here.
    overlaysMayHaveChanged();
}

} // namespace ui
