#pragma once

#include "app/items/ZQCUserMuteCheckIDL.h"
#include "app/request/ZQCBaseModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// A user's mutes ("禁言": the muted user may not reply to the muting user's
// posts for 24 hours): whether another user is muted (303040, long
// connection first), and mute and unmute (form posts). One model serves one
// screen and remembers which request it sent last; a request asked while
// one is under way is dropped whole, so the answer in flight is still read
// as what was sent. The completion block runs for every answer.
class ZQCUserMuteModel final : public ZQCBaseModel {
public:
    enum Request : int32_t { kCheck = 0, kAdd = 1, kDelete = 2 };
    static constexpr int64_t kCheckCommand = 303040;
    static constexpr const char* kCheckPath = "/c/u/user/userMuteCheck";
    static constexpr const char* kAddPath = "/c/c/user/userMuteAdd";
    static constexpr const char* kDeletePath = "/c/c/user/userMuteDel";
    // The server's refusal of a mute by a user without the super membership.
    static constexpr int64_t kNeedsSuperMemberErrno = 1990043;

    // Whether `fromUserId` mutes `toUserId`; nothing without both ids.
    void userMuteCheck(const std::optional<std::string>& fromUserId, const std::optional<std::string>& toUserId,
                       bool showToastOnError);
    // The signed-in user mutes or unmutes the user; nothing without an id.
    void userMuteAdd(const std::optional<std::string>& userId);
    void userMuteDel(const std::optional<std::string>& userId);

    int32_t userMuteModelEnum() const { return userMuteModelEnum_; }
    // The last check's answer.
    const std::shared_ptr<ZQCUserMuteCheckIDL>& userMuteCheckIDL() const { return userMuteCheckIDL_; }

protected:
    void handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) override;

private:
    void sendForm(Request request, const char* path, const std::string& userId, bool showToastOnError);

    int32_t userMuteModelEnum_ = kCheck;
    std::shared_ptr<ZQCUserMuteCheckIDL> userMuteCheckIDL_;
};
