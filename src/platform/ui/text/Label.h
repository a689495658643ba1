#pragma once

#include "platform/ui/text/AttributedString.h"
#include "platform/ui/image/Color.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/ParagraphStyle.h"
#include "platform/ui/text/TextLayout.h"
#include "platform/ui/view/View.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

// A read-only text: one font, colour and alignment, or attributed text whose
// unset attributes take the label's. Measured and laid out by the current
// TextEngine; the renderer draws textLayout() at textOrigin().
class Label : public View {
public:
    // Without a font the platform's label text is 17 points.
    static constexpr double kDefaultFontSize = 17;

    static std::shared_ptr<Label> create(const Rect& frame = {});

    // Setting the text drops attributed text; setting attributed text sets
    // the text to its characters.
    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::optional<AttributedString>& attributedText() const { return attributedText_; }
    void setAttributedText(std::optional<AttributedString> text);

    const Font& font() const { return font_; }
    void setFont(const Font& font);
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    // Used while highlighted, when set.
    const std::optional<Color>& highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(const std::optional<Color>& color);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    TextAlignment textAlignment() const { return textAlignment_; }
    void setTextAlignment(TextAlignment alignment);
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode mode);
    // 0: as many lines as the text needs and the bounds hold.
    size_t numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(size_t lines);

    // A one-line label whose text is wider than the bounds shrinks its
    // font, down to minimumScaleFactor × the font size (0: as far as needed).
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSizeToFitWidth_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    double minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(double factor);

    // The text's size within `size` (a side of 0 or less is unbounded),
    // rounded up to whole points; a one-line label ignores the width.
    Size sizeThatFits(Size size) const override;
    // The text layout at its origin.
    void draw(DrawingContext& context, const Rect& rect) const override;
    // A line taller than the label is centred on it and drawn whole, as its
    // glyphs usually fit where the line's box does not.
    bool drawsPastBounds() const override { return true; }

    // Where the text goes within `bounds` when it may take `numberOfLines`
    // lines: at the bounds' origin, as wide and high as the text (no more
    // than the bounds).
    virtual Rect textRectForBounds(const Rect& bounds, size_t numberOfLines) const;
    // The text as drawn: laid out in the bounds' width with the shrunk font,
    // its first line's top at textOrigin(), centred vertically.
    TextLayout textLayout() const;
    Point textOrigin() const;
    // The factor adjustsFontSizeToFitWidth applies for the current bounds.
    double fontScale() const;

protected:
    explicit Label(const Rect& frame);

    // Called after a change that can change the text's size.
    virtual void textSizeDidChange();

private:
    // The text with every attribute filled in from the label, fonts scaled.
    AttributedString drawingText(double fontScale, LineBreakMode mode) const;
    TextLayout layoutFor(double width, double maxHeight, size_t maxLines, double scale) const;
    double heightLimit(double height, size_t numberOfLines) const;

    std::string text_;
    std::optional<AttributedString> attributedText_;
    Font font_ = Font::systemFont(kDefaultFontSize);
    Color textColor_ = Color::black();
    std::optional<Color> highlightedTextColor_;
    bool highlighted_ = false;
    TextAlignment textAlignment_ = TextAlignment::Natural;
    LineBreakMode lineBreakMode_ = LineBreakMode::TruncateTail;
    size_t numberOfLines_ = 1;
    bool adjustsFontSizeToFitWidth_ = false;
    double minimumScaleFactor_ = 0;
};

} // namespace ui
