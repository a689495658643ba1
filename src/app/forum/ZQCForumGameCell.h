#pragma once

#include "app/forum/ZQCFrsHostCell.h"

#include <memory>

class ZQCFrsGameView;

// The forum-game row of a forum's thread tab (a ZQCBaOrgItem named "currentForumGameKey"), titled with the game's name.
class ZQCForumGameCell final : public ZQCFrsHostCell {
    ZQC_TABLE_VIEW_CELL(ZQCForumGameCell)

public:
    static constexpr double kHeight = 40;

    static double tableViewRowHeightForObject(ui::TableView*, const base::Object*) { return kHeight; }

    const std::shared_ptr<ZQCFrsGameView>& frsGameView() const { return frsGameView_; }
    void setObject(const std::shared_ptr<base::Object>& object) override;

protected:
    using ZQCFrsHostCell::ZQCFrsHostCell;
    void setupUI() override;

private:
    std::shared_ptr<ZQCFrsGameView> frsGameView_;
};
