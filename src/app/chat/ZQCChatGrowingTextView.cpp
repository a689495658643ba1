/*
 * Wraps a text view and keeps its own height equal to the lines shown, held between a minimum and
 * a maximum. Changes to text, font or limits all lead to refitHeight(), which takes the target
 * from fittingHeight(), warns the delegate and then resizes both views. Past the maximum the inner
 * view scrolls instead. Edit and focus events from the inner view are passed on to the delegate,
 * which is held weakly and may be absent.
 */
#include "app/chat/ZQCChatGrowingTextView.h"

#include "platform/base/SharedRoot.h"
#include "platform/ui/text/TextLayout.h"
#include "platform/ui/text/TextView.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kGrowingLineBreak = "\n";

} // namespace

std::shared_ptr<ZQCChatGrowingTextView> ZQCChatGrowingTextView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCChatGrowingTextView> view(new ZQCChatGrowingTextView(frame));
    view->addSubview(view->internalTextView_);
    // A weak pointer to the view exists only once a shared_ptr owns it, so this cannot move into
    // the constructor.
    view->internalTextView_->setDelegate(base::weakFrom(*view));
    return view;
}

ZQCChatGrowingTextView::ZQCChatGrowingTextView(const ui::Rect& frame) : ui::View(frame) {
    internalTextView_ = ui::TextView::create({0, 0, frame.width(), frame.height()});
    internalTextView_->setScrollEnabled(false);
    internalTextView_->setShowsVerticalScrollIndicator(false);
    internalTextView_->setBackgroundColor(ui::Color::clear());
}

ZQCChatGrowingTextView::~ZQCChatGrowingTextView() {
    // The inner view is handed out by internalTextView() and may outlive this one.
    internalTextView_->setDelegate({});
}

const std::string& ZQCChatGrowingTextView::text() const {
    return internalTextView_->text();
}

void ZQCChatGrowingTextView::setText(std::string_view text) {
    internalTextView_->setText(text);
    refitHeight();
}

void ZQCChatGrowingTextView::setFont(const ui::Font& font) {
    // The inset comes from the current frame, so set the font while the input still has its
    // one-line height. A frame 36 high with a line height of 20 gives insets of 8, and one line
    // then needs 20 + 16 = 36: no resize. A line taller than the frame gets no inset and the view
    // grows.
    internalTextView_->setFont(font);
    // One line of the font fills the input's first height.
    const double inset = std::max(0.0, (frame().height() - font.lineHeight()) / 2);
    internalTextView_->setTextContainerInset({inset, 0, inset, 0});
    refitHeight();
}

void ZQCChatGrowingTextView::setTextColor(const ui::Color& color) {
    internalTextView_->setTextColor(color);
}

void ZQCChatGrowingTextView::setMinNumberOfLines(int lines) {
    minNumberOfLines_ = std::max(1, lines);
    // Raising the minimum pulls the maximum up with it: a minimum of 6 against a maximum of 4
    // gives 6 and 6. std::clamp() in fittingHeight() needs this order.
    maxNumberOfLines_ = std::max(maxNumberOfLines_, minNumberOfLines_);
    refitHeight();
}

void ZQCChatGrowingTextView::setMaxNumberOfLines(int lines) {
    maxNumberOfLines_ = std::max(minNumberOfLines_, lines);
    refitHeight();
}

void ZQCChatGrowingTextView::deleteBackward() {
    internalTextView_->deleteBackward();
}

bool ZQCChatGrowingTextView::isFirstResponder() const {
    return internalTextView_->isFirstResponder();
}

bool ZQCChatGrowingTextView::becomeFirstResponder() {
    return internalTextView_->becomeFirstResponder();
}

bool ZQCChatGrowingTextView::resignFirstResponder() {
    return internalTextView_->resignFirstResponder();
}

double ZQCChatGrowingTextView::fittingHeight() const {
    const auto& inner = *internalTextView_;
    const auto lines = static_cast<int>(inner.textLayout().lines().size());
    // Empty text still takes the minimum. With line height 20, insets of 8 and limits 1 to 4, six
    // lines give 4 * 20 + 16 = 96.
    const int shown = std::clamp(lines, minNumberOfLines_, maxNumberOfLines_);
    const auto& inset = inner.textContainerInset();
    return shown * inner.font().lineHeight() + inset.top + inset.bottom;
}

void ZQCChatGrowingTextView::refitHeight() {
    const auto lines = static_cast<int>(internalTextView_->textLayout().lines().size());
    internalTextView_->setScrollEnabled(lines > maxNumberOfLines_);
    const double height = fittingHeight();
    // Differences under half a point are ignored, so rounding does not trigger delegate calls and
    // relayout.
    if (std::abs(height - frame().height()) < 0.5)
        return;
    // During this call frame() still has the old height, so the owner can work out the difference.
    if (auto owner = delegate())
        owner->growingTextViewWillChangeHeight(*this, height);
    auto newFrame = frame();
    newFrame.size.height = height;
    setFrame(newFrame);
    internalTextView_->setFrame({0, 0, newFrame.width(), height});
}

bool ZQCChatGrowingTextView::shouldChangeText(ui::TextView&, base::Utf16Range range, const std::string& replacement) {
    auto owner = delegate();
    // Only a lone line break counts as the return key; longer text that contains one goes through
    // the ordinary edit question.
    if (replacement == kGrowingLineBreak)
        return owner ? owner->growingTextViewShouldReturn(*this) : true;
    return owner ? owner->growingTextViewShouldChangeText(*this, range, replacement) : true;
}

void ZQCChatGrowingTextView::didChange(ui::TextView&) {
    // Refitting first lets the delegate see the final height in its change callback.
    refitHeight();
    if (auto owner = delegate())
        owner->growingTextViewDidChange(*this);
}

void ZQCChatGrowingTextView::didBeginEditing(ui::TextView&) {
    if (auto owner = delegate())
        owner->growingTextViewDidBeginEditing(*this);
}

void ZQCChatGrowingTextView::didEndEditing(ui::TextView&) {
    if (auto owner = delegate())
        owner->growingTextViewDidEndEditing(*this);
}
