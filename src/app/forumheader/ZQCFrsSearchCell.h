#pragma once

#include "app/search/ZQCSearchPostCell.h"

#include <memory>

// An in-forum search hit: the post-search row without the forum's name (the
// forum is the one searched), with the author's name instead.
class ZQCFrsSearchCell : public ZQCSearchPostCell {
    ZQC_TABLE_VIEW_CELL(ZQCFrsSearchCell)
public:
    void setObject(const std::shared_ptr<base::Object>& object) override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& authorNameLabel() const { return authorNameLabel_; }

protected:
    using ZQCSearchPostCell::ZQCSearchPostCell;
    void setupUI() override;

private:
    std::shared_ptr<ui::Label> authorNameLabel_;
};
