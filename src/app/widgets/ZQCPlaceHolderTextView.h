#pragma once

#include "platform/ui/text/TextView.h"

#include <memory>
#include <string>
#include <string_view>

namespace ui {
class Label;
} // namespace ui

// A text view that shows a grey placeholder while it holds no text.
class ZQCPlaceHolderTextView : public ui::TextView {
public:
    static std::shared_ptr<ZQCPlaceHolderTextView> create(const ui::Rect& frame);

    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder);
    const ui::Color& placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(const ui::Color& color);
    // Made once there is a placeholder to show.
    const std::shared_ptr<ui::Label>& placeHolderLabel() const { return placeHolderLabel_; }

    // Sets the text and shows or hides the placeholder.
    void setText(std::string_view text);
    // Shows the placeholder while there is no text.
    void textChanged();

    void layoutSubviews() override;

protected:
    explicit ZQCPlaceHolderTextView(const ui::Rect& frame) : ui::TextView(frame) {}

private:
    void placeLabel();

    std::shared_ptr<ui::Label> placeHolderLabel_;
    std::string placeholder_;
    ui::Color placeholderColor_ = ui::Color::lightGray();
};
