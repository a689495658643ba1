#pragma once

#include "app/items/ZQCUserProfileItem.h"
#include "app/request/ZQCBaseModel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Image;
}

// A user's profile: loads it (with the first posts of the user), keeps it in
// a per-user disk cache, follows and unfollows the user, and edits the
// logged-in user's portrait, sex and introduction.
class ZQCPersonalInfoModel : public ZQCBaseModel {
public:
    static constexpr const char* kProfileUpdatedNotification = "ZQCPersonProfileUpdatedNotification";
    static constexpr const char* kPersonInfoChangedNotification = "ZQCPersonInfoChanged";
    using PhotoBlock = std::function<void(MXPServerAPI& api)>;

    static std::shared_ptr<ZQCPersonalInfoModel> create();
    // "user_info_<id>", the cache key of a user's profile.
    static std::string profileCacheKey(const std::string& userID);

    const std::shared_ptr<ZQCUserProfileItem>& profile() const { return profile_; }
    void setProfile(std::shared_ptr<ZQCUserProfileItem> profile) { profile_ = std::move(profile); }
    // Where the page was opened from; sent as "st_type" when not empty.
    const std::optional<std::string>& personSourceType() const { return personSourceType_; }
    void setPersonSourceType(std::optional<std::string> type) { personSourceType_ = std::move(type); }

    // The profile with its first page of posts; skipped without an id or
    // while loading.
    void load(const std::optional<std::string>& userID);
    void load(const std::optional<std::string>& userID, int64_t pageNum);
    // By the followed user's portrait id; skipped without either argument or
    // while loading.
    void follow(const std::optional<std::string>& portrait, const std::optional<std::string>& zqs);
    void unFollow(const std::optional<std::string>& portrait, const std::optional<std::string>& zqs);

    // Uploads a new portrait; the block gets the finished call.
    void savePhoto(const std::shared_ptr<const ui::Image>& image, int32_t fromType, PhotoBlock block);
    // Saves sex and introduction and reports the outcome on the status bar.
    void saveProfileSex(const std::optional<std::string>& sex, const std::optional<std::string>& intro,
                        const std::optional<std::string>& zqs);
    // The whole edit: the portrait when one is given, then sex and
    // introduction.
    void saveProfile(const std::shared_ptr<const ui::Image>& image, int32_t fromType,
                     const std::optional<std::string>& sex, const std::optional<std::string>& intro,
                     const std::optional<std::string>& zqs);
    // Where a new user came from, with the portrait they chose, if any.
    void reportUserSource(const std::optional<std::string>& source, const std::shared_ptr<const ui::Image>& headImage);

    // Takes the cached profile of the id as `profile`; when there is one the
    // model counts as finished and its completion block runs.
    bool loadFromCache(const std::optional<std::string>& userID);
    void cleanCache(const std::optional<std::string>& userID);
    // Drops the portraits of the current profile's user from the web image
    // cache.
    void removeUserPhotoCache();
    // A user's page background; no image removes it.
    void saveBackgroundImage(const std::string& userID, const std::shared_ptr<const ui::Image>& image);
    std::shared_ptr<const ui::Image> getBackgroundImage(const std::string& userID);
    void handleCompletionBlock();

protected:
    ZQCPersonalInfoModel() = default;

    void handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) override;

private:
    std::weak_ptr<ZQCPersonalInfoModel> weakSelf();
    void sendUnparsed(const char* path, std::shared_ptr<base::Dictionary> params);
    void handleProfileSaved(MXPServerAPI& api, const std::string& sex, const std::string& intro);

    std::shared_ptr<ZQCUserProfileItem> profile_;
    std::optional<std::string> personSourceType_;
};
