#pragma once

#include "app/forumheader/ZQCFRSSideCell.h"

#include <memory>

class ZQCBadgeView;

// A side-panel row with an unread badge after its title: hidden at 0, "99+"
// above 99.
class ZQCFRSSideRemindCell : public ZQCFRSSideCell {
    ZQC_TABLE_VIEW_CELL(ZQCFRSSideRemindCell)
public:
    void setObject(const std::shared_ptr<base::Object>& object) override;

    const std::shared_ptr<ZQCBadgeView>& badgeView() const { return badgeView_; }

protected:
    using ZQCFRSSideCell::ZQCFRSSideCell;
    void setupUI() override;

private:
    std::shared_ptr<ZQCBadgeView> badgeView_;
};
