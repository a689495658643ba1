#pragma once

#include "platform/ui/text/AttributedString.h"
#include "platform/ui/text/TextInputTraits.h"

#include "platform/base/Utf16.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

class View;

// The editing that text fields and text views share: the text with its
// attributes, the selection, an input method's marked text, the keyboard
// settings and the way focus starts and ends editing.
//
// Every edit a user makes (typing, pasting, deleting, composing) is first
// offered to shouldChangeText() with the UTF-16 range it replaces and the
// replacement. A refusal changes nothing and reports nothing; the owner may
// change the text itself while it answers. After a change the selection is
// reported first (selectionDidChange), then the text (textDidChange).
//
// While an input method composes, its marked text sits in the text and is
// replaced step by step. Each step is offered like any edit, and while it is
// asked, markedTextRange() still answers the composition as it was before
// the step (none on the first step), as the platform does: owners that limit
// the length let steps through while marked text is pending and cut the text
// once the composition has ended. Ending a composition (unmarkText) changes
// no character but is reported as a change, so that such a cut happens.
//
// Ranges are UTF-16 code units; the selection's edges fall between composed
// characters.
class TextInput {
public:
    // An input destroyed while editing takes the keyboard down.
    virtual ~TextInput();

    const std::string& text() const { return text_.text(); }
    const AttributedString& attributedText() const { return text_; }
    bool hasText() const { return !text_.empty(); }

    // Text set in code and restyling of the whole text: nothing is asked or
    // reported, a composition ends and the caret goes to the end.
    void setText(std::string_view text);
    void setAttributedText(const AttributedString& text);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);

    base::Utf16Range selectedRange() const { return selection_; }
    // Clamped to the text; an edge inside a composed character moves out to
    // take the whole character.
    void setSelectedRange(base::Utf16Range range);
    const std::optional<base::Utf16Range>& markedTextRange() const { return marked_; }
    std::string markedText() const;

    const TextInputTraits& inputTraits() const { return traits_; }
    void setInputTraits(const TextInputTraits& traits) { traits_ = traits; }
    KeyboardType keyboardType() const { return traits_.keyboardType; }
    void setKeyboardType(KeyboardType type) { traits_.keyboardType = type; }
    ReturnKeyType returnKeyType() const { return traits_.returnKeyType; }
    void setReturnKeyType(ReturnKeyType type) { traits_.returnKeyType = type; }
    TextAutocapitalization autocapitalizationType() const { return traits_.autocapitalization; }
    void setAutocapitalizationType(TextAutocapitalization type) { traits_.autocapitalization = type; }
    TextAutocorrection autocorrectionType() const { return traits_.autocorrection; }
    void setAutocorrectionType(TextAutocorrection type) { traits_.autocorrection = type; }
    bool isSecureTextEntry() const { return traits_.secureTextEntry; }
    void setSecureTextEntry(bool secure) { traits_.secureTextEntry = secure; }

    bool isEditing() const { return editing_; }

    // A view shown over the keyboard while this input edits: the keyboard
    // puts it in its container view as editing starts (Keyboard). One set
    // while editing shows from the next start.
    const std::shared_ptr<View>& inputAccessoryView() const { return inputAccessoryView_; }
    void setInputAccessoryView(std::shared_ptr<View> view) { inputAccessoryView_ = std::move(view); }

    // User edits, as the keyboard and an input method make them; each
    // answers whether the text changed.
    //
    // Puts `text` in place of the marked text, or else of the selection, and
    // ends any composition; the caret follows the insert.
    bool insertText(std::string_view text);
    // Deletes the selection, or else the composed character before the
    // caret (nothing at the start). While composing it takes the last
    // character of the marked text instead.
    bool deleteBackward();
    // Puts `text` in place of the marked text, or else of the selection, and
    // marks it; `selectedRange` is within the marked text. Empty text ends
    // the composition.
    bool setMarkedText(std::string_view text, base::Utf16Range selectedRange);
    // Ends the composition, keeping its text.
    void unmarkText();
    // The return key.
    virtual void returnKeyPressed() = 0;

protected:
    TextInput() = default;

    // The view this input is.
    virtual std::shared_ptr<View> editingView() = 0;
    virtual bool shouldChangeText(base::Utf16Range range, const std::string& replacement) = 0;
    virtual void textDidChange() = 0;
    virtual void selectionDidChange() {}
    // Any change of what is shown, edits and code alike.
    virtual void displayedTextDidChange() {}

    virtual bool shouldBeginEditing() = 0;
    virtual void didBeginEditing() = 0;
    virtual bool shouldEndEditing() = 0;
    virtual void didEndEditing() = 0;

    // The focus flow, for the view's overrides: startEditing() asks, then
    // takes the focus with `takeFocus` (the view's own becomeFirstResponder)
    // and starts editing; finishEditing() ends it once the focus has gone,
    // committing any composition.
    bool startEditing(const std::function<bool()>& takeFocus);
    void finishEditing();

private:
    TextAttributes typingAttributes() const;
    void restyle(const TextAttributes& attributes);
    void resetText(AttributedString text);
    // `markedSelection` set: the replacement becomes the marked text.
    bool replace(base::Utf16Range range, std::string_view replacement, std::optional<base::Utf16Range> markedSelection);

    AttributedString text_;
    Font font_;
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Natural;
    base::Utf16Range selection_;
    std::optional<base::Utf16Range> marked_;
    TextInputTraits traits_;
    bool editing_ = false;
    std::shared_ptr<View> inputAccessoryView_;
};

} // namespace ui
