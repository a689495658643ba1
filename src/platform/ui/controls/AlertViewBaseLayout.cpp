/*
 * Measures and draws the inside of an alert: title, detail text, then buttons. The header height
 * sets where the buttons start, and slotOfButton() turns an index into a position. Drawing and
 * touch handling both use buttonFrame(), so what is seen and what can be tapped agree.
 */
#include "platform/ui/controls/AlertViewBase.h"

#include "platform/ui/image/DrawingContext.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextEngine.h"

namespace ui {

namespace {

constexpr double kMargin = 16;
constexpr double kTitleSize = 17;
constexpr double kDetailSize = 13;
const Color kButtonColor = Color::rgba(0, 0.48, 1);
const Color kSeparatorColor = Color::white(0.8);

AttributedString centred(std::string_view text, const Font& font, const Color& color) {
    TextAttributes attributes;
    attributes.font = font;
    attributes.foregroundColor = color;
    ParagraphStyle paragraph;
    paragraph.alignment = TextAlignment::Center;
    attributes.paragraphStyle = paragraph;
    return AttributedString(text, attributes);
}

double textHeight(std::string_view text, const Font& font, double width) {
    // Empty text takes no room, which also lets headerHeight() leave out the gap.
    if (text.empty())
        return 0;
    return TextEngine::current()->sizeOfText(text, font, Size{width, 0}).height;
}

} // namespace

// The gap of 4 is added just when both texts are there. A title 20 high and a detail 32 high give
// 16 + 20 + 4 + 32 + 16 = 88.
double AlertViewBase::headerHeight() const {
    double width = kWidth - 2 * kMargin;
    double title = textHeight(title_, Font::boldSystemFont(kTitleSize), width);
    double detail = textHeight(detailText(), Font::systemFont(kDetailSize), width);
    return kMargin + title + (title > 0 && detail > 0 ? 4 : 0) + detail + kMargin;
}

double AlertViewBase::contentHeight() const {
    // Under a header of 88, two buttons in a row make 132 in all, and three stacked ones 220.
    long rows = numberOfButtons() == 2 && placesTwoButtonsInARow() ? 1 : numberOfButtons();
    return headerHeight() + static_cast<double>(rows) * kButtonHeight;
}

// Stacked with the cancel button at index 0 of three, buttons 1 and 2 move up to slots 0 and 1 and
// cancel takes slot 2. In a row with cancel at index 1, cancel takes slot 0 and button 0 moves to
// slot 1. Without a valid cancel index the slots equal the indices.
long AlertViewBase::slotOfButton(long index) const {
    bool row = numberOfButtons() == 2 && placesTwoButtonsInARow();
    if (cancelButtonIndex_ < 0 || cancelButtonIndex_ >= numberOfButtons())
        return index;
    if (index == cancelButtonIndex_)
        return row ? 0 : numberOfButtons() - 1;
    long slot = index;
    if (row && index < cancelButtonIndex_)
        ++slot;
    if (!row && index > cancelButtonIndex_)
        --slot;
    return slot;
}

Rect AlertViewBase::buttonFrame(long index) const {
    if (index < 0 || index >= numberOfButtons())
        return Rect::null();
    double top = headerHeight();
    long slot = slotOfButton(index);
    // In a row each button is 135 wide, so slot 1 starts at x = 135.
    if (numberOfButtons() == 2 && placesTwoButtonsInARow())
        return Rect(static_cast<double>(slot) * kWidth / 2, top, kWidth / 2, kButtonHeight);
    return Rect(0, top + static_cast<double>(slot) * kButtonHeight, kWidth, kButtonHeight);
}

void AlertViewBase::draw(DrawingContext& context, const Rect&) const {
    double width = bounds().width() - 2 * kMargin;
    TextLayout title = context.drawText(centred(title_, Font::boldSystemFont(kTitleSize), Color::black()),
                                        Rect(kMargin, kMargin, width, 0));
    // Has to follow the same spacing as headerHeight(), or the detail text would run into the
    // buttons or leave a hole above them.
    double detailTop = kMargin + title.size().height + (title.lines().empty() ? 0 : 4);
    context.drawText(centred(detailText(), Font::systemFont(kDetailSize), Color::black()),
                     Rect(kMargin, detailTop, width, 0));
    BitmapContext& canvas = context.canvas();
    for (long index = 0; index < numberOfButtons(); ++index) {
        Rect frame = buttonFrame(index);
        canvas.strokeLine(frame.origin, Point{frame.maxX(), frame.minY()}, kSeparatorColor, 0.5);
        // Just the right-hand button of a row starts away from the left edge, so this line divides
        // the two.
        if (frame.minX() > 0)
            canvas.strokeLine(frame.origin, Point{frame.minX(), frame.maxY()}, kSeparatorColor, 0.5);
        Font font = index == cancelButtonIndex_ ? Font::boldSystemFont(kTitleSize) : Font::systemFont(kTitleSize);
        // Half a line height above the middle centres a single line of text in the button.
        double textTop = frame.midY() - font.lineHeight() / 2;
        context.drawText(centred(buttonTitles_[static_cast<size_t>(index)], font, kButtonColor),
                         Rect(frame.minX() + 8, textTop, frame.width() - 16, 0));
    }
}

} // namespace ui
