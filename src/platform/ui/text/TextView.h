#pragma once

#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/text/TextInput.h"
#include "platform/ui/text/TextLayout.h"
#include "platform/ui/text/TextViewDelegate.h"

#include <memory>
#include <string>

namespace ui {

// Editable text of many lines that scrolls. A tap makes an editable view
// the first responder, which starts editing and brings up the keyboard, and
// puts the caret at the tapped character.
//
// Edits (TextInput) are offered to the delegate's shouldChangeText() first;
// the return key is an edit that inserts "\n". After each edit the view
// scrolls the caret into sight, tells the delegate didChangeSelection() and
// didChange(), and posts kTextDidChangeNotification with itself as the
// object.
//
// The text is laid out for the width inside textContainerInset, less
// kLineFragmentPadding at each side; the content size follows it: the view's
// width by the text's height (at least one line of the font) plus the
// insets. The delegate is the scroll view's delegate too.
class TextView : public ScrollView, public TextInput {
public:
    static constexpr const char* kTextDidChangeNotification = "UITextViewTextDidChangeNotification";
    static constexpr EdgeInsets kDefaultTextContainerInset{8, 0, 8, 0};
    static constexpr double kLineFragmentPadding = 5;

    static std::shared_ptr<TextView> create(const Rect& frame = {});

    std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextViewDelegate> delegate);

    // A view that is not editable takes no edits and gives up the focus.
    bool isEditable() const { return editable_; }
    void setEditable(bool editable);
    // Whether a tap can place the caret.
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool selectable) { selectable_ = selectable; }

    const EdgeInsets& textContainerInset() const { return inset_; }
    void setTextContainerInset(const EdgeInsets& inset);
    // In the coordinates of the text container's lines (top-left at the
    // inset and padding).
    TextLayout textLayout() const;
    // Scrolls the least that shows the lines of `range`.
    void scrollRangeToVisible(base::Utf16Range range);

    bool canBecomeFirstResponder() const override { return editable_; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void returnKeyPressed() override;
    void layoutSubviews() override;
    // The text's lines from the container's origin.
    void draw(DrawingContext& context, const Rect& rect) const override;

    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void touchesCancelled(const Touches& touches, const Event& event) override;

protected:
    explicit TextView(const Rect& frame);

    void didResignFirstResponder() override;

    std::shared_ptr<View> editingView() override { return sharedView(); }
    bool shouldChangeText(base::Utf16Range range, const std::string& replacement) override;
    void textDidChange() override;
    void selectionDidChange() override;
    void displayedTextDidChange() override;
    bool shouldBeginEditing() override;
    void didBeginEditing() override;
    bool shouldEndEditing() override;
    void didEndEditing() override;

private:
    // Where the container's origin lies in the view's content.
    Point containerOrigin() const;
    void updateContentSize();

    std::weak_ptr<TextViewDelegate> delegate_;
    bool editable_ = true;
    bool selectable_ = true;
    EdgeInsets inset_ = kDefaultTextContainerInset;
};

} // namespace ui
