/*
 * Builds the like panel's views around a like item and posts that item when a like has finished.
 * Observers receive the same shared object, not a copy, so the item must carry its new state
 * before onFavorFinished is called.
 */
#include "app/postactions/ZQCFavorController.h"

#include "app/items/ZQCFavorItem.h"
#include "app/postactions/ZQCFavorerPortraitListView.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/image/ImageView.h"

std::shared_ptr<ZQCFavorController> ZQCFavorController::create(std::shared_ptr<ZQCFavorItem> favorItem,
                                                               const ui::Rect& favorPanalFrame,
                                                               const ui::Rect& headerListFrame) {
    auto controller = std::make_shared<ZQCFavorController>(std::move(favorItem));
    controller->favorPanel_ = ui::View::create(favorPanalFrame);
    controller->bgImageView_ = ui::ImageView::create(controller->favorPanel_->bounds());
    // Starts hidden; bgImageView() gives access to show it.
    controller->bgImageView_->setHidden(true);
    controller->favorPanel_->addSubview(controller->bgImageView_);
    controller->portraitListview_ = ZQCFavorerPortraitListView::create(headerListFrame);
    // Without an item the portrait list stays null. The likers are handed over once, so a later
    // setFavorItem does not change them.
    if (controller->favorItem_)
        controller->portraitListview_->setFavorerList(controller->favorItem_->favorerList);
    return controller;
}

void ZQCFavorController::onFavorFinished() {
    if (favorItem_)
        base::NotificationCenter::defaultCenter().post(kFavorPostNotification, favorItem_);
}
