#pragma once

#include "app/widgets/ZQCPullingRefreshTableView.h"

#include <memory>

// The member list's table: a pulling table with the batch edit mode of the
// member rows (check boxes).
class ZQCIMGroupListPullingRefreshTableView : public ZQCPullingRefreshTableView {
public:
    static std::shared_ptr<ZQCIMGroupListPullingRefreshTableView> create(const ui::Rect& frame);

    bool isBatchEdit() const { return isBatchEdit_; }
    // Every visible row lays itself out again for the mode.
    void setBatchEdit(bool batchEdit);
    // Every visible row shows its box unchecked.
    void clearBatchCheckedStatus();

protected:
    using ZQCPullingRefreshTableView::ZQCPullingRefreshTableView;

private:
    bool isBatchEdit_ = false;
};
