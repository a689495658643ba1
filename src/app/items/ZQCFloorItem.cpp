#include "app/items/ZQCFloorItem.h"

#include "app/items/ZQRichTextVO.h"
#include "app/utils/ZQCWindowSize.h"

#include "platform/ui/text/TextEngine.h"

namespace {

constexpr double kTimeFontSize = 12;
// The time label's box, and the room it needs beside the last line.
constexpr ui::Size kTimeBox{250, 12};
constexpr double kTimeGap = 12;
// The manager (or own reply's) button beside the time.
constexpr double kButtonWidth = 27;
constexpr double kButtonRowHeight = 26;

} // namespace

void ZQCFloorItem::createAttributedString() {
    if (!iRichTextVO)
        return;
    ui::TextAttributes name;
    name.font = ui::Font::systemFont(12);
    name.foregroundColor = ui::Color::hex(0x3C85E0);
    iRichTextVO->prependText(
        ui::AttributedString(authorInfo && authorInfo->uNameShow ? *authorInfo->uNameShow : std::string(), name));
}

double ZQCFloorItem::calculateCellHeight(const ZQCFloorItem& reply, bool isManager) const {
    const double base = cellHeight;
    const ui::Size time = ui::TextEngine::current()->sizeOfText(reply.iReplayTime.value_or(std::string()),
                                                                ui::Font::systemFont(kTimeFontSize), kTimeBox);
    const double extra = isManager || reply.isCurrentUserAuthor ? kButtonWidth : 0;
    const double lastLine = reply.iRichTextVO ? reply.iRichTextVO->lastLineWidth : 0;
    const double need = time.width + lastLine + kTimeGap;
    const auto width = static_cast<double>(getZQCScreenWidth());
    if (extra > 0)
        return extra + need > width - 68 ? base + kButtonRowHeight : base;
    return need > width - 70 ? base + time.height : base;
}
