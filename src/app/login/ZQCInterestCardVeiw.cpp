/*
 * Shows one interest tag as a tappable picture and passes taps to its delegate together with the
 * bound tag. Each tile also listens for like and unlike notifications and writes the new state
 * into the forums of its tag. The same tag object goes to the delegate on a tap, so whatever is
 * built from it reads those marks.
 */
#include "app/login/ZQCInterestCardVeiw.h"

#include "app/items/ZQCNewUserGuideTipItem.h"
#include "app/models/ZQCFollowModel.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/controls/Button.h"

std::shared_ptr<ZQCInterestCardVeiw> ZQCInterestCardVeiw::create(const ui::Rect& frame) {
    // setUp takes weak handles to the tile, so it runs only once a shared_ptr owns it.
    std::shared_ptr<ZQCInterestCardVeiw> tile(new ZQCInterestCardVeiw(frame));
    tile->setUp();
    return tile;
}

void ZQCInterestCardVeiw::setUp() {
    bgClickBtn_ = ui::Button::create(ui::ButtonType::Custom, bounds());
    bgClickBtn_->addTarget(
        base::weakFrom(*this), [this](auto&&...) { clickButton(); }, ui::ControlEvent::TouchUpInside);
    addSubview(bgClickBtn_);
    imageView_ = ZQCImageView::create(bounds());
    imageView_->setBackgroundColor(ui::Color::clear());
    imageView_->setIsNeedPlaceholder(false);
    // Taps go through the picture to the button.
    imageView_->setUserInteractionEnabled(false);
    addSubview(imageView_);

    auto& center = base::NotificationCenter::defaultCenter();
    auto weak = base::weakFrom(*this);
    // Both handlers capture a bare this and may run only while the tile lives, hence the weak
    // handle passed with each registration.
    center.addObserverSafely(weak, ZQCFollowModel::kLikeForumsInfoUpdateNotification, nullptr,
                             [this](const base::Notification& note) { updateFollowForumStatus(note); });
    center.addObserverSafely(weak, ZQCFollowModel::kLikeForumsInfoDeletedNotification, nullptr,
                             [this](const base::Notification& note) { updateUnfollowForumStatus(note); });
}

void ZQCInterestCardVeiw::bindItem(const std::shared_ptr<ZQCNewUserGuideTipItem>& item) {
    tipItem_ = item;
    // A null item passes no URL, so tag and picture change together.
    imageView_->setImageWithURL(tipItem_ ? tipItem_->labelIcon : std::nullopt);
}

void ZQCInterestCardVeiw::clickButton() {
    // Locking the delegate once keeps it alive through the call below.
    auto target = delegate();
    if (!tipItem_ || !tipItem_->labelIcon || tipItem_->labelIcon->empty() || !target)
        return;
    target->ClickInterestItem(tipItem_, center());
}

void ZQCInterestCardVeiw::updateFollowForumStatus(const base::Notification& notification) {
    markForums(notification, "1");
}

void ZQCInterestCardVeiw::updateUnfollowForumStatus(const base::Notification& notification) {
    markForums(notification, "0");
}

void ZQCInterestCardVeiw::markForums(const base::Notification& notification, const char* isLike) {
    // Only a forum id counts; any other object changes nothing.
    auto forumID = notification.objectAs<std::string>();
    if (!forumID || !tipItem_ || !tipItem_->cardList)
        return;
    // The loop doesn't stop at the first match, so a forum listed twice in the tag is marked
    // twice. The marks are the texts "1" and "0", not numbers.
    for (const auto& entry : *tipItem_->cardList) {
        auto forum = entry.objectAs<ZQCNewUserGuideForumCardItem>();
        if (forum && forum->forumID == *forumID)
            forum->isLike = isLike;
    }
}
