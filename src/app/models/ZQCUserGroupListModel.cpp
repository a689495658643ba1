/*
 * Asks the message center for a user's groups and tells a weakly held delegate the outcome.
 * getUserGroupListData() raises the loading flag and sends; handleMessage() lowers it, caches and
 * keeps the list, then reports. getUserGroupListFromCache() fills the held list without a request.
 * The cache is chosen once, in create(), for the account signed in at that moment.
 */
#include "app/models/ZQCUserGroupListModel.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/imtransport/ZQCMessageCenter.h"

#include "mxp/core/storage/MXPCache.h"

namespace {
constexpr int64_t kUserGroupsCommand = 103003;
} // namespace

std::shared_ptr<ZQCUserGroupListModel> ZQCUserGroupListModel::create(std::optional<std::string> userID) {
    auto model = std::shared_ptr<ZQCUserGroupListModel>(new ZQCUserGroupListModel(std::move(userID)));
    // Another user's list holds the groups that user shares with the viewer:
    // each account reads only what it was answered itself.
    if (auto viewer = ZQCAccountSettings::sharedSettings()->getUserUID(); viewer && !viewer->empty())
        model->setMxpCache(std::make_unique<MXPCache>(std::string(kCacheNameSpace) + "_" + *viewer, kMXPCacheFileOnly));
    return model;
}

ZQCUserGroupListModel::~ZQCUserGroupListModel() {
    ZQCMessageCenter::sharedInstance()->cancelMessages(this);
    delegate_.reset();
}

void ZQCUserGroupListModel::getUserGroupListData() {
    // A call during a running request sends nothing and fails without an error; the running
    // request can still answer later.
    if (isLoading_) {
        reportFailure(std::nullopt);
        return;
    }
    isLoading_ = true;
    auto input = base::Dictionary::create({{"height", "140"}, {"width", "140"}});
    // The own groups are asked for by leaving both keys out.
    if (userID_ && userID_ != ZQCAccountSettings::sharedSettings()->getUserUID()) {
        input->set("friendId", *userID_);
        input->set("isGuest", "1");
    }
    auto sender = base::weakFrom(*this);
    if (ZQCMessageCenter::sharedInstance()->sendMessage(kUserGroupsCommand, 0, input, sender))
        return;
    // Nothing will answer a request that was never sent.
    isLoading_ = false;
    reportFailure(base::Error::make(base::Error::kUnsupported, "long connection not available"));
}

void ZQCUserGroupListModel::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    isLoading_ = false;
    if (!message)
        return;
    if (message->error) {
        reportFailure(message->error);
        return;
    }
    // A reply without a list of this class still reports success, and the earlier list stays.
    if (auto list = std::dynamic_pointer_cast<ZQCGroupListIDL>(message->rspItem)) {
        storeUserGroupListWithIDL(list);
        groupListIDL_ = list;
    }
    if (auto delegate = delegate_.lock())
        delegate->dataReturnSucess();
}

bool ZQCUserGroupListModel::getUserGroupListFromCache() {
    // The cache is read only while no list is held, so an older cached list can't replace a
    // received one.
    if (!groupListIDL_) {
        const base::Value cached = getItemsFromCache(cacheKey());
        groupListIDL_ = cached.objectAs<ZQCGroupListIDL>();
    }
    return groupListIDL_ && groupListIDL_->groupList && !groupListIDL_->groupList->empty();
}

void ZQCUserGroupListModel::storeUserGroupListWithIDL(const std::shared_ptr<ZQCGroupListIDL>& list) {
    if (list)
        setCacheItems(list, cacheKey());
}

void ZQCUserGroupListModel::reportFailure(const std::optional<base::Error>& error) {
    if (auto delegate = delegate_.lock())
        delegate->dataReturnFailtureWithError(error);
}
