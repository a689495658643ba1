/*
 * Feeds a reply number from a dictionary into the shared count view and hides the view when the
 * number is missing or of another type.
 */
#include "app/cells/ZQCFrsReplyView.h"

#include "app/cells/ZQCFrsFavorView.h"

#include "platform/ui/text/Font.h"

ZQCFrsReplyView::ZQCFrsReplyView(const ui::Rect& frame) : ZQCFrsCountView(frame, "icon_essence_comment") {
}

std::shared_ptr<ZQCFrsReplyView> ZQCFrsReplyView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCFrsReplyView> view(new ZQCFrsReplyView(frame));
    // The count UI is set up here, once the view has its shared_ptr owner, not in the constructor.
    view->setupCountUI(ui::Font::systemFont(12));
    return view;
}

void ZQCFrsReplyView::bindData(const base::Value& data) {
    const auto* dictionary = data.dictionaryView();
    const auto* count = dictionary ? dictionary->find(ZQCFrsFavorView::kFavorCountKey) : nullptr;
    if (!count || !count->isNumber()) {
        setHidden(true);
        return;
    }
    replyCount_ = count->int64Value();
    showCount(replyCount_);
}
