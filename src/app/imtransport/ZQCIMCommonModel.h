#pragma once

#include "app/request/ZQCIMBaseModel.h"
#include "app/request/ZQCMessageData.h"

#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <string>

namespace base {
class Notification;
}

// The contacts list (304001, model id 1010) and friend trends (303003, model
// id 1011, which has no model: its answers come back here as the asker).
// Every answer is announced with its envelope, also a failed one: the IM
// store has saved the contacts and the listeners read the error. A changed
// new-friend status fetches the contacts again. Main thread.
class ZQCIMCommonModel : public ZQCIMBaseModel {
public:
    static constexpr int32_t kModelID = 1010;
    static constexpr int32_t kFriendTrendsModelID = 1011;
    static constexpr int32_t kContactsCommand = 304001;
    static constexpr int32_t kFriendTrendsCommand = 303003;
    static constexpr const char* kGetContactsSuccessNotification = "ZQCGetContactsSuccessNotification";
    static constexpr const char* kGetFriendTrendsSuccessNotification = "ZQCGetFriendTrendsSuccessNotification";
    static constexpr const char* kGetContactsFailNotification = "kZQCGetContactsFailNotification";
    // Object: a dictionary whose "is402Message" says whether the contacts
    // changed.
    static constexpr const char* kChangeNewFriendStatusNotification = "ZQCChangeNewFriendStatusNotification";

    static const std::shared_ptr<ZQCIMCommonModel>& sharedInstance();
    // Creates the shared instance, so it hears new-friend changes from now
    // on, and makes it the factory's model of its id.
    static void registerModel();

    // The contacts changed since the last list, while a user is logged in;
    // for a notification with an object, only when its "is402Message" is
    // true.
    void getContactsMsg(const base::Notification* notification);
    // The whole list, logged in or not.
    void refreshContact();
    void getFriendTrendsWithReqParams(const std::shared_ptr<base::Dictionary>& params);

    void handleMessage(const std::shared_ptr<ZQCMessageData>& message) override;

private:
    ZQCIMCommonModel();

    void sendContacts(const std::string& timestamp);

    std::shared_ptr<void> observerToken_;
};
