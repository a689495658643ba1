/*
 * Follows the friend request state of one user and keeps a status view and a delegate in step with
 * it. The shared state is friendItem_: it starts with the id alone, is replaced by the stored
 * record when the database answers, and is then changed by notifications. The view's action either
 * accepts the request through the network model or asks the delegate to open the application page.
 */
#include "app/chat/ZQCFriendStatusControl.h"

#include "app/imstore/ZQCIMDBParser.h"
#include "app/imstore/ZQCIMService.h"
#include "app/items/ZQCNewFriendItem.h"
#include "app/models/ZQCPassFriendModel.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/base/Clock.h"
#include "platform/base/NotificationCenter.h"

#include <cmath>

namespace {

// These two states hide the status view; passFriendSuccess sets "2" itself. A missing status does
// not count.
bool isFriendshipState(const std::optional<std::string>& status) {
    return status == "2" || status == "4";
}

} // namespace

std::shared_ptr<ZQCFriendStatusControl> ZQCFriendStatusControl::initWithFriendId(const std::string& friendId) {
    auto control = std::shared_ptr<ZQCFriendStatusControl>(new ZQCFriendStatusControl(friendId));
    // Runs after construction, because the weak references made in start need an object that
    // already has a shared owner.
    control->start();
    return control;
}

ZQCFriendStatusControl::ZQCFriendStatusControl(const std::string& friendId)
    : friendItem_(std::make_shared<ZQCNewFriendItem>()) {
    // Set at once, so notifications can be matched before the database has answered.
    friendItem_->userId = friendId;
}

// The centre forgets observers that are gone.
ZQCFriendStatusControl::~ZQCFriendStatusControl() {
    // The view and the model may be held elsewhere and outlive the control, so their ways back to
    // it are cut. Both are null if start has not run.
    if (friendStatusView_)
        friendStatusView_->setDelegate({});
    if (passFriendModel_)
        passFriendModel_->setCompletionBlock(nullptr);
}

void ZQCFriendStatusControl::start() {
    friendStatusView_ = ZQCFriendStatusView::create();
    friendStatusView_->setDelegate(base::weakFrom(*this));
    // The "method" entry comes back with the result, and handleIMDBResult uses it to recognise its
    // own answer.
    ZQCIMService::sharedInstance()->getNewFriendList(
        1, base::Dictionary::create({{"uid", friendItem_->userId.value_or("")}}), base::weakFrom(*this),
        base::Dictionary::create({{"method", kGetNewFriendList}}));
    auto& center = base::NotificationCenter::defaultCenter();
    const auto weak = base::weakFrom(*this);
    center.addObserverSafely(weak, kChangeNewFriendStatusNotification, nullptr,
                             [this](const base::Notification& notification) { statusChanged(notification); });
    center.addObserverSafely(weak, kGetNewFriendSuccessNotification, nullptr,
                             [this](const base::Notification& notification) { receiveNewFriendInfo(notification); });
    // friendOperate uses the model without a check, so it has to exist before the control is
    // handed out.
    setupPassFriendModel();
}

void ZQCFriendStatusControl::handleIMDBResult(const base::Value& result,
                                              const std::shared_ptr<base::Dictionary>& userInfo) {
    if (MXPExtension::stringAtPath(userInfo, "method") != kGetNewFriendList)
        return;
    auto parser = ZQCIMDBParserFactory::parserByType(ZQCIMDBParserFactory::NewFriend);
    auto records = parser ? parser->arrayFromItemList(result) : nullptr;
    // The query names one user, so the first record is enough. With no record the item holding
    // just the id stays and is shown.
    if (records && !records->empty()) {
        if (auto first = (*records)[0].objectAs<ZQCNewFriendItem>())
            friendItem_ = first;
    }
    friendStatusView_->updateFriendStatus(friendItem_);
}

void ZQCFriendStatusControl::receiveNewFriendInfo(const base::Notification& notification) {
    auto item = notification.objectAs<ZQCNewFriendItem>();
    // News about other users, or without an id, is dropped. Below, just the status and message are
    // copied, so the other fields of the stored record survive.
    if (!item || !item->userId || item->userId != friendItem_->userId)
        return;
    friendItem_->userStatus = item->userStatus;
    friendItem_->userMessage = item->userMessage;
    chageFriendStatus();
}

