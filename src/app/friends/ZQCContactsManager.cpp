/*
 * Listens for two friendship notifications and turns each into one change of the contacts list
 * held by ZQCIMService. Nothing happens until start has registered the observers; after that the
 * handlers work on their own, each taking what it needs from the notification's object.
 */
#include "app/friends/ZQCContactsManager.h"

#include "app/imstore/ZQCIMService.h"
#include "app/items/ZQCMyFriendItem.h"

#include "platform/base/NotificationCenter.h"

void ZQCContactsManager::start() {
    // A second registration would make each notification be handled twice.
    if (started_)
        return;
    started_ = true;
    auto& center = base::NotificationCenter::defaultCenter();
    center.addObserverSafely(base::weakFrom(*this), kAgreeNewFriendNotification, nullptr,
                             [this](const base::Notification& notification) { agreeNewFriend(notification); });
    center.addObserverSafely(base::weakFrom(*this), kDeleteFriendNotification, nullptr,
                             [this](const base::Notification& notification) { deleteUserFromContacts(notification); });
}

void ZQCContactsManager::agreeNewFriend(const base::Notification& notification) {
    auto friendItem = notification.objectAs<ZQCMyFriendItem>();
    // A row needs all four of these values, and a section title that isn't empty; otherwise
    // nothing is written. The portrait is optional and is added only when present.
    if (!friendItem || !friendItem->userID || !friendItem->userName || !friendItem->namePinYin ||
        !friendItem->sectionTitle || friendItem->sectionTitle->empty())
        return;
    auto row = base::Dictionary::create({
        {"uid", *friendItem->userID},
        {"uname", *friendItem->userName},
        {"upinyin", *friendItem->namePinYin},
        {"ufirstletter", *friendItem->sectionTitle},
    });
    if (friendItem->protrait)
        row->set("uportrait", *friendItem->protrait);
    ZQCIMService::sharedInstance()->saveInfoToContactsList(row, {}, nullptr);
}

void ZQCContactsManager::deleteUserFromContacts(const base::Notification& notification) {
    auto userId = notification.objectAs<std::string>();
    if (userId)
        ZQCIMService::sharedInstance()->delRowInForumContactsList(*userId, {}, nullptr);
}

void ZQCContactsManager::resetForTesting() {
    base::NotificationCenter::defaultCenter().removeObserver(std::weak_ptr<void>(base::weakFrom(*this)));
    // Cleared together with the observers, so that start can register them again.
    started_ = false;
}
