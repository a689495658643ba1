/*
 * Fetches a user's record, or takes it from the cached profile, and offers it through
 * userInfoIDL_. A network reply is also merged into the cached profile, and for the logged-in user
 * it updates the membership flag and hands the membership to the expiry reminder. The cache path
 * copies the cached user into the same item and then finishes the model by hand, running the
 * completion block last.
 */
#include "app/models/ZQCGetUserInfoModel.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/models/ZQCMemberInfoReminder.h"
#include "app/models/ZQCPersonalInfoManager.h"
#include "app/models/ZQCPersonalInfoModel.h"

namespace {

constexpr int64_t kUserInfoCommand = 303024;

std::shared_ptr<ZQCUserProfileItem> cachedProfile(const std::string& userID) {
    const auto& model = ZQCPersonalInfoManager::sharedInstance()->personalInfoModel();
    const base::Value cached = model->getItemsFromCache(ZQCPersonalInfoModel::profileCacheKey(userID));
    return cached.objectAs<ZQCUserProfileItem>();
}

} // namespace

std::shared_ptr<ZQCGetUserInfoModel> ZQCGetUserInfoModel::create() {
    return std::shared_ptr<ZQCGetUserInfoModel>(new ZQCGetUserInfoModel());
}

void ZQCGetUserInfoModel::getUserInfoByUid(const std::optional<std::string>& userID) {
    if (!userID)
        return;
    setAddress("/c/u/user/getuserinfo");
    setRequestCMD(kUserInfoCommand);
    setParams(base::Dictionary::create({{"uid", *userID}}));
    setParseDataClassType(&ZQCGetUserInfoIDL::staticClassInfo());
    loadWithConnectionShortAfterLong();
}

void ZQCGetUserInfoModel::handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) {
    auto reply = std::dynamic_pointer_cast<ZQCGetUserInfoIDL>(item);
    if (!reply)
        return;
    userInfoIDL_ = reply;
    const auto& user = reply->user;
    // Without an id there is no cache key; the reply itself has already been kept for the caller.
    if (!user || !user->uID)
        return;
    // Starting from the cached profile keeps what it holds besides the user. An empty profile is
    // made only when nothing is cached.
    auto profile = cachedProfile(*user->uID);
    if (!profile)
        profile = std::make_shared<ZQCUserProfileItem>();
    if (!profile->user)
        profile->user = std::make_shared<ZQCUserItem>();
    const auto& manager = ZQCPersonalInfoManager::sharedInstance();
    manager->updateUserItem(profile->user, user);
    manager->personalInfoModel()->setCacheItems(profile, ZQCPersonalInfoModel::profileCacheKey(*user->uID));
    const auto& account = ZQCAccountSettings::sharedSettings();
    // The cache is refreshed for whichever user was asked for, the account only for its own. With
    // nobody logged in the ids differ, so it stops here too.
    if (user->uID != account->getUserUID())
        return;
    account->setUserIsMemToLogin(user->isMem);
    ZQCMemberInfoReminder::remindMemberInfo(user->payMemberInfo);
}

bool ZQCGetUserInfoModel::loadFromCache(const std::optional<std::string>& userID) {
    if (!userID)
        return false;
    auto profile = cachedProfile(*userID);
    if (!profile || !profile->user)
        return false;
    loadUserInfoFromProfileItem(profile);
    // The error of an earlier request is cleared and the state set before the block runs, so the
    // block sees a finished model.
    setError(std::nullopt);
    setProcState(MXPServerAPI::kSucceeded);
    if (auto block = completionBlock())
        block();
    return true;
}

void ZQCGetUserInfoModel::loadUserInfoFromProfileItem(const std::shared_ptr<ZQCUserProfileItem>& profile) {
    if (!profile || !profile->user)
        return;
    // An item from an earlier reply is reused: the fields copied below are overwritten, its others
    // keep their values.
    if (!userInfoIDL_)
        userInfoIDL_ = std::make_shared<ZQCGetUserInfoIDL>();
    if (!userInfoIDL_->user)
        userInfoIDL_->user = std::make_shared<ZQCUserItem>();
    const auto& from = *profile->user;
    auto& to = *userInfoIDL_->user;
    to.uID = from.uID;
    to.uName = from.uName;
    to.uNameShow = from.uNameShow;
    to.uPortrait = from.uPortrait;
    to.isMem = from.isMem;
    to.uSex = from.uSex;
    to.payMemberInfo = from.payMemberInfo;
}
