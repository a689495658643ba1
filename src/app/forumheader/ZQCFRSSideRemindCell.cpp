/*
 * Adds an unread badge to the shared side-row cell: setupUI creates it once, and setObject places
 * it beside the title for the row now shown.
 */
#include "app/forumheader/ZQCFRSSideRemindCell.h"

#include "app/forumheader/ZQCFRSSideRemindItem.h"

#include "app/widgets/ZQCBadgeView.h"

#include "platform/ui/text/Label.h"

void ZQCFRSSideRemindCell::setupUI() {
    ZQCFRSSideCell::setupUI();
    badgeView_ = ZQCBadgeView::create({0, 0, 20, 20});
    contentView()->addSubview(badgeView_);
}

void ZQCFRSSideRemindCell::setObject(const std::shared_ptr<base::Object>& object) {
    ZQCFRSSideCell::setObject(object);
    auto item = std::dynamic_pointer_cast<ZQCFRSSideRemindItem>(object);
    if (!item)
        return;
    badgeView_->setUseReplaceImage(false);
    // The base setObject must run first, since the title's frame decides the badge's place.
    auto frame = badgeView_->frame();
    frame.origin = {titleLabel()->frame().maxX() + 10, titleLabel()->frame().origin.y};
    badgeView_->setFrame(frame);
    badgeView_->displayRedNum(item->unreadCount);
}
