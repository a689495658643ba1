#pragma once

#include "app/forum/ZQCFrsHostCell.h"

#include <memory>

class ZQCFeedForumContentView;

// A row of the recommended-forums list page (a ZQCFrsFeedForumItem): one
// forum in the list style, selected through the list.
class ZQCFeedForumCell final : public ZQCFrsHostCell {
    ZQC_TABLE_VIEW_CELL(ZQCFeedForumCell)

public:
    static constexpr double kHeight = 78;

    static double tableViewRowHeightForObject(ui::TableView*, const base::Object*) { return kHeight; }

    const std::shared_ptr<ZQCFeedForumContentView>& feedForumView() const { return feedForumView_; }
    void setObject(const std::shared_ptr<base::Object>& object) override;

protected:
    using ZQCFrsHostCell::ZQCFrsHostCell;
    void setupUI() override;

private:
    std::shared_ptr<ZQCFeedForumContentView> feedForumView_;
};
