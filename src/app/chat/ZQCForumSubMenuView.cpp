/*
 * Stacks a menu entry's sub-entries into a list and sends a pressed one to the command handler.
 * The handler must be set before bindData, because the entries' blocks take their copy of the weak
 * reference there. The frame's width must be final by then too, as rows and tail side are worked
 * out from it.
 */
#include "app/chat/ZQCForumSubMenuView.h"

#include "app/chat/ZQCForumSubMenuItemView.h"
#include "app/items/ZQCForumMenuItem.h"
#include "app/themes/ZQCResColor.h"

std::shared_ptr<ZQCForumSubMenuView> ZQCForumSubMenuView::initWithFrame(const ui::Rect& frame) {
    return std::shared_ptr<ZQCForumSubMenuView>(new ZQCForumSubMenuView(frame));
}

ZQCForumSubMenuView::ZQCForumSubMenuView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clear());
}

// With bar entries 90 wide, a list of 120 gives 125, within 180, and keeps its tail in the middle.
// A list of 200 gives 205, so index 0 gets the left tail, index 2 the right one and other indexes
// the middle.
int64_t ZQCForumSubMenuView::bottomType(double listWidth, int32_t index, int64_t menuItemWidth) {
    if (listWidth + 5 <= 2.0 * static_cast<double>(menuItemWidth))
        return ZQCForumSubMenuItemView::kPointCentre;
    if (index == 0)
        return ZQCForumSubMenuItemView::kPointLeft;
    return index == 2 ? ZQCForumSubMenuItemView::kPointRight : ZQCForumSubMenuItemView::kPointCentre;
}

// Adds rows without removing earlier ones, so it expects a fresh list.
void ZQCForumSubMenuView::bindData(const std::shared_ptr<base::Array>& subMenuItemsArray, int32_t menuItemIndex,
                                   int64_t menuItemWidth) {
    subMenuItemsArray_ = subMenuItemsArray;
    const size_t count = subMenuItemsArray ? subMenuItemsArray->count() : 0;
    const double width = frame().width();
    const int64_t pointer = bottomType(width, menuItemIndex, menuItemWidth);
    for (size_t j = 0; j < count; ++j) {
        auto item = (*subMenuItemsArray)[j].objectAs<ZQCForumMenuItem>();
        const bool last = j + 1 == count;
        // A row is 43 high in a step of 44; the free point at y 43 takes the separator.
        ui::Rect frame{0, kEntryHeight * static_cast<double>(j), width, kEntryHeight - 1};
        int64_t type = ZQCForumSubMenuItemView::kMiddle;
        // Tested first, because a single entry is both first and last.
        if (count == 1)
            type = ZQCForumSubMenuItemView::kOnly;
        else if (j == 0)
            type = ZQCForumSubMenuItemView::kFirst;
        else if (last)
            type = ZQCForumSubMenuItemView::kLast;
        if (type == ZQCForumSubMenuItemView::kLast)
            frame.size.height += kTailHeight;
        auto entry = ZQCForumSubMenuItemView::initWithFrame(frame);
        // The item travels with the block, since the row itself passes on just the content. Once
        // the handler is gone, a press does nothing.
        entry->setSubMenuItemViewBlock(
            [parent = parentViewController_, item](const std::optional<std::string>& content) {
                if (auto handler = parent.lock())
                    handler->handleMenuCommandWithMenuItem(item, content);
            });
        entry->bindDataWithType(type, item, pointer);
        if (!last)
            addSubview(createSeparatorLineWithY(frame.maxY()));
        addSubview(entry);
    }
}

std::shared_ptr<ui::View> ZQCForumSubMenuView::createSeparatorLineWithY(double y) {
    auto line = ui::View::create({0, y, frame().width(), 1});
    line->setBackgroundColor(ZQCResColor::contColorForKey("D"));
    return line;
}
