/*
 * Builds the gift-code view once in setupUI, at screen width, and rebinds it in setObject; an
 * object that is not a ZQCFrsTopCode leaves the view's content unchanged.
 */
#include "app/forum/ZQCFrsTopCodeCell.h"
#include "app/forumheader/ZQCFrsHeaderRows.h"

#include "app/items/ZQCFrsTopCode.h"
#include "app/utils/ZQCScreenSize.h"

void ZQCFrsTopCodeCell::setupUI() {
    topCodeView_ = ZQCFrsTopCodeView::create({0, 0, static_cast<double>(ZQCScreenWidth()), kHeight});
    contentView()->addSubview(topCodeView_);
}

void ZQCFrsTopCodeCell::setObject(const std::shared_ptr<base::Object>& object) {
    ZQCFrsHostCell::setObject(object);
    if (auto topCode = std::dynamic_pointer_cast<ZQCFrsTopCode>(object))
        topCodeView_->bindData(base::Value(topCode));
}
