/*
 * Puts the logged-in user's portrait into image views, from a held image, from the held profile's
 * address or after loading the profile. fillMyBigPhoto queues views while the profile is unknown,
 * and the model's completion block stores the profile, fills the queued views and empties the
 * queue. An image in imageMemoryCache_ takes precedence over an address in fillPhoto. Account and
 * portrait notifications drop both profile and image, while the timer drops the image alone, so
 * the next request for the portrait starts afresh.
 */
#include "app/models/ZQCPersonalInfoManager.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/media/ZQCWebImage.h"
#include "app/models/ZQCPersonalInfoModel.h"
#include "app/models/ZQCPersonalPageNotifications.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/themes/ZQCSkinImage.h"

#include "mxp/core/storage/MXPCache.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/image/ImageEncoder.h"
#include "platform/ui/image/ImageView.h"

namespace {

constexpr double kRefreshInterval = 1800;

// Needs a non-null image; a failed encoding gives no data.
std::optional<base::Data> pngOf(const std::shared_ptr<const ui::Image>& image) {
    auto png = ui::ImageEncoder::png(image->bitmap());
    return png.ok() ? std::optional<base::Data>(std::move(png).value()) : std::nullopt;
}

} // namespace

std::shared_ptr<ZQCPersonalInfoManager> ZQCPersonalInfoManager::makeSharedInstance() {
    std::shared_ptr<ZQCPersonalInfoManager> manager(new ZQCPersonalInfoManager());
    // Registering takes a weak reference to the manager, so it has to wait until the shared_ptr
    // above exists.
    manager->observeNotifications();
    return manager;
}

ZQCPersonalInfoManager::~ZQCPersonalInfoManager() {
    if (timer_)
        timer_->invalidate();
}

void ZQCPersonalInfoManager::observeNotifications() {
    auto& center = base::NotificationCenter::defaultCenter();
    for (const char* name : {ZQCAccountSettings::kAccountInfoUpdateNotification,
                             ZQCPersonalInfoModel::kPersonInfoChangedNotification, kZQCSetHeaderPhotoNotification}) {
        center.addObserver(base::weakFrom(*this), name, nullptr,
                           [this](const base::Notification& notification) { notificationReceived(notification); });
    }
}

const std::shared_ptr<ZQCPersonalInfoModel>& ZQCPersonalInfoManager::personalInfoModel() {
    if (!personalInfoModel_)
        personalInfoModel_ = ZQCPersonalInfoModel::create();
    return personalInfoModel_;
}

void ZQCPersonalInfoManager::fillMyBigPhoto(const std::shared_ptr<ui::ImageView>& imageView) {
    if (!imageView)
        return;
    auto placeholder = imageView->image();
    if (!placeholder) {
        placeholder = ZQCSkinImage::imageForKey(kDefaultAvatarKey);
        imageView->setImage(placeholder);
    }
    const auto accountID = ZQCAccountSettings::sharedSettings()->getUserUID();
    // The held profile counts only while it belongs to the current account. Testing uID first
    // matters because two empty optionals compare equal: a profile without an id would otherwise
    // match a logged-out account.
    if (cachedProfile_ && cachedProfile_->user && cachedProfile_->user->uID && cachedProfile_->user->uID == accountID) {
        fillPhoto(imageView, cachedProfile_->user->uPhotoURL(), placeholder);
        return;
    }
    // Nobody to load: the placeholder stays and nothing waits for ever.
    if (!accountID)
        return;
    // Queued before the load, as the completion block serves whatever is in the queue. If the
    // model is already loading, load() below does nothing and the running request's completion
    // fills this view too.
    imageViewArray_.push_back({imageView, placeholder});
    const auto& model = personalInfoModel();
    // Weak, because the manager owns the model and the model keeps this block; a strong reference
    // would close a cycle.
    model->setCompletionBlock([weak = base::weakFrom(*this)] {
        auto self = weak.lock();
        if (!self)
            return;
        const auto& model = self->personalInfoModel();
        if (model->isNetworkRequestSuccessful() && model->procState() == MXPServerAPI::kSucceeded) {
            // Stored first, since handleDataSuccess takes the portrait's address from
            // cachedProfile_.
            self->setCachedProfile(model->profile());
            self->handleDataSuccess();
        }
        // Also after a failure: the views keep their placeholders, and the queue stops holding
        // them alive.
        self->cleanQueue();
    });
    model->load(accountID);
}

