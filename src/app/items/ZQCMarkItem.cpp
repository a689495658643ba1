#include "app/items/ZQCMarkItem.h"

#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextEngine.h"

#include <algorithm>

namespace {

constexpr double kTitleFontSize = 16;
constexpr double kTitleWidth = 293;
constexpr double kTitleMaxHeight = 42;
constexpr double kOneLineHeight = 20;

} // namespace

double ZQCMarkItem::titleHeight() const {
    if (!title)
        return 0;
    ui::Size size = ui::TextEngine::current()->sizeOfText(*title, ui::Font::systemFont(kTitleFontSize),
                                                          ui::Size{kTitleWidth, 0}, ui::LineBreakMode::CharWrap);
    return std::min(size.height, kTitleMaxHeight);
}

double ZQCMarkItem::calHeight() {
    cellHeight = titleHeight() + fixedHeight();
    return cellHeight;
}

int64_t ZQCMarkItem::numberOfLine() {
    if (numberOfLine_ == 0)
        numberOfLine_ = titleHeight() > kOneLineHeight ? 2 : 1;
    return numberOfLine_;
}
