/*
 * Takes the like count and the liked flag out of a dictionary and leaves the drawing to the base
 * class. create() sets up the parts that showCount() needs.
 */
#include "app/cells/ZQCFrsFavorView.h"

#include "app/themes/ZQCResFont.h"

#include "platform/ui/text/Font.h"

ZQCFrsFavorView::ZQCFrsFavorView(const ui::Rect& frame) : ZQCFrsCountView(frame, "icon_essence_hand_n") {
}

std::shared_ptr<ZQCFrsFavorView> ZQCFrsFavorView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCFrsFavorView> view(new ZQCFrsFavorView(frame));
    view->setupCountUI(ZQCResFont::fontForKey("E"));
    return view;
}

void ZQCFrsFavorView::bindData(const base::Value& data) {
    const auto* dictionary = data.dictionaryView();
    const auto* count = dictionary ? dictionary->find(kFavorCountKey) : nullptr;
    const auto* favored = dictionary ? dictionary->find(kFavoredKey) : nullptr;
    // Both entries must be numbers. Otherwise the stored count and flag stay as they were.
    if (!count || !favored || !count->isNumber() || !favored->isNumber()) {
        setHidden(true);
        return;
    }
    favorerCount_ = count->int64Value();
    favored_ = favored->boolValue();
    showCount(favorerCount_);
}
