#pragma once

#include "platform/base/Utf16.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextViewDelegate.h"
#include "platform/ui/view/View.h"

#include <memory>
#include <string>

class ZQCChatGrowingTextView;

namespace ui {
class TextView;
}

// What the chat's text input tells its owner. Defaults allow every edit.
class ZQCChatGrowingTextViewDelegate {
public:
    virtual ~ZQCChatGrowingTextViewDelegate() = default;
    // Before the input takes `height`.
    virtual void growingTextViewWillChangeHeight(ZQCChatGrowingTextView& /*view*/, double /*height*/) {}
    // Before every edit, with its range in UTF-16 units.
    virtual bool growingTextViewShouldChangeText(ZQCChatGrowingTextView& /*view*/, base::Utf16Range /*range*/,
                                                 const std::string& /*replacement*/) {
        return true;
    }
    // The return key; answering false keeps the line break out.
    virtual bool growingTextViewShouldReturn(ZQCChatGrowingTextView& /*view*/) { return true; }
    virtual void growingTextViewDidChange(ZQCChatGrowingTextView& /*view*/) {}
    virtual void growingTextViewDidBeginEditing(ZQCChatGrowingTextView& /*view*/) {}
    virtual void growingTextViewDidEndEditing(ZQCChatGrowingTextView& /*view*/) {}
};

// The chat bar's text input: an inner text view that grows from one line to
// four with its text, then scrolls. It tells its delegate the new height
// before taking it.
class ZQCChatGrowingTextView final : public ui::View, public ui::TextViewDelegate {
public:
    static std::shared_ptr<ZQCChatGrowingTextView> create(const ui::Rect& frame);
    ~ZQCChatGrowingTextView() override;

    std::shared_ptr<ZQCChatGrowingTextViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCChatGrowingTextViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::TextView>& internalTextView() const { return internalTextView_; }

    const std::string& text() const;
    // Sets the text and refits the height.
    void setText(std::string_view text);
    void setFont(const ui::Font& font);
    void setTextColor(const ui::Color& color);
    int minNumberOfLines() const { return minNumberOfLines_; }
    int maxNumberOfLines() const { return maxNumberOfLines_; }
    void setMinNumberOfLines(int lines);
    void setMaxNumberOfLines(int lines);
    // Removes the composed character before the caret.
    void deleteBackward();

    bool isFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // ui::TextViewDelegate
    bool shouldChangeText(ui::TextView& view, base::Utf16Range range, const std::string& replacement) override;
    void didChange(ui::TextView& view) override;
    void didBeginEditing(ui::TextView& view) override;
    void didEndEditing(ui::TextView& view) override;

private:
    explicit ZQCChatGrowingTextView(const ui::Rect& frame);
    // The height the text needs, within the line limits.
    double fittingHeight() const;
    void refitHeight();

    std::weak_ptr<ZQCChatGrowingTextViewDelegate> delegate_;
    std::shared_ptr<ui::TextView> internalTextView_;
    int minNumberOfLines_ = 1;
    int maxNumberOfLines_ = 4;
};
