/*
 * Hosts one list-style content view in a table row and hands it each bound object; the insets of 9
 * above and below leave the view 60 of the row's 78 points.
 */
#include "app/forum/ZQCFeedForumCell.h"
#include "app/forum/ZQCFeedForumContentView.h"

#include "app/utils/ZQCScreenSize.h"

void ZQCFeedForumCell::setupUI() {
    feedForumView_ = ZQCFeedForumContentView::create(ZQCFeedForumContentView::kListType);
    feedForumView_->setTag(ZQCFeedForumContentView::kListTag);
    feedForumView_->setFrame({12, 9, static_cast<double>(ZQCScreenWidth()) - 24, kHeight - 18});
    contentView()->addSubview(feedForumView_);
}

void ZQCFeedForumCell::setObject(const std::shared_ptr<base::Object>& object) {
    ZQCFrsHostCell::setObject(object);
    feedForumView_->bindData(object);
}
