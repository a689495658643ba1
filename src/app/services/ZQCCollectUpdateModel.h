#pragma once

#include "app/items/ZQCQueryCollectUpdateItem.h"
#include "app/request/ZQCBaseModel.h"

#include <memory>

// Asks how many bookmarked threads have new floors, over the long
// connection first and HTTP after; never shows a toast.
class ZQCCollectUpdateModel final : public ZQCBaseModel {
public:
    void collectUpdate();

    // The last successful answer.
    const std::shared_ptr<ZQCQueryCollectUpdateItem>& collectUpdateItem() const { return collectUpdateItem_; }

protected:
    void handleParsedData(const std::shared_ptr<ZQCBaseItem>& item) override;

private:
    std::shared_ptr<ZQCQueryCollectUpdateItem> collectUpdateItem_;
};
