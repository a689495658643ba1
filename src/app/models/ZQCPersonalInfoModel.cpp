/*
 * Loads user profiles and sends the logged-in user's edits to the server. Loading, following and
 * unfollowing use the base model's single request and are skipped while it runs; portrait uploads,
 * profile edits and the source report go through serverApi() with callbacks of their own. A loaded
 * profile reaches handleParsedData, which caches it and, for the logged-in user, passes it on to
 * the account settings and ZQCPersonalInfoManager. Successful edits end in
 * kPersonInfoChangedNotification, on which that manager forgets its copy. The callbacks hold the
 * model weakly, so a chain of requests stops once the model is gone.
 */
#include "app/models/ZQCPersonalInfoModel.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/models/ZQCMemberInfoReminder.h"
#include "app/models/ZQCPersonalInfoManager.h"
#include "app/request/ZQCToastPresenter.h"
#include "app/services/ZQCPermissionManager.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"

#include "mxp/core/MXPLog.h"
#include "mxp/core/storage/MXPCache.h"
#include "mxp/core/storage/MXPImageObject.h"
#include "mxp/core/storage/MXPStorage.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/image/ImageEncoder.h"

namespace {

constexpr int64_t kProfileCommand = 303012;
constexpr double kOverlayDuration = 2.0;
constexpr const char* kUploadSucceeded = "上传成功";
constexpr const char* kUploadFailed = "上传失败";

void showUploadOutcome(bool succeeded) {
    auto& presenter = ZQCToastPresenter::current();
    if (succeeded)
        presenter.postFinishMessage(kUploadSucceeded, kOverlayDuration);
    else
        presenter.postErrorMessage(kUploadFailed, kOverlayDuration);
}

void postPersonInfoChanged() {
    base::NotificationCenter::defaultCenter().post(ZQCPersonalInfoModel::kPersonInfoChangedNotification);
}

MXPStorage backgroundStorage() {
    return MXPStorage("PersonalInfo", kMXPStorageTypeFile);
}

// Saving, removing and loading share this key, e.g. "photo-42" for user "42".
std::string backgroundKey(const std::string& userID) {
    return "photo-" + userID;
}

} // namespace

std::shared_ptr<ZQCPersonalInfoModel> ZQCPersonalInfoModel::create() {
    return std::shared_ptr<ZQCPersonalInfoModel>(new ZQCPersonalInfoModel());
}

std::string ZQCPersonalInfoModel::profileCacheKey(const std::string& userID) {
    return "user_info_" + userID;
}

std::weak_ptr<ZQCPersonalInfoModel> ZQCPersonalInfoModel::weakSelf() {
    return base::weakFrom(*this);
}

void ZQCPersonalInfoModel::load(const std::optional<std::string>& userID) {
    load(userID, 1);
}

void ZQCPersonalInfoModel::load(const std::optional<std::string>& userID, int64_t pageNum) {
    // A skipped call returns without running the completion block, so a caller must not wait for
    // it.
    if (!userID || isLoading())
        return;
    setAddress("/c/u/user/profile");
    setRequestCMD(kProfileCommand);
    auto params = base::Dictionary::create();
    const auto accountID = ZQCAccountSettings::sharedSettings()->getUserUID();
    // userID is known to be set here, so a missing account id cannot match it. Account "7" opening
    // its own page sends uid=7; opening user "9" it sends uid=7, friend_uid=9 and is_guest=1.
    // Logged out, the second case goes without uid.
    if (accountID == userID) {
        params->set("uid", *userID);
    } else {
        if (accountID)
            params->set("uid", *accountID);
        params->set("friend_uid", *userID);
        params->set("is_guest", "1");
    }
    params->set("pn", pageNum);
    params->set("need_post_count", 1);
    if (personSourceType_ && !personSourceType_->empty())
        params->set("st_type", *personSourceType_);
    setParams(std::move(params));
    setParseDataClassType(&ZQCUserProfileItem::staticClassInfo());
    loadWithConnectionShortAfterLong();
}

void ZQCPersonalInfoModel::follow(const std::optional<std::string>& portrait, const std::optional<std::string>& zqs) {
    if (!portrait || !zqs || isLoading())
        return;
    sendUnparsed("/c/c/user/follow", base::Dictionary::create({{"portrait", *portrait}, {"zqs", *zqs}}));
}

void ZQCPersonalInfoModel::unFollow(const std::optional<std::string>& portrait, const std::optional<std::string>& zqs) {
    if (!portrait || !zqs || isLoading())
        return;
    sendUnparsed("/c/c/user/unfollow", base::Dictionary::create({{"portrait", *portrait}, {"zqs", *zqs}}));
}

void ZQCPersonalInfoModel::sendUnparsed(const char* path, std::shared_ptr<base::Dictionary> params) {
    // load() leaves its command number on the model, so it is cleared before a request that has
    // none.
    setRequestCMD(0);
    loadInner(path, std::move(params));
}

