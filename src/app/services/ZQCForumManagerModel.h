#pragma once

#include "app/items/ZQCFrsGoodClassifyItem.h"
#include "app/request/ZQCBaseModel.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The good (featured) classes of a forum, which a manager files a thread
// under when marking it good: "全部" (class "0") first, then the forum's own
// in the server's order. Rebuilt on every answer.
class ZQCForumManagerModel final : public ZQCBaseModel {
public:
    static constexpr const char* kGoodListPath = "/c/c/bawu/goodlist";

    ZQCForumManagerModel();
    // Nothing without a forum name.
    void getGoodListWihtForumName(const std::optional<std::string>& forumName);

    const std::vector<std::shared_ptr<ZQCFrsGoodClassifyItem>>& goodList() const { return goodList_; }

protected:
    void handleUnParsedData(const std::shared_ptr<base::Dictionary>& data) override;

private:
    std::vector<std::shared_ptr<ZQCFrsGoodClassifyItem>> goodList_;
};
