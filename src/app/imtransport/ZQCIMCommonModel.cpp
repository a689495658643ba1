/*
 * Sends the contacts and friend-trends requests through the message centre and turns their answers
 * into notifications. Both requests name the shared instance as responder, so answers come back to
 * handleMessage(), which picks the notification by command number. A contacts request carries a
 * timestamp: the last fetch time to get changes, or "0" for the whole list.
 */
#include "app/imtransport/ZQCIMCommonModel.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/imtransport/ZQCIMModelFactory.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/imtransport/ZQCMessageCenter.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/base/NotificationCenter.h"

const std::shared_ptr<ZQCIMCommonModel>& ZQCIMCommonModel::sharedInstance() {
    // Built with new because the private constructor is out of make_shared's reach; this static
    // pointer keeps the weakly held responder alive.
    static const std::shared_ptr<ZQCIMCommonModel> instance(new ZQCIMCommonModel());
    return instance;
}

ZQCIMCommonModel::ZQCIMCommonModel() : ZQCIMBaseModel(kModelID) {
    observerToken_ = base::NotificationCenter::defaultCenter().addObserver(
        kChangeNewFriendStatusNotification, nullptr,
        [this](const base::Notification& notification) { getContactsMsg(&notification); });
}

void ZQCIMCommonModel::registerModel() {
    (void)sharedInstance();
    ZQCIMModelFactory::registerModel(kModelID, [] { return sharedInstance(); });
}

void ZQCIMCommonModel::getContactsMsg(const base::Notification* notification) {
    if (!ZQCAccountSettings::checkLogin())
        return;
    // A null notification, or one without an object, goes straight to the fetch.
    if (notification && notification->object()) {
        if (!MXPExtension::boolAtPath(notification->objectAs<base::Dictionary>(), "is402Message"))
            return;
    }
    // With no stored time the request falls back to "0", the same as refreshContact().
    sendContacts(ZQCIMSettings::sharedInstance()->getServerLastGetContactsTime().value_or("0"));
}

void ZQCIMCommonModel::refreshContact() {
    sendContacts("0");
}

void ZQCIMCommonModel::sendContacts(const std::string& timestamp) {
    ZQCMessageCenter::sharedInstance()->sendMessage(kContactsCommand, kModelID,
                                                    base::Value(base::Dictionary::create({{"timestamp", timestamp}})),
                                                    std::weak_ptr<ZQCIMCommonModel>(sharedInstance()));
}

void ZQCIMCommonModel::getFriendTrendsWithReqParams(const std::shared_ptr<base::Dictionary>& params) {
    // Null parameters go out as an empty value, not as a null dictionary.
    ZQCMessageCenter::sharedInstance()->sendMessage(kFriendTrendsCommand, kFriendTrendsModelID,
                                                    params ? base::Value(params) : base::Value(),
                                                    std::weak_ptr<ZQCIMCommonModel>(sharedInstance()));
}

void ZQCIMCommonModel::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    auto& center = base::NotificationCenter::defaultCenter();
    // A null message is the one case announced as a failure; an envelope that carries an error
    // takes the paths below.
    if (!message) {
        center.post(kGetContactsFailNotification);
        return;
    }
    if (message->messageType == kContactsCommand)
        center.post(kGetContactsSuccessNotification, message);
    else if (message->messageType == kFriendTrendsCommand)
        center.post(kGetFriendTrendsSuccessNotification, message);
}