void ZQCPersonalInfoModel::savePhoto(const std::shared_ptr<const ui::Image>& image, int32_t fromType,
                                     PhotoBlock block) {
    // Runs before the upload, while profile_ still gives the addresses of the old pictures. If the
    // upload then fails, the old portrait merely has to be fetched again.
    removeUserPhotoCache();
    auto files = base::Dictionary::create();
    // Without an image, or when encoding fails, the request still goes out with no "pic", and its
    // result reaches the block like any other.
    if (image) {
        auto jpeg = ui::ImageEncoder::jpeg(image->bitmap(), 0.8);
        if (jpeg.ok())
            files->set("pic", std::move(jpeg).value());
        else
            MXP_WARNING(-1, "portrait not encoded");
    }
    auto params = base::Dictionary::create({{"pic_type", std::to_string(fromType)}});
    serverApi()->accessAPI("/c/c/img/portrait", params, files, std::move(block));
}

void ZQCPersonalInfoModel::saveProfile(const std::shared_ptr<const ui::Image>& image, int32_t fromType,
                                       const std::optional<std::string>& sex, const std::optional<std::string>& intro,
                                       const std::optional<std::string>& zqs) {
    // The spinner stays up over both requests; the branches that end the edit take it down, here
    // or in saveProfileSex and handleProfileSaved.
    ZQCToastPresenter::current().showSpinner();
    if (!image) {
        if (sex)
            saveProfileSex(sex, intro, zqs);
        else
            ZQCToastPresenter::current().dismiss();
        return;
    }
    ZQCNewStatisticLogService::sharedInstance()->logStat("Change_photo_count", 2);
    // The texts are captured by value because the upload finishes after this method has returned.
    savePhoto(image, fromType, [weak = weakSelf(), sex, intro, zqs](MXPServerAPI& api) {
        auto self = weak.lock();
        if (!self)
            return;
        if (api.state() == MXPServerAPI::kSucceeded) {
            // Sent only after the portrait has been accepted, so a failed upload leaves sex and
            // introduction unchanged on the server too. With neither of them given, this call just
            // reports the success.
            self->saveProfileSex(sex, intro, zqs);
            return;
        }
        ZQCToastPresenter::current().dismiss();
        showUploadOutcome(false);
    });
}

void ZQCPersonalInfoModel::saveProfileSex(const std::optional<std::string>& sex,
                                          const std::optional<std::string>& intro,
                                          const std::optional<std::string>& zqs) {
    // The request needs all three values. For example, sex and intro without zqs is reported as a
    // failure, while zqs alone, as after a portrait-only edit, is reported as a success.
    if (!sex || !intro || !zqs) {
        ZQCToastPresenter::current().dismiss();
        // A change that could not be sent (no token, or half of the pair) is
        // a failure; only an edit with nothing left to send succeeded.
        if (sex || intro) {
            showUploadOutcome(false);
            return;
        }
        // No profile request follows in this case, so listeners are told of the new portrait from
        // here. The posted function does not use the model and runs even if the model is gone by
        // then.
        base::DispatchQueue::main()->after(0.5, postPersonInfoChanged);
        showUploadOutcome(true);
        return;
    }
    auto params = base::Dictionary::create({{"sex", *sex}, {"intro", *intro}, {"zqs", *zqs}});
    serverApi()->accessAPI("/c/c/profile/modify", params, nullptr,
                           [weak = weakSelf(), sex = *sex, intro = *intro](MXPServerAPI& api) {
                               if (auto self = weak.lock())
                                   self->handleProfileSaved(api, sex, intro);
                           });
}

void ZQCPersonalInfoModel::handleProfileSaved(MXPServerAPI& api, const std::string& sex, const std::string& intro) {
    if (api.state() == MXPServerAPI::kSucceeded) {
        // The reply is not parsed, so the values just sent are written into the profile held by
        // the shared manager's model, which may be a different model from this one. This comes
        // before the notification so that listeners reading that profile find the new values.
        const auto& profile = ZQCPersonalInfoManager::sharedInstance()->personalInfoModel()->profile();
        if (profile && profile->user) {
            profile->user->uIntro = intro;
            profile->user->uSex = sex;
        }
        postPersonInfoChanged();
        showUploadOutcome(true);
    } else {
        showUploadOutcome(false);
    }
    ZQCToastPresenter::current().dismiss();
}

