/*
 * Declares a fixed-height table cell that owns one gift-code view and refills it for each
 * gift-code object bound.
 */
#pragma once

#include "app/forum/ZQCFrsHostCell.h"

#include <memory>

class ZQCFrsTopCodeView;

// The gift-code row of a forum's thread tab (a ZQCFrsTopCode).
class ZQCFrsTopCodeCell final : public ZQCFrsHostCell {
    ZQC_TABLE_VIEW_CELL(ZQCFrsTopCodeCell)

public:
    static constexpr double kHeight = 54;

    // Neither argument is read, so null gets the same height, which setupUI also gives the view.
    static double tableViewRowHeightForObject(ui::TableView*, const base::Object*) { return kHeight; }

    const std::shared_ptr<ZQCFrsTopCodeView>& topCodeView() const { return topCodeView_; }
    void setObject(const std::shared_ptr<base::Object>& object) override;

protected:
    using ZQCFrsHostCell::ZQCFrsHostCell;
    void setupUI() override;

private:
    std::shared_ptr<ZQCFrsTopCodeView> topCodeView_;
};
