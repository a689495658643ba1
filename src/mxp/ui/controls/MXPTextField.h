#pragma once

#include "platform/ui/image/Color.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextField.h"

#include <memory>
#include <optional>

// A text field with insets around its text and a placeholder colour and
// font of its own.
class MXPTextField : public ui::TextField {
public:
    static std::shared_ptr<MXPTextField> create(const ui::Rect& frame = {});

    const std::optional<ui::Color>& placeholderTextColor() const { return placeholderTextColor_; }
    void setPlaceholderTextColor(const std::optional<ui::Color>& color);
    const std::optional<ui::Font>& placeholderFont() const { return placeholderFont_; }
    void setPlaceholderFont(const std::optional<ui::Font>& font);
    const ui::EdgeInsets& textInsets() const { return textInsets_; }
    void setTextInsets(const ui::EdgeInsets& insets);

    // `bounds` less the insets; with no insets the platform's text rectangle.
    ui::Rect textRectForBounds(const ui::Rect& bounds) const;
    ui::Rect editingRectForBounds(const ui::Rect& bounds) const;

    // The editing or the text rectangle of the bounds.
    ui::Rect placeholderRectForBounds(const ui::Rect& bounds) const override;
    // With a placeholder colour or font: the placeholder on one line in
    // `rect`, cut at its end, aligned as the text. Otherwise the platform's.
    void drawPlaceholderInRect(ui::DrawingContext& context, const ui::Rect& rect) const override;
    // The text inside the insets when there are any.
    void drawTextInRect(ui::DrawingContext& context, const ui::Rect& rect) const override;

protected:
    explicit MXPTextField(const ui::Rect& frame) : ui::TextField(frame) {}

private:
    std::optional<ui::Color> placeholderTextColor_;
    std::optional<ui::Font> placeholderFont_;
    ui::EdgeInsets textInsets_;
};