void ZQCFriendStatusControl::statusChanged(const base::Notification& notification) {
    auto object = notification.objectAs<base::Dictionary>();
    if (!object || object->lookup("is402Message").hasValue())
        return;
    auto change = MXPExtension::dictAtPath(object, "changeStatus");
    const auto uid = MXPExtension::stringAtPath(change, "uid");
    const auto status = MXPExtension::stringAtPath(change, "ustatus");
    // The id and the status are required, the message is not: a change without "umsg" clears the
    // old one.
    if (!uid || !status || uid != friendItem_->userId)
        return;
    friendItem_->userStatus = status;
    friendItem_->userMessage = MXPExtension::stringAtPath(change, "umsg");
    chageFriendStatus();
}

// Common end of both notifications. In a friendship state the view is hidden and not refreshed;
// otherwise the delegate shows it and it takes the new data. The view is refreshed even without a
// delegate.
void ZQCFriendStatusControl::chageFriendStatus() {
    auto delegate = delegate_.lock();
    if (isFriendshipState(friendItem_->userStatus)) {
        if (delegate)
            delegate->hideFriendStatusView();
        return;
    }
    if (delegate)
        delegate->displayFriendStatusView();
    friendStatusView_->updateFriendStatus(friendItem_);
}

void ZQCFriendStatusControl::friendOperate() {
    // Status "1" is the one accepted here; others, and a missing one, lead to the application
    // page. The progress display stays up until the model's completion replaces it with success or
    // an error.
    if (friendItem_->userStatus == "1") {
        ZQCProgressHUD::show();
        passFriendModel_->passFriendWithFriendId(friendItem_->userId, std::string(kPassSourceType));
        return;
    }
    if (auto delegate = delegate_.lock())
        delegate->gotoFriendApply();
}

void ZQCFriendStatusControl::setupPassFriendModel() {
    passFriendModel_ = ZQCPassFriendModel::create();
    // The control owns the model and the model keeps this block, so a strong reference would keep
    // both alive.
    passFriendModel_->setCompletionBlock([weak = base::weakFrom(*this)] {
        auto self = weak.lock();
        if (!self)
            return;
        if (self->passFriendModel_->isNetworkRequestSuccessful()) {
            self->passFriendSuccess();
            return;
        }
        const auto& error = self->passFriendModel_->error();
        const base::Value message = error ? error->userInfoValue("errmsg") : base::Value();
        ZQCProgressHUD::showErrorWithStatus(message.stringOr());
    });
}

void ZQCFriendStatusControl::passFriendSuccess() {
    ZQCProgressHUD::showSuccessWithStatus("已通过");
    // The id is taken from the parameters of the request that succeeded; without it the store is
    // not updated, but the steps below still run.
    const auto& params = passFriendModel_->params();
    const auto friendId = MXPExtension::stringAtPath(params, "friend_id");
    if (friendId) {
        // Whole seconds, rounded down: 1700.9 is stored as the text "1700".
        const auto now = static_cast<long long>(std::floor(base::Clock::current().unixTime()));
        ZQCIMService::sharedInstance()->updateNewFriendInfo(
            base::Value(base::Dictionary::create(
                {{"uid", *friendId}, {"ustatus", std::to_string(2L)}, {"utimestamp", std::to_string(now)}})),
            {}, nullptr);
    }
    // The item in memory gets the state just sent to the store, without waiting for the store to
    // answer.
    friendItem_->userStatus = "2";
    if (auto delegate = delegate_.lock())
        delegate->hideFriendStatusView();
    // The notification carries the new friend, so a reply without one posts nothing.
    auto passed = passFriendModel_->passedFriendIDL();
    auto newFriend = passed ? passed->myFriendItem : nullptr;
    if (newFriend)
        base::NotificationCenter::defaultCenter().post(kAgreeNewFriendNotification, newFriend);
}