void ZQCPersonalInfoManager::handleDataSuccess() {
    if (!cachedProfile_ || !cachedProfile_->user)
        return;
    const auto url = cachedProfile_->user->uPhotoURL();
    for (const auto& item : imageViewArray_)
        fillPhoto(item.imageView, url, item.placeHolderImage);
}

void ZQCPersonalInfoManager::cleanQueue() {
    imageViewArray_.clear();
}

void ZQCPersonalInfoManager::fillPhoto(const std::shared_ptr<ui::View>& view, const std::string& urlString,
                                       std::shared_ptr<const ui::Image> placeholderImage) {
    auto imageView = std::dynamic_pointer_cast<ui::ImageView>(view);
    // The held image is shown whatever the address says, and the address's entry in the memory
    // cache is dropped as not needed.
    if (imageMemoryCache_) {
        if (imageView)
            imageView->setImage(imageMemoryCache_);
        MXPCache::sharedCache()->removeObjcetForKeyOnlyInMemory(urlString);
        return;
    }
    if (!imageView)
        return;
    auto options = base::Dictionary::create({{ZQCWebImage::kCacheOptionsKey, ZQCWebImage::kCacheMemoryOnly}});
    ZQCWebImage::setImageWithURL(imageView, urlString, std::move(placeholderImage), options);
}

void ZQCPersonalInfoManager::setCachedProfile(std::shared_ptr<ZQCUserProfileItem> profile) {
    cachedProfile_ = std::move(profile);
    // The cache key is built from the user's id, so a profile without one is held but not written.
    // Passing null forgets the held profile and leaves the written entry alone.
    if (cachedProfile_ && cachedProfile_->user && cachedProfile_->user->uID)
        personalInfoModel()->setCacheItems(cachedProfile_,
                                           ZQCPersonalInfoModel::profileCacheKey(*cachedProfile_->user->uID));
}

void ZQCPersonalInfoManager::updateUserItem(const std::shared_ptr<ZQCUserItem>& older,
                                            const std::shared_ptr<ZQCUserItem>& latest) const {
    if (!older || !latest)
        return;
    // Written into the older object, so its other holders see the change. Fields not listed here,
    // such as uIntro, keep their old values. The ids are not compared; matching the records is up
    // to the caller.
    older->uID = latest->uID;
    older->uName = latest->uName;
    older->uNameShow = latest->uNameShow;
    older->uPortrait = latest->uPortrait;
    older->isMem = latest->isMem;
    older->uSex = latest->uSex;
    older->payMemberInfo = latest->payMemberInfo;
    older->userIconInfoArray = latest->userIconInfoArray;
}

void ZQCPersonalInfoManager::setImageMemoryCache(std::shared_ptr<const ui::Image> image) {
    // Compares encoded contents, as the same picture may arrive as a different object. Null skips
    // the test and clears the held image.
    if (image && pngOf(image) == pngOf(ZQCSkinImage::imageForKey(kDefaultAvatarKey)))
        return;
    imageMemoryCache_ = std::move(image);
}

void ZQCPersonalInfoManager::setupTimer() {
    // A second call replaces the running timer instead of adding another.
    if (timer_)
        timer_->invalidate();
    timer_ = base::Timer::scheduled(
        kRefreshInterval, true,
        [weak = base::weakFrom(*this)](base::Timer&) {
            if (auto self = weak.lock())
                self->refreshPhoto();
        },
        base::RunLoopMode::Common);
}

void ZQCPersonalInfoManager::refreshPhoto() {
    // Loads nothing itself: with the image gone, the next fillPhoto goes by the address again.
    // Status 0 keeps the image.
    if (ZQCReachabilityService::sharedInstance()->netStatus() != 0)
        imageMemoryCache_.reset();
}

void ZQCPersonalInfoManager::notificationReceived(const base::Notification&) {
    // Works on the profile held by the model, not on cachedProfile_, and creates the model if
    // there is none yet. Queued views are left for the running load to serve.
    personalInfoModel()->removeUserPhotoCache();
    cachedProfile_.reset();
    imageMemoryCache_.reset();
}

void ZQCPersonalInfoManager::resetForTesting() {
    if (timer_)
        timer_->invalidate();
    timer_.reset();
    if (personalInfoModel_)
        personalInfoModel_->cancel();
    personalInfoModel_.reset();
    cachedProfile_.reset();
    imageMemoryCache_.reset();
    imageViewArray_.clear();
}
