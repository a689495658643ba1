#pragma once

#include "app/request/ZQCBaseModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// Liking and unliking a forum outside the forum page. It reads the account's
// token itself and shows its own failure toasts.
class ZQCFollowModel : public ZQCBaseModel {
public:
    static constexpr const char* kChatSwitchChangedNotification = "ZQCIMChatSwitchChangedNotification";
    // Posted with the forum id (std::string) as object.
    static constexpr const char* kLikeForumsInfoUpdateNotification = "kZQCLikeForumsInfoUpdateNotification";
    static constexpr const char* kLikeForumsInfoDeletedNotification = "kZQCLikeForumsInfoDeletedNotification";
    enum FollowState : int32_t { kNone = 0, kLikeSent = 1, kUnlikeSent = 2 };

    static std::shared_ptr<ZQCFollowModel> create();

    const std::optional<std::string>& barID() const { return barID_; }
    int32_t followState() const { return followState_; }

    // The extra dictionary of a game forum, {"st_type": 1, "dev_id": id},
    // turns the like into a game follow.
    void follow(const std::optional<std::string>& fid, const std::optional<std::string>& name,
                const std::optional<std::string>& from, const std::shared_ptr<base::Dictionary>& extraParam = nullptr);
    // The page-from value is not sent.
    void unfollow(const std::optional<std::string>& fid, const std::optional<std::string>& name,
                  const std::optional<std::string>& from);

protected:
    ZQCFollowModel();

    void handleUnParsedData(const std::shared_ptr<base::Dictionary>& data) override;
    void onNetError() override;

private:
    // The token, or nothing when the request cannot go: busy, an argument
    // missing (which forgets the forum) or no token.
    std::optional<std::string> tokenForRequest(const std::optional<std::string>& fid,
                                               const std::optional<std::string>& name);

    std::optional<std::string> barID_;
    int32_t followState_ = kNone;
};
