#pragma once

#include "app/request/ZQCBaseModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCBarOrgMemberItem;

// The member tab of a forum page: command 301004 on
// "c/f/forum/getMemberInfo" over the long connection with HTTP fallback.
// Every answer is cached per forum and user; one becomes the tab's data only
// when it has the reader's standing and at least one member group, so a
// failed or empty answer leaves the last good data on screen.
class ZQCBarOrgMemberModel : public ZQCBaseModel {
public:
    static constexpr int64_t kCommand = 301004;
    static constexpr const char* kPath = "c/f/forum/getMemberInfo";

    static std::shared_ptr<ZQCBarOrgMemberModel> create();

    const std::optional<std::string>& forumID() const { return forumID_; }
    void setForumID(std::optional<std::string> forumID) { forumID_ = std::move(forumID); }

    // Adopts the cached item of this forum and the present user; true when
    // there was one.
    bool loadDataFromCach();
    void getBarOrgMemberData();
    std::shared_ptr<base::Dictionary> getRequestParams() const;

    const std::shared_ptr<ZQCBarOrgMemberItem>& orgMemberItem() const { return orgMemberItem_; }

    // The cache key of this forum for the present user.
    std::string cacheKey() const;
    std::optional<std::string> getMXPCacheName() const override { return std::string("ZQCBarOrgMemberModel"); }

protected:
    ZQCBarOrgMemberModel() = default;

    void handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) override;

private:
    std::optional<std::string> forumID_;
    std::shared_ptr<ZQCBarOrgMemberItem> orgMemberItem_;
    // The key of the user the request in flight was sent for.
    std::optional<std::string> requestCacheKey_;
};
