/*
 * Carries out the edits, selection changes and focus changes of a text input and tells the
 * subclass through virtual hooks. Inserting, deleting and composing all end in replace(), which
 * asks the owner, changes the text and sets the selection and marked range before it reports. Text
 * set in code goes through resetText() and restyling through restyle(); both call just
 * displayedTextDidChange(). startEditing() and finishEditing() keep editing_ and the shared
 * Keyboard in step with the focus.
 */
#include "platform/ui/text/TextInput.h"

#include "platform/ui/text/Keyboard.h"
#include "platform/ui/view/View.h"

#include "platform/base/Utf16.h"

#include <algorithm>

namespace ui {

namespace {

// The range grown to whole composed characters and clamped to the text.
base::Utf16Range wholeCharacters(std::string_view text, base::Utf16Range range) {
    auto boundaries = base::composedCharacterBoundaries(text);
    size_t length = boundaries.back();
    size_t start = std::min(range.location, length);
    size_t end = std::max(start, std::min(range.end(), length));
    // The start moves back to the last boundary at or before it, the end forward to the first at
    // or after it, so the boundaries must include 0 and the length. With a character on units 1
    // and 2, {2, 0} becomes {1, 2}: a caret inside it turns into a selection of it.
    start = *std::prev(std::upper_bound(boundaries.begin(), boundaries.end(), start));
    end = *std::lower_bound(boundaries.begin(), boundaries.end(), end);
    return {start, end - start};
}

} // namespace

TextInput::~TextInput() {
    // The subclass part is already destroyed here, so editingView() cannot be called and the
    // keyboard is told without a view.
    if (editing_)
        Keyboard::shared().inputWentAway();
}

void TextInput::setText(std::string_view text) {
    resetText(AttributedString(text, typingAttributes()));
}

void TextInput::setAttributedText(const AttributedString& text) {
    resetText(text);
}

void TextInput::setFont(const Font& font) {
    font_ = font;
    TextAttributes attributes;
    attributes.font = font;
    restyle(attributes);
}

void TextInput::setTextColor(const Color& color) {
    textColor_ = color;
    TextAttributes attributes;
    attributes.foregroundColor = color;
    restyle(attributes);
}

void TextInput::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    TextAttributes attributes;
    attributes.paragraphStyle = ParagraphStyle{};
    attributes.paragraphStyle->alignment = alignment;
    restyle(attributes);
}

void TextInput::restyle(const TextAttributes& attributes) {
    // No character changes, so selection_ and marked_ still fit the text and are left as they are.
    text_.addAttributes(attributes, {0, text_.length()});
    displayedTextDidChange();
}

void TextInput::resetText(AttributedString text) {
    text_ = std::move(text);
    marked_.reset();
    selection_ = {text_.length(), 0};
    displayedTextDidChange();
}

TextAttributes TextInput::typingAttributes() const {
    TextAttributes attributes;
    attributes.font = font_;
    attributes.foregroundColor = textColor_;
    attributes.paragraphStyle = ParagraphStyle{};
    attributes.paragraphStyle->alignment = alignment_;
    return attributes;
}

void TextInput::setSelectedRange(base::Utf16Range range) {
    auto whole = wholeCharacters(text(), range);
    if (whole == selection_)
        return;
    selection_ = whole;
    selectionDidChange();
}

std::string TextInput::markedText() const {
    return marked_ ? base::substringUtf16(text(), marked_->location, marked_->length) : std::string();
}

bool TextInput::insertText(std::string_view text) {
    if (text.empty() && !marked_ && selection_.length == 0)
        return false;
    return replace(marked_.value_or(selection_), text, std::nullopt);
}

bool TextInput::deleteBackward() {
    if (marked_) {
        auto marked = markedText();
        // marked_ is set only for a non-empty replacement, so the length minus 1 cannot wrap
        // round. From "ab" the last range is {1, 1}, which leaves "a" with the caret at 1; from
        // "a" the empty rest ends the composition.
        auto last = base::rangeOfComposedCharacterSequence(marked, base::utf16Length(marked) - 1);
        return setMarkedText(base::substringUtf16(marked, 0, last.location), {last.location, 0});
    }
    auto range = selection_;
    if (range.length == 0) {
        if (range.location == 0)
            return false;
        range = base::rangeOfComposedCharacterSequence(text(), range.location - 1);
    }
    return replace(range, "", std::nullopt);
}

bool TextInput::setMarkedText(std::string_view text, base::Utf16Range selectedRange) {
    if (text.empty() && !marked_ && selection_.length == 0)
        return false;
    return replace(marked_.value_or(selection_), text, selectedRange);
}

void TextInput::unmarkText() {
    if (!marked_)
        return;
    // Cleared before the hooks run, so an owner that cuts the text in textDidChange() finds no
    // marked range.
    marked_.reset();
    displayedTextDidChange();
    textDidChange();
}

bool TextInput::replace(base::Utf16Range range, std::string_view replacement,
                        std::optional<base::Utf16Range> markedSelection) {
    // Ill-formed bytes read as U+FFFD here as everywhere, so that the lengths
    // the owner is asked with match the text it gets.
    auto inserted = base::wellFormedUtf8(replacement);
    if (!shouldChangeText(range, inserted))
        return false;
    // The owner may have changed the text while it answered.
    range = wholeCharacters(text(), range);
    text_.replaceCharacters(range, AttributedString(inserted, typingAttributes()));
    size_t length = base::utf16Length(inserted);
    // The selection counts from the start of the marked text and is clamped to it: three units put
    // in at 5 with {2, 4} give the marked range {5, 3} and the selection {7, 1}.
    if (markedSelection && length > 0) {
        marked_ = base::Utf16Range{range.location, length};
        size_t start = std::min(markedSelection->location, length);
        selection_ = {range.location + start, std::min(markedSelection->length, length - start)};
    } else {
        marked_.reset();
        selection_ = {range.location + length, 0};
    }
    displayedTextDidChange();
    selectionDidChange();
    textDidChange();
    return true;
}

bool TextInput::startEditing(const std::function<bool()>& takeFocus) {
    if (!shouldBeginEditing())
        return false;
    // Focus moving from another input keeps the keyboard up.
    Keyboard::FocusChange change;
    if (!takeFocus())
        return false;
    // Set once the focus is really taken but before the hook, so isEditing() already answers true
    // in didBeginEditing().
    editing_ = true;
    didBeginEditing();
    if (auto view = editingView())
        Keyboard::shared().inputDidBeginEditing(view);
    return true;
}

void TextInput::finishEditing() {
    if (!editing_)
        return;
    // The composition ends while editing_ is still true, so its textDidChange() arrives before
    // didEndEditing().
    unmarkText();
    editing_ = false;
    didEndEditing();
    if (auto view = editingView())
        Keyboard::shared().inputDidEndEditing(*view);
}

} // namespace ui
