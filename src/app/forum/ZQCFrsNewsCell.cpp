/*
 * Fills a table cell with one news view of screen width and fixed height; setupUI() creates that
 * view, so it has to run before setObject() receives news.
 */
#include "app/forum/ZQCFrsNewsCell.h"
#include "app/forumheader/ZQCFrsHeaderRows.h"

#include "app/items/ZQCFrsNewsInfo.h"
#include "app/utils/ZQCScreenSize.h"

void ZQCFrsNewsCell::setupUI() {
    infoView_ = ZQCFrsNewInfoView::create({0, 0, static_cast<double>(ZQCScreenWidth()), kHeight});
    contentView()->addSubview(infoView_);
}

void ZQCFrsNewsCell::setObject(const std::shared_ptr<base::Object>& object) {
    ZQCFrsHostCell::setObject(object);
    if (auto news = std::dynamic_pointer_cast<ZQCFrsNewsInfo>(object))
        infoView_->bindData(base::Value(news));
}
