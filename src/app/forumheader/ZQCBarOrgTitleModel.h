#pragma once

#include "app/request/ZQCBaseModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ZQCBarOrgTitleListItem;

// A forum's level titles: command 301005 on "c/f/forum/getLevelInfo" over the
// long connection with HTTP fallback, or the same path over HTTP alone. An
// answer is kept only when it lists levels. No cache.
class ZQCBarOrgTitleModel : public ZQCBaseModel {
public:
    static constexpr int64_t kCommand = 301005;
    static constexpr const char* kPath = "c/f/forum/getLevelInfo";

    static std::shared_ptr<ZQCBarOrgTitleModel> create();

    const std::optional<std::string>& barID() const { return barID_; }
    void setBarID(std::optional<std::string> barID) { barID_ = std::move(barID); }

    void getBarOrgManagerData();
    void getBarOrgManagerDataShortConnection();
    std::shared_ptr<base::Dictionary> getRequestParams() const;

    const std::shared_ptr<ZQCBarOrgTitleListItem>& barOrgTitleListItem() const { return barOrgTitleListItem_; }

protected:
    ZQCBarOrgTitleModel() = default;

    void handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) override;

private:
    std::optional<std::string> barID_;
    std::shared_ptr<ZQCBarOrgTitleListItem> barOrgTitleListItem_;
};
