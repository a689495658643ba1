/*
 * Builds a sheet of buttons, places it near a source rectangle and passes its events to the
 * delegate. Both ways of showing end in showFromRect(), which works out a centre in screen
 * coordinates and gives it to the base class's present(). The base class then calls the notify
 * methods as the sheet is used.
 */
#include "platform/ui/controls/ActionSheet.h"

#include "platform/ui/view/Screen.h"
#include "platform/ui/view/Window.h"

#include <algorithm>

namespace ui {

std::shared_ptr<ActionSheet> ActionSheet::create(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                                                 std::string cancelButtonTitle, std::string destructiveButtonTitle,
                                                 std::vector<std::string> otherButtonTitles) {
    std::shared_ptr<ActionSheet> sheet(new ActionSheet());
    sheet->setTitle(std::move(title));
    sheet->delegate_ = std::move(delegate);
    // An empty title means no such button, and its index stays kNoButton. With a destructive
    // title, two others and a cancel title, the indices are 0, 1 and 2, and 3.
    if (!destructiveButtonTitle.empty())
        sheet->destructiveButtonIndex_ = sheet->addButtonWithTitle(std::move(destructiveButtonTitle));
    for (auto& other : otherButtonTitles)
        sheet->addButtonWithTitle(std::move(other));
    if (!cancelButtonTitle.empty())
        sheet->setCancelButtonIndex(sheet->addButtonWithTitle(std::move(cancelButtonTitle)));
    return sheet;
}

void ActionSheet::showInView(const std::shared_ptr<View>& view) {
    if (!view)
        return;
    Rect bounds = view->bounds();
    // An empty rectangle at the middle of the bottom edge serves as the source, so the sheet
    // normally lands just above that edge.
    showFromRect(Rect(bounds.midX(), bounds.maxY(), 0, 0), view, true);
}

void ActionSheet::showFromRect(const Rect& rect, const std::shared_ptr<View>& view, bool) {
    if (!view)
        return;
    sourceRect_ = view->convertRectToView(rect, nullptr);
    // Just the origin needs moving from window to screen coordinates; the size is kept.
    if (auto window = view->window())
        sourceRect_.origin = window->convertPointToScreen(sourceRect_.origin);
    // Above the source when there is room, else below it, kept on screen.
    Rect screen = Screen::main().bounds();
    // The whole sheet: its last button by index need not be its lowest (a
    // cancel button added first still goes to the bottom).
    double height = contentHeight();
    // Leaves a gap of 8. A sheet 200 high over a source starting at 400 is centred at 292 and
    // spans 192 to 392. Over a source from 100 to 144 it would start at -108, so on a screen
    // starting at 0 it goes below, centred at 252.
    double centreY = sourceRect_.minY() - height / 2 - 8;
    if (centreY - height / 2 < screen.minY())
        centreY = sourceRect_.maxY() + height / 2 + 8;
    // Half the width is 135, so on a screen from 0 to 320 the centre stays within 135 to 185.
    double centreX = std::clamp(sourceRect_.midX(), screen.minX() + kWidth / 2, screen.maxX() - kWidth / 2);
    present(Point{centreX, std::clamp(centreY, screen.minY() + height / 2, screen.maxY() - height / 2)});
}

std::vector<std::shared_ptr<ActionSheet>> ActionSheet::visibleSheets() {
    std::vector<std::shared_ptr<ActionSheet>> sheets;
    for (auto& shown : visible()) {
        if (auto sheet = std::dynamic_pointer_cast<ActionSheet>(shown))
            sheets.push_back(std::move(sheet));
    }
    return sheets;
}

// Locking the weak pointer keeps the delegate alive for the whole call; once it is gone, the event
// is dropped.
void ActionSheet::notifyClicked(long index) {
    if (auto delegate = delegate_.lock())
        delegate->actionSheetClickedButtonAtIndex(*this, index);
}

void ActionSheet::notifyWillDismiss(long index) {
    if (auto delegate = delegate_.lock())
        delegate->actionSheetWillDismissWithButtonIndex(*this, index);
}

void ActionSheet::notifyDidDismiss(long index) {
    if (auto delegate = delegate_.lock())
        delegate->actionSheetDidDismissWithButtonIndex(*this, index);
}

void ActionSheet::notifyCancel() {
    if (auto delegate = delegate_.lock())
        delegate->actionSheetCancel(*this);
}

} // namespace ui
