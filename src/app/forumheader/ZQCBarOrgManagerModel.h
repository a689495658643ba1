#pragma once

#include "app/request/ZQCBaseModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCBarOrgManagerListItem;

// A forum's management team: command 301007 on "c/f/forum/getBawuInfo" over
// the long connection with HTTP fallback. An answer is kept only when it
// holds at least one group.
class ZQCBarOrgManagerModel : public ZQCBaseModel {
public:
    static constexpr int64_t kCommand = 301007;
    static constexpr const char* kPath = "c/f/forum/getBawuInfo";

    static std::shared_ptr<ZQCBarOrgManagerModel> create();

    const std::optional<std::string>& forumID() const { return forumID_; }
    void setForumID(std::optional<std::string> forumID) { forumID_ = std::move(forumID); }
    void getBarOrgManagerData();

    const std::shared_ptr<ZQCBarOrgManagerListItem>& barOrgListData() const { return barOrgListData_; }

protected:
    ZQCBarOrgManagerModel() = default;

    void handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) override;

private:
    std::optional<std::string> forumID_;
    std::shared_ptr<ZQCBarOrgManagerListItem> barOrgListData_;
};
