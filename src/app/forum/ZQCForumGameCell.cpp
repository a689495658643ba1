#include "app/forum/ZQCForumGameCell.h"
#include "app/forumheader/ZQCFrsHeaderRows.h"

#include "app/items/ZQCBaOrgItem.h"
#include "app/utils/ZQCScreenSize.h"

#include "platform/ui/text/Label.h"

void ZQCForumGameCell::setupUI() {
    frsGameView_ = ZQCFrsGameView::create({0, 0, static_cast<double>(ZQCScreenWidth()), kHeight});
    frsGameView_->setBackgroundColor(ui::Color::clear());
    contentView()->addSubview(frsGameView_);
}

void ZQCForumGameCell::setObject(const std::shared_ptr<base::Object>& object) {
    ZQCFrsHostCell::setObject(object);
    if (auto item = std::dynamic_pointer_cast<ZQCBaOrgItem>(object)) {
        // The view keeps its title for a nameless game; a reused row must not
        // keep the previous forum's game.
        frsGameView_->gameLabel()->setText(ZQCFrsGameView::kTitle);
        frsGameView_->setGameName(item->gameName);
    }
}
