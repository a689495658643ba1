#pragma once

#include "platform/base/SharedRoot.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class ZQCFollowModel;

// What the thread page's forum bar shows, and its follow request.
class ZQCPBTopBarModel final : public base::SharedRoot {
public:
    static std::shared_ptr<ZQCPBTopBarModel> create();

    std::optional<std::string> title;
    // Followers as a decimal text.
    std::optional<std::string> followCount;
    std::optional<std::string> avatar;
    bool isFlow = false;
    // Run after a follow succeeded.
    std::function<void()> followComplet;

    const std::optional<std::string>& barID() const { return barID_; }
    const std::shared_ptr<ZQCFollowModel>& followModel() const { return followModel_; }

    // Likes the forum with a fresh follow request; while one is still under
    // way nothing more is sent, so a forum is followed once per press.
    void follow(const std::optional<std::string>& fid, const std::optional<std::string>& name,
                const std::optional<std::string>& from);

private:
    ZQCPBTopBarModel() = default;
    void followEnded(const ZQCFollowModel& model);

    std::optional<std::string> barID_;
    std::shared_ptr<ZQCFollowModel> followModel_;
};
