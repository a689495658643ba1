/*
 * Declares a table cell that hosts a single news view and reports one fixed row height.
 */
#pragma once

#include "app/forum/ZQCFrsHostCell.h"

#include <memory>

class ZQCFrsNewInfoView;

// The news row of a forum's thread tab (a ZQCFrsNewsInfo).
class ZQCFrsNewsCell final : public ZQCFrsHostCell {
    ZQC_TABLE_VIEW_CELL(ZQCFrsNewsCell)

public:
    static constexpr double kHeight = 40;

    // Both arguments are ignored; setupUI() gives the view this same height, so the row and its
    // content agree.
    static double tableViewRowHeightForObject(ui::TableView*, const base::Object*) { return kHeight; }

    const std::shared_ptr<ZQCFrsNewInfoView>& infoView() const { return infoView_; }
    void setObject(const std::shared_ptr<base::Object>& object) override;

protected:
    using ZQCFrsHostCell::ZQCFrsHostCell;
    void setupUI() override;

private:
    std::shared_ptr<ZQCFrsNewInfoView> infoView_;
};