void ZQCPersonalInfoModel::reportUserSource(const std::optional<std::string>& source,
                                            const std::shared_ptr<const ui::Image>& headImage) {
    // Returns without running the completion block, unlike the outcomes below.
    if (!source || source->empty())
        return;
    auto params = base::Dictionary::create({{"type", "1"}, {"type_val", *source}});
    serverApi()->accessAPI("/c/c/user/addUserAttr", params, nullptr, [weak = weakSelf(), headImage](MXPServerAPI& api) {
        auto self = weak.lock();
        if (!self)
            return;
        // The portrait is uploaded only after the source was accepted. A refused source ends with
        // the completion block alone and no message, so the block by itself does not mean success.
        if (api.state() != MXPServerAPI::kSucceeded || !headImage) {
            self->handleCompletionBlock();
            return;
        }
        // A fresh weak reference, since capturing the locked self would keep the model alive until
        // the upload ends.
        self->savePhoto(headImage, 1, [weak = self->weakSelf()](MXPServerAPI& upload) {
            auto self = weak.lock();
            if (!self)
                return;
            const bool uploaded = upload.state() == MXPServerAPI::kSucceeded;
            // Only a stored portrait is announced; the message and the completion block follow
            // either way.
            if (uploaded)
                postPersonInfoChanged();
            showUploadOutcome(uploaded);
            self->handleCompletionBlock();
        });
    });
}

bool ZQCPersonalInfoModel::loadFromCache(const std::optional<std::string>& userID) {
    if (!userID)
        return false;
    const base::Value cached = getItemsFromCache(profileCacheKey(*userID));
    // A miss also clears the profile held before, so profile() is null after a false return.
    profile_ = cached.objectAs<ZQCUserProfileItem>();
    if (!profile_)
        return false;
    // Error and state left by an earlier request are overwritten before the block runs, because a
    // completion block may read them to tell success from failure. No profile notification is
    // posted on this path, and the account settings stay as they are.
    setError(std::nullopt);
    setProcState(MXPServerAPI::kSucceeded);
    handleCompletionBlock();
    return true;
}

void ZQCPersonalInfoModel::cleanCache(const std::optional<std::string>& userID) {
    // Only the cache entry goes; profile_ stays as it is.
    if (userID)
        mxpCache().removeObjcetForKey(profileCacheKey(*userID));
}

void ZQCPersonalInfoModel::removeUserPhotoCache() {
    // The addresses come from the held profile, so nothing can be dropped before one has been
    // loaded or set.
    if (!profile_ || !profile_->user)
        return;
    const auto& cache = ZQCWebImageCache::sharedInstance();
    // The portrait is cached under two addresses, large and small; dropping just one would leave
    // the old picture in views using the other.
    cache->removeImageForKey(profile_->user->uPhotoURL());
    cache->removeImageForKey(profile_->user->uSmallPhotoURL());
}

void ZQCPersonalInfoModel::saveBackgroundImage(const std::string& userID,
                                               const std::shared_ptr<const ui::Image>& image) {
    auto status = image ? backgroundStorage().saveImage(image, backgroundKey(userID))
                        : backgroundStorage().removeDataForKey(backgroundKey(userID));
    // A failure is only logged; the caller is not told.
    if (!status.ok())
        MXP_WARNING(-1, "background photo not stored");
}

std::shared_ptr<const ui::Image> ZQCPersonalInfoModel::getBackgroundImage(const std::string& userID) {
    auto loaded = backgroundStorage().loadImageForKey(backgroundKey(userID));
    // Nothing stored and a failed read look the same to the caller: null.
    if (!loaded.ok())
        return nullptr;
    auto object = loaded.value().objectAs<MXPImageObject>();
    return object ? object->image() : nullptr;
}

void ZQCPersonalInfoModel::handleCompletionBlock() {
    // Copied into a local, so the block stays alive while it runs even if it sets another one.
    if (auto block = completionBlock())
        block();
}

void ZQCPersonalInfoModel::handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) {
    auto profile = std::dynamic_pointer_cast<ZQCUserProfileItem>(item);
    if (!profile)
        return;
    // Any user's profile is held and cached here; the account is touched only further down.
    profile_ = profile;
    const auto user = profile->user;
    if (user && user->uID)
        setCacheItems(profile, profileCacheKey(*user->uID));
    base::NotificationCenter::defaultCenter().post(kProfileUpdatedNotification, profile);
    // Another user's profile stops here, so it cannot overwrite the account's member state,
    // permissions or portrait. The uID test also keeps a profile without an id from matching a
    // logged-out account, as two empty optionals are equal.
    if (!user || !user->uID || user->uID != ZQCAccountSettings::sharedSettings()->getUserUID())
        return;
    ZQCAccountSettings::sharedSettings()->setUserIsMemToLogin(user->isMem);
    ZQCMemberInfoReminder::remindMemberInfo(user->payMemberInfo);
    ZQCPermissionManager::sharedInstance()->savePermissionConfig(user->privateSetsItem);
    // Lets fillMyBigPhoto answer without a load of its own, even when another model fetched the
    // profile. It writes the same cache entry a second time, under the same key.
    ZQCPersonalInfoManager::sharedInstance()->setCachedProfile(profile);
}
