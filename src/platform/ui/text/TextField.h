#pragma once

#include "platform/ui/controls/Control.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/TextFieldDelegate.h"
#include "platform/ui/text/TextInput.h"

#include <memory>
#include <string>

namespace ui {

enum class TextBorderStyle { None, Line, Bezel, RoundedRect };

// When a field's clear button or side view shows.
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };

// A one-line editable text. A tap makes it the first responder, which starts
// editing and brings up the keyboard (see Keyboard); a tap on the clear
// button asks shouldClear() and empties the field.
//
// Edits (TextInput) are offered to the delegate's shouldChangeCharacters()
// first. After each edit the field sends EditingChanged to its targets and
// posts kTextDidChangeNotification with itself as the object; clearing
// reports the same, but asks shouldClear() instead. Editing sends
// EditingDidBegin and EditingDidEnd after the delegate's did-calls; the
// return key sends EditingDidEndOnExit when shouldReturn() agrees, and the
// field then resigns if an action listens for that event.
//
// A secure field shows one bullet per character and never puts its text in
// its description.
class TextField : public Control, public TextInput {
public:
    static constexpr const char* kTextDidChangeNotification = "UITextFieldTextDidChangeNotification";
    // The space the clear button takes at the right end, before the right
    // view.
    static constexpr double kClearButtonWidth = 29;
    // The text's distance from a drawn border.
    static constexpr double kBorderInset = 7;

    static std::shared_ptr<TextField> create(const Rect& frame = {});

    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder);
    // An empty field shows its placeholder.
    bool isShowingPlaceholder() const { return !hasText() && !placeholder_.empty(); }
    // The placeholder's text colour; by default the platform's light grey.
    const Color& placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(const Color& color);
    // The text as shown: bullets for a secure field.
    std::string displayedText() const;

    // A picture filling the field behind its text.
    const std::shared_ptr<const Image>& background() const { return background_; }
    void setBackground(std::shared_ptr<const Image> image);

    TextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextBorderStyle style);
    TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(TextFieldViewMode mode);
    // Side views sit at the ends, vertically centred, shown as their modes
    // say (as subviews, hidden otherwise).
    std::shared_ptr<View> leftView() const { return leftView_; }
    void setLeftView(const std::shared_ptr<View>& view);
    TextFieldViewMode leftViewMode() const { return leftViewMode_; }
    void setLeftViewMode(TextFieldViewMode mode);
    std::shared_ptr<View> rightView() const { return rightView_; }
    void setRightView(const std::shared_ptr<View>& view);
    TextFieldViewMode rightViewMode() const { return rightViewMode_; }
    void setRightViewMode(TextFieldViewMode mode);

    // Only while there is text and the mode says so.
    bool isClearButtonShown() const;
    // In the field's coordinates; empty while the button is not shown.
    Rect clearButtonRect() const;
    // Where the text goes, between the side views and the clear button.
    Rect textRect() const;

    // Where the placeholder goes; the text rectangle unless a subclass says.
    virtual Rect placeholderRectForBounds(const Rect& bounds) const;
    // The placeholder in its colour and the field's font, on one line cut at
    // its end, centred in `rect`'s height and aligned as the text.
    virtual void drawPlaceholderInRect(DrawingContext& context, const Rect& rect) const;
    // The text in its colour and font, on one line, centred in `rect`'s
    // height and aligned as set.
    virtual void drawTextInRect(DrawingContext& context, const Rect& rect) const;
    void draw(DrawingContext& context, const Rect& rect) const override;

    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void returnKeyPressed() override;
    void layoutSubviews() override;
    std::string description() const override;

protected:
    explicit TextField(const Rect& frame);

    void endTracking(const Touch& touch, const Event& event) override;
    void stateDidChange() override;
    void didResignFirstResponder() override;

    std::shared_ptr<View> editingView() override { return sharedView(); }
    bool shouldChangeText(base::Utf16Range range, const std::string& replacement) override;
    void textDidChange() override;
    void displayedTextDidChange() override;
    bool shouldBeginEditing() override;
    void didBeginEditing() override;
    bool shouldEndEditing() override;
    void didEndEditing() override;

private:
    bool isShown(TextFieldViewMode mode) const;
    void drawLineInRect(DrawingContext& context, const Rect& rect, const std::string& text, const Color& color) const;
    void tapClearButton();
    // Side views and the clear button depend on the text and on editing.
    void overlaysMayHaveChanged();

    std::weak_ptr<TextFieldDelegate> delegate_;
    std::string placeholder_;
    std::shared_ptr<const Image> background_;
    Color placeholderColor_ = Color::white(0.7);
    TextBorderStyle borderStyle_ = TextBorderStyle::None;
    TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
    std::shared_ptr<View> leftView_;
    std::shared_ptr<View> rightView_;
    TextFieldViewMode leftViewMode_ = TextFieldViewMode::Never;
    TextFieldViewMode rightViewMode_ = TextFieldViewMode::Never;
};

} // namespace ui
