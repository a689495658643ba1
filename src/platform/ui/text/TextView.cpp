/*
 * Connects text editing to a scrolling view: it lays the text out on demand, keeps the content
 * size in step with it and passes editing questions and events on to the delegate. No layout is
 * stored here, so drawing, hit testing and scrolling each ask for a new one from the current text
 * and bounds. Touches and layouts use different origins, and containerOrigin() converts between
 * them. A delegate that is absent or gone counts as agreeing to everything.
 */
#include "platform/ui/text/TextView.h"

#include "platform/ui/image/DrawingContext.h"

#include "platform/ui/text/TextEngine.h"
#include "platform/ui/view/Touch.h"

#include "platform/base/NotificationCenter.h"

#include <algorithm>

namespace ui {

std::shared_ptr<TextView> TextView::create(const Rect& frame) {
    auto view = finishCreating(std::shared_ptr<TextView>(new TextView(frame)));
    // Sets a content size at once, without waiting for a change of text or the first layout pass.
    view->updateContentSize();
    return view;
}

TextView::TextView(const Rect& frame) : ScrollView(frame) {
}

void TextView::setDelegate(std::weak_ptr<TextViewDelegate> delegate) {
    // The scroll view gets its copy first, because the next line moves the pointer away.
    ScrollView::setDelegate(delegate);
    delegate_ = std::move(delegate);
}

void TextView::setEditable(bool editable) {
    editable_ = editable;
    if (!editable)
        resignFirstResponder();
}

void TextView::setTextContainerInset(const EdgeInsets& inset) {
    inset_ = inset;
    displayedTextDidChange();
}

Point TextView::containerOrigin() const {
    return {inset_.left + kLineFragmentPadding, inset_.top};
}

TextLayout TextView::textLayout() const {
    TextLayout::Constraints constraints;
    // A view 320 wide with the default insets lays out at 310. The lower bound keeps the width
    // positive when insets and padding use up the whole view.
    constraints.width = std::max(1.0, bounds().width() - inset_.left - inset_.right - 2 * kLineFragmentPadding);
    return TextEngine::current()->layout(attributedText(), constraints);
}

void TextView::updateContentSize() {
    // Empty text still takes up one line of the font.
    double textHeight = std::max(textLayout().size().height, font().lineHeight());
    setContentSize({bounds().width(), textHeight + inset_.top + inset_.bottom});
}

void TextView::displayedTextDidChange() {
    updateContentSize();
    setNeedsDisplay();
}

void TextView::draw(DrawingContext& context, const Rect&) const {
    if (hasText())
        context.drawText(textLayout(), containerOrigin());
}

void TextView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // A new width wraps the text differently, so the height is worked out again on each layout
    // pass.
    updateContentSize();
}

void TextView::scrollRangeToVisible(base::Utf16Range range) {
    auto layout = textLayout();
    auto first = layout.lineIndexForCharacter(range.location);
    auto last = layout.lineIndexForCharacter(range.end());
    if (!first || !last)
        return;
    const auto& lines = layout.lines();
    double top = containerOrigin().y + lines[*first].top;
    double bottom = containerOrigin().y + lines[*last].top + lines[*last].height;
    // The insets come along with the first and the last line.
    if (*first == 0)
        top -= inset_.top;
    if (*last + 1 == lines.size())
        bottom += inset_.bottom;
    scrollRectToVisible(Rect(contentOffset().x, top, bounds().width(), bottom - top), false);
}

bool TextView::becomeFirstResponder() {
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder() || !window())
        return false;
    // The base class's step is handed over as a callback, so startEditing() decides when the focus
    // is really taken.
    return startEditing([this] { return View::becomeFirstResponder(); });
}

bool TextView::resignFirstResponder() {
    if (!isFirstResponder())
        return true;
    // The delegate is asked before the focus moves; a refusal leaves the view editing.
    if (!shouldEndEditing())
        return false;
    return View::resignFirstResponder();
}

void TextView::didResignFirstResponder() {
    finishEditing();
}

void TextView::returnKeyPressed() {
    insertText("\n");
}

// The empty touch handlers keep the scroll view's own from running; a tap is dealt with when the
// touch ends.
void TextView::touchesBegan(const Touches& /*touches*/, const Event& /*event*/) {
}

void TextView::touchesMoved(const Touches& /*touches*/, const Event& /*event*/) {
}

void TextView::touchesCancelled(const Touches& /*touches*/, const Event& /*event*/) {
}

void TextView::touchesEnded(const Touches& touches, const Event& /*event*/) {
    if (touches.empty())
        return;
    Point point = touches.front()->locationInView(this);
    if (!bounds().contains(point))
        return;
    // Taking the focus calls the delegate, which may let go of the view, so a reference is held
    // until the end.
    auto protector = sharedView();
    becomeFirstResponder();
    if (!selectable_ && !isFirstResponder())
        return;
    Point origin = containerOrigin();
    if (auto index = textLayout().characterIndexAt({point.x - origin.x, point.y - origin.y}))
        setSelectedRange({*index, 0});
}

bool TextView::shouldChangeText(base::Utf16Range range, const std::string& replacement) {
    // A view that is not editable refuses without asking the delegate.
    if (!editable_)
        return false;
    auto delegate = delegate_.lock();
    return !delegate || delegate->shouldChangeText(*this, range, replacement);
}

void TextView::selectionDidChange() {
    if (auto delegate = delegate_.lock())
        delegate->didChangeSelection(*this);
}

void TextView::textDidChange() {
    // Keeps the view alive through the delegate's call and serves as the notification's object.
    auto self = std::static_pointer_cast<TextView>(sharedView());
    scrollRangeToVisible(selectedRange());
    if (auto delegate = delegate_.lock())
        delegate->didChange(*this);
    base::NotificationCenter::defaultCenter().post(kTextDidChangeNotification, self);
}

bool TextView::shouldBeginEditing() {
    auto delegate = delegate_.lock();
    return !delegate || delegate->shouldBeginEditing(*this);
}

void TextView::didBeginEditing() {
    if (auto delegate = delegate_.lock())
        delegate->didBeginEditing(*this);
}

bool TextView::shouldEndEditing() {
    auto delegate = delegate_.lock();
    return !delegate || delegate->shouldEndEditing(*this);
}

void TextView::didEndEditing() {
    if (auto delegate = delegate_.lock())
        delegate->didEndEditing(*this);
}

} // namespace ui
