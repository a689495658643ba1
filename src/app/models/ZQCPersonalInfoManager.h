#pragma once

#include "mxp/core/MXPSingleton.h"
#include "platform/base/Notification.h"
#include "platform/base/SharedRoot.h"
#include "platform/base/Timer.h"

#include <memory>
#include <string>
#include <vector>

class ZQCPersonalInfoModel;
class ZQCUserItem;
class ZQCUserProfileItem;

namespace ui {
class Image;
class ImageView;
class View;
} // namespace ui

// The logged-in user's profile and portrait, for the screens that show the
// portrait. Views that ask before the profile is known wait in a queue that
// one load fills. Main thread only.
class ZQCPersonalInfoManager : public base::SharedRoot, public MXPSingleton<ZQCPersonalInfoManager> {
public:
    // The default avatar's skin key.
    static constexpr const char* kDefaultAvatarKey = "avatar_poto_defaul140";

    ~ZQCPersonalInfoManager();

    // Created on first use.
    const std::shared_ptr<ZQCPersonalInfoModel>& personalInfoModel();

    // Shows the logged-in user's portrait in the view.
    void fillMyBigPhoto(const std::shared_ptr<ui::ImageView>& imageView);
    // Shows the picture at the address in an image view, kept in memory only.
    void fillPhoto(const std::shared_ptr<ui::View>& view, const std::string& urlString,
                   std::shared_ptr<const ui::Image> placeholderImage);

    const std::shared_ptr<ZQCUserProfileItem>& cachedProfile() const { return cachedProfile_; }
    // Also writes the profile cache of its user.
    void setCachedProfile(std::shared_ptr<ZQCUserProfileItem> profile);
    // Copies the fields a newer record of the same user brings.
    void updateUserItem(const std::shared_ptr<ZQCUserItem>& older, const std::shared_ptr<ZQCUserItem>& latest) const;

    const std::shared_ptr<const ui::Image>& imageMemoryCache() const { return imageMemoryCache_; }
    // The default avatar is never kept: setting it leaves the earlier image.
    void setImageMemoryCache(std::shared_ptr<const ui::Image> image);

    // A repeating 30-minute timer that refreshes the portrait.
    void setupTimer();
    void refreshPhoto();
    // The account changed or the portrait did: forget what is held.
    void notificationReceived(const base::Notification& notification);

    void resetForTesting();

private:
    // One portrait view waiting for the profile.
    struct QueueItem {
        std::shared_ptr<ui::ImageView> imageView;
        std::shared_ptr<const ui::Image> placeHolderImage;
    };

    friend class MXPSingleton<ZQCPersonalInfoManager>;
    friend class base::Singleton<ZQCPersonalInfoManager>;
    ZQCPersonalInfoManager() = default;
    // Listens for account and portrait changes once a shared_ptr owns it.
    static std::shared_ptr<ZQCPersonalInfoManager> makeSharedInstance();

    void observeNotifications();
    void handleDataSuccess();
    void cleanQueue();

    std::shared_ptr<ZQCPersonalInfoModel> personalInfoModel_;
    std::shared_ptr<ZQCUserProfileItem> cachedProfile_;
    std::shared_ptr<const ui::Image> imageMemoryCache_;
    std::shared_ptr<base::Timer> timer_;
    std::vector<QueueItem> imageViewArray_;
};
